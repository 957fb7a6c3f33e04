/*
 * Draws the game's quads with WebGL, and hands pictures, texts, sounds and the page's services to
 * the JavaScript functions defined here. Between beginFrame and endFrame, drawTexture gathers
 * quads that share a texture in batch_; flushBatch sends them to the GPU and keeps a copy, from
 * which redrawLastFrame can repeat the frame. A picture takes two steps: loadImage makes its
 * texture at once, and a promise fills it later and calls zorm_web_picture_filled to have the
 * frame drawn again. Sound state lives in the page's Module.zormAudio object, which init creates,
 * so sounds and music need a backend whose init has succeeded.
 */
#include "engine/web/WebBackend.h"

#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

// ---- What the page does for the backend (JavaScript) ----

// clang-format off
// From here the JavaScript inside EM_JS and EM_ASM is laid out by hand:
// clang-format reads it as C++ and would break its arrows (=>).
// Texts: the browser's canvas text, white on transparent, lines broken at
// newlines and (when wrap > 0) between words at that width, each line aligned
// in the widest. Returns malloc'd RGBA rows (the caller frees them), or 0.
EM_JS(uint8_t*, zorm_js_render_text,
      (const char* text, const char* fontPath, int px, int wrap, int align, int* outW, int* outH), {
          const s = UTF8ToString(text);
          const family = Module.zormFontFamily ? Module.zormFontFamily(UTF8ToString(fontPath)) : "sans-serif";
          const canvas = Module.zormTextCanvas || (Module.zormTextCanvas = document.createElement("canvas"));
          const ctx = canvas.getContext("2d", {willReadFrequently : true});
          const font = px + "px " + family;
          ctx.font = font;
          const lines = [];
          for (const para of s.split(String.fromCharCode(10))) {
              // A paragraph that fits is kept whole, with its spaces. An empty one takes this way
              // too, so a blank line in the text still adds a line of height.
              if (wrap <= 0 || ctx.measureText(para).width <= wrap) {
                  lines.push(para);
                  continue;
              }
              let line = "";
              for (const word of para.split(" ")) {
                  // An empty line takes the word without a space before it, so leading spaces
                  // vanish from a paragraph that is wrapped, while double spaces inside a line are
                  // kept.
                  const tryLine = line === "" ? word : line + " " + word;
                  // The test for an empty line keeps a first word that is too wide from pushing an
                  // empty line ahead of itself; the loop below breaks such a word instead.
                  if (line !== "" && ctx.measureText(tryLine).width > wrap) {
                      lines.push(line);
                      line = word;
                  } else {
                      line = tryLine;
                  }
                  // A word wider than the line is broken between characters.
                  while (ctx.measureText(line).width > wrap && line.length > 1) {
                      // At least one character is cut off each time, so the loop ends even when a
                      // single character is wider than the wrap width. With ten equal characters
                      // and room for four, cut falls from 9 to 4, then from 5 to 4, and the last
                      // two characters stay in the line for the next word to join.
                      let cut = line.length - 1;
                      while (cut > 1 && ctx.measureText(line.slice(0, cut)).width > wrap) --cut;
                      lines.push(line.slice(0, cut));
                      line = line.slice(cut);
                  }
              }
              lines.push(line);
          }
          const m = ctx.measureText("Mg");
          const ascent = Math.ceil(m.fontBoundingBoxAscent || px * 0.93);
          const descent = Math.ceil(m.fontBoundingBoxDescent || px * 0.24);
          const lineHeight = ascent + descent;
          let width = 1;
          const widths = lines.map(l => ctx.measureText(l).width);
          for (const w of widths) width = Math.max(width, Math.ceil(w));
          const height = lineHeight * lines.length;
          canvas.width = width;
          canvas.height = height;
          ctx.font = font;  // resizing resets the context
          ctx.fillStyle = "#fff";
          ctx.textBaseline = "alphabetic";
          lines.forEach((l, i) => {
              const x = align == 1 ? (width - widths[i]) / 2 : align == 2 ? width - widths[i] : 0;
              ctx.fillText(l, x, i * lineHeight + ascent);
          });
          const data = ctx.getImageData(0, 0, width, height).data;
          const ptr = _malloc(data.length);
          HEAPU8.set(data, ptr);
          HEAP32[outW >> 2] = width;
          HEAP32[outH >> 2] = height;
          return ptr;
      });

// Pictures: the browser decodes them (WebP or PNG) on its own threads. A
// picture's size comes from the page's index (zorm-more.json), so that its
// texture exists at once; the texture is filled once the file has arrived and
// is decoded, and the director keeps the last frame shown until then. A
// high-density screen's index gives its doubles a third number, 2 pixels a point.
EM_JS(int, zorm_js_picture_scale, (const char* path), {
    const size = Module.zormPictureSize ? Module.zormPictureSize(UTF8ToString(path)) : null;
    return size && size[2] ? size[2] : 1;
});
// Returns 0 and leaves the two sizes untouched when the page has no index or the index lacks the
// picture; loadImage takes that as a failure.
EM_JS(int, zorm_js_picture_size, (const char* path, int* outW, int* outH), {
    const size = Module.zormPictureSize ? Module.zormPictureSize(UTF8ToString(path)) : null;
    if (!size) return 0;
    HEAP32[outW >> 2] = size[0];
    HEAP32[outH >> 2] = size[1];
    return 1;
});
// The pending count goes up before anything asynchronous starts and comes down in finally, so
// picturesPending is right as soon as loadImage returns, and a picture that cannot be read or
// decoded does not hold the count up.
EM_JS(void, zorm_js_fill_picture, (const char* path, unsigned id), {
    const p = UTF8ToString(path);
    const texture = GL.textures[id];
    Module.zormPicturesPending = (Module.zormPicturesPending | 0) + 1;
    // Pictures asked for before they arrived (none on the first screen: the browser test checks it).
    if (Module.zormArriving && Module.zormArriving(p)) (Module.zormPicturesEarly = Module.zormPicturesEarly || []).push(p);
    const arrived = Module.zormArrived ? Module.zormArrived(p) : Promise.resolve();
    arrived.then(() => {
        const bytes = FS.readFile(p);
        const type = /\.webp$/i.test(p) ? "image/webp" : "image/png";
        return createImageBitmap(new Blob([bytes], {type}), {premultiplyAlpha : "none", colorSpaceConversion : "none"});
    }).then((bitmap) => {
        if (GL.textures[id] === texture && GLctx.isTexture(texture)) {
            // The texture may have been released while the file was on its way, which is why the
            // object found at the start is compared with what the id stands for now. This binding
            // bypasses batchTexture_, but beginFrame clears that, so the next frame binds its
            // textures anew.
            GLctx.bindTexture(GLctx.TEXTURE_2D, texture);
            // The colours must stay unmultiplied by alpha, because the blending set up in init
            // multiplies by the source alpha itself; doing it twice would darken soft edges.
            GLctx.pixelStorei(GLctx.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
            GLctx.pixelStorei(GLctx.UNPACK_COLORSPACE_CONVERSION_WEBGL, GLctx.NONE);
            GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, bitmap);
        }
        bitmap.close();
    }).catch((e) => console.warn("zorm: cannot read the picture " + p, e)).finally(() => {
        Module.zormPicturesPending -= 1;
        Module._zorm_web_picture_filled();
    });
});
// The "| 0" turns the counter, undefined until the first picture is asked for, into 0.
EM_JS(int, zorm_js_pictures_pending, (), { return Module.zormPicturesPending | 0; });
// A page without the zormAllArrived hook counts as having all its files from the start.
EM_JS(int, zorm_js_all_arrived, (), { return Module.zormAllArrived ? (Module.zormAllArrived() ? 1 : 0) : 1; });

// Sounds: Web Audio buffers decoded from the files, each play a source.
EM_JS(void, zorm_js_audio_init, (), {
    const A = Module.zormAudio = {buffers : {}, plays : {}, nextPlay : 1, music : null, effects : 1, musicVolume : 1};
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return;
    A.ctx = new Ctx();
    // Browsers start sound only once the player touched the page: the context
    // is woken as the first finger or button goes down (and again at the
    // events a browser counts as the gesture). A sound asked before that is
    // not played at all rather than late (music waits and starts then).
    A.unlocked = A.ctx.state === "running";
    const wake = () => {
        A.unlocked = true;
        if (A.ctx.state === "suspended") A.ctx.resume();
    };
    for (const e of ["pointerdown", "mousedown", "touchstart", "touchend", "pointerup", "keydown"])
        window.addEventListener(e, wake, true);
    // A sound still on its way (behind the first screen) is decoded once it has arrived.
    A.decode = (path, done) => {
        const read = () => {
            let bytes;
            try { bytes = FS.readFile(path); } catch (e) { return false; }
            A.ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength),
                                  done, () => console.warn("cannot decode the sound " + path));
            return true;
        };
        if (Module.zormArriving && Module.zormArriving(path)) {
            // For a file still on its way the answer is true before anything was read, so success
            // here means "expected", not "decoded". The callback sets the buffer later.
            Module.zormArrived(path).then(read);
            return true;
        }
        return read();
    };
});
// A handle is usable before its buffer exists: decoding ends later and only then fills A.buffers,
// and until that moment zorm_js_play_sound answers -1 for it.
EM_JS(int, zorm_js_load_sound, (int handle, const char* path), {
    const A = Module.zormAudio;
    if (!A.ctx) {
        // Without Web Audio a sound still counts as loaded if its file exists, so the game runs on
        // silently instead of seeing a load error.
        try { FS.stat(UTF8ToString(path)); return 1; } catch (e) { return 0; }
    }
    return A.decode(UTF8ToString(path), b => { A.buffers[handle] = b; }) ? 1 : 0;
});
// Plays of the sound are stopped along with it, since each holds its own reference to the buffer
// and would otherwise sound on after the handle is gone.
EM_JS(void, zorm_js_unload_sound, (int handle), {
    const A = Module.zormAudio;
    delete A.buffers[handle];
    for (const id in A.plays)
        if (A.plays[id].handle === handle) { try { A.plays[id].source.stop(); } catch (e) {} delete A.plays[id]; }
});
// Returns the play's number, from 1 up, or -1 when nothing is started. Each play keeps its own
// volume apart from the gain so that the effects volume can change later: a volume of 0.5 under
// effects at 0.8 gives a gain of 0.4, and 0.25 once effects drop to 0.5.
EM_JS(int, zorm_js_play_sound, (int handle, int loop, float volume), {
    const A = Module.zormAudio;
    const buffer = A.buffers[handle];
    if (!A.ctx || !buffer || (!A.unlocked && A.ctx.state !== "running")) return -1;
    const source = A.ctx.createBufferSource();
    const gain = A.ctx.createGain();
    source.buffer = buffer;
    source.loop = !!loop;
    gain.gain.value = volume * A.effects;
    source.connect(gain).connect(A.ctx.destination);
    const id = A.nextPlay++;
    A.plays[id] = {source, gain, volume, handle, startedAt : A.ctx.currentTime, paused : false, offset : 0};
    source.onended = () => { delete A.plays[id]; };
    source.start();
    return id;
});
// Numbers that are unknown, already finished or -1 are ignored, so a caller may pass on whatever
// playing returned. Numbers are not reused, so an old one cannot stop a newer sound.
EM_JS(void, zorm_js_stop_play, (int id), {
    const A = Module.zormAudio;
    const p = A.plays[id];
    if (!p) return;
    try { p.source.stop(); } catch (e) {}
    delete A.plays[id];
});
// Stops the effects and leaves the music alone. An ended event that comes in afterwards finds no
// entry under its number in the new table and does no harm.
EM_JS(void, zorm_js_stop_all, (), {
    const A = Module.zormAudio;
    for (const id in A.plays) { try { A.plays[id].source.stop(); } catch (e) {} }
    A.plays = {};
});
// Reaches the sounds already playing as well as later ones. A paused play is changed too, because
// its gain node is kept and used again when it resumes.
EM_JS(void, zorm_js_effects_volume, (float volume), {
    const A = Module.zormAudio;
    A.effects = volume;
    for (const id in A.plays) A.plays[id].gain.gain.value = A.plays[id].volume * volume;
});
// Pausing the effects: each play waits where it was (they are short; a paused
// play starts again from its beginning part where it stopped).
EM_JS(void, zorm_js_pause_effects, (int pause), {
    const A = Module.zormAudio;
    if (!A.ctx) return;
    for (const id in A.plays) {
        const p = A.plays[id];
        if (pause && !p.paused) {
            p.paused = true;
            // The remainder gives the place within the current round of a loop: a sound of 2
            // seconds that has run for 5 is paused at 1.
            p.offset = (A.ctx.currentTime - p.startedAt) % p.source.buffer.duration;
            // Stopping a source also raises its ended event, whose handler would delete the play
            // and leave nothing to resume, so the handler is taken off first.
            p.source.onended = null;
            try { p.source.stop(); } catch (e) {}
        } else if (!pause && p.paused) {
            p.paused = false;
            const buffer = p.source.buffer, loop = p.source.loop;
            // A buffer source can be started just once, so resuming needs a new one. It goes into
            // the old gain node, which keeps the volume.
            p.source = A.ctx.createBufferSource();
            p.source.buffer = buffer;
            p.source.loop = loop;
            p.source.connect(p.gain);
            p.source.onended = () => { delete A.plays[id]; };
            // The start is set back by the part already heard, so that the next pause reckons from
            // the sound's beginning. Resumed at 10 with an offset of 1, it counts as started at 9,
            // and a pause at 10.5 gives 1.5.
            p.startedAt = A.ctx.currentTime - p.offset;
            p.source.start(0, p.offset);
        }
    }
});

// Music: one buffer source at a time; pausing it keeps where it was, resuming
// starts a new source there.
EM_JS(int, zorm_js_play_music, (const char* path, int loop, float volume), {
    const A = Module.zormAudio;
    if (A.music) A.stopMusic();
    const p = UTF8ToString(path);
    A.musicVolume = volume;
    if (!A.ctx) { try { FS.stat(p); return 1; } catch (e) { return 0; } }
    const music = {source : null, buffer : null, gain : A.ctx.createGain(), loop : !!loop, stopped : false,
                   paused : false, offset : 0, startedAt : 0};
    music.gain.gain.value = volume;
    music.gain.connect(A.ctx.destination);
    A.music = music;
    A.startMusic = (m) => {
        m.source = A.ctx.createBufferSource();
        m.source.buffer = m.buffer;
        m.source.loop = m.loop;
        m.source.connect(m.gain);
        m.source.onended = () => { if (A.music === m && !m.paused && !m.loop) A.music = null; };
        m.startedAt = A.ctx.currentTime - m.offset;
        m.source.start(0, m.offset);
    };
    A.stopMusic = () => {
        const m = A.music;
        m.stopped = true;
        if (m.source) { m.source.onended = null; try { m.source.stop(); } catch (e) {} }
        A.music = null;
    };
    return A.decode(p, b => {
        if (music.stopped || A.music !== music) return;
        music.buffer = b;
        if (!music.paused) A.startMusic(music);
    }) ? 1 : 0;
});
EM_JS(void, zorm_js_stop_music, (), {
    const A = Module.zormAudio;
    if (A.music) A.stopMusic();
});
// Works by the paused flag, so a repeated pause or resume does nothing. Music that is still
// decoding has the flag alone changed, and the decode callback of zorm_js_play_music looks at it
// before starting.
EM_JS(void, zorm_js_pause_music, (int pause), {
    const A = Module.zormAudio;
    const m = A.music;
    if (!m || m.paused === !!pause) return;
    m.paused = !!pause;
    if (!m.buffer) return;  // still decoding: it starts (or not) once decoded
    if (pause) {
        const played = A.ctx.currentTime - m.startedAt;
        // Looped music wraps to its place in the round: 70 seconds into a piece of 30 gives 10.
        // Music played once is held at its end at the latest, since the clock may have run past
        // it.
        m.offset = m.loop ? played % m.buffer.duration : Math.min(played, m.buffer.duration);
        // Without this the stop below would raise an ended event for a source that has been put
        // aside on purpose.
        m.source.onended = null;
        try { m.source.stop(); } catch (e) {}
        m.source = null;
    } else {
        A.startMusic(m);
    }
});
// Music that is still being decoded counts as playing, because it becomes the current music before
// its buffer exists; paused music does not.
EM_JS(int, zorm_js_music_playing, (), {
    const m = Module.zormAudio.music;
    return m && !m.paused ? 1 : 0;
});
// The gain belongs to the current piece, not to its source, so the change also holds for music
// that is paused or not yet decoded.
EM_JS(void, zorm_js_music_volume, (float volume), {
    const A = Module.zormAudio;
    A.musicVolume = volume;
    if (A.music) A.music.gain.gain.value = volume;
});

// The canvas's size on the page in device pixels.
EM_JS(void, zorm_js_canvas_size, (const char* selector, int* w, int* h), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const ratio = window.devicePixelRatio || 1;
    const rect = canvas.getBoundingClientRect();
    HEAP32[w >> 2] = Math.max(1, Math.round(rect.width * ratio));
    HEAP32[h >> 2] = Math.max(1, Math.round(rect.height * ratio));
});

// Canvas pixels to one CSS pixel, as the canvas's size is reckoned above.
EM_JS(double, zorm_js_pixel_ratio, (), {
    return window.devicePixelRatio || 1;
});

// How the player points: a mouse or touchpad, or a finger (?pointer=touch|mouse overrides it).
EM_JS(int, zorm_js_fine_pointer, (), {
    const asked = new URLSearchParams(location.search).get("pointer");
    if (asked) return asked === "mouse" ? 1 : 0;
    return window.matchMedia && window.matchMedia("(hover: hover) and (pointer: fine)").matches ? 1 : 0;
});

// What a screen reader says: the page's live region.
EM_JS(void, zorm_js_announce, (const char* text), {
    if (Module.zormAnnounce) Module.zormAnnounce(UTF8ToString(text));
});

// The text field: a real input element, focused while a text field is attached
// so that a phone raises its keyboard (the page wires its events to the game).
EM_JS(void, zorm_js_text_input, (int active), {
    if (Module.zormTextInput) Module.zormTextInput(!!active);
});

namespace engine {
namespace {

// Positions arrive in canvas pixels with y growing downward, and are turned into clip space, where
// y grows upward. On a frame of 800 by 600 the point (400, 150) becomes (0, 0.5), and (0, 0) the
// top left corner (-1, 1).
const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_frame;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos.x / u_frame.x * 2.0 - 1.0, 1.0 - a_pos.y / u_frame.y * 2.0, 0.0, 1.0);
}
)";
// The texture's colour is multiplied by the vertex colour, so the white pixels of a rendered text
// take on the tint, and the tint's alpha fades the whole quad.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// Returns the shader, or 0 with the compiler's message in *error, cut to what fits into 512 bytes.
// The failed shader is deleted here, so the caller has nothing to free for it.
GLuint compile(GLenum type, const char* source, std::string* error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        *error = std::string("shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Two for the position, two for the texture coordinates and four for the colour. This must agree
// with the attribute offsets in init and with the order in which drawTexture appends.
constexpr size_t kFloatsPerVertex = 8;
// Sets the size of both the GPU buffer and batch_: 2048 quads of 6 vertices with 8 floats are
// 98304 floats, or 393216 bytes.
constexpr size_t kMaxBatchQuads = 2048;

}  // namespace

std::unique_ptr<WebBackend> WebBackend::create(const std::string& canvasSelector, std::string* error) {
    std::unique_ptr<WebBackend> backend(new WebBackend());
    if (!backend->init(canvasSelector, error)) return nullptr;
    return backend;
}

// The order counts: GL calls need the context to be current, the attribute locations need the
// linked program, and the attribute pointers refer to the buffer bound at the time they are set.
bool WebBackend::init(const std::string& canvasSelector, std::string* error) {
    canvas_ = canvasSelector;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    // The canvas is opaque, so alpha left in the drawing buffer by blending does not let the page
    // show through.
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    attrs.premultipliedAlpha = false;
    // The browser may drop the buffer's contents once they have been shown, which saves a copy
    // each frame and is why readFrame has to draw again.
    attrs.preserveDrawingBuffer = false;
    attrs.majorVersion = 1;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas_.c_str(), &attrs);
    if (context <= 0) {
        *error = "this browser has no WebGL";
        return false;
    }
    context_ = static_cast<int>(context);
    emscripten_webgl_make_context_current(context);
    fitCanvasToPage();

    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
    if (!fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // The shaders remain attached, so GL merely marks them now and frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        *error = "the drawing program does not link";
        return false;
    }
    glUseProgram(program_);
    attrPos_ = glGetAttribLocation(program_, "a_pos");
    attrUv_ = glGetAttribLocation(program_, "a_uv");
    attrColor_ = glGetAttribLocation(program_, "a_color");
    uniFrame_ = glGetUniformLocation(program_, "u_frame");
    // The sampler reads texture unit 0, the unit active by default; nothing here selects another
    // one, so a plain glBindTexture is enough to change the picture.
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Storage is allocated once without data. The later glBufferSubData calls cannot enlarge it,
    // so a batch must not exceed this size.
    glBufferData(GL_ARRAY_BUFFER, kMaxBatchQuads * 6 * kFloatsPerVertex * sizeof(float), nullptr,
                 GL_DYNAMIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(attrPos_);
    // One vertex takes 32 bytes: position at byte 0, texture coordinates at 8, colour at 16. These
    // settings stay in the context, so beginFrame does not repeat them.
    glVertexAttribPointer(attrPos_, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(attrUv_);
    glVertexAttribPointer(attrUv_, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(attrColor_);
    glVertexAttribPointer(attrColor_, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnable(GL_BLEND);
    // Colours are mixed by the source's alpha, for pixels that are not premultiplied. Alpha has
    // factors of its own so that it adds up as coverage: half over half gives 0.5 + 0.5 * 0.5 =
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    batch_.reserve(kMaxBatchQuads * 6 * kFloatsPerVertex);
    zorm_js_audio_init();
    // Lets FileUtils ask whether the page has fetched all its files, without knowing about the
    // browser.
    FileUtils::getInstance()->setArrivalCheck([] { return zorm_js_all_arrived() != 0; });
    // A device that points with a mouse has a keyboard too, as far as a page can tell.
    pointer_ = zorm_js_fine_pointer() != 0;
    setHasKeyboard(pointer_);
    return true;
}

WebBackend::~WebBackend() {
    for (auto& [handle, t] : textures_) glDeleteTextures(1, &t.id);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (program_) glDeleteProgram(program_);
    zorm_js_stop_all();
    zorm_js_stop_music();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebBackend::fitCanvasToPage() {
    int w = 0, h = 0;
    zorm_js_canvas_size(canvas_.c_str(), &w, &h);
    // Taken before the early return, because the ratio can change while the size in device pixels
    // comes out the same.
    pixelRatio_ = static_cast<float>(zorm_js_pixel_ratio());
    // Setting a canvas's size clears it even when the numbers are equal, so an unchanged size must
    // leave the canvas alone or the frame on show would be lost.
    if (w == width_ && h == height_) return false;
    width_ = w, height_ = h;
    emscripten_set_canvas_element_size(canvas_.c_str(), w, h);
    return true;
}

Size WebBackend::frameSize() const {
    return Size(static_cast<float>(width_), static_cast<float>(height_));
}

// ---- Pictures and texts ----

TextureHandle WebBackend::addTexture(const uint8_t* rgba, int width, int height) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // The default minifying filter needs mipmaps, which are not made here. WebGL 1 also samples
    // textures whose sides are not powers of two only without mipmaps and with clamped edges, so
    // all four settings matter for pictures and texts of arbitrary size.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    batchTexture_ = 0;  // the binding changed
    // Handles start at 1, which leaves 0 free to mean failure. Sounds draw from the same counter,
    // so a texture and a sound do not share a number.
    TextureHandle handle = nextHandle_++;
    textures_[handle] = TextureEntry{id, width, height};
    return handle;
}

TextureHandle WebBackend::loadImage(const std::string& fullPath, int* width, int* height) {
    int w = 0, h = 0;
    if (!zorm_js_picture_size(fullPath.c_str(), &w, &h) || w <= 0 || h <= 0) {
        log("cannot read the picture %s: not in the game's pictures", fullPath.c_str());
        return 0;
    }
    TextureHandle handle = addTexture(nullptr, w, h);  // transparent until filled
    // The GL id is passed, not the handle, because JavaScript finds the texture object in
    // Emscripten's table by that id.
    zorm_js_fill_picture(fullPath.c_str(), textures_[handle].id);
    if (width) *width = w;
    if (height) *height = h;
    return handle;
}

float WebBackend::pictureScale(const std::string& fullPath) const {
    return static_cast<float>(zorm_js_picture_scale(fullPath.c_str()));
}

bool WebBackend::picturesPending() const {
    return zorm_js_pictures_pending() > 0;
}

TextureHandle WebBackend::renderText(const TextRequest& request, int* width, int* height) {
    // An empty text, a size of zero or less, or no font gives 0, and *width and *height stay as
    // they were.
    if (request.text.empty() || request.pixelSize <= 0 || request.fontPath.empty()) return 0;
    int align = request.align == TextHAlign::Center ? 1 : request.align == TextHAlign::Right ? 2 : 0;
    int w = 0, h = 0;
    uint8_t* pixels = zorm_js_render_text(request.text.c_str(), request.fontPath.c_str(), request.pixelSize,
                                          request.wrapWidth, align, &w, &h);
    if (!pixels) return 0;
    TextureHandle handle = addTexture(pixels, w, h);
    // The upload has copied the pixels, and the block came from the module's own malloc, so it is
    // released with free.
    std::free(pixels);
    if (width) *width = w;
    if (height) *height = h;
    return handle;
}

void WebBackend::releaseTexture(TextureHandle texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    // Quads waiting in the batch still need the texture, so they are drawn before it is deleted.
    // Outside a frame there is nothing left to draw.
    if (inFrame_ && batchTexture_ == it->second.id) flushBatch();
    glDeleteTextures(1, &it->second.id);
    if (batchTexture_ == it->second.id) batchTexture_ = 0;
    textures_.erase(it);
}

// ---- Drawing ----

void WebBackend::beginFrame(Color4B clear) {
    emscripten_webgl_make_context_current(context_);
    glViewport(0, 0, width_, height_);
    glClearColor(clear.r / 255.f, clear.g / 255.f, clear.b / 255.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program_);
    // Given anew for each frame, since fitCanvasToPage may have changed the size since the last
    // one.
    glUniform2f(uniFrame_, static_cast<float>(width_), static_cast<float>(height_));
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    batch_.clear();
    batchTexture_ = 0;
    inFrame_ = true;
    lastClear_ = clear;
    lastVertices_.clear();
    lastBatches_.clear();
}

// Sends vertices that are already recorded, for redrawLastFrame. Unlike flushBatch it binds the
// texture itself and records nothing, so the list being replayed does not grow.
void WebBackend::drawBatch(unsigned texture, const float* vertices, size_t floats) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferSubData(GL_ARRAY_BUFFER, 0, floats * sizeof(float), vertices);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(floats / kFloatsPerVertex));
}

void WebBackend::flushBatch() {
    if (batch_.empty()) return;
    glBufferSubData(GL_ARRAY_BUFFER, 0, batch_.size() * sizeof(float), batch_.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size() / kFloatsPerVertex));
    // The start is taken before the vertices are appended: a batch of 96 floats followed by one of
    // 48 is noted as starting at 0 and at 96. Offsets are kept instead of pointers because the
    // vector may move as it grows.
    lastBatches_.push_back(Batch{batchTexture_, lastVertices_.size(), batch_.size()});
    lastVertices_.insert(lastVertices_.end(), batch_.begin(), batch_.end());
    batch_.clear();
}

// Replays the recorded batches in their old order, which blending depends on, with the clear
// colour of that frame but at the present canvas size.
void WebBackend::redrawLastFrame() {
    emscripten_webgl_make_context_current(context_);
    glViewport(0, 0, width_, height_);
    glClearColor(lastClear_.r / 255.f, lastClear_.g / 255.f, lastClear_.b / 255.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program_);
    glUniform2f(uniFrame_, static_cast<float>(width_), static_cast<float>(height_));
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    for (const Batch& b : lastBatches_) drawBatch(b.texture, lastVertices_.data() + b.first, b.floats);
    batchTexture_ = 0;
}

void WebBackend::drawTexture(TextureHandle texture, const Rect& source, const Vec2 corners[4], Color4B color) {
    auto it = textures_.find(texture);
    // Unknown handles, calls outside a frame and fully transparent quads add nothing. Leaving out
    // the last also spares a change of texture.
    if (it == textures_.end() || !inFrame_ || color.a == 0) return;
    const TextureEntry& t = it->second;
    if (t.id != batchTexture_ || batch_.size() >= kMaxBatchQuads * 6 * kFloatsPerVertex) {
        flushBatch();
        glBindTexture(GL_TEXTURE_2D, t.id);
        batchTexture_ = t.id;
    }
    // Source pixels become fractions of the texture: in one 256 wide, a source from x 32 with a
    // width of 64 runs from 0.125 to 0.375.
    const float u0 = source.origin.x / t.width, u1 = (source.origin.x + source.size.width) / t.width;
    const float v0 = source.origin.y / t.height, v1 = (source.origin.y + source.size.height) / t.height;
    // Corners: bottom-left, bottom-right, top-right, top-left; the source's top row is v0.
    const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    const float r = color.r / 255.f, g = color.g / 255.f, b = color.b / 255.f, a = color.a / 255.f;
    // Two triangles share the diagonal from corner 0 to corner 2, so each quad adds 6 * 8 = 48
    // floats. The batch's limit is a multiple of 48, so a full batch ends exactly at it.
    for (int i : {0, 1, 2, 0, 2, 3})
        batch_.insert(batch_.end(), {corners[i].x, corners[i].y, uv[i][0], uv[i][1], r, g, b, a});
}

void WebBackend::endFrame() {
    flushBatch();
    inFrame_ = false;
}

bool WebBackend::readFrame(Image* out) {
    // The drawing buffer holds the frame only until the browser shows it, at the
    // end of the task that drew it: the frame is drawn again to be read.
    if (!inFrame_) redrawLastFrame();
    out->width = width_;
    out->height = height_;
    out->rgba.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    std::vector<uint8_t> rows(out->rgba.size());
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const size_t stride = static_cast<size_t>(width_) * 4;
    // With three rows, row 0 of the picture comes from GL's row 2, row 1 from row 1 and row 2 from
    // row 0.
    for (int y = 0; y < height_; ++y)  // GL's rows go bottom to top
        std::memcpy(&out->rgba[y * stride], &rows[(height_ - 1 - y) * stride], stride);
    // Every fourth byte, from index 3 on, is alpha; setting it makes the picture opaque.
    for (size_t i = 3; i < out->rgba.size(); i += 4) out->rgba[i] = 255;
    return width_ > 0 && height_ > 0;
}

void WebBackend::finishDrawing() {
    // Reading a pixel back makes the caller wait until the GPU has done the drawing before it; the
    // value itself is not used.
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

bool WebBackend::saveFramePng(const std::string& path) {
    Image frame;
    if (!readFrame(&frame)) return false;
    // The picture has 4 bytes a pixel and no padding between rows. The file goes into Emscripten's
    // virtual file system, not onto the player's disk.
    return stbi_write_png(path.c_str(), frame.width, frame.height, 4, frame.rgba.data(), frame.width * 4) != 0;
}

// ---- Sound ----

SoundHandle WebBackend::loadSound(const std::string& fullPath) {
    // The number is used up even when loading fails, so a failed load leaves a gap rather than a
    // handle that could be given out twice.
    SoundHandle handle = nextHandle_++;
    return zorm_js_load_sound(static_cast<int>(handle), fullPath.c_str()) ? handle : 0;
}
void WebBackend::unloadSound(SoundHandle sound) { zorm_js_unload_sound(static_cast<int>(sound)); }
int WebBackend::playSound(SoundHandle sound, bool loop, float volume) {
    return zorm_js_play_sound(static_cast<int>(sound), loop, volume);
}
// A channel is the play number that playSound returned, not one of a fixed set of slots.
void WebBackend::stopChannel(int channel) { zorm_js_stop_play(channel); }
void WebBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    zorm_js_effects_volume(volume);
}
void WebBackend::pauseAllChannels() { zorm_js_pause_effects(1); }
void WebBackend::resumeAllChannels() { zorm_js_pause_effects(0); }
void WebBackend::stopAllChannels() { zorm_js_stop_all(); }
bool WebBackend::playMusic(const std::string& fullPath, bool loop, float volume) {
    musicVolume_ = volume;
    // The call replaces the music that was playing, even if the new file then turns out to be
    // unreadable. True may come before the file is decoded, so the music can start later.
    return zorm_js_play_music(fullPath.c_str(), loop, volume) != 0;
}
void WebBackend::stopMusic() { zorm_js_stop_music(); }
void WebBackend::pauseMusic() { zorm_js_pause_music(1); }
void WebBackend::resumeMusic() { zorm_js_pause_music(0); }
bool WebBackend::isMusicPlaying() const { return zorm_js_music_playing() != 0; }
void WebBackend::setMusicVolume(float volume) {
    musicVolume_ = volume;
    zorm_js_music_volume(volume);
}

void WebBackend::announce(const std::string& text) { zorm_js_announce(text.c_str()); }

void WebBackend::setTextInputActive(bool active) {
    textInput_ = active;
    zorm_js_text_input(active);
}

namespace {
// A page's own zormClipboard hook goes first. Otherwise the browser writes asynchronously and may
// refuse, which is only logged; without either way the call does nothing.
EM_JS(void, zorm_js_clipboard, (const char* text), {
    const value = UTF8ToString(text);
    if (Module.zormClipboard) return Module.zormClipboard(value);
    if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(value).catch((e) => console.warn("zorm: the clipboard refused the text", e));
});
}  // namespace

void WebBackend::setClipboardText(const std::string& text) {
    zorm_js_clipboard(text.c_str());
}

}  // namespace engine

// A picture's texture was filled (or could not be): the frame is drawn again.
extern "C" EMSCRIPTEN_KEEPALIVE void zorm_web_picture_filled() {
    // Runs after a failed picture too, so that a director holding back its frame for pending
    // pictures gets to look again. The director is tested because a picture may finish when there
    // is none.
    if (engine::Director* director = engine::Director::getInstance()) director->setNeedsRedraw();
}

namespace engine {

}  // namespace engine
// clang-format on

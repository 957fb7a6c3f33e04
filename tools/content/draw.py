"""Drawing primitives of the content tool: the palette, a supersampled canvas,
text fitting, soft shadows and the small icon set the buttons use.

Everything is drawn in picture coordinates (origin top-left, y down), at the
picture's final size; the canvas draws at `ss` times that size and scales
down at the end, which gives smooth edges to the rounded shapes.
"""

import math

from PIL import Image, ImageDraw, ImageFilter, ImageFont

FONT_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# One calm palette for the whole game: deep sea-blue backgrounds, white paper
# panels, a few muted accents. Text on coloured fills is white or ink,
# whichever contrasts more with the fill.
P = {
    "night": (16, 34, 46),
    "deep": (22, 48, 62),
    "sea": (34, 74, 88),
    "ink": (30, 44, 56),
    "paper": (253, 252, 249),
    "mist": (234, 242, 241),
    "line": (206, 218, 220),
    "sand": (247, 239, 222),
    "sand_dark": (222, 206, 176),
    "teal": (36, 118, 120),
    "teal_light": (88, 170, 162),
    "green": (52, 128, 78),
    "coral": (196, 82, 64),
    "slate": (64, 84, 104),
    "blue": (46, 96, 158),
    "plum": (104, 76, 136),
    "mustard": (232, 178, 64),
    "gold": (236, 186, 66),
    "silver": (188, 198, 208),
    "bronze": (200, 128, 78),
    "crystal": (150, 214, 236),
    "grey": (176, 182, 188),
    "white": (255, 255, 255),
}

_font_cache = {}


def font(size, bold=True):
    key = (round(size, 2), bold)
    f = _font_cache.get(key)
    if f is None:
        f = ImageFont.truetype(FONT_BOLD if bold else FONT_REGULAR, max(1, int(round(size))))
        _font_cache[key] = f
    return f


def rgba(c, a=255):
    return (c[0], c[1], c[2], a) if len(c) == 3 else c


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def shade(c, f):
    """Darker (f < 1) or lighter (f > 1) version of a colour."""
    if f < 1:
        return tuple(int(v * f) for v in c[:3])
    return mix(c[:3], (255, 255, 255), f - 1)


def luminance(c):
    def ch(v):
        v = v / 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (ch(v) for v in c[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    hi, lo = max(la, lb), min(la, lb)
    return (hi + 0.05) / (lo + 0.05)


def text_on(fill):
    """White or ink, whichever reads better on the fill."""
    return P["white"] if contrast(P["white"], fill) >= contrast(P["ink"], fill) else P["ink"]


# Pixels per picture point: 1, or 2 for the copies that high-density screens
# show (make_content.py --scale 2). Coordinates stay in points; the canvas
# draws at least at the scale, and pictures handed around between drawers
# (pasted, measured with `points`) have `SCALE` pixels a point.
SCALE = 1


def points(img):
    """Width and height of a drawn picture in points."""
    return img.width / SCALE, img.height / SCALE


class Canvas:
    """An RGBA picture drawn at `ss` times its size (at least `SCALE`). Shapes
    with partial opacity go through `layer()` so that they blend with what is
    below."""

    def __init__(self, w, h, ss=3, fill=(0, 0, 0, 0)):
        ss = max(ss, SCALE)
        self.w, self.h, self.ss = w, h, ss
        self.im = Image.new("RGBA", (w * ss, h * ss), rgba(fill) if len(fill) == 3 else fill)

    # coordinates ---------------------------------------------------------
    def p(self, v):
        return v * self.ss

    def box(self, b):
        s = self.ss
        return [b[0] * s, b[1] * s, b[2] * s - 1, b[3] * s - 1]

    def pts(self, pts):
        return [(x * self.ss, y * self.ss) for x, y in pts]

    # layers --------------------------------------------------------------
    def layer(self):
        return Layer(self)

    def paste(self, img, xy):
        """Composite a picture given at final size, top-left at xy."""
        img = img.convert("RGBA")
        if self.ss != SCALE:
            img = img.resize((round(img.width * self.ss / SCALE), round(img.height * self.ss / SCALE)),
                             Image.LANCZOS)
        tmp = Image.new("RGBA", self.im.size, (0, 0, 0, 0))
        tmp.paste(img, (int(xy[0] * self.ss), int(xy[1] * self.ss)))
        self.im.alpha_composite(tmp)

    def result(self):
        if self.ss == SCALE:
            return self.im
        return self.im.resize((self.w * SCALE, self.h * SCALE), Image.LANCZOS)


# The texts drawn into the pictures since the last clear: (size in picture
# pixels, text), only those a player reads (mostly opaque; not the faint
# letters of a backdrop). The content tool lists the smallest of each picture.
TEXTS_READ = []
READ_ALPHA = 128


class Layer:
    def __init__(self, canvas):
        self.c = canvas
        self.im = Image.new("RGBA", canvas.im.size, (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.im)
        self.alpha = 255
        self.blur = 0
        self.texts = []

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        im = self.im
        if self.blur:
            im = im.filter(ImageFilter.GaussianBlur(self.blur * self.c.ss))
        if self.alpha != 255:
            a = im.getchannel("A").point(lambda v: v * self.alpha // 255)
            im.putalpha(a)
        self.c.im.alpha_composite(im)
        TEXTS_READ.extend((size, t) for size, t, a in self.texts if a * self.alpha // 255 >= READ_ALPHA)
        return False

    # shapes in picture coordinates ----------------------------------------
    def rrect(self, b, r, fill=None, outline=None, width=0):
        c = self.c
        self.d.rounded_rectangle(c.box(b), radius=max(0, r * c.ss),
                                 fill=rgba(fill) if fill else None,
                                 outline=rgba(outline) if outline else None,
                                 width=int(round(width * c.ss)))

    def rect(self, b, fill):
        self.d.rectangle(self.c.box(b), fill=rgba(fill))

    def ellipse(self, b, fill=None, outline=None, width=0):
        c = self.c
        self.d.ellipse(c.box(b), fill=rgba(fill) if fill else None,
                       outline=rgba(outline) if outline else None, width=int(round(width * c.ss)))

    def circle(self, cx, cy, r, fill=None, outline=None, width=0):
        self.ellipse((cx - r, cy - r, cx + r, cy + r), fill, outline, width)

    def polygon(self, pts, fill):
        self.d.polygon(self.c.pts(pts), fill=rgba(fill))

    def line(self, pts, fill, width, round_caps=True):
        c = self.c
        pp = c.pts(pts)
        w = max(1, int(round(width * c.ss)))
        self.d.line(pp, fill=rgba(fill), width=w, joint="curve")
        if round_caps:
            r = w / 2
            for x, y in (pp[0], pp[-1]):
                self.d.ellipse([x - r, y - r, x + r, y + r], fill=rgba(fill))

    def arc(self, b, start, end, fill, width):
        self.d.arc(self.c.box(b), start, end, fill=rgba(fill), width=int(round(width * self.c.ss)))

    def pieslice(self, b, start, end, fill):
        self.d.pieslice(self.c.box(b), start, end, fill=rgba(fill))

    def text(self, xy, s, size, fill, bold=True, anchor="mm", spacing=0.25):
        s = french_spaces(s)
        c = self.c
        self.texts.append((size, s, rgba(fill)[3]))
        f = font(size * c.ss, bold)
        if "\n" in s:
            self.d.multiline_text((xy[0] * c.ss, xy[1] * c.ss), s, font=f, fill=rgba(fill), anchor=anchor,
                                  align="center" if anchor[0] == "m" else "left",
                                  spacing=int(size * spacing * c.ss))
        else:
            self.d.text((xy[0] * c.ss, xy[1] * c.ss), s, font=f, fill=rgba(fill), anchor=anchor)


NO_BREAK_SPACE = "\u00a0"
NARROW_NO_BREAK_SPACE = "\u202f"


def french_spaces(s):
    """The French spaces of punctuation, as the game's texts have them: a narrow
    no-break space before ; ! ?, a no-break space before : and inside « »; a
    plain space there becomes the right one, a missing one after a letter or a
    digit is put in (not in a time such as 12:30)."""
    out = ""
    i = 0
    spaces = (" ", NO_BREAK_SPACE, NARROW_NO_BREAK_SPACE)
    while i < len(s):
        c = s[i]
        if c == "«":
            out += "«"
            i += 1
            while i < len(s) and s[i] in spaces:
                i += 1
            out += NO_BREAK_SPACE
            continue
        if c in ";!?:»":
            sp = NARROW_NO_BREAK_SPACE if c in ";!?" else NO_BREAK_SPACE
            if out and out[-1] in spaces:
                out = out[:-1] + sp
            elif out:
                b = out[-1]
                n = s[i + 1] if i + 1 < len(s) else ""
                time = c == ":" and b.isdigit() and n.isdigit()
                if (b.isalnum() or ord(b) >= 0x80) and not time:
                    out += sp
        out += c
        i += 1
    return out


def text_width(s, size, bold=True):
    s = french_spaces(s)
    f = font(size, bold)
    return f.getlength(s)


def fit_size(s, size, max_w, bold=True, min_size=8):
    """Largest size not above `size` at which s fits in max_w."""
    while size > min_size and text_width(s, size, bold) > max_w:
        size -= 0.5
    return size


def wrap(s, size, max_w, bold=False):
    """Words of s in lines no wider than max_w; no-break spaces hold their words together."""
    s = french_spaces(s)
    lines = []
    for para in s.split("\n"):
        cur = ""
        for w in para.split(" "):
            t = (cur + " " + w).strip()
            if cur and text_width(t, size, bold) > max_w:
                lines.append(cur)
                cur = w
            else:
                cur = t
        lines.append(cur)
    return lines


def vgradient(w, h, top, bottom):
    """Opaque vertical gradient picture of w x h points."""
    import numpy as np
    w, h = w * SCALE, h * SCALE
    t = np.linspace(0.0, 1.0, h, dtype=np.float32)[:, None, None]
    a = np.array(top[:3], dtype=np.float32)[None, None, :]
    b = np.array(bottom[:3], dtype=np.float32)[None, None, :]
    arr = a + (b - a) * t
    arr = np.broadcast_to(arr, (h, w, 3))
    img = Image.fromarray(arr.round().astype("uint8"), "RGB").convert("RGBA")
    return img


# ---------------------------------------------------------------------------
# Icons. Each draws in a square of side `s` centred on (cx, cy).

def icon(L, name, cx, cy, s, col):
    w = max(2.0, s * 0.13)
    h = s / 2
    if name == "menu":
        for dy in (-0.3, 0, 0.3):
            L.line([(cx - h * 0.7, cy + dy * s), (cx + h * 0.7, cy + dy * s)], col, w)
    elif name in ("back", "next"):
        d = -1 if name == "back" else 1
        L.line([(cx - d * h * 0.75, cy), (cx + d * h * 0.7, cy)], col, w)
        L.line([(cx + d * h * 0.7 - d * h * 0.55, cy - h * 0.55), (cx + d * h * 0.7, cy),
                (cx + d * h * 0.7 - d * h * 0.55, cy + h * 0.55)], col, w)
    elif name in ("left", "right", "up", "down"):
        k = h * 0.55
        if name == "left":
            pts = [(cx + k * 0.5, cy - k), (cx - k * 0.5, cy), (cx + k * 0.5, cy + k)]
        elif name == "right":
            pts = [(cx - k * 0.5, cy - k), (cx + k * 0.5, cy), (cx - k * 0.5, cy + k)]
        elif name == "up":
            pts = [(cx - k, cy + k * 0.5), (cx, cy - k * 0.5), (cx + k, cy + k * 0.5)]
        else:
            pts = [(cx - k, cy - k * 0.5), (cx, cy + k * 0.5), (cx + k, cy - k * 0.5)]
        L.line(pts, col, w * 1.25)
    elif name == "restart":
        r = h * 0.68
        L.arc((cx - r, cy - r, cx + r, cy + r), -60, 235, col, w)
        a = math.radians(-60)
        ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
        t = h * 0.42
        L.polygon([(ex - t * 0.9, ey - t * 0.75), (ex + t * 0.75, ey - t * 0.55), (ex + t * 0.05, ey + t * 0.85)], col)
    elif name == "undo":
        r = h * 0.6
        L.arc((cx - r, cy - r * 0.9, cx + r, cy + r * 1.1), 200, 440, col, w)
        ex, ey = cx - r * math.cos(math.radians(20)), cy + 0.1 * r - r * math.sin(math.radians(20))
        t = h * 0.4
        L.polygon([(ex - t, ey - t * 0.2), (ex + t * 0.45, ey - t * 0.9), (ex + t * 0.35, ey + t * 0.75)], col)
    elif name == "play":
        k = h * 0.7
        L.polygon([(cx - k * 0.6, cy - k), (cx + k * 0.9, cy), (cx - k * 0.6, cy + k)], col)
    elif name == "check":
        L.line([(cx - h * 0.62, cy + h * 0.02), (cx - h * 0.18, cy + h * 0.48), (cx + h * 0.66, cy - h * 0.48)], col, w * 1.2)
    elif name == "cross":
        k = h * 0.5
        L.line([(cx - k, cy - k), (cx + k, cy + k)], col, w * 1.15)
        L.line([(cx - k, cy + k), (cx + k, cy - k)], col, w * 1.15)
    elif name == "plus":
        k = h * 0.62
        L.line([(cx - k, cy), (cx + k, cy)], col, w * 1.3)
        L.line([(cx, cy - k), (cx, cy + k)], col, w * 1.3)
    elif name == "minus":
        k = h * 0.62
        L.line([(cx - k, cy), (cx + k, cy)], col, w * 1.3)
    elif name == "times":
        k = h * 0.45
        L.line([(cx - k, cy - k), (cx + k, cy + k)], col, w * 1.3)
        L.line([(cx - k, cy + k), (cx + k, cy - k)], col, w * 1.3)
    elif name == "divide":
        k = h * 0.62
        L.line([(cx - k, cy), (cx + k, cy)], col, w * 1.2)
        r = w * 0.85
        L.circle(cx, cy - k * 0.62, r, col)
        L.circle(cx, cy + k * 0.62, r, col)
    elif name == "equal":
        k = h * 0.6
        L.line([(cx - k, cy - k * 0.33), (cx + k, cy - k * 0.33)], col, w * 1.2)
        L.line([(cx - k, cy + k * 0.33), (cx + k, cy + k * 0.33)], col, w * 1.2)
    elif name == "flag":
        L.line([(cx - h * 0.5, cy + h * 0.75), (cx - h * 0.5, cy - h * 0.7)], col, w)
        L.polygon([(cx - h * 0.5, cy - h * 0.72), (cx + h * 0.65, cy - h * 0.4), (cx - h * 0.5, cy - h * 0.05)], col)
    elif name == "pencil":
        a = math.radians(45)
        dx, dy = math.cos(a), -math.sin(a)
        L_ = h * 0.8
        x0, y0 = cx - dx * L_, cy - dy * L_
        x1, y1 = cx + dx * L_ * 0.75, cy + dy * L_ * 0.75
        L.line([(x0 + dx * h * 0.35, y0 + dy * h * 0.35), (x1, y1)], col, w * 2.2, round_caps=False)
        nx, ny = -dy, dx
        tw = w * 1.1
        L.polygon([(x0, y0), (x0 + dx * h * 0.38 + nx * tw, y0 + dy * h * 0.38 + ny * tw),
                   (x0 + dx * h * 0.38 - nx * tw, y0 + dy * h * 0.38 - ny * tw)], col)
    elif name == "trash":
        L.rrect((cx - h * 0.5, cy - h * 0.35, cx + h * 0.5, cy + h * 0.75), h * 0.12, fill=col)
        L.line([(cx - h * 0.68, cy - h * 0.52), (cx + h * 0.68, cy - h * 0.52)], col, w)
        L.line([(cx - h * 0.2, cy - h * 0.72), (cx + h * 0.2, cy - h * 0.72)], col, w)
    elif name in ("sound_on", "sound_off"):
        k = h * 0.7
        L.polygon([(cx - k, cy - k * 0.35), (cx - k * 0.45, cy - k * 0.35), (cx + k * 0.1, cy - k * 0.85),
                   (cx + k * 0.1, cy + k * 0.85), (cx - k * 0.45, cy + k * 0.35), (cx - k, cy + k * 0.35)], col)
        if name == "sound_on":
            for r in (k * 0.55, k * 0.95):
                L.arc((cx + k * 0.1 - r, cy - r, cx + k * 0.1 + r, cy + r), -45, 45, col, w * 0.8)
        else:
            x = cx + k * 0.65
            q = k * 0.3
            L.line([(x - q, cy - q), (x + q, cy + q)], col, w * 0.85)
            L.line([(x - q, cy + q), (x + q, cy - q)], col, w * 0.85)
    elif name == "dice":
        k = h * 0.72
        L.rrect((cx - k, cy - k, cx + k, cy + k), k * 0.3, outline=col, width=w * 0.9)
        for dx, dy in ((-0.45, -0.45), (0.45, 0.45), (0, 0), (0.45, -0.45), (-0.45, 0.45)):
            L.circle(cx + dx * k, cy + dy * k, w * 0.75, col)
    elif name == "star":
        star(L, cx, cy, h * 0.85, col)
    elif name == "digits":
        L.text((cx, cy), "123", fit_size("123", s * 0.62, s * 1.15), col)
    elif name == "letters":
        L.text((cx, cy), "ABC", fit_size("ABC", s * 0.58, s * 1.15), col)
    elif name == "path":
        pts = [(cx - h * 0.75, cy + h * 0.6), (cx - h * 0.2, cy + h * 0.1), (cx + h * 0.25, cy + h * 0.35),
               (cx + h * 0.55, cy - h * 0.25)]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            for t in (0.2, 0.5, 0.8):
                L.circle(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, w * 0.45, col)
        L.circle(pts[0][0], pts[0][1], w * 0.8, col)
        fx, fy = pts[-1]
        L.line([(fx, fy + h * 0.1), (fx, fy - h * 0.6)], col, w * 0.7)
        L.polygon([(fx, fy - h * 0.62), (fx + h * 0.45, fy - h * 0.45), (fx, fy - h * 0.25)], col)
    elif name == "stopwatch":
        r = h * 0.68
        L.circle(cx, cy + h * 0.1, r, outline=col, width=w)
        L.line([(cx, cy + h * 0.1), (cx, cy - r * 0.5 + h * 0.1)], col, w * 0.9)
        L.line([(cx, cy + h * 0.1), (cx + r * 0.45, cy + h * 0.1)], col, w * 0.9)
        L.rrect((cx - h * 0.18, cy - r - h * 0.3, cx + h * 0.18, cy - r - h * 0.05), 2, fill=col)
    elif name == "trophy":
        cup(L, cx, cy, s, col, shade(col, 0.8))
    elif name == "people":
        person(L, cx - h * 0.38, cy + h * 0.05, h * 0.72, col)
        person(L, cx + h * 0.38, cy + h * 0.05, h * 0.72, col)
    elif name == "person":
        person(L, cx, cy, h * 0.9, col)
    elif name == "stats":
        for i, f in enumerate((0.45, 0.8, 0.6, 1.0)):
            x = cx - h * 0.72 + i * h * 0.48
            L.rrect((x - h * 0.16, cy + h * 0.7 - f * h * 1.3, x + h * 0.16, cy + h * 0.7), 2, fill=col)
    elif name == "question":
        L.text((cx, cy + s * 0.02), "?", s * 0.8, col)
    elif name == "share":
        pts = [(cx + h * 0.5, cy - h * 0.55), (cx - h * 0.5, cy), (cx + h * 0.5, cy + h * 0.55)]
        L.line(pts, col, w * 0.7)
        for x, y in pts:
            L.circle(x, y, h * 0.22, col)
    elif name == "mail":
        k = h * 0.8
        L.rrect((cx - k, cy - k * 0.62, cx + k, cy + k * 0.62), k * 0.12, outline=col, width=w * 0.8)
        L.line([(cx - k * 0.9, cy - k * 0.52), (cx, cy + k * 0.1), (cx + k * 0.9, cy - k * 0.52)], col, w * 0.8)
    elif name == "globe":
        r = h * 0.75
        L.circle(cx, cy, r, outline=col, width=w * 0.8)
        L.ellipse((cx - r * 0.45, cy - r, cx + r * 0.45, cy + r), outline=col, width=w * 0.7)
        L.line([(cx - r, cy), (cx + r, cy)], col, w * 0.7)
    elif name == "news":
        k = h * 0.75
        L.rrect((cx - k, cy - k, cx + k, cy + k), k * 0.12, outline=col, width=w * 0.8)
        L.rect((cx - k * 0.65, cy - k * 0.65, cx + k * 0.05, cy - k * 0.05), col)
        for i in range(4):
            y = cy + k * (0.15 + 0.17 * i) - k * 0.05
            L.line([(cx - k * 0.65, y), (cx + k * 0.65, y)], col, w * 0.45)
        for i in range(3):
            y = cy - k * (0.6 - 0.22 * i)
            L.line([(cx + k * 0.22, y), (cx + k * 0.65, y)], col, w * 0.45)
    elif name == "screen":
        k = h * 0.8
        L.rrect((cx - k, cy - k * 0.7, cx + k, cy + k * 0.45), k * 0.15, fill=col)
        L.rrect((cx - k * 0.82, cy - k * 0.54, cx + k * 0.82, cy + k * 0.3), k * 0.08, fill=P["mist"])
        L.circle(cx - k * 0.3, cy - k * 0.12, k * 0.11, fill=col)
        L.circle(cx + k * 0.3, cy - k * 0.12, k * 0.11, fill=col)
        L.rect((cx - k * 0.12, cy + k * 0.45, cx + k * 0.12, cy + k * 0.7), col)
        L.rrect((cx - k * 0.45, cy + k * 0.68, cx + k * 0.45, cy + k * 0.82), k * 0.05, fill=col)
    elif name == "hourglass":
        hourglass(L, cx, cy, s, col, col)
    else:
        raise KeyError("no icon named " + name)


def star(L, cx, cy, r, col, points=5, inner=0.45, rot=-90):
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot + i * 180 / points)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    L.polygon(pts, col)


def person(L, cx, cy, h, col):
    L.circle(cx, cy - h * 0.42, h * 0.3, col)
    L.pieslice((cx - h * 0.55, cy - h * 0.02, cx + h * 0.55, cy + h * 1.05), 180, 360, col)


def cup(L, cx, cy, s, col, dark, light=None):
    """A trophy in a square of side s."""
    h = s / 2
    light = light or shade(col, 1.35)
    # handles
    for d in (-1, 1):
        bx = cx + d * h * 0.56
        L.ellipse((bx - h * 0.26, cy - h * 0.66, bx + h * 0.26, cy - h * 0.06), outline=dark, width=h * 0.1)
    # bowl
    L.pieslice((cx - h * 0.58, cy - h * 1.05, cx + h * 0.58, cy + h * 0.18), 0, 180, col)
    L.rect((cx - h * 0.58, cy - h * 0.72, cx + h * 0.58, cy - h * 0.42), col)
    L.rrect((cx - h * 0.64, cy - h * 0.8, cx + h * 0.64, cy - h * 0.68), h * 0.05, fill=dark)
    # highlight
    L.line([(cx - h * 0.34, cy - h * 0.58), (cx - h * 0.3, cy - h * 0.22)], light, h * 0.1)
    # stem and base
    L.rect((cx - h * 0.09, cy + h * 0.12, cx + h * 0.09, cy + h * 0.45), dark)
    L.rrect((cx - h * 0.3, cy + h * 0.42, cx + h * 0.3, cy + h * 0.58), h * 0.04, fill=col)
    L.rrect((cx - h * 0.46, cy + h * 0.58, cx + h * 0.46, cy + h * 0.8), h * 0.06, fill=dark)


def hourglass(L, cx, cy, s, frame, sand):
    h = s / 2
    w = h * 0.55
    L.rrect((cx - w - h * 0.12, cy - h * 0.92, cx + w + h * 0.12, cy - h * 0.78), h * 0.05, fill=frame)
    L.rrect((cx - w - h * 0.12, cy + h * 0.78, cx + w + h * 0.12, cy + h * 0.92), h * 0.05, fill=frame)
    L.line([(cx - w, cy - h * 0.78), (cx - w * 0.12, cy), (cx - w, cy + h * 0.78)], frame, h * 0.07)
    L.line([(cx + w, cy - h * 0.78), (cx + w * 0.12, cy), (cx + w, cy + h * 0.78)], frame, h * 0.07)
    L.polygon([(cx - w * 0.62, cy - h * 0.45), (cx + w * 0.62, cy - h * 0.45), (cx, cy - h * 0.04)], sand)
    L.polygon([(cx - w * 0.85, cy + h * 0.74), (cx + w * 0.85, cy + h * 0.74), (cx, cy + h * 0.3)], sand)
    L.line([(cx, cy - h * 0.05), (cx, cy + h * 0.5)], sand, h * 0.04, round_caps=False)

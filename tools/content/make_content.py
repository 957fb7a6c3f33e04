#!/usr/bin/python3
"""Makes the game's pictures, sprite sheets, sounds and fonts.

What to make comes from the asset lists in assets/manifest (pictures.txt,
frames.txt, sounds.txt); how each piece looks comes from the style table in
pictures.py and the synthesis table in sounds.py. A name in a list that the
tables do not know is an error, so the lists and the tables cannot drift
apart.

    make_content.py --out build/assets            # everything
    make_content.py --contact-sheet sheet.png     # every picture on one page
    make_content.py --contact-sheet s.png --only 'AVATARS|SOLO/ct_avatar'
    make_content.py --scale 2 --out build/assets-2x   # the pictures at 2 pixels a point

The copies at 2 pixels a point, for high-density screens, hold the pictures
and the sprite sheets' textures only (the sheets' frame lists, in points, the
sounds and the fonts are those of the plain set); a picture whose drawer
gives no exact double keeps its plain copy.

Output is the same from run to run: every random choice has a fixed seed.
"""

import argparse
import math
import multiprocessing
import os
import re
import shutil
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from PIL import Image, ImageDraw  # noqa: E402

import draw  # noqa: E402
import pictures  # noqa: E402
import sounds  # noqa: E402
import draw  # noqa: E402
from draw import font  # noqa: E402

DEFAULT_MANIFEST = HERE.parent.parent / "assets" / "manifest"

# The game's font names resolve to "fonts/NAME.ttf"; the files are DejaVu Sans,
# copied unchanged, with their licence beside them.
FONTS = {
    "fonts/Thonburi.ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "fonts/Thonburi-Bold.ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "fonts/LICENSE-DejaVu.txt": "/usr/share/doc/fonts-dejavu-core/copyright",
}


def read_list(path):
    out = []
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if line and not line.startswith("#"):
            out.append(line)
    return out


def read_manifests(mdir):
    pics = read_list(mdir / "pictures.txt")
    frames = {}
    for line in read_list(mdir / "frames.txt"):
        sheet, frame = line.split()
        frames.setdefault(sheet, []).append(frame)
    snds = read_list(mdir / "sounds.txt")
    return pics, frames, snds


def sound_file(name):
    """The file shipped for a sound name: same path and stem, ".wav"."""
    return str(Path(name).with_suffix(".wav"))


def check_tables(pics, frames, snds):
    errors = []
    for p in pics:
        if pictures.drawer_for_picture(p) is None:
            errors.append("no style for picture " + p)
    for sheet, names in frames.items():
        for f in names:
            if pictures.drawer_for_frame(f) is None:
                errors.append(f"no style for frame {f} of {sheet}")
    for s in snds:
        if Path(s).stem not in sounds.SOUNDS:
            errors.append("no synthesis for sound " + s)
    seen = set()
    for p in pics:
        if p in seen:
            errors.append("listed twice: " + p)
        seen.add(p)
    return errors


# ---------------------------------------------------------------------------
# Work items, run in a pool of processes

def _save_png(img, path):
    path.parent.mkdir(parents=True, exist_ok=True)
    # The fastest zlib level: the game decodes each picture whenever a screen
    # needs it again, and level 1 decodes a third faster than 6 for a quarter more bytes.
    img.save(path, "PNG", compress_level=1)


def _smallest_text_read():
    """The smallest text a player reads in what was drawn since the last call, and clears the list."""
    found = min(draw.TEXTS_READ, default=None, key=lambda t: t[0])
    draw.TEXTS_READ.clear()
    return found


def job_picture(out, path):
    draw.TEXTS_READ.clear()
    img = pictures.drawer_for_picture(path)(path)
    _save_png(img, Path(out) / path)
    text = _smallest_text_read()
    return "picture", path, img.size, [(path, text)] if text else []


def job_sound(out, name):
    stem = Path(name).stem
    dest = Path(out) / sound_file(name)
    dest.parent.mkdir(parents=True, exist_ok=True)
    sounds.write_wav(dest, sounds.synth(stem))
    return "sound", name, None, []


def pack(sizes, width=1024, pad=2):
    """Shelf packing: tallest first, left to right, rows top to bottom.
    Returns positions by index and the texture size."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    pos = {}
    x = y = pad
    row_h = 0
    for i in order:
        w, h = sizes[i]
        if x + w + pad > width:
            x = pad
            y += row_h + pad
            row_h = 0
        pos[i] = (x, y)
        x += w + pad
        row_h = max(row_h, h)
    return pos, (width, y + row_h + pad)


PLIST_HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n'
              '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
              '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
              '<plist version="1.0"><dict>\n')


def plist_text(frames, texture_name, tsize):
    out = [PLIST_HEAD, "  <key>frames</key><dict>\n"]
    for name, (x, y, w, h) in frames:
        out.append(f"    <key>{name}</key><dict>\n")
        out.append(f"      <key>frame</key><string>{{{{{x},{y}}},{{{w},{h}}}}}</string>\n")
        out.append("      <key>offset</key><string>{0,0}</string>\n")
        out.append("      <key>rotated</key><false/>\n")
        out.append(f"      <key>sourceSize</key><string>{{{w},{h}}}</string>\n")
        out.append("    </dict>\n")
    out.append("  </dict>\n")
    out.append("  <key>metadata</key><dict>\n")
    out.append("    <key>format</key><integer>2</integer>\n")
    out.append(f"    <key>textureFileName</key><string>{texture_name}</string>\n")
    out.append(f"    <key>size</key><string>{{{tsize[0]},{tsize[1]}}}</string>\n")
    out.append("  </dict>\n</dict></plist>\n")
    return "".join(out)


def job_sheet(out, sheet, names):
    """The sheet's texture and its list of frames (in points: a copy at 2
    pixels a point has the same layout, twice as large, and no list of its own)."""
    k = draw.SCALE
    imgs, texts = [], []
    for n in names:
        draw.TEXTS_READ.clear()
        imgs.append(pictures.drawer_for_frame(n)(n))
        text = _smallest_text_read()
        if text:
            texts.append((n, text))
    sizes = [(im.width // k, im.height // k) for im in imgs]
    pos, tsize = pack(sizes)
    tex = Image.new("RGBA", (tsize[0] * k, tsize[1] * k), (0, 0, 0, 0))
    rects = []
    for i, (n, im) in enumerate(zip(names, imgs)):
        x, y = pos[i]
        tex.paste(im, (x * k, y * k))
        rects.append((n, (x, y) + sizes[i]))
    plist = Path(out) / sheet
    texture = plist.with_suffix(".png")
    _save_png(tex, texture)
    if k == 1:
        plist.write_text(plist_text(rects, texture.name, tsize), encoding="utf-8")
    return "sheet", sheet, tsize, texts


def run_job(job):
    kind, args = job
    return {"picture": job_picture, "sound": job_sound, "sheet": job_sheet}[kind](*args)


# rough cost, so that the big pieces start first
def _cost(job):
    kind, args = job
    if kind == "sheet":
        return 50
    if kind == "sound":
        return 20 if Path(args[1]).stem in ("amb",) or "_" in Path(args[1]).stem and (
            "boucle" in args[1] or "tapis" in args[1]) else 3
    p = args[1]
    if re.search(r"ct_bg|ct_fb_|ct_sp2|firstBoot|bg_progression|ct_cache_", p):
        return 30
    if "_big" in p or "ct_overlay" in p or "cadre" in p or "selecteur" in p:
        return 8
    return 1


def generate(out, mdir, jobs, scale=1):
    pics, frames, snds = read_manifests(mdir)
    errors = check_tables(pics, frames, snds)
    if errors:
        for e in errors:
            print("make_content: " + e, file=sys.stderr)
        sys.exit(1)
    out = Path(out)
    out.mkdir(parents=True, exist_ok=True)
    draw.SCALE = scale  # the pool's processes are forked from here
    work = [("picture", (str(out), p)) for p in pics]
    work += [("sheet", (str(out), s, n)) for s, n in frames.items()]
    if scale == 1:
        work += [("sound", (str(out), s)) for s in snds]
    work.sort(key=_cost, reverse=True)
    t0 = time.time()
    texts = []
    if jobs <= 1:
        for j in work:
            texts += run_job(j)[3]
    else:
        with multiprocessing.get_context("fork").Pool(jobs) as pool:
            for done in pool.imap_unordered(run_job, work, chunksize=1):
                texts += done[3]
    if scale != 1:
        print(f"make_content: {len(pics)} pictures and {len(frames)} sheets at {scale} pixels a point in {time.time() - t0:.1f} s")
        return pics, frames
    # The texts' sizes are in points, the same at any scale: listed once.
    write_texts_in_pictures(out / TEXTS_IN_PICTURES, texts)
    for dest, src in FONTS.items():
        d = out / dest
        d.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(src, d)
    print(f"make_content: {len(pics)} pictures, {sum(len(v) for v in frames.values())} sheet frames, "
          f"{len(snds)} sounds, 2 fonts in {time.time() - t0:.1f} s")
    return pics, frames


# The smallest text a player reads in each picture or sheet frame that has
# one: "NAME<TAB>SIZE<TAB>TEXT" a line, SIZE in picture pixels (the font's
# size). The game measures on screen how large these texts are drawn.
TEXTS_IN_PICTURES = "GFX/texts_in_pictures.txt"


def write_texts_in_pictures(dest, texts):
    lines = [f"{name}\t{size:g}\t{' '.join(text.split())}\n" for name, (size, text) in sorted(texts)]
    dest.parent.mkdir(parents=True, exist_ok=True)
    dest.write_text("".join(lines), encoding="utf-8")


def desktop_icons(out, name):
    """The game's icon at each size of the hicolor theme."""
    for n in pictures.APP_ICON_SIZES:
        d = Path(out) / "hicolor" / f"{n}x{n}" / "apps"
        d.mkdir(parents=True, exist_ok=True)
        pictures.app_icon(n).save(d / f"{name}.png", "PNG", compress_level=6)
    print(f"make_content: the desktop icon at {len(pictures.APP_ICON_SIZES)} sizes in {out}")


# ---------------------------------------------------------------------------
# Contact sheet

def _checker(w, h, s=8):
    im = Image.new("RGBA", (w, h), (118, 128, 138, 255))
    d = ImageDraw.Draw(im)
    for y in range(0, h, s):
        for x in range((y // s) % 2 * s, w, 2 * s):
            d.rectangle([x, y, x + s - 1, y + s - 1], fill=(146, 156, 166, 255))
    return im


def _sheet_frames(out, sheet):
    import xml.etree.ElementTree as ET
    plist = Path(out) / sheet
    root = ET.parse(plist).getroot()
    top = root.find("dict")
    kids = list(top)
    frames_dict = kids[kids.index(next(k for k in kids if k.tag == "key" and k.text == "frames")) + 1]
    items = list(frames_dict)
    tex = Image.open(plist.with_suffix(".png")).convert("RGBA")
    res = []
    for k, d in zip(items[::2], items[1::2]):
        dk = list(d)
        rect = dk[dk.index(next(x for x in dk if x.tag == "key" and x.text == "frame")) + 1].text
        x, y, w, h = map(int, re.findall(r"-?\d+", rect))
        res.append((f"{sheet.split('/')[-1]}:{k.text}", tex.crop((x, y, x + w, y + h))))
    return res


def contact_sheet(out, pics, frames, dest, only=None, cell=(220, 190), cols=None):
    items = []
    for p in pics:
        items.append((p, Image.open(Path(out) / p).convert("RGBA")))
    for sheet in frames:
        items += _sheet_frames(out, sheet)
    if only:
        rx = re.compile(only)
        items = [it for it in items if rx.search(it[0])]
    if not items:
        print("make_content: nothing matches", file=sys.stderr)
        sys.exit(1)
    cw, ch = cell
    label_h = 30
    cols = cols or max(1, min(len(items), int(math.ceil(math.sqrt(len(items) * 1.4)))))
    rows = int(math.ceil(len(items) / cols))
    sheet = Image.new("RGBA", (cols * cw, rows * (ch + label_h)), (250, 250, 250, 255))
    d = ImageDraw.Draw(sheet)
    f = font(11, False)
    for i, (name, im) in enumerate(items):
        x0, y0 = (i % cols) * cw, (i // cols) * (ch + label_h)
        scale = min(1.0, (cw - 8) / im.width, (ch - 8) / im.height)
        if scale < 1:
            im = im.resize((max(1, int(im.width * scale)), max(1, int(im.height * scale))), Image.LANCZOS)
        bg = _checker(im.width, im.height)
        bg.alpha_composite(im)
        sheet.paste(bg, (x0 + (cw - im.width) // 2, y0 + (ch - im.height) // 2))
        short = name.replace("GFX/", "")
        txt = short if len(short) < 34 else "…" + short[-33:]
        d.text((x0 + cw // 2, y0 + ch + 8), txt, font=f, fill=(40, 40, 40, 255), anchor="mm")
        if scale < 1:
            d.text((x0 + cw // 2, y0 + ch + 22), f"shown at {scale:.0%}", font=f, fill=(150, 60, 60, 255),
                   anchor="mm")
    Path(dest).parent.mkdir(parents=True, exist_ok=True)
    sheet.save(dest)
    print(f"make_content: contact sheet of {len(items)} pictures in {dest}")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", help="assets folder to write into")
    ap.add_argument("--manifest", default=str(DEFAULT_MANIFEST), help="folder of the asset lists")
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 2))
    ap.add_argument("--contact-sheet", metavar="OUT.png", help="also draw every picture on one page")
    ap.add_argument("--only", help="regular expression: the pictures of the contact sheet")
    ap.add_argument("--cell", default="220x190", help="contact-sheet cell size, WxH")
    ap.add_argument("--icons", metavar="DIR", help="also draw the desktop icon into DIR/hicolor/NxN/apps/")
    ap.add_argument("--icon-name", default="zorm", help="file name of the desktop icon, without .png")
    ap.add_argument("--check", action="store_true", help="only check that the tables cover the lists")
    ap.add_argument("--scale", type=int, choices=(1, 2), default=1,
                    help="pixels a point: 2 draws the pictures only, for high-density screens")
    a = ap.parse_args()
    mdir = Path(a.manifest)
    if a.check:
        errors = check_tables(*read_manifests(mdir))
        for e in errors:
            print("make_content: " + e, file=sys.stderr)
        sys.exit(1 if errors else 0)
    if not a.out and not a.contact_sheet and not a.icons:
        ap.error("give --out, --contact-sheet or --icons")
    if a.icons and not a.out and not a.contact_sheet:
        desktop_icons(a.icons, a.icon_name)
        return
    tmp = None
    out = a.out
    if not out:
        tmp = tempfile.TemporaryDirectory(prefix="zorm-content-")
        out = tmp.name
    pics, frames = generate(out, mdir, a.jobs, a.scale)
    if a.icons:
        desktop_icons(a.icons, a.icon_name)
    if a.contact_sheet:
        cw, ch = (int(v) for v in a.cell.lower().split("x"))
        contact_sheet(out, pics, frames, a.contact_sheet, a.only, (cw, ch))
    if tmp:
        tmp.cleanup()


if __name__ == "__main__":
    main()

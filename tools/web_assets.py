#!/usr/bin/python3
"""Lays out the assets of the web build from the desktop build's assets.

    web_assets.py SOURCE DEST FONTS_DEST FIRST_DEST LATER_DEST [SOURCE_2X DEST_2X]

Sounds become MP3 files (every browser decodes them; the engine looks for a
sound's .mp3 before its .wav), pictures become WebP files (the engine looks
for a picture's .webp when its .png is not there; the browser decodes them),
fonts go to FONTS_DEST instead, cut down to the characters French texts and
players' names use (the page loads them as web fonts and writes them into the
module's files), everything else is copied. Only what changed since the last
run is redone; files that are no longer in SOURCE leave DEST.

The page loads in two parts. FIRST_DEST holds what the first screens need (the
splash of a first start, the tips of a returning player, the texts): it is
packed into the module's data. LATER_DEST holds the rest as one file fetched
once the first screen shows, zorm-more.data, and its index zorm-more.json:
where each file lies in it, and the size of every picture, for the pictures
drawn before their bytes arrive. FIRST_DEST.stamp is rewritten whenever the
first part changed.

With SOURCE_2X (the pictures drawn at 2 pixels a point, make_content.py
--scale 2), the later part comes in a second version for high-density
screens, zorm-more-2x.data and zorm-more-2x.json: the same files, each later
picture that has an exact double replaced by it (made into DEST_2X), its
index giving [width, height, 2] for those. A page fetches one version or the
other, never both; the first part stays at 1 pixel a point.
"""
import fnmatch
import json
import os
import shutil
import struct
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


# Latin letters and signs, punctuation and spaces, arrows, mathematical
# operators, shapes; and whatever the game's texts hold besides.
FONT_RANGES = "U+0020-007E,U+00A0-024F,U+2000-206F,U+20A0-20CF,U+2100-21FF,U+2200-22FF,U+25A0-25FF"


def subset_font(src, dst, texts):
    tmp = dst + ".tmp"
    subprocess.run(["/usr/bin/python3", "-m", "fontTools.subset", src, "--unicodes=" + FONT_RANGES,
                    "--text-file=" + texts, "--layout-features=*", "--output-file=" + tmp],
                   check=True, stderr=subprocess.DEVNULL)
    os.replace(tmp, dst)
    shutil.copystat(src, dst)


# What the first screens draw and read: the splash of a first start
# (Splash2Scene), the tips of a returning player (TipsScene), the loading
# hourglass and next button they share, and the texts. The browser test checks
# that no picture of the first screen waits for the rest.
FIRST = ["locale/*", "*.plist", "GFX/SPLASH2/ct_sp2.webp", "GFX/SPLASH2/ct_sablier.webp",
         "GFX/COMMON/bt_suite_*.webp", "GFX/COMMON/ct_bg_common.webp", "GFX/COMMON/ct_overlay_high.webp",
         "GFX/SOLO/ct_avatar*.webp"]

# Lossy WebP at this quality keeps the pictures' lettering sharp on a phone;
# a picture of flat colours that is hardly larger without loss stays exact.
WEBP_QUALITY = "85"
LOSSLESS_MARGIN = 1.15
# The doubles of a high-density screen show their flaws at half the size:
# quality 75 there costs 2 dB of PSNR (median 41.2 to 39.1 dB over the game's
# pictures) for a fifth fewer bytes.
WEBP_QUALITY_2X = "75"


def target_of(rel):
    if rel.endswith(".wav"):
        return rel[:-4] + ".mp3"
    if rel.endswith(".png") and rel.startswith("GFX" + os.sep):
        return rel[:-4] + ".webp"
    return rel


def first(rel):
    return any(fnmatch.fnmatch(rel, pattern) for pattern in FIRST)


def picture_size(path):
    """Width and height of a PNG (its header) or of a WebP (its first chunk)."""
    with open(path, "rb") as f:
        head = f.read(30)
    if head[:8] == b"\x89PNG\r\n\x1a\n":
        return struct.unpack(">II", head[16:24])
    if head[:4] == b"RIFF" and head[8:12] == b"WEBP":
        kind = head[12:16]
        if kind == b"VP8X":
            w = int.from_bytes(head[24:27], "little") + 1
            h = int.from_bytes(head[27:30], "little") + 1
            return w, h
        if kind == b"VP8L":
            bits = int.from_bytes(head[21:25], "little")
            return (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1
        if kind == b"VP8 ":
            w, h = struct.unpack("<HH", head[26:30])
            return w & 0x3FFF, h & 0x3FFF
    raise ValueError(f"{path}: neither PNG nor WebP")


def webp(src, tmp, quality):
    """The smaller of a lossy and a lossless WebP (the lossless one when hardly larger)."""
    lossy, lossless = tmp + ".lossy", tmp + ".lossless"
    subprocess.run(["cwebp", "-quiet", "-mt", "-q", quality, "-alpha_q", "100", "-sharp_yuv", "-m", "6",
                    "-metadata", "none", src, "-o", lossy], check=True)
    subprocess.run(["cwebp", "-quiet", "-mt", "-lossless", "-z", "9", "-metadata", "none", src, "-o", lossless],
                   check=True)
    keep = lossless if os.path.getsize(lossless) <= LOSSLESS_MARGIN * os.path.getsize(lossy) else lossy
    os.replace(keep, tmp)
    for f in (lossy, lossless):
        if os.path.exists(f):
            os.remove(f)


def make(src, dst, quality=WEBP_QUALITY):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    tmp = dst + ".tmp"
    if src.endswith(".wav"):
        # Mono voice and effects at 22 kHz: a variable rate around 45 kbit/s
        # (0.80 MB for all the game's sounds; 0.93 MB at -V 5, about 55 kbit/s).
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-V", "7", src, tmp], check=True)
    elif dst.endswith(".webp"):
        webp(src, tmp, quality)
    else:
        shutil.copyfile(src, tmp)
        if src.endswith(".png"):
            subprocess.run(["optipng", "-quiet", "-o2", tmp], check=True)
    os.replace(tmp, dst)
    shutil.copystat(src, dst)  # its time says which source it was made from


def write_pack(later_dest, name, later, sizes, source_of):
    """One pack of the later files and its index, each rewritten only when it changed."""
    files, offset = [], 0
    pack = os.path.join(later_dest, name + ".data")
    with open(pack + ".tmp", "wb") as out:
        for rel in later:
            with open(source_of(rel), "rb") as f:
                data = f.read()
            out.write(data)
            files.append({"path": "/assets/" + rel, "offset": offset, "size": len(data)})
            offset += len(data)
    index = json.dumps({"bytes": offset, "files": files, "pictures": sizes}, separators=(",", ":"))
    # Rewritten only when it changed: the site's precompressed copies follow the file's time.
    for path, tmp, text in ((pack, pack + ".tmp", None), (os.path.join(later_dest, name + ".json"), None, index)):
        if text is not None:
            if not os.path.exists(path) or open(path).read() != text:
                with open(path, "w") as f:
                    f.write(text)
        elif os.path.exists(path) and open(path, "rb").read() == open(tmp, "rb").read():
            os.remove(tmp)
        else:
            os.replace(tmp, path)


def lay_out_parts(dest, wanted, first_dest, later_dest, dest_2x=None, doubles=()):
    """The first part as files, the rest as one pack and its index (and its
    version with the doubles of `dest_2x`)."""
    os.makedirs(first_dest, exist_ok=True)
    os.makedirs(later_dest, exist_ok=True)
    changed = False
    kept = set()
    for rel in sorted(wanted):
        if not first(rel):
            continue
        kept.add(rel)
        src, dst = os.path.join(dest, rel), os.path.join(first_dest, rel)
        if not os.path.exists(dst) or os.stat(dst).st_mtime != os.stat(src).st_mtime:
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            shutil.copy2(src, dst)
            changed = True
    for folder, _, files in os.walk(first_dest):
        for name in files:
            path = os.path.join(folder, name)
            if os.path.relpath(path, first_dest) not in kept:
                os.remove(path)
                changed = True
    later = [rel for rel in sorted(wanted) if not first(rel)]
    sizes = {}
    for rel in sorted(wanted):
        if rel.endswith((".webp", ".png")) and rel.startswith("GFX" + os.sep):
            sizes["/assets/" + rel] = list(picture_size(os.path.join(dest, rel)))
    write_pack(later_dest, "zorm-more", later, sizes, lambda rel: os.path.join(dest, rel))
    if dest_2x:
        doubled = {rel for rel in later if rel in doubles}
        sizes_2x = dict(sizes)
        for rel in doubled:
            sizes_2x["/assets/" + rel] = list(picture_size(os.path.join(dest_2x, rel))) + [2]
        write_pack(later_dest, "zorm-more-2x", later, sizes_2x,
                   lambda rel: os.path.join(dest_2x if rel in doubled else dest, rel))
    return changed, len(kept), len(later)


def doubles_of(source, source_2x, dest_2x):
    """The pictures of SOURCE_2X that are exact doubles of SOURCE's, made into
    DEST_2X (what changed); returns their names in DEST and the jobs."""
    found, jobs, wanted = set(), [], set()
    for folder, _, files in os.walk(source_2x):
        for name in files:
            src2 = os.path.join(folder, name)
            rel_src = os.path.relpath(src2, source_2x)
            src1 = os.path.join(source, rel_src)
            if not name.endswith(".png") or not os.path.exists(src1):
                continue
            w, h = picture_size(src1)
            if tuple(picture_size(src2)) != (2 * w, 2 * h):
                continue
            rel = target_of(rel_src)
            found.add(rel)
            wanted.add(rel)
            dst = os.path.join(dest_2x, rel)
            if not os.path.exists(dst) or os.stat(dst).st_mtime != os.stat(src2).st_mtime:
                jobs.append((src2, dst))
    if os.path.isdir(dest_2x):
        for folder, _, files in os.walk(dest_2x):
            for name in files:
                path = os.path.join(folder, name)
                if os.path.relpath(path, dest_2x) not in wanted:
                    os.remove(path)
    return found, jobs


def main():
    source, dest, fonts = sys.argv[1], sys.argv[2], sys.argv[3]
    first_dest, later_dest = sys.argv[4], sys.argv[5]
    texts = os.path.join(source, "locale", "fr", "localizable.strings")
    os.makedirs(fonts, exist_ok=True)
    for name in os.listdir(os.path.join(source, "fonts")):
        src, dst = os.path.join(source, "fonts", name), os.path.join(fonts, name)
        if os.path.exists(dst) and os.stat(dst).st_mtime == os.stat(src).st_mtime:
            continue
        if name.endswith(".ttf"):
            subset_font(src, dst, texts)
        else:
            shutil.copy2(src, dst)  # the licence
    wanted, jobs = set(), []
    for folder, _, files in os.walk(source):
        for name in files:
            if name.endswith(".ttf"):
                continue
            src = os.path.join(folder, name)
            rel = target_of(os.path.relpath(src, source))
            wanted.add(rel)
            dst = os.path.join(dest, rel)
            if not os.path.exists(dst) or os.stat(dst).st_mtime != os.stat(src).st_mtime:
                jobs.append((src, dst))
    source_2x, dest_2x = (sys.argv[6], sys.argv[7]) if len(sys.argv) > 7 else (None, None)
    doubles, jobs_2x = doubles_of(source, source_2x, dest_2x) if source_2x else (set(), [])
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for f in [pool.submit(make, s, d) for s, d in jobs] + [pool.submit(make, s, d, WEBP_QUALITY_2X)
                                                                for s, d in jobs_2x]:
            f.result()
    for folder, _, files in os.walk(dest):
        for name in files:
            path = os.path.join(folder, name)
            if os.path.relpath(path, dest) not in wanted:
                os.remove(path)
    changed, firsts, laters = lay_out_parts(dest, wanted, first_dest, later_dest, dest_2x, doubles)
    stamp = first_dest.rstrip("/") + ".stamp"  # the module is packed again when it changes
    if changed or not os.path.exists(stamp):
        with open(stamp, "w") as f:
            f.write(f"{firsts}\n")
    print(f"web assets: {len(jobs) + len(jobs_2x)} made, {firsts} first, {laters} later, {len(doubles)} doubled")


if __name__ == "__main__":
    main()

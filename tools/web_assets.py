#!/usr/bin/python3
"""Lays out the assets of the web build from the desktop build's assets.

    web_assets.py SOURCE DEST FONTS_DEST

Sounds become MP3 files (every browser decodes them; the engine looks for a
sound's .mp3 before its .wav), pictures are recompressed losslessly with
optipng, fonts go to FONTS_DEST instead, cut down to the characters French texts and
players' names use (the page loads them as web fonts and writes them into the
module's files), everything else is copied. Only what changed since
the last run is redone; files that are no longer in SOURCE leave DEST.
DEST.stamp is rewritten whenever DEST changed.
"""
import os
import shutil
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


def target_of(rel):
    if rel.endswith(".wav"):
        return rel[:-4] + ".mp3"
    return rel


def make(src, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    tmp = dst + ".tmp"
    if src.endswith(".wav"):
        # Mono voice and effects at 22 kHz: a variable rate around 64 kbit/s.
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-V", "5", src, tmp], check=True)
    else:
        shutil.copyfile(src, tmp)
        if src.endswith(".png"):
            subprocess.run(["optipng", "-quiet", "-o2", tmp], check=True)
    os.replace(tmp, dst)
    shutil.copystat(src, dst)  # its time says which source it was made from


def main():
    source, dest, fonts = sys.argv[1], sys.argv[2], sys.argv[3]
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
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for f in [pool.submit(make, s, d) for s, d in jobs]:
            f.result()
    for folder, _, files in os.walk(dest):
        for name in files:
            path = os.path.join(folder, name)
            if os.path.relpath(path, dest) not in wanted:
                os.remove(path)
    stamp = dest.rstrip("/") + ".stamp"  # the module is packed again when it changes
    if jobs or not os.path.exists(stamp):
        with open(stamp, "w") as f:
            f.write(f"{len(wanted)}\n")
    print(f"web assets: {len(jobs)} made, {len(wanted)} in {dest}")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Lays out the assets of the web build from the desktop build's assets.

    web_assets.py SOURCE DEST

Sounds become MP3 files (every browser decodes them; the engine looks for a
sound's .mp3 before its .wav), pictures are recompressed losslessly with
optipng, fonts are left out (the page loads them as web fonts and writes them
into the module's files), everything else is copied. Only what changed since
the last run is redone; files that are no longer in SOURCE leave DEST.
DEST.stamp is rewritten whenever DEST changed.
"""
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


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
    source, dest = sys.argv[1], sys.argv[2]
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

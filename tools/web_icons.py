#!/usr/bin/python3
"""The web page's icons, from the game's icon (tools/content draws it).

    web_icons.py ICON.png DEST

icon-192.png, icon-512.png: the icon as it is, for any use (its corners are
transparent). maskable-192.png, maskable-512.png: opaque and full bleed, the
tile and its badge inside the middle circle of 80 % of the width, which every
launcher's mask keeps. apple-touch-icon.png (180): the same opaque picture,
since iOS rounds the corners itself and shows transparency as black.
"""
import os
import sys

from PIL import Image, ImageDraw

# The icon's inside, within its outline (the 256-pixel icon's outline is a
# rounded square 6 pixels wide from 8 pixels in, corners of radius 54); its
# farthest corner (the badge's) lies 129 pixels from the middle.
INSIDE = (16, 16, 240, 240)
INSIDE_RADIUS = 44
REACH = 129
SAFE = 0.4  # radius of the circle a mask keeps, over the width


def opaque(icon, size):
    base = icon.resize((256, 256), Image.LANCZOS) if icon.size != (256, 256) else icon
    background = base.getpixel((128, 20))[:3] + (255,)  # the icon's own ground
    mask = Image.new("L", (256, 256), 0)
    ImageDraw.Draw(mask).rounded_rectangle(INSIDE, INSIDE_RADIUS, fill=255)
    ground = Image.new("RGBA", (256, 256), background)
    ground.paste(base, (0, 0), mask)
    inside = ground.crop(INSIDE)
    scale = SAFE * 256 / REACH
    side = round(inside.width * scale)
    inside = inside.resize((side, side), Image.LANCZOS)
    out = Image.new("RGBA", (256, 256), background)
    out.alpha_composite(inside, ((256 - side) // 2, (256 - side) // 2))
    return out.convert("RGB").resize((size, size), Image.LANCZOS)


def main():
    source, dest = sys.argv[1], sys.argv[2]
    os.makedirs(dest, exist_ok=True)
    icon = Image.open(source).convert("RGBA")
    for size in (192, 512):
        icon.resize((size, size), Image.LANCZOS).save(os.path.join(dest, f"icon-{size}.png"), optimize=True)
        opaque(icon, size).save(os.path.join(dest, f"maskable-{size}.png"), optimize=True)
    opaque(icon, 180).save(os.path.join(dest, "apple-touch-icon.png"), optimize=True)


if __name__ == "__main__":
    main()

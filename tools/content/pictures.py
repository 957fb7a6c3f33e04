"""The style table: how each picture, button and sheet frame named in the
asset lists is drawn, and at which size.

Sizes follow the places the screens give the pictures in the 960 x 640
reference frame (1 point = 1 pixel). Full-screen pictures are centred on the
frame's centre and cover the whole 1136 x 720 design area around it (the
frame sits at (88, 40) inside it) and more: on screens wider than 2 : 1 the
frame is drawn smaller and further left, and the 1776-point width still
reaches both visible edges (up to about 2.4 : 1); on screens narrower than
4 : 3 (5 : 4) the frame is drawn smaller and the 768-point height reaches
the top and bottom edges.
"""

import math
import random
import re
import zlib

from PIL import Image

import art
import draw
from draw import P, Canvas, fit_size, hourglass, icon, mix, person, points, shade, star, vgradient, wrap

FULL = (1776, 768)


def ref(x, y, w=FULL[0], h=FULL[1], cx=480, cy=320):
    """Picture coordinates of a reference-frame point, for a picture of size
    w x h centred on (cx, cy) of the reference frame."""
    return (x - cx + w / 2, h / 2 - (y - cy))


def rng_for(name):
    return random.Random(zlib.crc32(name.encode()))


# ---------------------------------------------------------------------------
# Backgrounds

BG_TONES = {
    "common": ((15, 33, 45), (30, 64, 78)),
    "menu": ((14, 31, 44), (34, 74, 86)),
    "chiffres": ((14, 30, 52), (30, 62, 100)),
    "lettres": ((32, 27, 54), (58, 50, 92)),
}


def background(kind, name, motif=None):
    top, bottom = BG_TONES[kind]
    w, h = FULL
    img = vgradient(w, h, top, bottom)
    rnd = rng_for(name)
    # soft round lights, drawn small and scaled up: they are blurred anyway
    q = 4
    c = Canvas(w // q, h // q, 1)
    with c.layer() as L:
        L.blur = 10
        for _ in range(16):
            r = rnd.uniform(30, 120) / q * 2
            x, y = rnd.uniform(0, w / q), rnd.uniform(0, h / q)
            col = mix(bottom, (255, 255, 255), rnd.uniform(0.18, 0.4))
            L.circle(x, y, r, fill=col + (rnd.randint(14, 30),))
    soft = c.result().resize((w * draw.SCALE, h * draw.SCALE), Image.BILINEAR)
    img.alpha_composite(soft)
    if motif:
        c = Canvas(w, h, 1)
        with c.layer() as L:
            glyphs = motif
            for i in range(26):
                g = glyphs[rnd.randrange(len(glyphs))]
                x, y = rnd.uniform(20, w - 20), rnd.uniform(20, h - 20)
                L.text((x, y), g, rnd.uniform(40, 110), (255, 255, 255, rnd.randint(5, 9)))
        img.alpha_composite(c.result())
    # a darker band at the top where the white titles stand
    c = Canvas(w, h, 1)
    with c.layer() as L:
        L.blur = 30
        L.alpha = 110
        L.rect((0, -40, w, 120), shade(top, 0.7))
    img.alpha_composite(c.result())
    return img


def bg_common(name):
    return background("common", name)


def bg_menu(name):
    img = background("menu", name)
    c = Canvas(*FULL, 1)
    rnd = rng_for(name + "tiles")
    with c.layer() as L:
        # a few loose letter and number tiles, very faint
        for i in range(14):
            s = rnd.uniform(60, 120)
            x, y = rnd.uniform(0, FULL[0]), rnd.uniform(140, FULL[1])
            L.rrect((x, y, x + s, y + s), s * 0.2, outline=(255, 255, 255, 22), width=3)
            L.text((x + s / 2, y + s / 2), rnd.choice("ZORM123456789ABCDEFLTS"), s * 0.5, (255, 255, 255, 18))
    img.alpha_composite(c.result())
    return img


def bg_chiffres(name):
    return background("chiffres", name, motif="0123456789+−×÷")


def bg_lettres(name):
    return background("lettres", name, motif="ABCDEFGHIJKLMNOPQRSTUVWXYZ")


BOARD_ROWS = [414, 340, 264, 190, 114]
TILE_X = [68, 234, 404, 572, 734, 894]


def bg_mode_chiffres(name):
    """The numbers round's play area: the tray of the six drawn tiles, the
    board of five lines (left number, operator, right number, =, result) and
    the column of the operator buttons."""
    img = bg_chiffres("GFX/CHIFFRES/ct_bg_chiffres.png")
    w, h = FULL
    c = Canvas(w, h, 2)
    c.paste(img, (0, 0))
    with c.layer() as L:
        L.alpha = 34
        x0, y0 = ref(8, 552)
        x1, y1 = ref(952, 464)
        L.rrect((x0, y0, x1, y1), 24, fill=P["white"])
        x0, y0 = ref(34, 460)
        x1, y1 = ref(786, 70)
        L.rrect((x0, y0, x1, y1), 28, fill=P["white"])
        x0, y0 = ref(842, 452)
        x1, y1 = ref(946, 4)
        L.rrect((x0, y0, x1, y1), 30, fill=P["white"])
    with c.layer() as L:
        L.alpha = 90
        for box in ((8, 552, 952, 464), (34, 460, 786, 70), (842, 452, 946, 4)):
            x0, y0 = ref(box[0], box[1])
            x1, y1 = ref(box[2], box[3])
            L.rrect((x0, y0, x1, y1), 28 if box[0] != 8 else 24, outline=P["white"], width=2)
    slot = (238, 232, 216)
    with c.layer() as L:
        for i, y in enumerate(BOARD_ROWS):
            for x in (114, 446):
                cx, cy = ref(x, y)
                L.rrect((cx - 56, cy - 34 + 1, cx + 56, cy + 34 - 1), 14, fill=shade(slot, 0.82))
                L.rrect((cx - 56, cy - 34 + 4, cx + 56, cy + 34 - 1), 14, fill=slot)
            cx, cy = ref(280, y)
            L.circle(cx, cy, 33, fill=shade(slot, 0.82))
            L.circle(cx, cy + 2, 31, fill=slot)
            cx, cy = ref(692, y)
            L.rrect((cx - 56, cy - 34, cx + 56, cy + 34), 14, outline=(255, 255, 255, 120), width=2.5)
    with c.layer() as L:
        L.alpha = 70
        for y in BOARD_ROWS:
            cx, cy = ref(572, y)
            icon(L, "equal", cx, cy, 34, P["white"])
    return c.result()


# ---------------------------------------------------------------------------
# Panels

def panel(w, h, r=28, fill=None, border=None, header=None):
    c = Canvas(w, h, 2)
    fill = fill or P["paper"]
    with c.layer() as L:
        L.blur = 5
        L.alpha = 90
        L.rrect((6, 9, w - 6, h - 3), r, fill=(0, 0, 0))
    with c.layer() as L:
        L.rrect((4, 4, w - 4, h - 8), r, fill=fill)
        if header:
            hy, hc = header
            L.rrect((4, 4, w - 4, hy), r, fill=hc)
            L.rect((4, hy - r, w - 4, hy), hc)
        if border:
            L.rrect((4, 4, w - 4, h - 8), r, outline=border, width=2)
    return c.result()


def glass(w, h, r=24, alpha=34, edge=90):
    c = Canvas(w, h, 2)
    with c.layer() as L:
        L.alpha = alpha
        L.rrect((2, 2, w - 2, h - 2), r, fill=P["white"])
    with c.layer() as L:
        L.alpha = edge
        L.rrect((2, 2, w - 2, h - 2), r, outline=P["white"], width=2)
    return c.result()


def dark_panel(w, h, r=26, fill=(14, 28, 40), alpha=235, edge=(120, 190, 184)):
    c = Canvas(w, h, 2)
    with c.layer() as L:
        L.alpha = alpha
        L.rrect((2, 2, w - 2, h - 2), r, fill=fill)
    with c.layer() as L:
        L.alpha = 150
        L.rrect((2, 2, w - 2, h - 2), r, outline=edge, width=2.5)
    return c.result()


def ribbon(w, h, colour, body_y, body_h):
    """A banner whose band is centred body_y pixels below the picture's top
    (the title text stands there), with folded ends below the band."""
    c = Canvas(w, h, 3)
    col = P[colour]
    top, bot = body_y - body_h / 2, body_y + body_h / 2
    fold = body_h * 0.3
    with c.layer() as L:
        for x0, x1, xt in ((0, w * 0.1, w * 0.035), (w, w * 0.9, w * 0.965)):
            L.polygon([(x0, top + fold), (x1, top + fold), (x1, bot + fold), (x0, bot + fold),
                       (xt, (top + bot) / 2 + fold)], shade(col, 0.7))
            L.polygon([(x1, bot), (x1, bot + fold), (x1 + (w * 0.06 if x0 == 0 else -w * 0.06), bot)],
                      shade(col, 0.5))
        L.rrect((w * 0.06, top, w * 0.94, bot), 12, fill=col)
    with c.layer() as L:
        L.alpha = 36
        L.rrect((w * 0.06 + 6, top + 4, w * 0.94 - 6, top + body_h * 0.42), 8, fill=P["white"])
    return c.result()


def gauge_bar(name):
    # one point wide: the round scales it to 368 points and tints it
    import numpy as np
    h = 22
    col = np.linspace(255, 214, h).astype("uint8")
    arr = np.zeros((h, 1, 4), dtype="uint8")
    arr[..., 0] = arr[..., 1] = arr[..., 2] = col[:, None]
    arr[..., 3] = 255
    arr[0, 0, 3] = arr[-1, 0, 3] = 150
    return Image.fromarray(arr, "RGBA")


def gauge_track(name):
    w, h = 384, 34
    c = Canvas(w, h, 3)
    with c.layer() as L:
        L.rrect((1, 1, w - 1, h - 1), h / 2 - 1, fill=(10, 20, 28, 220))
        L.rrect((1, 1, w - 1, h - 1), h / 2 - 1, outline=(255, 255, 255, 110), width=2)
        L.rrect((7, 5, w - 7, h - 5), (h - 10) / 2, fill=(24, 40, 52, 255))
    return c.result()


def dot(active):
    def f(name):
        c = Canvas(16, 16, 4)
        with c.layer() as L:
            if active:
                L.circle(8, 8, 7.5, fill=P["white"])
                L.circle(8, 8, 5, fill=P["teal_light"])
            else:
                L.circle(8, 8, 6, fill=(140, 160, 170, 170))
        return c.result()
    return f


def notebook(name, w=180, h=150):
    c = Canvas(w, h, 3)
    with c.layer() as L:
        L.blur = 3
        L.alpha = 80
        L.rrect((18, 14, w - 30, h - 4), 10, fill=(0, 0, 0))
    with c.layer() as L:
        L.rrect((14, 8, w - 34, h - 10), 10, fill=P["paper"])
        L.rect((14, 8, 40, h - 10), (226, 236, 236))
        for i in range(6):
            y = 34 + i * 17
            L.line([(48, y), (w - 46, y)], (170, 196, 214), 1.5, round_caps=False)
        L.line([(40, 8), (40, h - 10)], (222, 120, 110), 1.5, round_caps=False)
        for i in range(6):
            L.circle(27, 22 + i * 20, 4, fill=(170, 180, 186))
        # a few handwritten marks
        L.line([(54, 31), (78, 27), (96, 32), (118, 28)], (60, 90, 140), 2)
        L.line([(54, 48), (84, 45), (102, 49)], (60, 90, 140), 2)
    with c.layer() as L:
        # the pencil
        x0, y0, x1, y1 = w - 62, h - 26, w - 8, 20
        L.line([(x0, y0), (x1, y1)], P["mustard"], 13, round_caps=False)
        L.line([(x0 + (x1 - x0) * 0.82, y0 + (y1 - y0) * 0.82), (x1, y1)], (236, 150, 150), 13, round_caps=False)
        L.polygon([(x0 - 5, y0 - 4), (x0 + 5, y0 + 5), (x0 - 9, y0 + 13)], P["sand_dark"])
        L.polygon([(x0 - 7, y0 + 7), (x0 - 4, y0 + 10), (x0 - 9, y0 + 13)], P["ink"])
    return c.result()


def mode_icon(kind):
    def f(name):
        w, h = 120, 80
        c = Canvas(w, h, 4)
        with c.layer() as L:
            L.rrect((2, 2, w - 2, h - 2), 24, fill=P["mist"])
            if kind == "duo":
                person(L, 44, 42, 36, P["coral"])
                person(L, 76, 42, 36, P["teal"])
            else:
                person(L, 40, 42, 36, P["teal"])
                icon(L, "screen", 82, 40, 44, P["slate"])
        return c.result()
    return f


def paper_frame(name):
    w = h = 140
    c = Canvas(w, h, 3)
    with c.layer() as L:
        L.blur = 4
        L.alpha = 70
        L.rrect((8, 10, w - 6, h - 4), 22, fill=(0, 0, 0))
    with c.layer() as L:
        L.rrect((5, 5, w - 5, h - 8), 22, fill=P["paper"])
        L.rrect((5, 5, w - 5, h - 8), 22, outline=P["line"], width=2)
        L.circle(w / 2, (h - 3) / 2, 54, fill=P["mist"])
    return c.result()


def overlay_title(name):
    w, h = 820, 90
    c = Canvas(w, h, 2)
    with c.layer() as L:
        L.alpha = 235
        L.rrect((2, 2, w - 2, h - 2), 22, fill=P["mist"])
    return c.result()


def training_frame(name):
    # 486 high at (480, 303): its bottom over the validate button
    img = panel(900, 486)
    c = Canvas(900, 486, 2)
    c.paste(img, (0, 0))
    with c.layer() as L:
        # the kind row and the time row
        y = ref(0, 326, 900, 486, 480, 303)[1]
        L.line([(60, y), (840, y)], P["line"], 2, round_caps=True)
    return c.result()


def overlay_complete(name):
    # clear of the menu button above it and of the validate button below it
    return panel(920, 484, header=(84, P["mist"]))


# letters round ---------------------------------------------------------------

SLOT_X = [58 + 94 * i for i in range(10)]


def letters_tray(w, h, cx, cy, rows):
    c = Canvas(w, h, 2)
    img = glass(w, h, 26, 30, 80)
    c.paste(img, (0, 0))
    with c.layer() as L:
        for ry, fill_a in rows:
            for x in SLOT_X:
                px, py = ref(x, ry, w, h, cx, cy)
                L.rrect((px - 43, py - 43, px + 43, py + 43), 15, fill=(255, 255, 255, fill_a),
                        outline=(255, 255, 255, 60), width=1.5)
    return c.result()


def choix_lettres(name):
    return letters_tray(944, 120, 480, 406, [(408, 16)])


def mode_lettres(name):
    w, h, cx, cy = 944, 320, 480, 314
    c = Canvas(w, h, 2)
    c.paste(letters_tray(w, h, cx, cy, [(408, 14), (230, 0)]), (0, 0))
    with c.layer() as L:
        L.alpha = 80
        for x in (200, 480, 760):
            px, py = ref(x, 322, w, h, cx, cy)
            icon(L, "down", px, py, 30, P["white"])
    return c.result()


def halo(name):
    w, h = 270, 150
    c = Canvas(w, h, 2)
    with c.layer() as L:
        L.blur = 9
        L.rrect((14, 14, w - 14, h - 14), 40, outline=P["gold"], width=12)
    with c.layer() as L:
        L.rrect((16, 16, w - 16, h - 16), 36, outline=(255, 236, 170), width=4)
    return c.result()


def support_carnet(name):
    w, h = 860, 200
    img = panel(w, h, 26)
    c = Canvas(w, h, 2)
    c.paste(img, (0, 0))
    with c.layer() as L:
        for i in range(5):
            y = 44 + i * 30
            L.line([(40, y), (w - 40, y)], (224, 232, 236), 1.5, round_caps=False)
    return c.result()


def result_frame(w, h):
    def f(name):
        c = Canvas(w, h, 3)
        with c.layer() as L:
            L.rrect((1, 1, w - 1, h - 1), h * 0.28, fill=P["sand_dark"])
            L.rrect((1, 1, w - 1, h - 5), h * 0.28, fill=P["sand"])
            L.rrect((8, 8, w - 8, h - 12), h * 0.22, outline=(255, 255, 255), width=2)
        return c.result()
    return f


def panneau_avatar(name):
    return dark_panel(380, 290, 28, fill=(30, 22, 52), alpha=210, edge=(200, 180, 230))


# numbers round ---------------------------------------------------------------

def fond_objectif(name):
    w, h = 196, 74
    c = Canvas(w, h, 3)
    with c.layer() as L:
        L.rrect((1, 1, w - 1, h - 1), 16, fill=P["teal"])
        L.rrect((3, 3, w - 3, h - 3), 14, outline=shade(P["teal"], 1.3), width=2)
        L.rrect((5, 6, w - 5, h - 6), 11, fill=(8, 18, 26))
    return c.result()


def wait_pic(name):
    s = 220
    c = Canvas(s, s, 3)
    with c.layer() as L:
        L.circle(s / 2, s / 2, s / 2 - 2, fill=(236, 243, 243))
        L.circle(s / 2, s / 2, s / 2 - 14, outline=(214, 228, 228), width=3)
    with c.layer() as L:
        hourglass(L, s / 2, s / 2, s * 0.56, (176, 204, 204), (226, 206, 150))
    return c.result()


def equal_sign(name):
    c = Canvas(44, 44, 4)
    with c.layer() as L:
        icon(L, "equal", 22, 22, 40, P["sand"])
    return c.result()


# campaign -----------------------------------------------------------------

def selecteur(name):
    return dark_panel(780, 540, 30, fill=(12, 24, 34), alpha=240, edge=(110, 176, 170))


def cache_selecteur(name):
    w, h = 640, 380
    c = Canvas(w, h, 2)
    with c.layer() as L:
        L.alpha = 255
        L.rrect((2, 2, w - 2, h - 2), 22, fill=(22, 40, 54))
        L.rrect((2, 2, w - 2, h - 2), 22, outline=(60, 92, 104), width=2)
    return c.result()


# progress map: medal, avatar and padlock places of the ten adversaries
PROGRESS_MEDAL = [(164, 84), (228, 248), (330, 110), (344, 330), (492, 162), (478, 406), (654, 252),
                  (636, 448), (796, 354), (756, 542)]
PROGRESS_AVATAR = [(130, 170), (228, 248), (330, 110), (344, 330), (492, 162), (478, 406), (654, 252),
                   (636, 448), (796, 354), (836, 464)]


def bg_progression(name):
    img = background("common", name)
    w, h = FULL
    c = Canvas(w, h, 2)
    c.paste(img, (0, 0))
    rnd = rng_for(name + "map")
    with c.layer() as L:
        # soft islands under the path
        L.blur = 18
        L.alpha = 120
        for (x, y) in PROGRESS_MEDAL:
            px, py = ref(x, y)
            L.circle(px, py, 92, fill=(44, 98, 100))
    with c.layer() as L:
        L.alpha = 60
        for _ in range(40):
            x, y = rnd.uniform(0, w), rnd.uniform(60, h)
            star(L, x, y, rnd.uniform(3, 7), P["white"], points=4, inner=0.35)
    # the dotted road through the ten stations
    pts = [ref(x, y) for x, y in PROGRESS_MEDAL]
    path = []
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        # bend each leg a little
        nx, ny = -(y1 - y0), (x1 - x0)
        n = math.hypot(nx, ny) or 1
        k = 26
        cxp, cyp = mx + nx / n * k, my + ny / n * k
        for i in range(24):
            t = i / 24
            bx = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * cxp + t * t * x1
            by = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * cyp + t * t * y1
            path.append((bx, by))
    path.append(pts[-1])
    with c.layer() as L:
        L.alpha = 200
        for i, (x, y) in enumerate(path):
            if i % 3 == 0:
                L.circle(x, y, 4, fill=P["sand"])
    with c.layer() as L:
        for i, (x, y) in enumerate(pts):
            L.circle(x, y, 44, fill=(20, 44, 56))
            L.circle(x, y, 44, outline=P["teal_light"], width=3)
            L.circle(x, y, 36, outline=(255, 255, 255, 50), width=2)
            # station number in a small badge
            bx, by = x + 36, y + 34
            L.circle(bx, by, 14, fill=P["sand"])
            L.text((bx, by + 0.5), str(i + 1), 15, P["ink"])
    with c.layer() as L:
        x, y = pts[-1]
        L.alpha = 230
        star(L, x, y - 70, 16, P["gold"])
    return c.result()


# profiles --------------------------------------------------------------------

def fond_nom(name):
    return dark_panel(440, 80, 22, fill=(20, 40, 54), alpha=250, edge=(110, 176, 170))


def ban_infos(name):
    w, h = 800, 140
    c = Canvas(w, h, 2)
    with c.layer() as L:
        L.rrect((2, 2, w - 2, h - 2), 24, fill=P["mist"])
        L.rrect((2, 2, w - 2, h - 2), 24, outline=P["line"], width=2)
        L.circle(24, h / 2, 14, fill=P["teal"])
        L.text((24, h / 2 + 1), "i", 20, P["white"])
    return c.result()


def flare(name):
    s = 180
    c = Canvas(s, s, 2)
    with c.layer() as L:
        L.blur = 14
        L.circle(s / 2, s / 2, 70, fill=(244, 200, 90, 200))
    with c.layer() as L:
        L.alpha = 120
        for i in range(12):
            a = math.radians(i * 30)
            L.line([(s / 2 + math.cos(a) * 60, s / 2 + math.sin(a) * 60),
                    (s / 2 + math.cos(a) * 86, s / 2 + math.sin(a) * 86)], (255, 226, 140), 4)
    return c.result()


def fleche(name):
    w, h = 44, 32
    c = Canvas(w, h, 4)
    with c.layer() as L:
        L.polygon([(w / 2, 2), (w - 3, h - 3), (3, h - 3)], P["teal"])
        L.polygon([(w / 2, 9), (w - 12, h - 8), (12, h - 8)], shade(P["teal"], 1.3))
    return c.result()


def avatar_ring(state):
    def f(name):
        s = 108
        c = Canvas(s, s, 4)
        col = P["teal_light"] if state == "up" else P["gold"]
        with c.layer() as L:
            L.circle(s / 2, s / 2, s / 2 - 3, outline=col, width=6)
            L.circle(s - 17, s - 17, 14, fill=col)
            icon(L, "path", s - 17, s - 17, 22, P["white"])
        if state == "dw":
            with c.layer() as L:
                L.alpha = 60
                L.circle(s / 2, s / 2, s / 2 - 6, fill=P["white"])
        return c.result()
    return f


# share cards -------------------------------------------------------------------

def share_card(icon_name, accent, title, lines):
    def f(name):
        w, h = 280, 320
        c = Canvas(w, h, 2)
        c.paste(panel(w, h, 26), (0, 0))
        with c.layer() as L:
            L.circle(w / 2, 96, 62, fill=P[accent])
            icon(L, icon_name, w / 2, 96, 72, P["white"])
            L.text((w / 2, 190), title, fit_size(title, 30, w - 40), P["ink"])
            y = 232
            for ln in lines:
                L.text((w / 2, y), ln, 20, (90, 100, 110), bold=False)
                y += 28
        return c.result()
    return f


# start-up and tutorials ----------------------------------------------------------

def logo(w, h, tiles="ZORM", tagline="Chiffres & Lettres"):
    """The game's name on four letter tiles, with a line under it."""
    c = Canvas(w, h, 2)
    n = len(tiles)
    th = h * (0.68 if tagline else 0.86)
    gap = th * 0.14
    t = min(th, (w - 24 - (n - 1) * gap) / n)
    x0 = (w - (n * t + (n - 1) * gap)) / 2
    for i, ch in enumerate(tiles):
        tile = art.letter_tile(ch, int(t))
        rot = (-6, 4, -3, 6, -4, 3)[i % 6]
        tile = tile.rotate(rot, resample=Image.BICUBIC, expand=True)
        tw, tt = points(tile)
        c.paste(tile, (x0 + i * (t + gap) - (tw - t) / 2, (th - tt) / 2 + 4))
    if tagline:
        with c.layer() as L:
            L.text((w / 2, th + (h - th) / 2 + 2), tagline, fit_size(tagline, (h - th) * 0.62, w - 20), P["white"])
    return c.result()


def screen_card(name, title, paragraphs, illustration=None, footer=None, page=None, pages=None, kind="common",
                accent="teal"):
    """A full-screen page: a paper card with a title band, an optional
    illustration on the left and French text on the right."""
    base = {"common": bg_common, "chiffres": bg_chiffres, "lettres": bg_lettres}[kind](name)
    w, h = FULL
    c = Canvas(w, h, 1)
    c.paste(base, (0, 0))
    cw, ch = 900, 560
    x0, y0 = ref(480 - cw / 2, 320 + ch / 2 + 10)
    c.paste(panel(cw, ch, 30, header=(96, P[accent])), (x0, y0))
    with c.layer() as L:
        L.text((x0 + cw / 2, y0 + 50), title, fit_size(title, 40, cw - 120), P["white"])
        if page:
            L.text((x0 + cw - 60, y0 + 50), f"{page}/{pages}", 24, (255, 255, 255, 220))
    tx = x0 + 48
    tw = cw - 96
    if illustration is not None:
        ill_w, ill_h = points(illustration)
        ix = x0 + 40
        iy = y0 + 96 + (ch - 96 - 30 - ill_h) / 2
        c.paste(illustration, (ix, iy))
        tx = ix + ill_w + 36
        tw = x0 + cw - 44 - tx
    with c.layer() as L:
        size = 27
        lines = []
        for para in paragraphs:
            lines += wrap(para, size, tw, bold=False)
            lines.append("")
        while len(lines) * size * 1.38 > ch - 180 and size > 18:
            size -= 1
            lines = []
            for para in paragraphs:
                lines += wrap(para, size, tw, bold=False)
                lines.append("")
        lines = lines[:-1]
        total = len(lines) * size * 1.38
        y = y0 + 96 + (ch - 96 - 40 - total) / 2
        for ln in lines:
            if ln:
                L.text((tx, y), ln, size, P["ink"], bold=False, anchor="lt")
            y += size * 1.38
        if footer:
            L.text((x0 + cw / 2, y0 + ch - 40), footer, 21, (110, 120, 130), bold=False)
    return c.result()


def mini_number(v, w=100, h=62):
    c = Canvas(w, h, 1)
    c.paste(art.number_tile(w, h), (0, 0))
    with c.layer() as L:
        L.text((w / 2, (h - 4) / 2), str(v), h * 0.5, (88, 84, 71))
    return c.result()


def illus_numbers(step):
    w, h = 330, 330
    c = Canvas(w, h, 1)
    if step == 1:
        vals = [75, 3, 8, 1, 9, 50]
        for i, v in enumerate(vals):
            c.paste(mini_number(v, 96, 58), (10 + (i % 3) * 108, 150 + (i // 3) * 74))
        c.paste(art.digit_window(4, 52, 56), (80, 40))
        c.paste(art.digit_window(1, 52, 56), (139, 40))
        c.paste(art.digit_window(7, 52, 56), (198, 40))
    elif step == 2:
        rows = [("75", "×", "8", "600"), ("600", "−", "183", "417")]
        y = 60
        for a, op, b, r in rows:
            with c.layer() as L:
                L.text((40, y + 29), a, 28, P["white"])
                L.text((105, y + 29), op, 30, P["sand"])
                L.text((170, y + 29), b, 28, P["white"])
                L.text((218, y + 29), "=", 28, P["sand"])
            c.paste(mini_number(r, 84, 58), (240, y))
            y += 86
        with c.layer() as L:
            for i, (nm, x) in enumerate((("plus", 40), ("minus", 120), ("times", 200), ("divide", 280))):
                L.circle(x, 270, 30, fill=P["teal"])
                icon(L, nm, x, 270, 40, P["white"])
    else:
        with c.layer() as L:
            L.rrect((20, 60, 310, 90), 15, fill=(10, 20, 28, 220))
            L.rrect((26, 66, 230, 84), 9, fill=(142, 188, 62))
            L.rrect((110, 150, 310, 214), 30, fill=P["green"])
            icon(L, "check", 150, 180, 34, P["white"])
            L.text((232, 180), "Valider", 26, P["white"])
            L.text((165, 270), "417 = 417", 34, P["sand"])
    return c.result()


def illus_letters(step):
    w, h = 330, 330
    c = Canvas(w, h, 1)
    if step == 1:
        c.paste(art.block_button(150, 80, "teal", "Consonne"), (6, 200))
        c.paste(art.block_button(150, 80, "coral", "Voyelle"), (172, 200))
        for i, ch in enumerate("MAISON"):
            c.paste(art.letter_tile(ch, 50), (8 + i * 53, 60))
    elif step == 2:
        for i, ch in enumerate("TRONE"):
            c.paste(art.letter_tile(ch, 56), (6 + i * 64, 40))
        for i, ch in enumerate("NOTE"):
            c.paste(art.letter_tile(ch, 56), (38 + i * 64, 200))
        with c.layer() as L:
            icon(L, "down", 165, 150, 46, P["sand"])
    elif step == 3:
        c.paste(art.pill(200, 58, "slate", "Annuler", "undo"), (65, 30))
        c.paste(art.pill(200, 58, "slate", "Tout annuler", "cross"), (65, 120))
        c.paste(art.pill(200, 58, "green", "Valider", "check"), (65, 210))
    else:
        for i, ch in enumerate("MAISONS"):
            c.paste(art.letter_tile(ch, 44), (6 + i * 46, 70))
        for i, ch in enumerate("SINON"):
            c.paste(art.letter_tile(ch, 44), (6 + i * 46, 180))
        with c.layer() as L:
            L.text((165, 140), "7 lettres", 24, P["sand"])
            L.text((165, 250), "5 lettres", 24, P["sand"])
    return c.result()


def illus_duo(step):
    w, h = 330, 330
    c = Canvas(w, h, 1)
    if step == 1:
        c.paste(art.player_avatar(3, 130), (20, 90))
        c.paste(art.player_avatar(6, 130), (180, 90))
    elif step == 2:
        c.paste(notebook("", 260, 216), (35, 50))
    elif step == 3:
        c.paste(art.player_avatar(3, 150), (90, 30))
        c.paste(art.pill(220, 64, "green", "Suite", "next"), (55, 220))
    elif step == 4:
        c.paste(art.player_avatar(6, 150), (90, 30))
        c.paste(art.pill(220, 64, "green", "Suite", "next"), (55, 220))
    else:
        with c.layer() as L:
            for i, x in enumerate((90, 165, 240)):
                L.circle(x, 120, 30, fill=P["teal"] if i < 2 else (200, 206, 212))
                icon(L, "check", x, 120, 36, P["white"])
            L.text((165, 200), "2 manches", 30, P["sand"])
            L.text((165, 240), "gagnantes", 30, P["sand"])
    return c.result()


def dark_illus(fn, step):
    """An illustration on a dark rounded board, so that light tiles show."""
    img = fn(step)
    w, h = (round(v) for v in points(img))
    c = Canvas(w, h, 2)
    with c.layer() as L:
        L.rrect((0, 0, w, h), 28, fill=(22, 46, 60))
    c.paste(img, (0, 0))
    return c.result()


TUTORIALS = {
    "ch": ("Les chiffres", "chiffres", "blue", illus_numbers, [
        ["Six nombres sont tirés au hasard parmi les plaques 1 à 10, 25, 50, 75 et 100.",
         "Puis un nombre à trois chiffres s'affiche : c'est l'objectif à atteindre."],
        ["Choisissez un nombre, un opérateur (+, −, ×, ÷) puis un deuxième nombre : la ligne se calcule "
         "et son résultat devient une nouvelle tuile, utilisable dans la ligne suivante.",
         "Chaque nombre ne sert qu'une fois. Cinq lignes au plus ; « Annuler » revient en arrière."],
        ["Appuyez sur « Valider » avant la fin du temps : votre réponse est le résultat de la dernière ligne.",
         "Le compte exact ou le résultat le plus proche possible rapporte 10 points, "
         "un résultat plus proche que l'adversaire 7 points."],
    ]),
    "lt": ("Les lettres", "lettres", "plum", illus_letters, [
        ["Dix lettres sont tirées. En match, chacun à son tour choisit « Voyelle » ou « Consonne » ; "
         "« Au hasard » tire les lettres restantes.",
         "Il faut au moins deux voyelles et une consonne."],
        ["Formez le mot le plus long possible : faites glisser les lettres vers la rangée du bas, "
         "ou choisissez-les une à une pour les y placer.",
         "Glissez une lettre le long de la rangée pour changer l'ordre ; appuyez dessus pour la renvoyer."],
        ["« Annuler » renvoie la dernière lettre, « Tout annuler » vide la rangée.",
         "Quand votre mot est prêt, appuyez sur « Valider »."],
        ["Le mot le plus long gagne, s'il est dans le dictionnaire : il rapporte autant de points "
         "que de lettres. Un mot refusé ne compte pas.",
         "Les accents ne comptent pas : « ete » vaut « été »."],
    ]),
    "duo": ("Le duo", "common", "coral", illus_duo, [
        ["Deux joueurs s'affrontent sur le même appareil, à tour de rôle.",
         "Choisissez le nom et l'avatar de votre adversaire, puis le nombre de parties par manche."],
        ["Pendant le temps de la partie, réfléchissez tous les deux en même temps, "
         "chacun sur son papier, sans toucher à l'appareil."],
        ["Le temps écoulé, le premier joueur prend l'appareil et saisit sa réponse "
         "pendant que l'autre regarde ailleurs."],
        ["Puis c'est au second joueur : il saisit à son tour sa réponse, sans limite de temps."],
        ["Le meilleur de la partie marque les points. La manche se joue en plusieurs parties, "
         "chiffres et lettres en alternance.",
         "Le premier à gagner deux manches remporte le match."],
    ]),
    "duoc": ("Le duo connecté", "common", "coral", lambda step: illus_duo({1: 1, 2: 5, 3: 2, 4: 1, 5: 5}[step]), [
        ["Chacun joue sur son propre appareil, relié à celui de l'autre par le réseau local.",
         "Ouvrez l'écran du duo connecté sur les deux appareils et touchez « Jouer » presque en même temps : "
         "ils se trouvent et se relient."],
        ["L'appareil qui héberge le match choisit le nombre de parties par manche : 12, 8 ou 4.",
         "L'autre le voit changer et lance le match avec lui."],
        ["Aux lettres, chacun choisit à son tour une voyelle ou une consonne.",
         "Puis chacun cherche son calcul ou son mot sur son appareil, en même temps, pendant le temps de la partie."],
        ["Les réponses s'échangent : les deux appareils montrent le même résultat et comptent les mêmes points."],
        ["Si la liaison se perd, le match est gardé : reliez-vous de nouveau pour le reprendre là où il en était.",
         "Le premier à gagner deux manches remporte le match."],
    ]),
}


def tutorial_page(kind, n):
    def f(name):
        title, bgkind, accent, illus, pages = TUTORIALS[kind]
        paras = pages[n - 1]
        ill = dark_illus(illus, n)
        # The footer ("Touchez l'écran..." / "Cliquez...") is the game's own label, for the device.
        return screen_card(name, title, paras, ill, page=n, pages=len(pages), kind=bgkind, accent=accent)
    return f


def splash(name):
    w, h = FULL
    img = bg_menu(name)
    c = Canvas(w, h, 1)
    c.paste(img, (0, 0))
    lg = logo(720, 240)
    x, y = ref(480 - 360, 420)
    c.paste(lg, (x, y))
    with c.layer() as L:
        L.text((w / 2, ref(0, 170)[1]), "Le jeu des chiffres et des lettres", 30, (220, 232, 232), bold=False)
    return c.result()


def intro(name):
    lg = logo(300, 120, tagline=None)
    paras = [
        "Bienvenue dans ZORM, le jeu des chiffres et des lettres !",
        "Aux chiffres, combinez six nombres avec les quatre opérations pour approcher au plus près "
        "d'un nombre à trois chiffres.",
        "Aux lettres, formez le mot le plus long avec dix lettres tirées au sort.",
        "Entraînez-vous, relevez le défi de dix adversaires en solo, ou jouez à deux.",
    ]
    img = screen_card(name, "Bienvenue !", paras, dark_illus(lambda s: _logo_block(lg), 0), kind="common",
                      accent="teal")
    return img


def _logo_block(lg):
    c = Canvas(330, 330, 1)
    c.paste(lg, ((330 - points(lg)[0]) / 2, 40))
    for i, d in enumerate((4, 1, 7)):
        c.paste(art.digit_window(d, 58, 62), (165 - 95 + i * 64, 200))
    return c.result()


def sablier(name):
    w, h = 72, 88
    c = Canvas(w, h, 4)
    with c.layer() as L:
        hourglass(L, w / 2, h / 2, 84, P["sand"], P["mustard"])
    return c.result()


# The sizes of the desktop icon in the hicolor theme.
APP_ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def app_icon(size=256):
    """The game's icon: a Z letter tile on the deep green, with a "123" badge
    from 48 pixels up (below that it could not be read, and the tile alone is
    clearer). Drawn at 256 and scaled down."""
    s = 256
    c = Canvas(s, s, 2)
    with c.layer() as L:
        L.rrect((8, 8, s - 8, s - 8), 54, fill=P["deep"])
        L.rrect((8, 8, s - 8, s - 8), 54, outline=P["teal_light"], width=6 if size >= 48 else 12)
    badge = size >= 48
    t = art.letter_tile("Z", 150 if badge else 184).rotate(-6, resample=Image.BICUBIC, expand=True)
    c.paste(t, ((s - t.width) / 2, (s - t.height) / 2 - (12 if badge else 0)))
    if badge:
        with c.layer() as L:
            L.rrect((150, 160, 224, 214), 14, fill=P["teal"])
            L.text((187, 186), "123", 26, P["white"])
    im = c.result()
    return im if size == s else im.resize((size, size), Image.LANCZOS)


def window_icon(name):
    return app_icon(256)


# ---------------------------------------------------------------------------
# The table. Fixed pictures by full path; patterned ones by regular
# expression; buttons by base path; sheet frames by frame name.

def _panel(w, h, **kw):
    return lambda name: panel(w, h, **kw)


PICTURES_FIXED = {
    "icon.png": window_icon,
    # common
    "GFX/COMMON/ct_bg_common.png": bg_common,
    "GFX/COMMON/ct_overlay.png": _panel(920, 540),
    "GFX/COMMON/ct_overlay2.png": _panel(880, 460),
    "GFX/COMMON/ct_overlay_narrow.png": _panel(760, 540),  # between the corner buttons
    "GFX/COMMON/ct_overlay_high.png": _panel(920, 496),  # over the next button
    "GFX/COMMON/ct_overlay_complete.png": overlay_complete,
    "GFX/COMMON/ct_overlay_options.png": _panel(920, 600),
    # daily challenge
    "GFX/DAILY/ct_panel.png": _panel(440, 400),
    "GFX/MAIN_MENU/ct_defi_mark.png": _panel(34, 34, r=14, fill=(196, 82, 64)),
    "GFX/COMMON/ct_overlay_options_narrow.png": _panel(760, 600),  # between the corner buttons
    "GFX/COMMON/ct_overlay_options_low.png": _panel(920, 526),  # under the menu button
    "GFX/COMMON/ct_overlay_title.png": overlay_title,
    "GFX/COMMON/ct_banner.png": _panel(820, 96),  # the desktop's achievement banner
    "GFX/COMMON/ct_training_cadre.png": training_frame,
    "GFX/COMMON/ct_jauge.png": gauge_bar,
    "GFX/COMMON/ct_jauge_fond.png": gauge_track,
    "GFX/COMMON/ct_dot.png": dot(True),
    "GFX/COMMON/ct_dot_lk.png": dot(False),
    "GFX/COMMON/ct_carnet_wait.png": notebook,
    "GFX/COMMON/ct_mode_duo_icon.png": mode_icon("duo"),
    "GFX/COMMON/ct_mode_solo_icon.png": mode_icon("solo"),
    "GFX/COMMON/ct_papier_avatar.png": paper_frame,
    # numbers round
    "GFX/CHIFFRES/ct_bg_chiffres.png": bg_chiffres,
    "GFX/CHIFFRES/ct_bg_mode_chiffres.png": bg_mode_chiffres,
    "GFX/CHIFFRES/ct_ch_resultat_GM.png": result_frame(200, 80),
    # letters round
    "GFX/LETTRES/ct_bg_lettres.png": bg_lettres,
    "GFX/LETTRES/ct_bg_choix_lettres.png": choix_lettres,
    "GFX/LETTRES/ct_bg_mode_lettres.png": mode_lettres,
    "GFX/LETTRES/ct_title_choix.png": lambda n: ribbon(740, 132, "plum", 66 + 20, 70),
    "GFX/LETTRES/ct_panneau_avatar.png": panneau_avatar,
    "GFX/LETTRES/ct_letter_blank.png": lambda n: art.blank_slot(84),
    "GFX/LETTRES/ct_letter_halo.png": halo,
    "GFX/LETTRES/ct_support_carnet.png": support_carnet,
    "GFX/LETTRES/ct_lt_resultat_GM.png": result_frame(500, 110),
    # campaign
    "GFX/SOLO/ct_selecteur.png": selecteur,
    "GFX/SOLO/ct_cache_selecteur.png": cache_selecteur,
    "GFX/SOLO/ct_defi_title.png": lambda n: ribbon(460, 140, "teal", 70 + 24, 72),
    "GFX/SOLO/ct_cup.png": lambda n: art.trophy(64, 64, "gold"),
    "GFX/SOLO/ct_lock2.png": lambda n: art.padlock(72, 80),
    "GFX/SOLO/ct_medal.png": lambda n: art.medal(72, "or", mark="star"),
    "GFX/SOLO/ct_check.png": lambda n: art.check_badge(64),
    "GFX/SOLO/ct_medal_lk.png": lambda n: art.medal_locked(72),
    "GFX/SOLO/ct_medal_small.png": lambda n: art.medal(40, "or", mark="star"),
    "GFX/SOLO/ct_check_small.png": lambda n: art.check_badge(40),
    "GFX/SOLO/ct_medal_lk_small.png": lambda n: art.empty_marker(40),
    "GFX/SOLO/bg_progression.png": bg_progression,
    "GFX/SOLO/ct_lock_progression.png": lambda n: art.padlock(48, 56, body=(214, 222, 228), hole=(90, 104, 116)),
    # rewards
    "GFX/RECOMPENSES/ct_medal_big.png": lambda n: art.medal(200, "or", mark="star"),
    "GFX/RECOMPENSES/ct_rewards_none.png": lambda n: _rewards_none(),
    # profiles
    "GFX/PROFILS/ct_fond_nom.png": fond_nom,
    "GFX/PROFILS/ct_ban_infos.png": ban_infos,
    "GFX/PROFILS/ct_flare.png": flare,
    "GFX/PROFILS/ct_fleche.png": fleche,
    # main menu
    "GFX/MAIN_MENU/ct_bg.png": bg_menu,
    "GFX/MAIN_MENU/ct_main_avatar.png": lambda n: art.empty_avatar(100),
    # start-up
    "GFX/SPLASH2/ct_sp2.png": splash,
    "GFX/SPLASH2/ct_firstBoot_1.png": intro,
    "GFX/SPLASH2/ct_sablier.png": sablier,
    # share
    "GFX/PARTAGE/ct_mail.png": share_card("mail", "coral", "Un ami", ["Recommandez ZORM", "par courriel"]),
    "GFX/PARTAGE/ct_qvk_site.png": share_card("globe", "teal", "Notre site", ["Nos jeux et", "nos nouvelles"]),
    "GFX/PARTAGE/ct_newsletter.png": share_card("news", "blue", "Lettre d'infos",
                                                ["Recevez nos", "nouvelles"]),
}


def _rewards_none():
    s = 90
    c = Canvas(s, s, 4)
    with c.layer() as L:
        L.circle(s / 2, s / 2 + 4, 34, fill=(240, 242, 244))
        L.circle(s / 2, s / 2 + 4, 34, outline=(196, 202, 208), width=3)
        L.text((s / 2, s / 2 + 5), "?", 34, (196, 202, 208))
    return c.result()


MEDAL_LABEL = {"8l": ("8", "lettres"), "9l": ("9", "lettres"), "10l": ("10", "lettres"), "cb": ("=", "exact")}
CUP_METAL = {"bronze": "bronze", "silver": "silver", "gold": "gold", "cristal": "cristal"}

PICTURES_PATTERNS = [
    (r"GFX/AVATARS/ct_avatar_(\d\d)\.png", lambda m: lambda n: art.player_avatar(int(m[1]), 100)),
    (r"GFX/AVATARS/ct_avatar_(\d\d)_big\.png", lambda m: lambda n: art.player_avatar(int(m[1]), 240)),
    (r"GFX/SOLO/ct_avatar(\d\d)\.png", lambda m: lambda n: art.adversary_avatar(int(m[1]), 100)),
    (r"GFX/SOLO/ct_avatar(\d\d)_big\.png", lambda m: lambda n: art.adversary_avatar(int(m[1]), 220)),
    (r"GFX/LETTRES/ct_letter_([a-z])\.png", lambda m: lambda n: art.letter_tile(m[1], 84)),
    (r"GFX/LETTRES/ct_letter_([a-z])_used\.png", lambda m: lambda n: art.letter_tile(m[1], 84, used=True)),
    (r"GFX/RECOMPENSES/ct_medal_(8l|9l|10l|cb)_(or|argent|bronze)\.png",
     lambda m: lambda n: art.medal(90, m[2], *MEDAL_LABEL[m[1]])),
    (r"GFX/RECOMPENSES/ct_medal_(8l|9l|10l|cb)_(or|argent|bronze)_big\.png",
     lambda m: lambda n: art.medal(120, m[2], *MEDAL_LABEL[m[1]])),
    (r"GFX/RECOMPENSES/ct_cup_(bronze|silver|gold|cristal)\.png",
     lambda m: lambda n: art.trophy(64, 76, CUP_METAL[m[1]], sparkle=m[1] == "cristal")),
    (r"GFX/RECOMPENSES/ct_cup_(bronze|silver|gold|cristal)_big\.png",
     lambda m: lambda n: art.trophy(108, 108, CUP_METAL[m[1]], sparkle=m[1] == "cristal")),
    (r"GFX/FIRSTBOOT/ct_fb_(ch|lt|duoc|duo)_0(\d)\.png", lambda m: tutorial_page(m[1], int(m[2]))),
]


def _tile(caption, icon_name, colour, w=104, h=88):
    return ("tile", dict(w=w, h=h, colour=colour, caption=caption, icon_name=icon_name))


def _pill(caption, icon_name, colour, w=200, h=64):
    return ("pill", dict(w=w, h=h, colour=colour, caption=caption, icon_name=icon_name))


def _round(icon_name, colour, d=72, h=None):
    return ("round", dict(d=d, h=h, colour=colour, icon_name=icon_name))


def _card(caption, accent, w, h, sub=None, icon_name=None, big=None):
    return ("card", dict(w=w, h=h, accent=accent, caption=caption, sub=sub, icon_name=icon_name, big=big))


def _block(caption, colour, w, h, sub=None, icon_name=None):
    return ("block", dict(w=w, h=h, colour=colour, caption=caption, sub=sub, icon_name=icon_name))


# Buttons by base path; "lk" tells what the locked picture shows.
BUTTONS = {
    "GFX/COMMON/bt_menu": _tile("Menu", "menu", "slate"),
    "GFX/COMMON/bt_retour": _tile("Retour", "back", "slate"),
    "GFX/COMMON/bt_suite": _tile("Suite", "next", "green"),
    "GFX/COMMON/bt_continue": _tile("Continuer", "next", "green"),
    "GFX/COMMON/bt_play": _tile("Jouer", "play", "green"),
    "GFX/COMMON/bt_restart": _tile("Rejouer", "restart", "teal"),
    "GFX/COMMON/bt_chiffres": _tile("Chiffres", "digits", "blue"),
    "GFX/COMMON/bt_lettres": _tile("Lettres", "letters", "plum"),
    "GFX/COMMON/bt_synthese": _tile("Progrès", "path", "teal"),
    "GFX/COMMON/bt_close": _round("cross", "slate"),
    "GFX/COMMON/bt_plus": _round("plus", "teal"),
    "GFX/COMMON/bt_oui": _pill("Oui", "check", "green", 220, 80),
    "GFX/COMMON/bt_non": _pill("Non", "cross", "coral", 220, 80),
    "GFX/COMMON/bt_valider": _pill("Valider", "check", "green"),
    "GFX/COMMON/bt_annuler": _pill("Annuler", "undo", "slate"),
    "GFX/COMMON/bt_tout_annuler": _pill("Tout annuler", "cross", "slate"),
    "GFX/COMMON/bt_abandon": _pill("Abandon", "flag", "coral", 170, 56),
    "GFX/COMMON/bt_sound_on": _round("sound_on", "teal", 84),
    "GFX/COMMON/bt_sound_off": _round("sound_off", "slate", 84),
    "GFX/COMMON/bt_training_chiffres": _card("Chiffres", "blue", 300, 150, "Six nombres, une cible", "digits"),
    "GFX/COMMON/bt_training_lettres": _card("Lettres", "plum", 300, 150, "Dix lettres, un mot", "letters"),
    "GFX/COMMON/bt_select_45sec": _card("45 s", "teal", 200, 130, big="45 s"),
    "GFX/COMMON/bt_select_90sec": _card("90 s", "teal", 200, 130, big="90 s"),
    "GFX/COMMON/bt_select_30sec": _card("30 s", "teal", 200, 130, big="30 s"),
    "GFX/COMMON/bt_select_60sec": _card("60 s", "teal", 200, 130, big="60 s"),
    "GFX/COMMON/bt_select_illimite": _card("Illimité", "teal", 200, 130, big="∞", sub="Illimité"),
    "GFX/COMMON/bt_duo_samedevice": _card("À deux", "coral", 300, 110, "sur cet appareil", "people"),
    "GFX/COMMON/bt_duo_encours": _card("Reprendre", "coral", 300, 110, "le duo en cours", "people"),
    "GFX/COMMON/bt_duo_connect": _card("Duo connecté", "coral", 300, 110, "chacun son appareil", "people"),
    "GFX/COMMON/bt_duo_solo": _card("Solo", "teal", 300, 110, "contre l'ordinateur", "person"),
    "GFX/COMMON/bt_duo_nearby": _card("Sur ce réseau", "coral", 320, 110, "au même endroit", "people"),
    "GFX/COMMON/bt_duo_internet": _card("Par Internet", "coral", 320, 110, "où que vous soyez", "globe"),
    "GFX/COMMON/bt_duo_invite": _card("Inviter", "teal", 226, 110, "un ami, par un code", "share"),
    "GFX/COMMON/bt_duo_join": _card("Rejoindre", "teal", 226, 110, "avec son code", "next"),
    "GFX/COMMON/bt_duo_random": _card("Au hasard", "teal", 226, 110, "un adversaire", "dice"),
    "GFX/COMMON/bt_duo_share": _pill("Partager l'invitation", "share", "green", 340, 72),
    "GFX/COMMON/bt_share_mail": _pill("Par mail", "mail", "teal", 220, 72),
    "GFX/COMMON/bt_share_copy": _pill("Copier le lien", "plus", "teal", 240, 72),
    "GFX/COMMON/bt_share_sheet": _pill("Partager...", "share", "teal", 220, 72),
    "GFX/LETTRES/bt_letter_consonne": _block("Consonne", "teal", 230, 110, "B C D F G …"),
    "GFX/LETTRES/bt_letter_voyelle": _block("Voyelle", "coral", 230, 110, "A E I O U Y"),
    "GFX/LETTRES/bt_random": _pill("Au hasard", "dice", "mustard", 200, 72),
    "GFX/SOLO/bt_selecteur_left": _round("left", "teal", 72, 110),
    "GFX/SOLO/bt_selecteur_right": _round("right", "teal", 72, 110),
    "GFX/RECOMPENSES/ct_arrow_up_scroll": _round("up", "teal"),
    "GFX/RECOMPENSES/ct_arrow_dw_scroll": _round("down", "teal"),
    "GFX/RECOMPENSES/bt_gamecenter": _tile("Succès", "star", "slate"),
    "GFX/DAILY/bt_partager": _pill("Partager mon résultat", "share", "blue", 340, 72),
    "GFX/DAILY/bt_classement": _tile("Classement", "trophy", "blue", 120, 88),
    "GFX/DAILY/bt_rejouer": _pill("Rejouer pour s'entraîner", "restart", "teal", 340, 72),
    "GFX/DAILY/bt_mail": _pill("Par mail", "mail", "blue", 220, 80),
    "GFX/DAILY/bt_copier": _pill("Copier", "news", "teal", 220, 80),
    "GFX/PROFILS/bt_avatar": ("hit", dict(w=140, h=140, r=24)),
    "GFX/PROFILS/bt_nom": ("hit", dict(w=440, h=80, r=22)),
    "GFX/PROFILS/bt_profils_pencil": _round("pencil", "teal"),
    "GFX/PROFILS/bt_fleche_gauche": _round("left", "teal", 72, 96),
    "GFX/PROFILS/bt_fleche_droite": _round("right", "teal", 72, 96),
    "GFX/PROFILS/bt_profils_choisir": _pill("Choisir", "check", "teal", 220, 80),
    "GFX/PROFILS/bt_profils_creer": _pill("Créer", "plus", "green", 220, 80),
    "GFX/PROFILS/bt_profils_modif": _pill("Modifier", "pencil", "blue", 220, 80),
    "GFX/PROFILS/bt_profils_suppr": _round("trash", "coral"),
    "GFX/MAIN_MENU/bt_avatar_main": ("custom", dict(fn=avatar_ring)),
    "GFX/AIDE/bt_aide_ch": _card("Chiffres", "blue", 240, 190, "Comment jouer", "digits"),
    "GFX/AIDE/bt_aide_lt": _card("Lettres", "plum", 240, 190, "Comment jouer", "letters"),
    "GFX/AIDE/bt_aide_defi": _card("Solo", "teal", 240, 190, "La campagne", "trophy"),
    "GFX/AIDE/bt_aide_duo": _card("Duo", "coral", 240, 190, "Jouer à deux", "people"),
    "GFX/AIDE/bt_aide_credits": _card("Crédits", "slate", 240, 190, "Qui a fait ZORM", "star"),
    "GFX/AIDE/bt_aide_bf": _pill("Tutoriel", "play", "teal", 200, 72),
    "GFX/AIDE/bt_aide_arrow_left": _round("left", "teal", 72, 96),
    "GFX/AIDE/bt_aide_arrow_right": _round("right", "teal", 72, 96),
    "GFX/AIDE/bt_12m": ("round", dict(d=88, colour="mustard", text="12")),
    "GFX/AIDE/bt_8m": ("round", dict(d=88, colour="mustard", text="8")),
    "GFX/AIDE/bt_4m": ("round", dict(d=88, colour="mustard", text="4")),
    "GFX/PARTAGE/bt_get": _pill("Ouvrir", "next", "teal", 200, 72),
}

# What the locked picture of a lockable button shows: the chosen option of a
# group ("selected") or an unavailable button ("disabled").
LOCKED_MEANS_SELECTED = re.compile(r"bt_(training_|select_|duo_)")

# Sheet frames, by frame name (buttons by frame base).
FRAMES_FIXED = {
    "ct_chiffres_plaque.png": lambda n: art.plate(112, 68),
    "ct_chiffres_egal.png": equal_sign,
    "ct_fond_objectif.png": fond_objectif,
    "ct_wait_pic.png": wait_pic,
    "ct_bg_title.png": lambda n: logo(560, 150),
}
FRAMES_PATTERNS = [
    (r"ct_chiffres_(\d)\.png", lambda m: lambda n: art.digit_window(int(m[1]))),
]
FRAME_BUTTONS = {
    "bt_chiffres_select": ("numbertile", dict(w=112, h=68)),
    "bt_chiffres_plus": _round("plus", "teal", 96),
    "bt_chiffres_soustract": _round("minus", "teal", 96),
    "bt_chiffres_multiply": _round("times", "teal", 96),
    "bt_chiffres_divide": _round("divide", "teal", 96),
    "bt_training": _block("Entraînement", "teal", 360, 210, "Une partie, chronométrée ou non", "stopwatch"),
    "bt_main_solo": _block("Match", "coral", 360, 210, "En solo ou à deux", "trophy"),
    "bt_main_more": _tile("Partager", "share", "blue", 172, 112),
    "bt_main_stats": _tile("Statistiques", "stats", "teal", 172, 112),
    "bt_main_scores": _tile("Récompenses", "star", "mustard", 172, 112),
    "bt_main_changeprofil": _tile("Profils", "people", "plum", 172, 112),
    "bt_main_help": _tile("Aide", "question", "slate", 172, 112),
    "bt_main_defi": _tile("Défi du jour", "hourglass", "coral", 172, 112),
}


def draw_button(kind, params, state, lk):
    p = dict(params)
    if kind == "tile":
        return art.tile_button(p["w"], p["h"], p["colour"], p["caption"], p["icon_name"], state, lk)
    if kind == "pill":
        return art.pill(p["w"], p["h"], p["colour"], p["caption"], p["icon_name"], state, lk)
    if kind == "round":
        return art.round_button(p["d"], p["colour"], p.get("icon_name"), state, lk, text=p.get("text"),
                                sub=p.get("sub"), h=p.get("h"))
    if kind == "card":
        return art.card_button(p["w"], p["h"], p["accent"], p["caption"], p.get("sub"), p.get("icon_name"),
                               state, lk, big=p.get("big"))
    if kind == "block":
        return art.block_button(p["w"], p["h"], p["colour"], p["caption"], p.get("sub"), p.get("icon_name"),
                                state, lk)
    if kind == "hit":
        return art.hit_area(p["w"], p["h"], state, p["r"])
    if kind == "numbertile":
        return art.number_tile(p["w"], p["h"], state)
    if kind == "custom":
        return p["fn"](state)(None)
    raise KeyError(kind)


BUTTON_FILE = re.compile(r"^(.*)_(up|dw|lk)\.png$")


def drawer_for_picture(path):
    """The function drawing the picture at `path`, or None."""
    if path in PICTURES_FIXED:
        return PICTURES_FIXED[path]
    for rx, make in PICTURES_PATTERNS:
        m = re.fullmatch(rx, path)
        if m:
            return make(m)
    m = BUTTON_FILE.match(path)
    if m and m[1] in BUTTONS:
        kind, params = BUTTONS[m[1]]
        lk = "selected" if LOCKED_MEANS_SELECTED.search(m[1]) else "disabled"
        return lambda name, k=kind, p=params, s=m[2], l=lk: draw_button(k, p, s, l)
    return None


def drawer_for_frame(frame):
    if frame in FRAMES_FIXED:
        return FRAMES_FIXED[frame]
    for rx, make in FRAMES_PATTERNS:
        m = re.fullmatch(rx, frame)
        if m:
            return make(m)
    m = BUTTON_FILE.match(frame)
    if m and m[1] in FRAME_BUTTONS:
        kind, params = FRAME_BUTTONS[m[1]]
        return lambda name, k=kind, p=params, s=m[2]: draw_button(k, p, s, "disabled")
    return None

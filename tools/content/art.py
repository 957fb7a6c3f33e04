"""The game's recurring pieces: buttons in their states, avatars, medals, cups,
locks, letter and number tiles. Each function returns a PIL picture at its
final size."""

from PIL import Image, ImageChops, ImageDraw

from draw import P, Canvas, contrast, cup, fit_size, icon, person, shade, star, text_on, text_width

LIP = 4  # height of the darker edge under a raised button


# ---------------------------------------------------------------------------
# Buttons. `state` is "up", "dw" or "lk"; `lk` says what the locked picture
# means for this button: "disabled" (greyed out) or "selected" (the chosen
# option of a group, which the game shows by disabling it).

def _raised(L, w, h, r, fill, state, lip=LIP, lip_fill=None):
    lip_fill = lip_fill or shade(fill, 0.68)
    down = 2 if state == "dw" else 0
    L.rrect((1, 1 + lip, w - 1, h - 1), r, fill=lip_fill)
    body = shade(fill, 0.86) if state == "dw" else fill
    L.rrect((1, 1 + down, w - 1, h - 1 - lip + down), r, fill=body)
    return down, body


def _gloss(c, w, h, r, down, lip=LIP, strength=26):
    with c.layer() as L:
        L.alpha = strength
        L.rrect((4, 3 + down, w - 4, (h - lip) * 0.48 + down), max(1, r - 3), fill=P["white"])


def _disabled_colours():
    return (196, 202, 208), (160, 166, 172), (246, 247, 248)


# Captions of a greyed-out button: dimmed, yet readable on its pale grey.
DISABLED_INK = (96, 104, 112)


def _check_badge(c, cx, cy, r, fill, mark):
    with c.layer() as L:
        L.circle(cx, cy, r + 1.5, fill=mark)
        L.circle(cx, cy, r, fill=fill)
        icon(L, "check", cx, cy, r * 1.5, mark)


def pill(w, h, colour, caption, icon_name=None, state="up", lk="disabled", size=None):
    c = Canvas(w, h, 3)
    fill = P[colour] if isinstance(colour, str) else colour
    lip_fill = None
    if state == "lk" and lk == "disabled":
        fill, lip_fill, _ = _disabled_colours()
    r = (h - LIP) / 2 - 1
    with c.layer() as L:
        down, body = _raised(L, w, h, r, fill, state, lip_fill=lip_fill)
    _gloss(c, w, h, r, down)
    ink = text_on(body) if not (state == "lk" and lk == "disabled") else DISABLED_INK
    size = size or min((h - LIP) * 0.42, 27)
    with c.layer() as L:
        cy = (h - LIP) / 2 + down
        if icon_name:
            isz = (h - LIP) * 0.5
            tw = text_width(caption, size)
            avail = w - r - isz - 16
            if tw > avail:
                size = fit_size(caption, size, avail)
                tw = text_width(caption, size)
            total = isz + 8 + tw
            x0 = (w - total) / 2
            icon(L, icon_name, x0 + isz / 2, cy, isz, ink)
            L.text((x0 + isz + 8, cy), caption, size, ink, anchor="lm")
        else:
            size = fit_size(caption, size, w - 2 * r)
            L.text((w / 2, cy), caption, size, ink)
    if state == "lk" and lk == "selected":
        _check_badge(c, w - r * 0.7, r * 0.6, 9, P["white"], fill)
    return c.result()


def tile_button(w, h, colour, caption, icon_name, state="up", lk="disabled"):
    """A rounded square with an icon above a short caption."""
    c = Canvas(w, h, 3)
    fill = P[colour] if isinstance(colour, str) else colour
    lip_fill = None
    if state == "lk" and lk == "disabled":
        fill, lip_fill, _ = _disabled_colours()
    r = min(22, h * 0.24)
    with c.layer() as L:
        down, body = _raised(L, w, h, r, fill, state, lip_fill=lip_fill)
    _gloss(c, w, h, r, down)
    ink = text_on(body)
    bh = h - LIP
    with c.layer() as L:
        if caption:
            icon(L, icon_name, w / 2, bh * 0.4 + down, bh * 0.46, ink)
            size = fit_size(caption, bh * 0.2, w - 12)
            L.text((w / 2, bh * 0.8 + down), caption, size, ink)
        else:
            icon(L, icon_name, w / 2, bh / 2 + down, bh * 0.6, ink)
    return c.result()


def round_button(d, colour, icon_name=None, state="up", lk="disabled", text=None, sub=None, h=None):
    """A round button, d across (h tall when given, for arrows)."""
    h = h or d + LIP
    c = Canvas(d, h, 3)
    fill = P[colour] if isinstance(colour, str) else colour
    lip_fill = None
    if state == "lk" and lk == "disabled":
        fill, lip_fill, _ = _disabled_colours()
    r = d / 2 - 1 if h == d + LIP else min(d / 2 - 1, 24)
    with c.layer() as L:
        down, body = _raised(L, d, h, r, fill, state, lip_fill=lip_fill)
    _gloss(c, d, h, r, down)
    ink = text_on(body)
    bh = h - LIP
    with c.layer() as L:
        if text is not None:
            if sub:
                L.text((d / 2, bh * 0.42 + down), text, fit_size(text, bh * 0.42, d * 0.7), ink)
                L.text((d / 2, bh * 0.74 + down), sub, fit_size(sub, bh * 0.15, d * 0.7), ink)
            else:
                L.text((d / 2, bh / 2 + down), text, fit_size(text, bh * 0.45, d * 0.7), ink)
        else:
            icon(L, icon_name, d / 2, bh / 2 + down, min(d, bh) * 0.56, ink)
    return c.result()


def card_button(w, h, accent, caption, sub=None, icon_name=None, state="up", lk="selected", big=None):
    """A white card outlined in the accent colour; its selected state is
    filled with the accent and carries a check badge."""
    c = Canvas(w, h, 3)
    acc = P[accent] if isinstance(accent, str) else accent
    r = 20
    selected = state == "lk" and lk == "selected"
    disabled = state == "lk" and lk == "disabled"
    if selected:
        body, edge, ink = acc, shade(acc, 0.7), text_on(acc)
    elif disabled:
        body, edge, ink = (236, 238, 240), (190, 196, 202), (150, 156, 162)
    else:
        body = P["paper"] if state == "up" else P["mist"]
        edge, ink = acc, shade(acc, 0.8) if contrast(shade(acc, 0.8), P["paper"]) > 4.5 else P["ink"]
    down = 2 if state == "dw" else 0
    with c.layer() as L:
        L.rrect((1, 1 + LIP, w - 1, h - 1), r, fill=shade(edge, 0.8))
        L.rrect((1, 1 + down, w - 1, h - 1 - LIP + down), r, fill=edge)
        L.rrect((4, 4 + down, w - 4, h - 4 - LIP + down), r - 3, fill=body)
    bh = h - LIP
    with c.layer() as L:
        if big is not None:
            # large text (a number of seconds) with a small word under it
            bs = fit_size(big, bh * 0.44, w - 30)
            L.text((w / 2, bh * (0.42 if sub else 0.5) + down), big, bs, ink)
            if sub:
                L.text((w / 2, bh * 0.76 + down), sub, fit_size(sub, bh * 0.16, w - 24), ink, bold=False)
        elif icon_name and h > 140:
            icon(L, icon_name, w / 2, bh * 0.36 + down, bh * 0.38, ink)
            L.text((w / 2, bh * 0.74 + down), caption, fit_size(caption, bh * 0.15, w - 24), ink)
            if sub:
                L.text((w / 2, bh * 0.88 + down), sub, fit_size(sub, bh * 0.09, w - 24), ink, bold=False)
        elif icon_name:
            isz = bh * 0.5
            size = fit_size(caption, bh * (0.24 if sub else 0.3), w - isz - 48)
            x = 24 + isz / 2
            icon(L, icon_name, x, bh / 2 + down, isz, ink)
            tx = x + isz / 2 + 14
            if sub:
                L.text((tx, bh * 0.4 + down), caption, size, ink, anchor="lm")
                L.text((tx, bh * 0.68 + down), sub, fit_size(sub, bh * 0.15, w - tx - 12), ink, bold=False,
                       anchor="lm")
            else:
                L.text((tx, bh / 2 + down), caption, size, ink, anchor="lm")
        else:
            L.text((w / 2, bh / 2 + down), caption, fit_size(caption, bh * 0.3, w - 24), ink)
    if selected:
        _check_badge(c, w - 20, 19, 12, P["white"], acc)
    return c.result()


def block_button(w, h, colour, caption, sub=None, icon_name=None, state="up", lk="disabled"):
    """A large coloured button: icon, caption and a small line under it."""
    c = Canvas(w, h, 2)
    fill = P[colour] if isinstance(colour, str) else colour
    lip_fill = None
    if state == "lk" and lk == "disabled":
        fill, lip_fill, _ = _disabled_colours()
    r = min(30, h * 0.22)
    lip = 6 if h > 150 else LIP
    with c.layer() as L:
        down, body = _raised(L, w, h, r, fill, state, lip=lip, lip_fill=lip_fill)
    _gloss(c, w, h, r, down, lip=lip, strength=22)
    ink = text_on(body) if not (state == "lk" and lk == "disabled") else DISABLED_INK
    bh = h - lip
    with c.layer() as L:
        if icon_name and h > 150:
            icon(L, icon_name, w / 2, bh * 0.34 + down, bh * 0.36, ink)
            L.text((w / 2, bh * 0.7 + down), caption, fit_size(caption, bh * 0.17, w - 30), ink)
            if sub:
                L.text((w / 2, bh * 0.86 + down), sub, fit_size(sub, bh * 0.09, w - 30), ink, bold=False)
        elif icon_name:
            icon(L, icon_name, w / 2, bh * 0.4 + down, bh * 0.42, ink)
            L.text((w / 2, bh * 0.8 + down), caption, fit_size(caption, bh * 0.2, w - 14), ink)
        else:
            cs = fit_size(caption, bh * (0.3 if sub else 0.36), w - 24)
            L.text((w / 2, bh * (0.4 if sub else 0.5) + down), caption, cs, ink)
            if sub:
                L.text((w / 2, bh * 0.74 + down), sub, fit_size(sub, bh * 0.17, w - 24), ink, bold=False)
    return c.result()


def hit_area(w, h, state="up", r=16):
    """A see-through tap area; pressed, it lights up faintly."""
    c = Canvas(w, h, 2)
    if state == "dw":
        with c.layer() as L:
            L.alpha = 70
            L.rrect((1, 1, w - 1, h - 1), r, fill=P["white"])
    return c.result()


# ---------------------------------------------------------------------------
# Faces. Players and adversaries are drawn from one small face model.

SKIN = [(252, 222, 196), (240, 196, 158), (222, 170, 126), (190, 134, 94), (146, 98, 66), (104, 68, 48)]
HAIR = [(44, 34, 30), (96, 62, 40), (158, 102, 54), (220, 176, 98), (128, 48, 34), (178, 178, 184),
        (70, 56, 96), (232, 232, 236)]
BACK = [(126, 190, 182), (146, 182, 224), (222, 168, 156), (178, 160, 212), (160, 206, 164),
        (238, 204, 132), (128, 172, 196), (210, 186, 164), (232, 176, 196), (176, 200, 120)]
SHIRT = [(52, 96, 130), (196, 90, 70), (74, 140, 96), (120, 86, 150), (228, 176, 70), (60, 70, 84),
         (230, 120, 140), (40, 130, 140), (150, 110, 80), (240, 240, 236)]

# (style, skin, hair, back, shirt, extras)
PLAYERS = [
    ("short", 1, 1, 0, 0, ""), ("long", 0, 3, 2, 1, ""), ("curly", 4, 0, 5, 2, ""),
    ("bun", 2, 4, 3, 4, "glasses"), ("spiky", 0, 2, 1, 3, "freckles"), ("bob", 3, 0, 4, 6, ""),
    ("bald", 4, 5, 7, 0, "beard"), ("ponytail", 1, 3, 8, 7, ""), ("cap", 2, 0, 6, 1, ""),
    ("long", 5, 0, 9, 4, "earrings"), ("short", 3, 6, 2, 2, "glasses"), ("beanie", 0, 4, 0, 8, ""),
    ("curly", 1, 2, 3, 5, "freckles"), ("bun", 4, 0, 1, 0, ""), ("spiky", 5, 0, 5, 6, ""),
    ("bob", 0, 4, 6, 3, "glasses"), ("short", 2, 1, 9, 9, "beard"), ("ponytail", 3, 1, 4, 1, "earrings"),
    ("cap", 0, 3, 8, 2, "freckles"), ("long", 2, 6, 7, 7, ""),
]

# Adversaries grow stronger from 1 to 10; the ring colour tells their level.
ADVERSARIES = [
    ("curly", 0, 3, 4, 4, "freckles"), ("cap", 3, 0, 0, 2, ""), ("bob", 1, 4, 5, 1, "glasses"),
    ("short", 4, 1, 1, 0, "moustache"), ("bun", 2, 5, 3, 3, "glasses"), ("beanie", 5, 0, 9, 7, ""),
    ("tophat", 1, 0, 6, 5, "moustache"), ("long", 0, 7, 2, 3, "glasses"), ("bald", 3, 5, 7, 5, "beard glasses"),
    ("crown", 2, 5, 8, 6, "beard"),
]
LEVEL_RING = {1: (96, 176, 150), 2: (86, 140, 206), 3: (150, 110, 196), 4: (214, 110, 84)}
ADV_LEVEL = [1, 1, 2, 2, 2, 3, 3, 3, 4, 4]


def face(spec, size, ring=None):
    style, skin_i, hair_i, back_i, shirt_i, extras = spec
    skin, hair, back, shirt = SKIN[skin_i], HAIR[hair_i], BACK[back_i], SHIRT[shirt_i]
    S = size
    c = Canvas(S, S, 4 if S <= 128 else 2)
    u = S / 100.0

    def E(x0, y0, x1, y1):
        return (x0 * u, y0 * u, x1 * u, y1 * u)

    with c.layer() as L:
        L.circle(50 * u, 50 * u, 50 * u, fill=back)
    with c.layer() as L:
        L.alpha = 60
        L.circle(38 * u, 30 * u, 36 * u, fill=P["white"])
    with c.layer() as L:
        # hair behind the head
        if style in ("long", "bob", "ponytail"):
            bottom = 76 if style == "long" else 62
            L.rrect(E(24, 20, 76, bottom), 22 * u, fill=hair)
        if style == "ponytail":
            L.ellipse(E(66, 30, 84, 62), fill=hair)
        # shoulders and neck
        L.ellipse(E(12, 70, 88, 128), fill=shirt)
        L.rect(E(42, 56, 58, 76), shade(skin, 0.9))
        L.polygon([(41 * u, 71 * u), (50 * u, 80 * u), (59 * u, 71 * u)], shade(skin, 0.9))
        if "beard" not in extras:
            L.line([(40 * u, 73 * u), (50 * u, 81 * u), (60 * u, 73 * u)], shade(shirt, 0.75), 2.2 * u)
        # ears and head
        L.ellipse(E(24, 40, 33, 54), fill=shade(skin, 0.94))
        L.ellipse(E(67, 40, 76, 54), fill=shade(skin, 0.94))
        L.ellipse(E(28, 19, 72, 69), fill=skin)
        if "earrings" in extras:
            L.circle(28 * u, 56 * u, 2.6 * u, fill=P["gold"])
            L.circle(72 * u, 56 * u, 2.6 * u, fill=P["gold"])
        # hair in front
        if style in ("short", "long", "bob", "ponytail", "bun"):
            L.pieslice(E(27, 14, 73, 56), 180, 360, hair)
            L.polygon([(27 * u, 35 * u), (42 * u, 27 * u), (60 * u, 30 * u), (73 * u, 37 * u),
                       (73 * u, 33 * u), (27 * u, 33 * u)], hair)
            if style == "short":
                L.ellipse(E(27, 28, 33, 46), fill=hair)
                L.ellipse(E(67, 28, 73, 46), fill=hair)
            if style == "bob":
                L.rrect(E(25, 28, 32, 60), 3 * u, fill=hair)
                L.rrect(E(68, 28, 75, 60), 3 * u, fill=hair)
            if style == "bun":
                L.circle(50 * u, 14 * u, 9 * u, fill=hair)
        elif style == "curly":
            for (x, y, r) in ((34, 26, 8), (44, 20, 9), (56, 20, 9), (66, 26, 8), (28, 36, 6), (72, 36, 6),
                              (50, 17, 7)):
                L.circle(x * u, y * u, r * u, fill=hair)
        elif style == "spiky":
            pts = [(27, 38)]
            for i in range(7):
                x = 28 + i * 7.3
                pts += [(x + 1, 22 - (i % 2) * 4), (x + 4.5, 12 + (i % 3) * 2), (x + 7, 24)]
            pts += [(73, 38), (72, 30), (28, 30)]
            L.polygon([(x * u, y * u) for x, y in pts], hair)
        elif style == "bald":
            L.pieslice(E(26, 34, 34, 52), 90, 270, hair)
            L.pieslice(E(66, 34, 74, 52), 270, 450, hair)
        elif style == "cap":
            cap = SHIRT[(shirt_i + 3) % len(SHIRT)]
            L.pieslice(E(27, 13, 73, 55), 180, 360, cap)
            L.rrect(E(27, 30, 80, 37), 3 * u, fill=shade(cap, 0.8))
            L.circle(50 * u, 14 * u, 2.5 * u, fill=shade(cap, 0.8))
        elif style == "beanie":
            hat = SHIRT[(shirt_i + 4) % len(SHIRT)]
            L.pieslice(E(26, 10, 74, 58), 180, 360, hat)
            L.rrect(E(25, 28, 75, 38), 4 * u, fill=shade(hat, 0.82))
            L.circle(50 * u, 9 * u, 5 * u, fill=shade(hat, 1.3))
        elif style == "tophat":
            L.rrect(E(20, 27, 80, 33), 2 * u, fill=(34, 34, 44))
            L.rect(E(32, 4, 68, 29), (34, 34, 44))
            L.rect(E(32, 21, 68, 26), P["coral"])
        elif style == "crown":
            L.pieslice(E(27, 16, 73, 56), 180, 360, hair)
            pts = [(31, 28), (31, 12), (40, 21), (50, 8), (60, 21), (69, 12), (69, 28)]
            L.polygon([(x * u, y * u) for x, y in pts], P["gold"])
            L.circle(50 * u, 13 * u, 2.4 * u, fill=P["coral"])
        # face
        eye = (40, 34, 40)
        for x in (41, 59):
            L.ellipse(E(x - 3, 43, x + 3, 50), fill=eye)
            L.circle((x + 1) * u, 45 * u, 1.1 * u, fill=P["white"])
            L.line([((x - 4) * u, 38.5 * u), ((x + 4) * u, 37.5 * u)], shade(hair, 0.9) if style != "bald"
                   else (90, 70, 60), 1.8 * u)
        L.arc(E(42, 49, 58, 61), 25, 155, (150, 70, 64), 2.3 * u)
        if "freckles" in extras:
            for x, y in ((36, 53), (39, 55), (34, 56), (64, 53), (61, 55), (66, 56)):
                L.circle(x * u, y * u, 0.9 * u, fill=shade(skin, 0.72))
        if "moustache" in extras:
            L.pieslice(E(41, 51, 50, 58), 180, 360, hair)
            L.pieslice(E(50, 51, 59, 58), 180, 360, hair)
        if "beard" in extras:
            L.pieslice(E(30, 38, 70, 72), 20, 160, hair)
            L.ellipse(E(44, 53, 56, 58), fill=skin)
            L.arc(E(44, 50, 56, 58), 25, 155, (150, 70, 64), 2.0 * u)
        if "glasses" in extras:
            g = (46, 46, 56)
            L.circle(41 * u, 46.5 * u, 6.2 * u, outline=g, width=1.6 * u)
            L.circle(59 * u, 46.5 * u, 6.2 * u, outline=g, width=1.6 * u)
            L.line([(47 * u, 46 * u), (53 * u, 46 * u)], g, 1.5 * u)
    with c.layer() as L:
        L.alpha = 70
        L.circle(35 * u, 54 * u, 4 * u, fill=(236, 120, 120))
        L.circle(65 * u, 54 * u, 4 * u, fill=(236, 120, 120))
    # round crop, then the ring
    mask = Image.new("L", c.im.size, 0)
    ImageDraw.Draw(mask).ellipse([0, 0, c.im.width - 1, c.im.height - 1], fill=255)
    a = c.im.getchannel("A")
    c.im.putalpha(ImageChops.multiply(a, mask))
    with c.layer() as L:
        rw = max(2.0, 3.2 * u)
        L.circle(50 * u, 50 * u, 50 * u - rw / 2, outline=ring or P["white"], width=rw)
    return c.result()


def player_avatar(n, size):
    return face(PLAYERS[(n - 1) % len(PLAYERS)], size)


def adversary_avatar(n, size):
    lvl = ADV_LEVEL[(n - 1) % 10]
    img = face(ADVERSARIES[(n - 1) % 10], size, ring=LEVEL_RING[lvl])
    # a small badge with the adversary's number
    c = Canvas(size, size, 3)
    c.paste(img, (0, 0))
    r = size * 0.13
    with c.layer() as L:
        cx, cy = size - r - size * 0.03, size - r - size * 0.03
        L.circle(cx, cy, r + max(1.5, size * 0.015), fill=P["white"])
        L.circle(cx, cy, r, fill=LEVEL_RING[lvl])
        L.text((cx, cy + r * 0.04), str(n), r * (1.2 if n < 10 else 1.0), P["white"])
    return c.result()


def empty_avatar(size):
    c = Canvas(size, size, 4)
    u = size / 100
    with c.layer() as L:
        L.circle(50 * u, 50 * u, 49 * u, fill=(226, 232, 236))
        L.circle(50 * u, 50 * u, 46 * u, outline=(190, 200, 206), width=2 * u)
        person(L, 50 * u, 52 * u, 44 * u, (190, 200, 206))
        L.circle(74 * u, 74 * u, 14 * u, fill=P["teal"])
        icon(L, "plus", 74 * u, 74 * u, 20 * u, P["white"])
    return c.result()


# ---------------------------------------------------------------------------
# Medals, cups, checks, locks

METALS = {
    "or": ((240, 192, 72), (196, 146, 40)),
    "argent": ((206, 214, 222), (150, 160, 172)),
    "bronze": ((214, 146, 94), (160, 96, 56)),
    "gold": ((240, 192, 72), (196, 146, 40)),
    "silver": ((206, 214, 222), (150, 160, 172)),
    "cristal": ((170, 222, 242), (96, 168, 204)),
}


def medal(size, metal, label=None, sub=None, ribbon=(P["teal"], P["coral"]), mark=None):
    """A medal on a ribbon, with an engraved label or mark."""
    face_c, rim = METALS[metal]
    c = Canvas(size, size, 4 if size <= 128 else 3)
    u = size / 100.0
    with c.layer() as L:
        # ribbon tails behind the disc
        L.polygon([(26 * u, 0), (46 * u, 0), (60 * u, 46 * u), (40 * u, 52 * u)], ribbon[0])
        L.polygon([(54 * u, 0), (74 * u, 0), (60 * u, 52 * u), (40 * u, 46 * u)], ribbon[1])
        L.polygon([(26 * u, 0), (30 * u, 0), (44 * u, 50 * u), (40 * u, 52 * u)], shade(ribbon[0], 0.8))
        L.circle(50 * u, 62 * u, 37 * u, fill=rim)
        L.circle(50 * u, 62 * u, 31 * u, fill=face_c)
        L.circle(50 * u, 62 * u, 27 * u, outline=shade(face_c, 0.9), width=1.6 * u)
    with c.layer() as L:
        L.alpha = 90
        L.arc((22 * u, 34 * u, 78 * u, 90 * u), 200, 290, P["white"], 3.5 * u)
    ink = shade(rim, 0.72)
    with c.layer() as L:
        if mark == "star":
            star(L, 50 * u, 63 * u, 19 * u, ink)
        elif mark == "check":
            icon(L, "check", 50 * u, 63 * u, 34 * u, ink)
        if label:
            if sub:
                L.text((50 * u, 58 * u), label, fit_size(label, 30 * u, 44 * u), ink)
                L.text((50 * u, 77 * u), sub, fit_size(sub, 11 * u, 40 * u), ink)
            else:
                L.text((50 * u, 63 * u), label, fit_size(label, 32 * u, 44 * u), ink)
    return c.result()


def medal_locked(size):
    c = Canvas(size, size, 4)
    u = size / 100.0
    g = (150, 160, 170)
    with c.layer() as L:
        L.polygon([(30 * u, 4 * u), (44 * u, 4 * u), (56 * u, 44 * u), (42 * u, 48 * u)], (120, 132, 142))
        L.polygon([(56 * u, 4 * u), (70 * u, 4 * u), (58 * u, 48 * u), (44 * u, 44 * u)], (120, 132, 142))
        L.circle(50 * u, 62 * u, 34 * u, fill=(206, 212, 218))
        L.circle(50 * u, 62 * u, 34 * u, outline=g, width=3 * u)
        padlock_shape(L, 50 * u, 64 * u, 30 * u, g, (206, 212, 218))
    return c.result()


def check_badge(size, ring=True):
    c = Canvas(size, size, 4)
    u = size / 100.0
    with c.layer() as L:
        L.circle(50 * u, 50 * u, 48 * u, fill=P["white"])
        L.circle(50 * u, 50 * u, 42 * u, fill=(70, 160, 100))
        icon(L, "check", 50 * u, 51 * u, 58 * u, P["white"])
    return c.result()


def empty_marker(size):
    c = Canvas(size, size, 4)
    u = size / 100.0
    with c.layer() as L:
        L.circle(50 * u, 50 * u, 44 * u, fill=(230, 234, 238))
        L.circle(50 * u, 50 * u, 44 * u, outline=(150, 160, 170), width=6 * u)
    return c.result()


def padlock_shape(L, cx, cy, s, body, hole):
    h = s / 2
    L.arc((cx - h * 0.62, cy - h * 1.35, cx + h * 0.62, cy - h * 0.05), 180, 360, body, h * 0.26)
    L.rect((cx - h * 0.62 - h * 0.13, cy - h * 0.7, cx - h * 0.62 + h * 0.13, cy - h * 0.2), body)
    L.rect((cx + h * 0.62 - h * 0.13, cy - h * 0.7, cx + h * 0.62 + h * 0.13, cy - h * 0.2), body)
    L.rrect((cx - h, cy - h * 0.3, cx + h, cy + h * 0.95), h * 0.22, fill=body)
    L.circle(cx, cy + h * 0.2, h * 0.2, fill=hole)
    L.polygon([(cx - h * 0.1, cy + h * 0.25), (cx + h * 0.1, cy + h * 0.25), (cx + h * 0.16, cy + h * 0.62),
               (cx - h * 0.16, cy + h * 0.62)], hole)


def padlock(w, h, body=P["mustard"], hole=(120, 84, 30)):
    c = Canvas(w, h, 4)
    with c.layer() as L:
        L.blur = 2
        L.alpha = 90
        padlock_shape(L, w / 2, h * 0.58 + 2, min(w, h * 0.8) * 0.9, (0, 0, 0), (0, 0, 0))
    with c.layer() as L:
        padlock_shape(L, w / 2, h * 0.58, min(w, h * 0.8) * 0.9, body, hole)
    return c.result()


def trophy(w, h, metal, sparkle=False):
    col, dark = METALS[metal]
    c = Canvas(w, h, 4)
    s = min(w, h)
    with c.layer() as L:
        cup(L, w / 2, h / 2 + s * 0.05, s * 0.96, col, dark, shade(col, 1.5))
    if sparkle:
        with c.layer() as L:
            for (x, y, r) in ((0.22, 0.18, 0.09), (0.8, 0.3, 0.07), (0.7, 0.08, 0.05)):
                star(L, w * x, h * y, s * r, P["white"], points=4, inner=0.3)
    return c.result()


# ---------------------------------------------------------------------------
# Tiles

def letter_tile(ch, size=84, used=False):
    c = Canvas(size, size, 3)
    r = size * 0.17
    if used:
        with c.layer() as L:
            L.alpha = 110
            L.rrect((2, 2, size - 2, size - 2), r, fill=P["white"])
        with c.layer() as L:
            L.rrect((2, 2, size - 2, size - 2), r, outline=(255, 255, 255, 230), width=2.5)
            L.text((size / 2, size / 2), ch.upper(), size * 0.56, (255, 255, 255, 235))
        return c.result()
    with c.layer() as L:
        L.rrect((1, 1 + 5, size - 1, size - 1), r, fill=P["sand_dark"])
        L.rrect((1, 1, size - 1, size - 6), r, fill=P["sand"])
    with c.layer() as L:
        L.alpha = 120
        L.rrect((5, 4, size - 5, size * 0.42), r * 0.7, fill=P["white"])
    with c.layer() as L:
        L.text((size / 2, (size - 5) / 2 + 1), ch.upper(), size * 0.56, P["ink"])
    return c.result()


def blank_slot(size=84):
    c = Canvas(size, size, 3)
    r = size * 0.17
    with c.layer() as L:
        L.alpha = 70
        L.rrect((2, 2, size - 2, size - 2), r, fill=P["white"])
    with c.layer() as L:
        # a dashed outline: short arcs around the rounded square
        L.rrect((2, 2, size - 2, size - 2), r, outline=P["white"], width=3)
    # cut the outline into dashes
    import numpy as np
    arr = np.array(c.im)
    H, W = arr.shape[:2]
    yy, xx = np.mgrid[0:H, 0:W]
    dash = ((xx + yy) // (8 * c.ss)) % 2 == 0
    edge = (xx < 6 * c.ss) | (xx > W - 6 * c.ss) | (yy < 6 * c.ss) | (yy > H - 6 * c.ss)
    inner_alpha = int(70)
    a = arr[..., 3]
    cut = edge & ~dash & (a > inner_alpha + 10)
    arr[..., 3][cut] = inner_alpha
    c.im = Image.fromarray(arr, "RGBA")
    return c.result()


def number_tile(w, h, state="up", lk="disabled"):
    c = Canvas(w, h, 3)
    r = 14
    if state == "lk":
        body, lip = (226, 226, 222), (184, 186, 186)
    else:
        body, lip = P["sand"], P["teal"]
    down = 2 if state == "dw" else 0
    with c.layer() as L:
        L.rrect((1, 1 + LIP, w - 1, h - 1), r, fill=lip)
        L.rrect((1, 1 + down, w - 1, h - 1 - LIP + down), r, fill=shade(body, 0.9) if state == "dw" else body)
        if state != "lk":
            L.rrect((1, 1 + down, w - 1, h - 1 - LIP + down), r, outline=shade(P["teal"], 1.2), width=2)
    if state == "up":
        with c.layer() as L:
            L.alpha = 120
            L.rrect((5, 4, w - 5, (h - LIP) * 0.4), r * 0.7, fill=P["white"])
    return c.result()


def plate(w, h, fill=None):
    c = Canvas(w, h, 3)
    fill = fill or (240, 233, 216)
    with c.layer() as L:
        L.rrect((1, 1, w - 1, h - 1), 14, fill=shade(fill, 0.86))
        L.rrect((1, 4, w - 1, h - 1), 14, fill=fill)
    return c.result()


def digit_window(d, w=58, h=62):
    c = Canvas(w, h, 3)
    with c.layer() as L:
        L.rrect((1, 1, w - 1, h - 1), 10, fill=(12, 26, 36))
        L.rrect((3, 3, w - 3, h / 2), 8, fill=(20, 40, 52))
    with c.layer() as L:
        L.text((w / 2, h / 2 + 1), str(d), h * 0.74, (250, 214, 120))
    with c.layer() as L:
        L.alpha = 110
        L.line([(3, h / 2), (w - 3, h / 2)], (0, 0, 0), 1.5, round_caps=False)
    return c.result()


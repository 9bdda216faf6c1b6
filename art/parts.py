"""Drawings of the characters' body-part looks, parametric so that six original characters share them.

Each function returns a Sprite drawn around its own centre (SVG units, y down). The layout constants
say where each part sits in the character's local frame (world units, y up), so sprites and their
nodes line up.
"""
import math

from artlib import INK, STROKE, Sprite, blob, darker, fmt, lighter, mix, smooth_closed, smooth_open

# Centres of the parts in the character's local frame (world units, y up). The character's root
# stands 6 units below the screen's centre on a 9:16 screen, so the face (y 7) is at world y 1.
FACE = (0.0, 7.0)
EYES_Y = 7.12
EYE_DX = 0.52
BROW_Y = 7.72
NOSE = (0.0, 6.68)
MOUTH = (0.0, 6.18)
BODY = (0.0, 3.3)
HAIR = (0.0, 7.45)
HAT = (0.0, 9.05)
EARS = (0.0, 6.95)
EAR_DX = 1.3

FACE_RX, FACE_RY = 125, 145


# ---------------------------------------------------------------------------------------------
# Faces
# ---------------------------------------------------------------------------------------------
def face_outline(k=1.0, dy=0.0):
    # A soft egg: wide cheeks, rounded chin (k scales it about the face's centre, dy moves it down).
    p = []
    for i in range(24):
        a = 2 * math.pi * i / 24
        x = math.cos(a) * FACE_RX
        y = math.sin(a) * FACE_RY
        if y > 0:  # lower half a little narrower towards the chin
            x *= 1 - 0.18 * (y / FACE_RY) ** 2
        p.append((x * k, (y - 5) * k + dy))
    return smooth_closed(p)


def face(skin, kind="clean", blush=True, seed=1):
    s = Sprite(2.9, 3.3)
    s.path(face_outline(), s.radial(lighter(skin, 0.25), darker(skin, 0.08), 0.45, 0.35, 0.8))
    if blush:
        s.ellipse(-72, 45, 26, 15, "#ff8f8f", None, 0, 0.35)
        s.ellipse(72, 45, 26, 15, "#ff8f8f", None, 0, 0.35)
    if kind == "zombie":
        s.path(smooth_open([(-95, -40), (-60, -20), (-30, -50)]), None, "#6b4a4a", 4)
        for x in (-85, -70, -55, -40):
            s.line(x, -45 + (x + 60) * 0.1, x + 6, -25 + (x + 60) * 0.1, "#6b4a4a", 3.5)
        s.ellipse(70, -55, 22, 14, darker(skin, 0.25), None, 0, 0.6)
        s.ellipse(-55, 95, 18, 10, darker(skin, 0.25), None, 0, 0.5)
    elif kind == "scales":
        for (x, y) in [(-80, 10), (-60, 35), (-95, 40), (75, 5), (92, 35), (60, 32)]:
            s.path("M%d,%d q10,-14 20,0" % (x - 10, y), None, darker(skin, 0.35), 3.5)
        s.ellipse(0, -90, 40, 16, darker(skin, 0.15), None, 0, 0.4)
    elif kind == "witch":
        s.ellipse(60, -60, 16, 12, darker(skin, 0.2))
        s.circle(-70, 80, 10, darker(skin, 0.2))
        s.path(smooth_open([(-40, -95), (-10, -105), (25, -95)]), None, darker(skin, 0.3), 3)
    elif kind == "mummy":
        s.ellipse(0, 0, 110, 130, "#c8b48a", None, 0, 0.35)
    elif kind == "pale":
        s.ellipse(0, 30, 100, 90, "#cfd8e6", None, 0, 0.25)
    elif kind == "glow":
        s.shine(-60, -70, 32, 16, 0.45)
        s.sparkle(85, -85, 14)
    s.shine(-55, -75, 28, 14, 0.35)
    return s


def face_overlay_stitches():
    s = Sprite(2.9, 3.3)
    s.path(smooth_open([(40, -90), (70, -60), (95, -30)]), None, "#5a3b3b", 5)
    for i in range(4):
        x = 45 + i * 16
        y = -85 + i * 18
        s.line(x - 8, y - 8, x + 10, y + 8, "#5a3b3b", 3.5)
    return s


def spot_slot():
    """An empty spot slot: the node exists, its sprite is given at run time."""
    return None


# ---------------------------------------------------------------------------------------------
# Eyes
# ---------------------------------------------------------------------------------------------
def eye_whites(kind="normal", lid=None):
    s = Sprite(2.0, 0.8)
    for sx in (-1, 1):
        cx = sx * EYE_DX * 100
        if kind == "tired":
            s.ellipse(cx, 4, 30, 22, "#fffdf6")
            s.path("M%d,-14 Q%d,-30 %d,-14" % (cx - 30, cx, cx + 30), "#c9a38f", INK, 3.5)
        elif kind == "sleepy":
            s.ellipse(cx, 4, 32, 18, "#fbf6ea")
            s.path("M%d,0 Q%d,-26 %d,0 Z" % (cx - 33, cx, cx + 33), lid or "#b98f7d", INK, 3.5)
        else:
            s.ellipse(cx, 0, 32, 26, "#ffffff")
    return s


def pupils(color="#3a2a2a", kind="normal"):
    s = Sprite(2.0, 0.8)
    for sx in (-1, 1):
        cx = sx * EYE_DX * 100
        if kind == "dots":
            s.circle(cx, 6, 9, color, None, 0)
        elif kind == "spiral":
            s.circle(cx, 4, 14, color, None, 0)
            s.path("M%d,4 a6,6 0 1,1 6,6" % (cx - 6), None, "#ffe9a8", 2.5)
        else:
            s.circle(cx, 4, 16, color, INK, 3)
            s.circle(cx, 4, 8, "#24181a", None, 0)
            s.circle(cx - 6, -3, 4.5, "#ffffff", None, 0)
    return s


def pupil_one(color="#3a2a2a", kind="normal"):
    """One pupil, drawn about the eye's centre (it moves there to follow the tool)."""
    s = Sprite(0.5, 0.5)
    if kind == "dots":
        s.circle(0, 6, 9, color, None, 0)
    elif kind == "spiral":
        s.circle(0, 4, 14, color, None, 0)
        s.path("M-6,4 a6,6 0 1,1 6,6", None, "#ffe9a8", 2.5)
    else:
        s.circle(0, 4, 16, color, INK, 3)
        s.circle(0, 4, 8, "#24181a", None, 0)
        s.circle(-6, -3, 4.5, "#ffffff", None, 0)
    return s


def eyelids(skin):
    """Both eyelids, closed: skin over each eye with the closed lash line along the bottom. Drawn
    from the top down to the blink's progress, so the lids come down over the eyes."""
    s = Sprite(2.1, 0.7)
    fill = s.linear(darker(skin, 0.12), lighter(skin, 0.1))
    for sx in (-1, 1):
        cx = sx * EYE_DX * 100
        s.path("M%s,4 Q%s,-72 %s,4 Q%s,56 %s,4Z" % (fmt(cx - 42), fmt(cx), fmt(cx + 42), fmt(cx), fmt(cx - 42)),
               fill, darker(skin, 0.3), 2.5)
        s.path("M%s,8 Q%s,30 %s,8" % (fmt(cx - 34), fmt(cx), fmt(cx + 34)), None, INK, 4.5)
        for k in (-1, 0, 1):
            x = cx + k * 15 + sx * 6
            s.line(x, 18 + abs(k) * -3, x + sx * 4 + k * 3, 28 - abs(k) * 3, INK, 3)
    return s


def eye_socket():
    """One new eye (white) that receives an iris item."""
    s = Sprite(0.8, 0.66)
    s.path("M-34,2 Q-30,-28 0,-28 Q30,-28 34,2 Q30,28 0,28 Q-30,28 -34,2Z", "#ffffff")
    return s


def iris(color, style=0):
    s = Sprite(0.5, 0.5)
    ring = darker(color, 0.35)
    s.circle(0, 0, 19, s.radial(lighter(color, 0.45), color, 0.4, 0.35, 0.7), ring, 3)
    if style == 1:  # star pupil
        s.add('<polygon points="0,-10 3,-3 10,-3 4,2 6,9 0,5 -6,9 -4,2 -10,-3 -3,-3" fill="#261a1c"/>')
    elif style == 2:  # heart pupil
        s.path("M0,8 C-12,-2 -8,-12 0,-5 C8,-12 12,-2 0,8Z", "#261a1c", None, 0)
    elif style == 3:  # cat slit
        s.ellipse(0, 0, 4, 13, "#261a1c", None, 0)
    else:
        s.circle(0, 0, 9, "#261a1c", None, 0)
    s.circle(-7, -7, 5, "#ffffff", None, 0)
    s.circle(6, 6, 2.5, "#ffffff", None, 0, 0.8)
    return s


def eye_shine():
    s = Sprite(2.0, 0.8)
    for sx in (-1, 1):
        cx = sx * EYE_DX * 100
        s.sparkle(cx + 14, -12, 16, "#ffffff", "#9ad0f0")
        s.circle(cx - 10, 8, 5, "#ffffff", None, 0, 0.9)
    return s


def lashes(kind="plain", color=INK):
    s = Sprite(2.2, 0.9)
    for sx in (-1, 1):
        cx = sx * EYE_DX * 100
        if kind == "liner":
            s.path("M%d,-4 Q%d,-34 %d,-8 L%d,-20" % (cx - 34 * sx, cx, cx + 34 * sx, cx + 46 * sx), None, color, 6)
        elif kind == "mascara":
            s.path("M%d,-4 Q%d,-32 %d,-6" % (cx - 33 * sx, cx, cx + 33 * sx), None, color, 5)
            for i in range(4):
                x = cx + sx * (8 + i * 9)
                s.line(x, -22 + i * 3, x + sx * 10, -34 + i * 4, color, 4)
        elif kind == "messy":
            for i in range(5):
                x = cx - 20 + i * 10
                s.line(x, -22, x + (i - 2) * 4, -36 - (i % 2) * 6, "#6e5a50", 3)
        else:
            s.path("M%d,-4 Q%d,-31 %d,-4" % (cx - 32, cx, cx + 32), None, color, 3.5)
    return s


def brows(kind="neat", color="#6b3f2e"):
    s = Sprite(2.2, 0.5)
    for sx in (-1, 1):
        cx = sx * EYE_DX * 100
        if kind == "bushy":
            s.path(blob(cx, 0, 30, 8, 0.25, 3 + sx, 34, 10), color, None, 0)
            for i in range(5):
                s.line(cx - 28 + i * 13, -8, cx - 24 + i * 13, -18, color, 3)
        elif kind == "angry":
            s.path("M%d,%d L%d,%d L%d,%d Z" % (cx - 30 * sx, -12, cx + 30 * sx, 6, cx - 30 * sx, -2), color, INK, 2.5)
        elif kind == "thin":
            s.path("M%d,6 Q%d,-12 %d,4" % (cx - 30, cx, cx + 30), None, color, 5)
        elif kind == "arched":
            s.path("M%d,8 Q%d,-18 %d,2" % (cx - 32 * sx, cx - 6 * sx, cx + 32 * sx), None, color, 7)
        else:
            s.path("M%d,6 Q%d,-10 %d,6" % (cx - 30, cx, cx + 30), None, color, 8)
    return s


def brow_item(i):
    kinds = ["neat", "arched", "thin", "bushy", "angry"]
    colours = ["#6b3f2e", "#3b2620", "#a0643a", "#2e2a3a", "#8a4a6a"]
    return brows(kinds[i % 5], colours[i % 5])


def liner_item(i):
    colours = ["#2d2130", "#7a3ea8", "#1f6f8b", "#b04a3a", "#3a7a48"]
    s = Sprite(2.2, 0.9)
    c = colours[i % 5]
    for sx in (-1, 1):
        cx = sx * EYE_DX * 100
        wing = [14, 22, 8, 28, 18][i % 5]
        s.path("M%d,-2 Q%d,-34 %d,-8 L%d,%d" % (cx - 34 * sx, cx, cx + 34 * sx, cx + (34 + wing) * sx, -8 - wing * 0.6),
               None, c, 6)
        if i % 5 == 3:
            s.circle(cx + 40 * sx, 14, 4, c, None, 0)
    return s


# ---------------------------------------------------------------------------------------------
# Nose, mouth, ears
# ---------------------------------------------------------------------------------------------
def nose(kind="button", skin="#f2c29b"):
    s = Sprite(0.7, 0.7)
    if kind == "red":
        s.circle(0, 4, 18, s.radial("#ff9b8a", "#d9534f"))
        s.shine(-6, -4, 6, 4, 0.7)
    elif kind == "long":
        s.path("M-6,-30 Q20,0 26,22 Q10,30 -8,22 Z", s.shaded(skin))
        s.circle(22, 18, 6, darker(skin, 0.3))
    elif kind == "warty":
        s.path("M-8,-30 Q30,10 30,26 Q0,34 -14,22 Z", s.shaded(skin))
        s.circle(14, 2, 5, darker(skin, 0.3))
    elif kind == "bandage":
        s.path("M-10,-20 Q0,20 14,18", None, darker(skin, 0.3), 4)
    else:
        s.path("M-4,-14 Q8,4 12,10 Q0,18 -12,10", None, darker(skin, 0.35), 4)
    return s


def nose_item(i, skin):
    s = Sprite(0.7, 0.7)
    c = darker(skin, 0.35)
    if i == 0:  # a button nose with a rosy tip
        s.circle(1, 8, 13, "#ff9b8a", None, 0, 0.45)
        s.path("M-4,-14 Q8,4 12,10 Q0,18 -12,10", None, c, 4)
        s.shine(-2, 2, 4, 3, 0.7)
    elif i == 1:
        s.ellipse(0, 8, 14, 9, s.shaded(skin), c, 3.5)
        s.circle(-5, 10, 2.5, c, None, 0)
        s.circle(5, 10, 2.5, c, None, 0)
    elif i == 2:
        s.path("M0,-18 L10,10 Q0,16 -10,10 Z", s.shaded(skin), c, 3.5)
    elif i == 3:
        s.circle(0, 6, 13, s.radial("#ffb3a7", "#f07c74"), c, 3.5)
        s.shine(-4, 1, 4, 3, 0.8)
    else:
        s.path("M-10,-12 Q16,2 6,14 Q-2,18 -10,12", None, c, 4)
        s.sparkle(14, -10, 7, "#fff3b0")
    return s


def mouth(kind="smile", lip="#d9636a"):
    s = Sprite(1.2, 0.7)
    if kind == "frown":
        s.path("M-34,10 Q0,-18 34,10", None, INK, 6)
    elif kind == "snaggle":
        s.path("M-36,8 Q0,-16 36,8 Q0,2 -36,8Z", "#7a3b3b")
        s.poly([(-14, 0), (-8, 14), (-2, 0)], "#f5edc6", INK, 3)
        s.poly([(10, -2), (16, 12), (22, -2)], "#f5edc6", INK, 3)
    elif kind == "yellowgrin" or kind == "whitegrin":
        teeth = "#e8d27a" if kind == "yellowgrin" else "#ffffff"
        s.path("M-40,-8 Q0,-14 40,-8 Q30,30 0,30 Q-30,30 -40,-8Z", "#8a3b3f")
        s.path("M-36,-6 Q0,-12 36,-6 L32,6 Q0,10 -32,6Z", teeth, INK, 3)
        for x in (-18, 0, 18):
            s.line(x, -9, x, 7, darker(teeth, 0.35), 2.5)
        s.path("M-20,22 Q0,14 20,22 Q0,28 -20,22Z", "#e86a78", None, 0)
        if kind == "yellowgrin":
            s.ellipse(-22, 1, 5, 3, "#b59a3a", None, 0, 0.8)
            s.ellipse(14, 0, 6, 3, "#a68a2a", None, 0, 0.8)
    elif kind == "lips":
        s.path("M-38,0 Q-20,-20 0,-8 Q20,-20 38,0 Q20,24 0,22 Q-20,24 -38,0Z", s.shaded(lip))
        s.path("M-36,0 Q0,8 36,0", None, darker(lip, 0.35), 3)
        s.shine(-12, -8, 8, 3, 0.6, 0)
    elif kind == "chapped":
        s.path("M-34,0 Q-18,-14 0,-6 Q18,-14 34,0 Q18,18 0,16 Q-18,18 -34,0Z", "#c9a0a0")
        for x in (-16, 0, 14):
            s.line(x, -6, x + 4, 8, "#9c6f6f", 2)
    elif kind == "flat":
        s.path("M-30,2 Q0,8 30,2", None, INK, 5.5)
    elif kind == "pout":
        s.path("M-26,0 Q-12,-14 0,-6 Q12,-14 26,0 Q12,16 0,14 Q-12,16 -26,0Z", s.shaded(lip))
    else:  # closed smile
        s.path("M-34,-4 Q0,30 34,-4", None, INK, 6)
        s.path("M-34,-4 Q0,22 34,-4 Q0,14 -34,-4Z", "#e86a78", None, 0, 0.0)
    return s


LIP_COLOURS = ["#d9636a", "#e04a8c", "#b23a48", "#f08a5d", "#9b59b6"]


def lips_item(i):
    s = mouth("lips", LIP_COLOURS[i % 5])
    if i % 5 == 4:
        s.sparkle(30, -14, 7, "#ffffff")
    return s


def gloss():
    s = Sprite(1.2, 0.7)
    s.shine(-10, -6, 10, 3, 0.65, 0)
    s.shine(12, 10, 8, 2.5, 0.45, 0)
    return s


def ears_pair(skin, kind="round"):
    s = Sprite(3.3, 1.0)
    for sx in (-1, 1):
        cx = sx * EAR_DX * 100
        if kind == "fin":
            s.path("M%d,-30 L%d,-10 L%d,8 L%d,28 Q%d,10 %d,-30Z" % (
                cx, cx + sx * 34, cx + sx * 22, cx + sx * 32, cx - sx * 4, cx), s.shaded(skin))
        elif kind == "pointy":
            s.path("M%d,-18 L%d,-44 Q%d,10 %d,26Z" % (cx - sx * 4, cx + sx * 36, cx + sx * 16, cx), s.shaded(skin))
        else:
            s.ellipse(cx + sx * 6, 0, 18, 28, s.shaded(skin))
            s.path("M%d,-12 Q%d,0 %d,12" % (cx + sx * 6, cx + sx * 14, cx + sx * 4), None, darker(skin, 0.3), 3)
    return s


def ear_one(skin, kind=-1):
    """One ear (a left ear; the right node mirrors it)."""
    s = Sprite(0.8, 1.0)
    c = s.shaded(skin)
    if kind == 1:
        s.path("M8,-24 L-26,-44 Q-18,10 8,26Z", c)
    elif kind == 2:
        s.ellipse(-4, 0, 18, 28, c)
        s.circle(-4, 30, 8, "#ffd24a", INK, 3)
    elif kind == 3:
        s.ellipse(-4, 0, 18, 28, c)
        s.path("M-4,28 L-12,44 L4,44Z", "#6ad0e6", INK, 3)
    elif kind == 4:
        s.ellipse(-4, 0, 18, 28, c)
        s.circle(-4, 30, 6, "#ff7aa8", INK, 3)
        s.circle(-4, 42, 6, "#ff7aa8", INK, 3)
    else:  # a bare ear (kind -1) or the plain item with a small stud (kind 0)
        s.ellipse(-4, 0, 18, 28, c)
        if kind == 0:
            s.circle(-4, 22, 5.5, s.radial("#ffffff", "#9ad0f0"), INK, 2.5)
    if kind != 1:
        s.path("M-8,-12 Q-14,0 -6,12", None, darker(skin, 0.3), 3)
    return s


# ---------------------------------------------------------------------------------------------
# Hair (one sprite: a frame around the face, so it can be drawn above the face)
# ---------------------------------------------------------------------------------------------
def hair_shape(style, length):
    """Outline of the hair mass in the hair sprite's frame (sprite 4.2 x 5.2, centre at HAIR)."""
    top = -250  # crown
    fy = (HAIR[1] - FACE[1]) * 100  # face centre relative to the sprite centre (y down is +)
    fy = -fy
    L = length
    if style == "bob":
        outer = [(-150, fy + 40), (-165, fy - 80), (-120, top + 30), (0, top), (120, top + 30),
                 (165, fy - 80), (150, fy + 40 + L), (118, fy + 60 + L), (120, fy - 40), (0, fy - 120),
                 (-120, fy - 40), (-118, fy + 60 + L)]
    elif style == "long":
        outer = [(-150, fy + 30), (-170, fy - 90), (-120, top + 30), (0, top), (120, top + 30),
                 (170, fy - 90), (168, fy + 200 + L), (120, fy + 230 + L), (125, fy - 30), (40, fy - 110),
                 (-40, fy - 110), (-125, fy - 30), (-120, fy + 230 + L), (-168, fy + 200 + L)]
    elif style == "curly":
        outer = [(-175, fy + 60), (-190, fy - 80), (-140, top + 10), (0, top - 20), (140, top + 10),
                 (190, fy - 80), (175, fy + 60 + L), (125, fy + 40), (118, fy - 60), (0, fy - 118),
                 (-118, fy - 60), (-125, fy + 40)]
    elif style == "spiky":
        outer = [(-140, fy - 20), (-150, fy - 110), (-160, top + 70), (-95, top + 35), (-50, top + 5),
                 (0, top + 15), (50, top + 5), (95, top + 35), (160, top + 70), (150, fy - 110),
                 (140, fy - 20), (118, fy - 60), (0, fy - 125), (-118, fy - 60)]
    elif style == "bun":
        outer = [(-138, fy - 10), (-150, fy - 100), (-110, top + 40), (0, top + 20), (110, top + 40),
                 (150, fy - 100), (138, fy - 10), (120, fy - 50), (0, fy - 122), (-120, fy - 50)]
    else:  # "short"
        outer = [(-135, fy - 20), (-148, fy - 105), (-100, top + 50), (0, top + 30), (100, top + 50),
                 (148, fy - 105), (135, fy - 20), (118, fy - 60), (0, fy - 128), (-118, fy - 60)]
    return outer, fy


def hair(color, style="bob", length=0, messy=False, wet=False, shine=True, extra=None):
    s = Sprite(4.2, 5.2)
    outer, fy = hair_shape(style, length)
    fill = s.linear(lighter(color, 0.2), darker(color, 0.15))
    if style == "curly":
        for i, (x, y) in enumerate(outer[:7]):
            s.circle(x * 0.92, y * 0.95 + 10, 46, fill, INK, STROKE)
    if style == "bun":
        s.circle(0, -262, 55, fill)
    s.path(smooth_closed(outer), fill)
    # fringe strands
    for x in (-70, -20, 30, 80):
        s.path("M%d,%d Q%d,%d %d,%d" % (x, fy - 170, x + 12, fy - 140, x - 6, fy - 112), None, darker(color, 0.3), 3.5)
    if shine:
        # the shine stays inside the crown (a spiky crown sits lower)
        k = 35 if style == "spiky" else 0
        s.path("M-80,%d Q0,%d 80,%d" % (fy - 170 + k, fy - 200 + k, fy - 170 + k), None, lighter(color, 0.55), 10, 0.7)
    if messy:
        strays(s, color, fy)
    if wet:
        for (x, y) in [(-130, fy + 20), (140, fy + 40), (-60, -230), (90, -220)]:
            s.path("M%d,%d q6,12 0,18 q-6,-6 0,-18Z" % (x, y), "#bfe9ff", "#4a90b8", 2.5)
    if extra:
        extra(s, fy)
    return s


def strays(s, color, fy):
    for (x, y, a) in [(-150, fy - 160, -40), (-40, -265, -10), (60, -262, 20), (160, fy - 150, 40),
                      (-175, fy - 40, -70), (178, fy - 30, 70)]:
        dx, dy = math.sin(math.radians(a)) * 40, -math.cos(math.radians(a)) * 40
        s.path("M%d,%d q%d,%d %d,%d" % (x, y, dx * 0.5 + 10, dy * 0.5, dx, dy), None, darker(color, 0.2), 6)
    s.ellipse(-90, fy - 190, 14, 10, "#9a8a6a", INK, 2.5)


def hair_strays(color):
    """The stray hairs and the pebble of a messy head of hair alone, in the hair sprite's frame."""
    s = Sprite(4.2, 5.2)
    strays(s, color, -(HAIR[1] - FACE[1]) * 100)
    return s


HAIR_STYLES = [("bob", 0), ("long", 0), ("curly", 40), ("bun", 0), ("long", 60)]


def hair_item(i, colours):
    style, length = HAIR_STYLES[i % 5]
    c = colours[i % len(colours)]

    def deco(s, fy):
        if i == 2:
            s.circle(-120, fy - 170, 16, "#ff7aa8", INK, 3)
        if i == 3:
            s.ellipse(0, -262, 60, 12, "#ffd24a", INK, 3)
        if i == 4:
            for k in range(3):
                s.sparkle(-150 + k * 150, fy - 200 + (k % 2) * 20, 12, "#fff6c8")

    return hair(c, style, length, extra=deco)


def veil(color="#3e4a7a", trim="#ffffff"):
    """A sister's head piece, drawn above the face: a white band framing the whole face and the dark
    veil around it falling to the shoulders."""
    s = Sprite(4.4, 6.0)
    fy = (HAIR[1] - FACE[1]) * 100  # the face's centre lies this far below the sprite's (SVG y down)
    outer = [(-170, fy - 60), (-165, fy - 190), (-115, -265), (0, -285), (115, -265), (165, fy - 190),
             (170, fy - 60), (185, fy + 120), (205, fy + 235), (-205, fy + 235), (-185, fy + 120)]
    band = [(-150, fy - 20), (-150, fy - 130), (-92, fy - 190), (0, fy - 202), (92, fy - 190), (150, fy - 130),
            (150, fy - 20), (138, fy + 110), (80, fy + 175), (0, fy + 190), (-80, fy + 175), (-138, fy + 110)]
    # The window is the face's own outline, a little inside its edge, so nothing behind shows through.
    window = face_outline(0.97, fy)
    s.path(smooth_closed(outer) + " " + window, s.linear(lighter(color, 0.2), darker(color, 0.1)),
           extra='fill-rule="evenodd"')
    s.path(smooth_closed(band) + " " + window, trim, extra='fill-rule="evenodd"')
    return s


def strands(color, n=5, seed=0):
    """Straggly hair strands poking out (the look the nun's scissors tidy)."""
    s = Sprite(3.0, 1.2)
    for i in range(n):
        x = -100 + i * 50
        s.path("M%d,-40 Q%d,0 %d,40" % (x, x + (15 if i % 2 else -15), x + (10 if i % 2 else -8)), None, color, 9)
    return s


def strand_piece(color, bend=1, length=38):
    s = Sprite(0.5, 0.9)
    L = length
    s.path("M0,-%d Q%d,0 %d,%d" % (L, 15 * bend, 8 * bend, L), None, color, 10)
    s.path("M0,-%d Q%d,0 %d,%d" % (L, 15 * bend, 8 * bend, L), None, lighter(color, 0.4), 3)
    return s


def cut_guide(w=3.0):
    s = Sprite(w, 0.3)
    s.path("M%d,0 L%d,0" % (-w * 45, w * 45), None, "#ffffff", 4, 0.9, 'stroke-dasharray="12 10"')
    return s


# ---------------------------------------------------------------------------------------------
# Bodies and outfits (5 x 4.6 box; neck at the top)
# ---------------------------------------------------------------------------------------------
def body(skin, cloth, kind="tee", trim="#ffffff", dirty=False, accent="#ffd24a"):
    s = Sprite(5.0, 4.6)
    neck_top = -(BODY[1] - 5.75) * 100 - 230  # SVG y of the chin relative to centre
    neck_top = -(5.75 - BODY[1]) * 100
    # neck
    s.path("M-38,%d L-40,%d Q0,%d 40,%d L38,%d Z" % (neck_top, neck_top + 95, neck_top + 120, neck_top + 95, neck_top),
           s.shaded(skin))
    shoulder = neck_top + 100
    torso = [(-50, shoulder - 6), (-180, shoulder + 30), (-225, shoulder + 120), (-235, 230), (235, 230),
             (225, shoulder + 120), (180, shoulder + 30), (50, shoulder - 6), (0, shoulder + 40)]
    fill = s.linear(lighter(cloth, 0.15), darker(cloth, 0.15))
    top = shoulder - 6
    d = ("M-50,%d C-120,%d -190,%d -215,%d C-232,%d -238,%d -240,240 L240,240 C238,%d 232,%d 215,%d "
         "C190,%d 120,%d 50,%d Q0,%d -50,%dZ" % (top, top + 4, top + 20, top + 80, top + 120, top + 200, top + 200,
                                                top + 120, top + 80, top + 20, top + 4, top, top + 40, top))
    s.path(d, fill)
    if kind == "tee" or kind == "round":
        s.path("M-52,%d Q0,%d 52,%d" % (shoulder - 4, shoulder + 50, shoulder - 4), None, trim, 10)
    elif kind == "habit":
        s.path("M-95,%d L0,%d L95,%d L70,%d L-70,%d Z" % (shoulder, shoulder + 110, shoulder, shoulder - 10, shoulder - 10),
               trim)
        s.rect(-9, shoulder + 50, 18, 60, accent, INK, 3, rx=3)
        s.rect(-25, shoulder + 66, 50, 16, accent, INK, 3, rx=3)
    elif kind == "army":
        if dirty:  # a worn camouflage; the clean uniform is plain with a medal
            for (x, y, r) in [(-150, 120, 30), (-60, 170, 26), (80, 130, 34), (160, 190, 22), (10, 90, 20)]:
                s.path(blob(x, y, r, 7, 0.3, x), darker(cloth, 0.25), None, 0, 0.7)
        else:
            s.rect(-128, shoulder + 118, 36, 22, "#d9534f", INK, 3, rx=3)
            s.sparkle(-110, shoulder + 162, 20, accent, INK)
        s.rect(-140, shoulder + 60, 60, 40, darker(cloth, 0.1), INK, 3.5, rx=6)
        s.rect(80, shoulder + 60, 60, 40, darker(cloth, 0.1), INK, 3.5, rx=6)
        s.path("M-52,%d L0,%d L52,%d" % (shoulder - 4, shoulder + 60, shoulder - 4), None, trim, 9)
    elif kind == "shell":
        s.ellipse(-62, shoulder + 95, 52, 42, s.shaded(accent))
        s.ellipse(62, shoulder + 95, 52, 42, s.shaded(accent))
        for sx in (-1, 1):
            for k in range(3):
                s.line(sx * 62, shoulder + 60, sx * (40 + k * 22), shoulder + 130, darker(accent, 0.3), 3)
        s.path("M-110,%d Q0,%d 110,%d" % (shoulder + 80, shoulder + 10, shoulder + 80), None, "#ffffff", 5, 0.8,
               'stroke-dasharray="2 16"')
    elif kind == "robe":
        s.path("M-60,%d L0,%d L60,%d" % (shoulder - 4, 230, shoulder - 4), None, trim, 14)
        for y in (shoulder + 90, shoulder + 160):
            s.circle(0, y, 9, accent, INK, 3)
    elif kind == "wraps":
        for i, w in enumerate([105, 180, 208, 218, 224, 228]):  # inside the torso's outline
            y = shoulder + 10 + i * 40
            s.path("M-%d,%d Q0,%d %d,%d" % (w, y, y + 22, w, y - 10), None, darker(cloth, 0.2), 4)
    elif kind == "gown":
        s.path("M-52,%d Q0,%d 52,%d" % (shoulder - 4, shoulder + 60, shoulder - 4), None, trim, 12)
        for x in (-120, 0, 120):
            s.sparkle(x, 150 + abs(x) * 0.2, 16, accent)
    if dirty:
        for (x, y, r) in [(-130, 100, 28), (90, 150, 34), (150, 40, 20), (-30, 190, 22)]:
            s.path(blob(x, y, r, 8, 0.35, x + y), "#7a6140", None, 0, 0.55)
        s.path("M110,%d l14,22 l12,-16 l10,24" % (shoulder + 60), None, darker(cloth, 0.4), 4)  # a torn seam
    return s


# ---------------------------------------------------------------------------------------------
# Overlays: dirt, blush, warts, bugs, the mask
# ---------------------------------------------------------------------------------------------
def dirt_overlay():
    s = Sprite(2.9, 3.3)
    s.path(face_outline(), "#8a6a44", None, 0, 0.18)
    return s


def dirt_spot(seed, r=22, color="#7a5a36"):
    s = Sprite(0.7, 0.7)
    s.path(blob(0, 0, r, 9, 0.3, seed), color, None, 0, 0.85)
    s.circle(r * 0.4, -r * 0.3, r * 0.25, darker(color, 0.2), None, 0, 0.8)
    return s


def blush_overlay():
    s = Sprite(2.9, 1.0)
    s.ellipse(-72, 0, 36, 20, s.radial("#ff6f8f", "#ff9fb0", 0.5, 0.5, 0.6), None, 0, 0.75)
    s.ellipse(72, 0, 36, 20, s.radial("#ff6f8f", "#ff9fb0", 0.5, 0.5, 0.6), None, 0, 0.75)
    return s


def wart(skin):
    s = Sprite(0.5, 0.5)
    s.circle(0, 0, 14, s.radial(lighter(skin, 0.1), darker(skin, 0.4)))
    s.circle(-4, -4, 3, "#ffffff", None, 0, 0.5)
    s.line(2, -14, 6, -22, INK, 2)
    return s


def horn(skin, sx):
    s = Sprite(0.6, 0.7)
    s.path("M%d,26 Q%d,-10 %d,-30 Q%d,4 %d,26Z" % (-18 * sx, 0, 22 * sx, 22 * sx, 16 * sx), s.shaded(darker(skin, 0.15)))
    return s


def plaster():
    s = Sprite(0.6, 0.3)
    s.rect(-26, -10, 52, 20, "#ffc9a8", INK, 3, rx=9)
    s.rect(-8, -8, 16, 16, "#ffe2cf", None, 0, rx=3)
    for x in (-18, 14):
        s.circle(x, 0, 1.8, "#e0a080", None, 0)
    return s


def shell_bit(kind):
    s = Sprite(0.6, 0.6)
    if kind == 0:
        s.path("M0,-22 L6,-6 L22,-6 L9,4 L14,20 L0,10 L-14,20 L-9,4 L-22,-6 L-6,-6Z", s.shaded("#ff9a6a"))
    elif kind == 1:
        s.path("M-20,12 Q-22,-18 0,-20 Q22,-18 20,12 Z", s.shaded("#ffd0e0"))
        for x in (-10, 0, 10):
            s.line(0, 10, x, -16, "#d08aa0", 2.5)
    else:
        s.path("M-16,16 Q-24,-6 -4,-20 Q6,-6 16,-18 Q22,6 8,18Z", s.shaded("#7ac07a"))
    return s


def scarab():
    s = Sprite(0.6, 0.6)
    for sx in (-1, 1):
        for k in range(3):
            s.line(sx * 10, -6 + k * 8, sx * 22, -10 + k * 10, INK, 3)
    s.ellipse(0, 2, 14, 18, s.shaded("#3aa0a0"))
    s.circle(0, -16, 8, "#2a6e6e")
    s.line(0, -6, 0, 18, INK, 2.5)
    return s


def cobweb():
    s = Sprite(0.9, 0.9)
    for a in range(0, 360, 45):
        r = math.radians(a)
        s.line(0, 0, math.cos(r) * 40, math.sin(r) * 40, "#f4f4f4", 2.5, 0.9)
    for rr in (14, 26, 38):
        p = [(math.cos(math.radians(a)) * rr, math.sin(math.radians(a)) * rr) for a in range(0, 360, 45)]
        s.poly(p, None, "#f4f4f4", 2, 0.9)
    return s


def bandage_strip(w=3.0, angle=0, tone="#efe3c4"):
    s = Sprite(w + 0.2, 0.7)
    s.path("M%d,-14 Q0,%d %d,-12 L%d,14 Q0,%d %d,14Z" % (-w * 50, -24, w * 50, w * 50, 4, -w * 50), tone, INK, 3.5)
    s.line(-w * 40, 0, w * 40, -2, darker(tone, 0.15), 2.5)
    return s


def face_mask(color="#8fd19e"):
    s = Sprite(2.9, 3.3)
    s.path(face_outline(), s.radial(lighter(color, 0.3), color), INK, STROKE, 0.92)
    for sx in (-1, 1):
        s.ellipse(sx * EYE_DX * 100, -(EYES_Y - FACE[1]) * 100, 36, 28, "#ffffff", INK, 3)
        s.ellipse(sx * EYE_DX * 100, -(EYES_Y - FACE[1]) * 100, 14, 12, "#3a2a2a", None, 0)
    for (x, y) in [(-40, 80), (50, 60), (-70, -70), (70, -100)]:
        s.circle(x, y, 6, lighter(color, 0.5), None, 0)
    return s


def needle_pin(color):
    s = Sprite(0.4, 0.8)
    s.line(0, -10, 0, 34, "#c9ced6", 3.5)
    s.circle(0, -16, 11, s.shaded(color))
    return s


def sign(i):
    s = Sprite(0.6, 0.6)
    c = ["#ff5f8a", "#ffb400", "#5fb8ff", "#7ad67a", "#b07aff"][i % 5]
    if i == 0:
        s.path("M0,20 C-30,-4 -16,-26 0,-10 C16,-26 30,-4 0,20Z", c, INK, 3)
    elif i == 1:
        s.add('<polygon points="0,-24 7,-8 24,-8 10,3 15,21 0,10 -15,21 -10,3 -24,-8 -7,-8" fill="%s" '
              'stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (c, INK))
    elif i == 2:
        s.path("M8,-22 A22,22 0 1,0 8,22 A16,16 0 1,1 8,-22Z", c, INK, 3)
    elif i == 3:
        for a in range(0, 360, 72):
            r = math.radians(a)
            s.circle(math.cos(r) * 12, math.sin(r) * 12, 10, c, INK, 2.5)
        s.circle(0, 0, 7, "#ffe066", INK, 2.5)
    else:
        s.path("M-20,0 L0,-22 L20,0 L0,22Z", c, INK, 3)
        s.shine(-5, -6, 5, 3, 0.7)
    return s


def hat_item(i):
    s = Sprite(3.2, 2.0)
    if i == 1:  # flower crown
        s.path("M-130,40 Q0,0 130,40", None, "#6aa84f", 10)
        for k in range(7):
            x = -120 + k * 40
            y = 40 - 40 * math.sin(math.pi * k / 6) * 0.9
            c = ["#ff7aa8", "#ffd24a", "#ffffff", "#ff9a6a"][k % 4]
            for a in range(0, 360, 72):
                r = math.radians(a)
                s.circle(x + math.cos(r) * 9, y + math.sin(r) * 9, 9, c, INK, 2.5)
            s.circle(x, y, 6, "#ffb400", None, 0)
    elif i == 2:  # beret
        s.ellipse(0, 10, 135, 55, s.shaded("#d9534f"))
        s.circle(0, -48, 10, "#b03a36")
    elif i == 3:  # tiara
        s.path("M-110,50 L-80,0 L-45,30 L0,-50 L45,30 L80,0 L110,50 Q0,30 -110,50Z", s.shaded("#ffd24a"))
        s.circle(0, -8, 12, "#5fb8ff", INK, 3)
        s.circle(-60, 24, 7, "#ff7aa8", INK, 2.5)
        s.circle(60, 24, 7, "#ff7aa8", INK, 2.5)
    elif i == 4:  # sun hat
        s.ellipse(0, 40, 155, 34, s.shaded("#f5d08a"))
        s.path("M-80,40 Q-80,-60 0,-62 Q80,-60 80,40Z", s.shaded("#f5d08a"))
        s.path("M-80,22 Q0,4 80,22 L80,40 Q0,24 -80,40Z", "#ff7aa8", INK, 3)
    elif i == 5:  # big bow
        s.path("M0,20 L-110,-40 Q-130,20 -110,70 Z", s.shaded("#8e6cf0"))
        s.path("M0,20 L110,-40 Q130,20 110,70 Z", s.shaded("#8e6cf0"))
        s.circle(0, 20, 24, "#6b4fd0")
    return s


def bug_frame(phase):
    s = Sprite(0.6, 0.6)
    leg = 4 if phase % 2 else -4
    for sx in (-1, 1):
        for k in range(3):
            s.line(sx * 10, -6 + k * 8, sx * 22, -8 + k * 9 + leg * sx, INK, 3)
    s.ellipse(0, 2, 15, 17, s.shaded("#e8453c"))
    s.line(0, -12, 0, 18, INK, 2.5)
    for (x, y) in [(-7, -2), (7, 4), (-6, 10), (6, -6)]:
        s.circle(x, y, 3, "#2a1a1a", None, 0)
    s.circle(0, -16, 8, "#2a1a1a")
    return s


def bug_squashed():
    s = Sprite(0.6, 0.6)
    for a in range(0, 360, 60):
        r = math.radians(a)
        s.circle(math.cos(r) * 9, math.sin(r) * 9, 8, "#ffffff", INK, 2.5)
    s.circle(0, 0, 7, "#ffd24a", INK, 2.5)
    return s


def fly_frame(phase):
    s = Sprite(0.6, 0.6)
    w = 14 if phase % 2 else 8
    s.ellipse(-12, -10, w, 9, "#dff4ff", INK, 2.5, 0.9, rot=-30)
    s.ellipse(12, -10, w, 9, "#dff4ff", INK, 2.5, 0.9, rot=30)
    s.ellipse(0, 4, 10, 13, "#3a4a5a")
    s.circle(-4, -6, 3, "#ff5050", None, 0)
    s.circle(4, -6, 3, "#ff5050", None, 0)
    return s

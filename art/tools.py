"""The tools: one drawing per tool kind, their animation frames, skeleton documents and step icons.

A tool is drawn with its working tip at the sprite's pivot (85 % up the picture) and its handle
below, where the player holds it. Each skeleton's animations are frame lists over three pictures:
the tool at rest, and two working poses with the tool's effect (spray, air, foam, sparkles).
"""
import math

from artlib import INK, Sprite, blob, darker, lighter
from nodes import badge_icon

W, H = 2.2, 3.0
PIVOT = (0.5, 0.85)
TIP_Y = -(PIVOT[1] - 0.5) * H * 100  # SVG y of the working tip


def body_of(draw, frame):
    """Draw a tool into a fresh sprite; frame 0 rest, 1 and 2 working."""
    s = Sprite(W, H)
    inner = Sprite(W, H)
    draw(inner, frame)
    s.defs.extend(inner.defs)
    rot = {0: 0, 1: -7, 2: 7}[frame]
    s.group(inner.body, "translate(0,%s) rotate(%s)" % (TIP_Y, rot))
    return s


# --- building blocks (tip at 0,0; handle going down, +y) -------------------------------------
def handle(s, y0, y1, c, w=24):
    s.rect(-w / 2, y0, w, y1 - y0, s.linear(lighter(c, 0.2), darker(c, 0.1), 0, 0, 1, 0), rx=w / 2)


def bottle(s, c, cap, label="#ffffff", y0=30, h=180, w=110, nozzle=True):
    if nozzle:
        s.rect(-10, 0, 20, 34, "#f0f0f0", rx=4)
    s.rect(-w / 4, y0 - 6, w / 2, 30, cap, rx=6)
    s.rect(-w / 2, y0 + 20, w, h, s.linear(lighter(c, 0.25), darker(c, 0.1), 0, 0, 1, 0), rx=26)
    s.rect(-w / 2 + 14, y0 + 60, w - 28, h * 0.4, label, rx=10)
    s.shine(-w / 2 + 22, y0 + 80, 8, 30, 0.5, 0)


def tube(s, c, cap):
    s.rect(-14, 0, 28, 26, cap, rx=5)
    s.path("M-40,230 L-26,26 L26,26 L40,230 Z", s.linear(lighter(c, 0.3), darker(c, 0.1), 0, 0, 1, 0))
    s.rect(-44, 222, 88, 16, darker(c, 0.2), rx=4)
    s.shine(-16, 100, 6, 40, 0.5, 0)


def pencil(s, c, tip):
    s.poly([(0, 0), (-16, 46), (16, 46)], "#f6d7a0")
    s.poly([(0, 0), (-6, 18), (6, 18)], tip, None)
    s.rect(-16, 46, 32, 170, s.linear(lighter(c, 0.25), darker(c, 0.1), 0, 0, 1, 0), rx=4)
    s.rect(-16, 216, 32, 20, "#ff9ab8", rx=6)


def brush(s, c, bristle, wide=44, long=60):
    s.path("M-%d,%d Q0,-6 %d,%d L%d,%d L-%d,%d Z" % (wide / 2, long, wide / 2, long, wide / 3, long + 40, wide / 3, long + 40),
           bristle)
    s.rect(-wide / 3, long + 36, wide * 2 / 3, 30, "#d8dce4", rx=6)
    handle(s, long + 64, 240, c, 22)


def bristles_soft(s, c, r=48):
    s.path(blob(0, r * 0.5, r, 10, 0.12, 2), s.radial(lighter(c, 0.4), c))


def fx(s, kind, frame):
    if frame == 0 or not kind:
        return
    k = 1 if frame == 1 else -1
    if kind == "spray":
        for i in range(5):
            x = -40 + i * 20 + k * 6
            y = -20 - (i % 2) * 18
            s.path("M%d,%d q6,12 0,18 q-6,-6 0,-18Z" % (x, y - 18), "#bfe9ff", "#4a90b8", 2.5)
    elif kind == "air":
        for i in range(3):
            y = -20 - i * 18
            s.path("M-50,%d q25,%d 50,0 t50,0" % (y, -12 * k), None, "#ffffff", 5, 0.8)
    elif kind == "foam":
        for i, (x, y, r) in enumerate([(-26, -16, 16), (10, -26, 20), (32, -6, 12)]):
            s.circle(x + k * 4, y, r, "#ffffff", "#9ac8e8", 3, 0.95)
    elif kind == "sparkle":
        s.sparkle(30 * k, -30, 16, "#fff3a0", INK)
        s.sparkle(-34 * k, -10, 10, "#ffffff", INK)
    elif kind == "smoke":
        for i in range(3):
            s.path("M%d,%d q%d,-20 0,-40" % (k * 4 + i * 6, -10 - i * 30, 16 * k), None, "#d8d0e8", 7, 0.7)
    elif kind == "drop":
        s.path("M0,20 q10,16 0,24 q-10,-8 0,-24Z", "#9ee0ff", "#3a8ab8", 2.5)


# --- the tools ------------------------------------------------------------------------------
def d_applicator(s, f):
    s.ellipse(0, 14, 36, 18, "#ffe3ef")
    handle(s, 26, 240, "#ff8fb8", 26)


def d_shampoo_comb(s, f):
    s.rect(-70, 0, 140, 40, "#ffb86b", rx=10)
    for i in range(9):
        s.rect(-64 + i * 15, -34, 8, 40, "#ffb86b", INK, 3, rx=3)
    handle(s, 40, 240, "#ff9a6a", 30)


def d_beauty_water(s, f):
    bottle(s, "#8fd8ff", "#5fb8ff", "#ffffff")
    s.sparkle(0, 130, 18, "#8fd8ff")


def d_brush_teeth(s, f):
    s.rect(-22, 0, 44, 50, "#ffffff", rx=8)
    for i in range(4):
        s.line(-14 + i * 9, 4, -14 + i * 9, 44, "#7ac8ff", 5)
    handle(s, 46, 240, "#5fb8ff", 24)


def d_blusher(s, f):
    s.path(blob(0, 26, 40, 10, 0.12, 4), s.radial("#ffc0d0", "#ff7aa0"))
    s.rect(-14, 60, 28, 30, "#ffd24a", rx=5)
    handle(s, 88, 240, "#c86a8a", 22)


def d_concealer(s, f):
    s.ellipse(0, 18, 20, 26, "#f6c9a8")
    s.rect(-20, 40, 40, 30, "#d8dce4", rx=6)
    handle(s, 66, 240, "#b08060", 30)


def d_dryer(s, f):
    s.rect(-40, -10, 60, 60, "#5a5a6a", rx=10)
    s.circle(60, 20, 62, s.radial("#ffb0c8", "#ff6f9a"))
    s.circle(60, 20, 26, "#ffe3ef")
    s.rect(40, 70, 40, 170, s.linear("#ff8fb8", "#d8507a", 0, 0, 1, 0), rx=14)


def d_eyes_tool(s, f):
    s.rect(-56, 10, 112, 150, "#dff4ff", rx=24, opacity=0.95)
    for (x, y, c) in [(-20, 60, "#3fc1d9"), (22, 90, "#ffb400"), (-14, 120, "#8e5cd0")]:
        s.circle(x, y, 20, "#ffffff")
        s.circle(x, y, 10, c, None, 0)
    s.rect(-60, 0, 120, 26, "#ff8fb8", rx=8)
    handle(s, 160, 240, "#ff8fb8", 30)


def d_eyes_drop(s, f):
    s.path("M0,0 Q20,30 26,60 L-26,60 Q-20,30 0,0Z", "#ffffff")
    s.rect(-36, 60, 72, 150, s.linear("#b8f0ff", "#5fc8e8", 0, 0, 1, 0), rx=16)
    s.rect(-26, 100, 52, 50, "#ffffff", rx=6)
    s.circle(0, 125, 12, "#5fb8ff", None, 0)


def d_brow_pencil(s, f):
    pencil(s, "#8a5a3a", "#3a2a20")


def d_liner(s, f):
    pencil(s, "#3a2a4a", "#1a1020")


def d_item_hand(s, f, c="#ff9ab8"):
    s.circle(0, 40, 44, s.radial("#ffffff", c))
    s.sparkle(0, 40, 22, "#ffffff")
    handle(s, 80, 240, darker(c, 0.1), 24)


def d_hair_warmer(s, f):
    s.path("M-120,40 Q-120,-70 0,-70 Q120,-70 120,40 Z", s.radial("#ffe08a", "#ff9a3a"))
    s.rect(-130, 30, 260, 30, "#ff7a3a", rx=12)
    for x in (-60, 0, 60):
        s.circle(x, -20, 10, "#fff3c0", None, 0)
    s.rect(-16, 60, 32, 180, "#8a8aa0", rx=10)


def d_lipstick(s, f):
    s.path("M-18,0 L18,-20 L18,60 L-18,60 Z", "#e04a6a")
    s.rect(-26, 56, 52, 40, "#ffd24a", rx=4)
    s.rect(-28, 94, 56, 146, s.linear("#3a2a3a", "#1a1020", 0, 0, 1, 0), rx=8)


def d_mascara(s, f):
    s.rect(-10, 0, 20, 70, "#2a2030", rx=10)
    for i in range(6):
        s.line(-16, 8 + i * 10, 16, 8 + i * 10, "#2a2030", 3)
    s.rect(-24, 70, 48, 170, s.linear("#c87aff", "#8e5cd0", 0, 0, 1, 0), rx=14)


def d_mirror(s, f):
    s.ellipse(0, 40, 60, 70, "#ffd24a")
    s.ellipse(0, 40, 46, 56, s.linear("#e8f8ff", "#9ad0f0"), INK, 3)
    s.path("M-20,20 L10,-4 M-24,48 L24,12", None, "#ffffff", 6, 0.8)
    handle(s, 106, 240, "#ffb400", 26)


def d_shampoo(s, f):
    bottle(s, "#ff9ab8", "#ffffff", "#fff3f8")
    s.circle(0, 130, 16, "#ffd24a", INK, 3)


def d_shower(s, f):
    s.circle(0, 30, 52, "#d8dce4")
    for x in (-24, 0, 24):
        for y in (12, 32, 52):
            s.circle(x, y, 4, "#6a8aa8", None, 0)
    s.rect(-14, 80, 28, 160, "#b8c0cc", rx=10)


def d_pencil(s, f):
    pencil(s, "#ffd24a", "#5a3a2a")


def scissors(s, c, open_=False, rounded=False):
    a = 16 if open_ else 6
    for sx in (-1, 1):
        s.path("M0,110 L%d,0 L%d,10 Z" % (sx * a, sx * (a + 14)), "#d8dce4")
        s.circle(sx * 34, 170, 30, None, c, 14)
    s.circle(0, 110, 7, "#8a8aa0")
    if rounded:
        s.circle(0, 0, 8, "#d8dce4")


def d_scissors(s, f):
    scissors(s, "#ff7a6b", f != 0)


def d_scissors2(s, f):
    scissors(s, "#5fb8ff", f != 0)


def d_scissors3(s, f):
    scissors(s, "#7ad67a", f != 0, True)


def d_shaving_cream(s, f):
    s.rect(-12, 0, 24, 30, "#ffffff", rx=6)
    s.rect(-40, 26, 80, 214, s.linear("#9ad0ff", "#3a8ad0", 0, 0, 1, 0), rx=22)
    s.rect(-30, 80, 60, 60, "#ffffff", rx=8)
    s.circle(0, 110, 16, "#7ac8ff", None, 0)


def d_shave(s, f):
    s.rect(-60, 0, 120, 34, "#d8dce4", rx=8)
    s.line(-52, 10, 52, 10, "#8a8aa0", 3)
    handle(s, 34, 240, "#ffb400", 28)


def d_skin_brush(s, f):
    bristles_soft(s, "#ffc8a8", 50)
    s.rect(-26, 50, 52, 30, "#d8dce4", rx=6)
    handle(s, 76, 240, "#b07aff", 26)


def d_skin(s, f):
    s.ellipse(0, 60, 70, 56, s.radial("#fff0e6", "#f6c9a8"))
    s.ellipse(0, 60, 48, 36, "#f6c9a8", "#d8a888", 3)
    s.rect(-16, 116, 32, 124, "#ff9ab8", rx=10)


def d_tweezers(s, f):
    a = 4 if f == 0 else 14
    for sx in (-1, 1):
        s.path("M%d,0 L%d,200 L%d,200 L%d,0 Z" % (sx * a, sx * 12, sx * 28, sx * (a + 8)), "#d8dce4")
    s.rect(-30, 190, 60, 30, "#ff8fb8", rx=8)


def d_water_magic(s, f):
    s.path("M-20,0 L20,0 L20,40 Q70,70 70,140 Q70,230 0,230 Q-70,230 -70,140 Q-70,70 -20,40Z",
           s.radial("#d8f4ff", "#5fc8e8"))
    s.rect(-26, -20, 52, 26, "#b07aff", rx=6)
    s.sparkle(0, 150, 26, "#ffffff")


def d_brush2(s, f):
    s.rect(-60, 0, 120, 40, "#ffffff", rx=12)
    for i in range(8):
        s.line(-52 + i * 15, -14, -52 + i * 15, 4, "#ffd0a0", 6)
    handle(s, 40, 240, "#5fbf6a", 34)


def d_needle(s, f):
    s.line(0, 0, 0, 150, "#c9ced6", 8)
    s.circle(0, 170, 28, s.radial("#ffb0c8", "#ff5f8a"))


def d_mask(s, f):
    s.path("M-80,0 Q0,-30 80,0 Q90,120 0,150 Q-90,120 -80,0Z", s.radial("#e0fff0", "#8fd19e"))
    for sx in (-1, 1):
        s.ellipse(sx * 34, 40, 18, 12, "#ffffff")
    s.path("M-30,100 Q0,116 30,100", None, INK, 4)
    handle(s, 150, 240, "#5fbf6a", 26)


def d_joss_stick(s, f):
    s.line(0, 0, 0, 200, "#b05a3a", 9)
    s.circle(0, 0, 8, "#ff7a3a", "#ffd24a", 3)
    s.rect(-30, 200, 60, 40, "#ffd24a", rx=6)


def d_hat_tool(s, f):
    d_item_hand(s, f, "#ffd24a")


def d_brooch(s, f):
    s.add('<polygon points="0,0 14,30 48,34 22,56 30,90 0,72 -30,90 -22,56 -48,34 -14,30" fill="#ffd24a" '
          'stroke="%s" stroke-width="4.5" stroke-linejoin="round"/>' % INK)
    s.circle(0, 48, 12, "#ff5f8a")
    handle(s, 90, 240, "#c86a8a", 22)


def d_brush3(s, f):
    bristles_soft(s, "#e8d0ff", 56)
    s.rect(-30, 56, 60, 26, "#ffd24a", rx=6)
    handle(s, 78, 240, "#8e5cd0", 24)


def d_hook(s, f):
    s.path("M0,200 L0,40 Q0,0 -30,0 Q-56,0 -56,30", None, "#c9ced6", 10)
    s.rect(-18, 180, 36, 60, "#ff9a6a", rx=10)


def d_racket(s, f):
    s.ellipse(0, 60, 70, 76, "#fff8e8", "#5fb8ff", 12)
    for i in range(-3, 4):
        s.line(i * 18, 0, i * 18, 120, "#9ac8e8", 2.5)
        s.line(-60, 60 + i * 18, 60, 60 + i * 18, "#9ac8e8", 2.5)
    handle(s, 134, 240, "#5fb8ff", 26)


def d_knife(s, f):
    s.path("M0,0 Q40,40 34,140 L-10,140 L-10,0 Z", s.linear("#ffffff", "#b8c0cc", 0, 0, 1, 0))
    s.rect(-22, 136, 60, 14, "#8a8aa0", rx=4)
    handle(s, 150, 240, "#b05a3a", 32)


def d_syringe(s, f, c="#7ac8ff"):
    s.line(0, 0, 0, 50, "#c9ced6", 5)
    s.rect(-26, 50, 52, 130, "#f4fbff", rx=8)
    s.rect(-22, 100 if f == 0 else 80, 44, 76 if f == 0 else 96, c, None, 0, rx=6, opacity=0.85)
    for y in (70, 100, 130, 160):
        s.line(-26, y, -10, y, INK, 3)
    s.rect(-40, 178, 80, 14, "#8a8aa0", rx=5)
    s.rect(-8, 190, 16, 40, "#8a8aa0")
    s.rect(-30, 226, 60, 14, "#8a8aa0", rx=5)


def d_syringe2(s, f):
    d_syringe(s, f, "#ff9ab8")


def d_toothpaste(s, f):
    tube(s, "#5fb8ff", "#ffffff")


def d_acne(s, f):
    handle(s, 30, 240, "#7ad67a", 20)
    s.circle(0, 16, 16, None, "#c9ced6", 7)


def d_amulet(s, f):
    s.rect(-50, 0, 100, 200, "#fff2b0", rx=6)
    s.path("M-20,40 L20,80 L-20,120 L20,160", None, "#d9534f", 6)


TOOLS = {
    "Applicator": (d_applicator, "sparkle"), "AcneRemoval": (d_acne, "sparkle"),
    "ShampooComb": (d_shampoo_comb, "foam"), "BeautyCleaningWater": (d_beauty_water, "spray"),
    "BrushTeeth": (d_brush_teeth, "foam"), "Blusher": (d_blusher, "sparkle"), "Concealer": (d_concealer, "sparkle"),
    "Dryer": (d_dryer, "air"), "Eyes": (d_eyes_tool, "sparkle"), "EyesDrop": (d_eyes_drop, "drop"),
    "EyebrowPencil": (d_brow_pencil, "sparkle"), "EyesPencilLine": (d_liner, "sparkle"),
    "Ear": (lambda s, f: d_item_hand(s, f, "#ffc8a8"), "sparkle"), "Hair": (lambda s, f: d_item_hand(s, f, "#ff9ab8"), "sparkle"),
    "HairWarmer": (d_hair_warmer, "air"), "Lips": (lambda s, f: d_item_hand(s, f, "#e04a6a"), "sparkle"),
    "Lipstick": (d_lipstick, "sparkle"), "Mascara": (d_mascara, "sparkle"), "Mirror": (d_mirror, "sparkle"),
    "Nose": (lambda s, f: d_item_hand(s, f, "#ffb88a"), "sparkle"), "Shampoo": (d_shampoo, "foam"),
    "Shower": (d_shower, "spray"), "Pencil": (d_pencil, "sparkle"), "Scissors": (d_scissors, None),
    "ShavingCream": (d_shaving_cream, "foam"), "Shave": (d_shave, "sparkle"), "SkinBrush": (d_skin_brush, "sparkle"),
    "Skin": (d_skin, "sparkle"), "Toothpaste": (d_toothpaste, "foam"), "Tweezers": (d_tweezers, None),
    "WaterMagic": (d_water_magic, "sparkle"), "Brush2": (d_brush2, "foam"), "Needle": (d_needle, "sparkle"),
    "Mask": (d_mask, "sparkle"), "AmuletPaper": (d_amulet, "sparkle"), "JossStick": (d_joss_stick, "smoke"),
    "Hat": (d_hat_tool, "sparkle"), "Brooch": (d_brooch, "sparkle"), "Brush3": (d_brush3, "sparkle"),
    "Hook": (d_hook, None), "Racket": (d_racket, None), "Scissors2": (d_scissors2, None), "Knife": (d_knife, None),
    "Syringe": (d_syringe, None), "Scissors3": (d_scissors3, None), "Syringe2": (d_syringe2, None),
}

# Animations beyond the common set that a tool's behaviour plays by name.
EXTRA = {
    "BrushTeeth": ["IdleNoBrush"], "Needle": ["AcneRemoval_2"], "Brooch": ["AcneRemoval_2"],
    "Hook": ["AcneRemoval_1"], "Racket": ["AcneRemoval_3"], "Syringe2": ["Action_Hut"],
}


def frame_sprite(tool, frame):
    draw, kind = TOOLS[tool]

    def d(s, f):
        draw(s, f)
        fx(s, kind, f)

    return body_of(d, frame)


def skeleton(tool):
    """The skeleton document of a tool; frames are the resource paths of its three pictures."""
    base = "Sprites/Tools/%s_" % tool
    rest, work1, work2 = base + "0", base + "1", base + "2"
    anim = {
        "Idle": {"duration": 1.0, "sprite": rest},
        "Start": {"duration": 0.5, "frames": [work1, work2], "frameTime": 0.125},
        "Action": {"duration": 1.2, "frames": [work1, work2, work1, work2, rest], "frameTime": 0.24},
        "Done": {"duration": 0.6, "frames": [work1, rest], "frameTime": 0.3},
        "Open": {"duration": 0.4, "frames": [work2, rest], "frameTime": 0.2},
        "IdleNoBrush": {"duration": 0.3, "frames": [work1, rest], "frameTime": 0.15},
        "AcneRemoval_1": {"duration": 1.0, "sprite": rest},
        "AcneRemoval_2": {"duration": 1.0, "sprite": rest},
        "AcneRemoval_3": {"duration": 1.0, "sprite": rest},
        "Action_Hut": {"duration": 2.0, "frames": [work1, work2, work1, work2, rest], "frameTime": 0.4},
    }
    if tool == "Blusher":  # opens on arrival: its first animation
        order = ["Open", "Idle", "Start", "Action", "Done"]
    elif tool == "Skin":  # plays its second animation on arrival
        order = ["Idle", "Open", "Start", "Action", "Done"]
    else:
        order = ["Idle", "Start", "Action", "Done", "Open"]
    order += EXTRA.get(tool, [])
    anims = []
    for name in order:
        a = {"name": name}
        a.update(anim[name])
        anims.append(a)
    return {"name": tool, "animations": anims}


def icon(tool):
    inner = frame_sprite(tool, 0)
    # Fit the drawing itself (about 1.6 x 2.5 units around a point 0.15 below the centre), not its box.
    framed = Sprite(1.6, 2.5)
    framed.defs.extend(inner.defs)
    framed.group(inner.body, "translate(0,-15)")
    return badge_icon(framed)


def build(out, used):
    for tool in sorted(TOOLS):
        for f in range(3):
            out.sprite("Sprites/Tools/%s_%d" % (tool, f), frame_sprite(tool, f), PIVOT)
        out.doc("Skeletons/Tools/%s.json" % tool, skeleton(tool))
        out.sprite("Icon/" + tool, icon(tool))

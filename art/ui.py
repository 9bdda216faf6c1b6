"""Effect assets, the game screen's interface art and the splash screen."""
import math

from artlib import INK, Sprite, blob, darker, lighter

WARM = "#ff8a5c"
GOLD = "#ffc94a"
CREAM = "#fff3e0"


def skel(name, anims):
    return {"name": name, "animations": anims}


# ---------------------------------------------------------------------------------------------
# Effects
# ---------------------------------------------------------------------------------------------
def hair_bits(k):
    s = Sprite(0.8, 0.8)
    for i in range(4):
        a = math.radians(i * 90 + k * 30)
        x, y = math.cos(a) * (10 + k * 9), math.sin(a) * (10 + k * 9) + k * 8
        s.path("M%d,%d q8,-10 16,0" % (x - 8, y), None, "#8a5a3a", 5, 1 - k * 0.3)
    return s


def bubble(r=0.18, alpha=0.9):
    s = Sprite(r * 2 + 0.1, r * 2 + 0.1)
    s.circle(0, 0, r * 100, s.radial("#ffffff", "#bfe9ff", 0.35, 0.3, 0.9), "#7ab8e0", 3, alpha)
    s.shine(-r * 35, -r * 35, r * 25, r * 15, 0.9)
    return s


def foam(k):
    s = Sprite(0.9, 0.7)
    for (x, y, r) in [(-20, 6, 18), (4, -6, 22), (24, 8, 16), (-4, 14, 14)]:
        s.circle(x + k * 3, y - k * 2, r, "#ffffff", "#e0b0d0", 2.5)
    s.circle(-6, -10, 4, "#ffc8e0", None, 0)
    return s


def pond(k):
    s = Sprite(0.9, 0.7)
    s.path(blob(0, 0, 30, 9, 0.2, k + 1, 38, 22), "#9ee0ff", "#4a9ad0", 2.5, 0.75)
    s.shine(-10 + k * 6, -6, 12, 4, 0.8, 0)
    return s


def sparkle(k):
    s = Sprite(0.6, 0.6)
    r = 14 if k == 0 else (24 if k == 1 else 18)
    s.sparkle(0, 0, r, "#fff6c8" if k == 0 else "#ffffff", INK if k else None, 0.6 if k == 0 else 1.0)
    if k:
        s.circle(18, -16, 4, "#ffffff", None, 0)
    return s


def drop(k):
    s = Sprite(0.5, 0.5)
    if k == 0:
        s.path("M0,-16 q14,18 0,28 q-14,-10 0,-28Z", "#9ee0ff", "#3a8ab8", 3)
    else:
        s.ellipse(0, 8, 18 + k * 4, 6, "#9ee0ff", "#3a8ab8", 2.5, 0.8)
        for sx in (-1, 1):
            s.circle(sx * (14 + k * 4), -4 - k * 3, 4, "#9ee0ff", None, 0)
    return s


def cream():
    s = Sprite(0.6, 0.5)
    s.path(blob(0, 4, 22, 9, 0.25, 3, 26, 18), "#ffffff", "#d8c8c0", 3)
    s.circle(-6, -4, 6, "#fff8f0", None, 0)
    return s


def concealer():
    s = Sprite(0.6, 0.5)
    # a thin dab that blends into the skin (it takes the place of the spot it covers)
    s.path(blob(0, 4, 22, 9, 0.2, 5, 26, 18), "#f2c2a0", None, 0, 0.5)
    s.path(blob(0, 4, 15, 9, 0.2, 5, 18, 12), "#f6cfb0", None, 0, 0.4)
    return s


def clean_water():
    s = Sprite(0.5, 0.5)
    s.path("M0,-18 q16,20 0,32 q-16,-12 0,-32Z", s.radial("#ffffff", "#8fd8ff"), "#3a8ab8", 3)
    s.sparkle(10, -12, 7, "#ffffff")
    return s


def build_effects(out):
    for k in range(3):
        out.sprite("Sprites/Effects/HairCut_%d" % k, hair_bits(k))
        out.sprite("Sprites/Effects/Gel_%d" % k, foam(k))
        out.sprite("Sprites/Effects/Pond_%d" % k, pond(k))
        out.sprite("Sprites/Effects/Sparkle_%d" % k, sparkle(k))
        out.sprite("Sprites/Effects/Drop_%d" % k, drop(k))
        out.sprite("Sprites/Effects/Bug_%d" % k, _bug(k))
        out.sprite("Sprites/Effects/Fly_%d" % k, _fly(k))
    out.sprite("Sprites/Effects/HairCut_3", Sprite(0.4, 0.4))  # the cut bits are gone
    out.sprite("Sprites/Effects/Bubble_0", bubble(0.12))
    out.sprite("Sprites/Effects/Bubble_1", bubble(0.16))
    out.sprite("Sprites/Effects/Bubble_2", bubble(0.14))
    out.sprite("Sprites/Effects/SeaBubble", bubble(0.3, 0.75))
    out.sprite("Sprites/Effects/Cream", cream())
    out.sprite("Sprites/Effects/Concealer", concealer())
    out.sprite("Sprites/Effects/ConcealerCream", concealer())
    out.sprite("Sprites/Effects/BeautyCleanWater", clean_water())
    fr = lambda base, n=3: ["Sprites/Effects/%s_%d" % (base, i) for i in range(n)]
    out.doc("Skeletons/Effects/HairCut.json", skel("HairCut", [
        {"name": "Fall", "duration": 0.8, "frames": fr("HairCut", 4), "frameTime": 0.2}]))
    out.doc("Skeletons/Effects/EyeDropWater.json", skel("EyeDropWater", [
        {"name": "WaterFall", "duration": 0.25, "sprite": "Sprites/Effects/Drop_0"},
        {"name": "WaterTouch", "duration": 0.4, "frames": fr("Drop")[1:], "frameTime": 0.2}]))
    out.doc("Skeletons/Effects/Pond.json", skel("Pond", [
        {"name": "Idle", "duration": 0.9, "frames": fr("Pond"), "frameTime": 0.3}]))
    out.doc("Skeletons/Effects/ShampooGel.json", skel("ShampooGel", [
        {"name": "Idle", "duration": 0.9, "frames": fr("Gel"), "frameTime": 0.3}]))
    out.doc("Skeletons/Effects/Bubble.json", skel("Bubble", [
        {"name": "Idle", "duration": 0.9, "frames": fr("Bubble"), "frameTime": 0.3}]))
    out.doc("Skeletons/Effects/HairFlyFx.json", skel("HairFlyFx", [
        {"name": "Idle", "duration": 0.6, "frames": fr("HairCut"), "frameTime": 0.2}]))
    out.doc("Skeletons/Effects/Sparkle.json", skel("Sparkle", [
        {"name": "Idle", "duration": 1.0, "sprite": "Sprites/Effects/Sparkle_0"},
        {"name": "Start", "duration": 0.4, "frames": fr("Sparkle")[1:], "frameTime": 0.2}]))
    out.doc("Skeletons/Effects/Bug.json", skel("Bug", [
        {"name": "Idle", "duration": 0.4, "frames": fr("Bug")[:2], "frameTime": 0.2},
        {"name": "Touch", "duration": 0.6, "frames": fr("Bug"), "frameTime": 0.2}]))
    out.doc("Skeletons/Effects/Fly.json", skel("Fly", [
        {"name": "Idle", "duration": 0.2, "frames": fr("Fly")[:2], "frameTime": 0.1}]))
    out.doc("Prefabs/Effects/HairCut.json", {"name": "HairCut", "components": [
        {"type": "SkeletonView", "skeletonData": "Skeletons/Effects/HairCut", "sortingOrder": 60}]})
    out.doc("Prefabs/Effects/EyeDropWater.json", {"name": "EyeDropWater", "components": [
        {"type": "SkeletonView", "skeletonData": "Skeletons/Effects/EyeDropWater", "sortingOrder": 60}]})
    out.doc("Prefabs/Effects/BlusherEff.json", {"name": "BlusherEff", "components": [
        {"type": "SkeletonView", "skeletonData": "Skeletons/Effects/Sparkle", "animation": "Start", "sortingOrder": 60}]})
    out.doc("Prefabs/Effects/Bubble.json", {"name": "Bubble", "components": [
        {"type": "SpriteView", "sprite": "Sprites/Effects/SeaBubble", "sortingOrder": 1}]})
    # The glass the Mirror tool carries while it works: a shine over the mirror's face (0.4 below the
    # tool's working point, where the tool drawing has its glass).
    out.sprite("Sprites/Effects/MirrorGlint", mirror_glint())
    out.doc("Prefabs/Effects/MirrorGlass.json", {"name": "MirrorGlass", "children": [
        {"name": "Glint", "position": [0, -0.4, 0], "components": [
            {"type": "SpriteView", "sprite": "Sprites/Effects/MirrorGlint", "sortingOrder": 61}]}]})


def mirror_glint():
    s = Sprite(1.0, 1.2)
    s.path("M-30,-14 L8,-44 L22,-30 L-18,4Z", "#ffffff", None, 0, 0.55)
    s.path("M-26,30 L30,-14 L36,-4 L-18,40Z", "#ffffff", None, 0, 0.4)
    s.sparkle(24, -36, 14, "#ffffff")
    s.sparkle(-28, 36, 8, "#fff6c8")
    return s


def _bug(k):
    import parts
    return parts.bug_frame(k) if k < 2 else parts.bug_squashed()


def _fly(k):
    import parts
    return parts.fly_frame(k)


# ---------------------------------------------------------------------------------------------
# Interface art (UI images are sized by their rect; pictures are drawn at 2x)
# ---------------------------------------------------------------------------------------------
def round_button(symbol, colour=WARM, size=1.6):
    s = Sprite(size, size)
    r = size * 50 - 6
    s.circle(0, 5, r, darker(colour, 0.35), None, 0)
    s.circle(0, 0, r, s.radial(lighter(colour, 0.35), colour, 0.4, 0.3, 0.8), INK, 6)
    s.ellipse(0, -r * 0.5, r * 0.62, r * 0.28, "#ffffff", None, 0, 0.35)
    symbol(s, r)
    return s


def sym_home(s, r):
    k = r / 60
    s.path("M0,%d L%d,%d L%d,%d L%d,%d L%d,%d L%d,%d Z" % (-34 * k, 36 * k, -2 * k, 24 * k, -2 * k, 24 * k, 32 * k,
                                                       -24 * k, 32 * k, -24 * k, -2 * k), "#ffffff", INK, 5)
    s.path("M0,%d L%d,%d L%d,%d Z" % (-34 * k, -36 * k, -2 * k, 36 * k, -2 * k), "#ffffff", INK, 5)
    s.rect(-8 * k, 10 * k, 16 * k, 22 * k, WARM, INK, 3, rx=3)


def sym_replay(s, r):
    k = r / 60
    s.path("M%d,0 A%d,%d 0 1,0 %d,%d" % (-28 * k, 28 * k, 28 * k, -8 * k, -27 * k), None, "#ffffff", 11 * k)
    s.poly([(-12 * k, -42 * k), (8 * k, -27 * k), (-12 * k, -12 * k)], "#ffffff", None, 0)


def sym_next(s, r):
    k = r / 60
    s.poly([(-18 * k, -28 * k), (22 * k, 0), (-18 * k, 28 * k)], "#ffffff", INK, 5)
    s.rect(20 * k, -26 * k, 10 * k, 52 * k, "#ffffff", INK, 4, rx=3)


def sym_play(s, r):
    k = r / 60
    s.poly([(-16 * k, -30 * k), (30 * k, 0), (-16 * k, 30 * k)], "#ffffff", INK, 5)


def sym_eye(s, r):
    k = r / 60
    s.path("M%d,0 Q0,%d %d,0 Q0,%d %d,0Z" % (-36 * k, -30 * k, 36 * k, 30 * k, -36 * k), "#ffffff", INK, 5)
    s.circle(0, 0, 12 * k, INK, None, 0)


def sym_flip(s, r):
    k = r / 60
    s.poly([(-6 * k, -26 * k), (-36 * k, 20 * k), (-6 * k, 20 * k)], "#ffffff", INK, 4)
    s.poly([(6 * k, -26 * k), (36 * k, 20 * k), (6 * k, 20 * k)], None, "#ffffff", 5)


def sym_close(s, r):
    k = r / 60
    s.line(-20 * k, -20 * k, 20 * k, 20 * k, "#ffffff", 12 * k)
    s.line(20 * k, -20 * k, -20 * k, 20 * k, "#ffffff", 12 * k)


def step_node():
    s = Sprite(1.3, 1.3)
    s.circle(0, 4, 58, "#d98a5a", None, 0)
    s.circle(0, 0, 58, s.radial("#ffffff", CREAM), "#e89a6a", 7)
    return s


def step_done():
    s = Sprite(1.3, 1.3)
    s.circle(0, 0, 58, s.radial("#b8f0a0", "#5fbf6a"), INK, 6)
    s.path("M-26,0 L-6,20 L28,-20", None, "#ffffff", 13)
    return s


def node_line():
    s = Sprite(9.0, 0.3)
    s.rect(-445, -9, 890, 18, "#ffe0c4", "#e89a6a", 5, rx=9)
    return s


def ad_badge():
    s = Sprite(0.9, 0.6)
    s.rect(-42, -26, 84, 52, s.linear("#ffd24a", "#ff9a3a"), INK, 5, rx=14)
    s.poly([(-12, -14), (16, 0), (-12, 14)], "#ffffff", INK, 3)
    return s


def item_frame(i):
    colours = ["#ffffff", "#ffd8a8", "#ffc0d0", "#d8c8ff"]
    s = Sprite(2.3, 2.3)
    s.rect(-108, -104, 216, 216, darker(colours[i], 0.3), None, 0, rx=34)
    s.rect(-108, -110, 216, 216, s.radial("#ffffff", colours[i], 0.4, 0.3, 0.9), "#e89a6a", 7, rx=34)
    return s


def glow():
    s = Sprite(2.7, 2.7)
    s.rect(-126, -126, 252, 252, None, "#ffe066", 16, rx=44, opacity=0.9)
    s.rect(-132, -132, 264, 264, None, "#fff3b0", 6, rx=48, opacity=0.7)
    return s


def progress_back():
    s = Sprite(8.0, 0.9)
    s.rect(-396, -40, 792, 80, "#7a4a3a", INK, 6, rx=40, opacity=0.85)
    return s


def progress_fill():
    s = Sprite(7.8, 0.7)
    s.rect(-386, -30, 772, 60, s.linear("#ffe066", "#ff9a3a"), None, 0, rx=30)
    s.rect(-370, -24, 740, 16, "#ffffff", None, 0, rx=8, opacity=0.45)
    return s


def banner(text):
    s = Sprite(9.0, 2.2)
    s.poly([(-450, -40), (-400, -40), (-400, 60), (-450, 60), (-420, 10)], "#d9604a")
    s.poly([(450, -40), (400, -40), (400, 60), (450, 60), (420, 10)], "#d9604a")
    s.rect(-400, -90, 800, 150, s.linear("#ffb86b", WARM), INK, 7, rx=30)
    s.text(0, 18, text, 76, "#ffffff", stroke=INK, sw=10)
    return s


def ribbon():
    """The stage title's ribbon (the title is a text label drawn over it)."""
    s = Sprite(5.6, 1.3)
    s.poly([(-280, -20), (-230, -20), (-230, 50), (-280, 50), (-255, 15)], "#d9604a")
    s.poly([(280, -20), (230, -20), (230, 50), (280, 50), (255, 15)], "#d9604a")
    s.rect(-230, -50, 460, 96, s.linear("#ffb86b", WARM), INK, 6, rx=26)
    s.rect(-210, -40, 420, 18, "#ffffff", None, 0, rx=9, opacity=0.35)
    return s


def infinity():
    """The looping figure the drawing hint traces."""
    s = Sprite(2.6, 1.3)
    s.path("M0,0 C40,-60 110,-60 110,0 C110,60 40,60 0,0 C-40,-60 -110,-60 -110,0 C-110,60 -40,60 0,0Z",
           None, "#ffffff", 9, 0.85, 'stroke-dasharray="18 12"')
    return s


def infinite_draw_hand():
    """The drawing hint: a hand that traces the figure along its path points, over and over."""
    points = [(0.9, 0.45), (0, 0), (-0.9, -0.45), (-0.9, 0.45), (0, 0), (0.9, -0.45), (1.1, 0)]
    return {"name": "InfiniteDrawHand",
            "components": [{"type": "InfiniteDrawHand", "listNode": ["Path/P%d" % i for i in range(len(points))],
                            "handle": "Handle", "handMesh": "Handle/Hand", "infiniteSymbol": "Symbol"}],
            "children": [
                {"name": "Symbol", "components": [{"type": "SpriteView", "sprite": "UI/Infinity", "sortingOrder": 94}]},
                {"name": "Path", "children": [{"name": "P%d" % i, "position": [x, y, 0]}
                                              for i, (x, y) in enumerate(points)]},
                {"name": "Handle", "position": [1.1, 0, 0], "children": [
                    {"name": "Hand", "position": [0.35, -0.45, 0],
                     "components": [{"type": "SpriteView", "sprite": "UI/Hand", "sortingOrder": 95}]}]}]}


def step_node_template():
    """One node of the HUD's step line: the frame, and the step's icon as child 0 (it flips to UI/StepDone)."""
    return {"name": "StepNode", "rect": {"size": [130, 130]},
            "components": [{"type": "UiImage", "sprite": "UI/StepNode", "raycastTarget": False},
                           {"type": "StepNode", "completedImage": "UI/StepDone"}],
            "children": [{"name": "Icon", "position": [0, 0, 0], "rect": {"size": [96, 96]},
                          "components": [{"type": "UiImage", "raycastTarget": False}]}]}


def panel():
    s = Sprite(9.4, 5.0)
    s.rect(-460, -240, 920, 480, s.linear("#fff8ee", "#ffe0c4"), "#e89a6a", 10, rx=60)
    s.text(0, -150, "Next stage", 66, "#d9604a", stroke="#ffffff", sw=8)
    return s


def item_panel():
    s = Sprite(10.8, 2.8)
    s.rect(-540, -130, 1080, 260, s.linear("#fff3e0", "#ffd9b8"), "#e89a6a", 8, rx=50, opacity=0.95)
    return s


def aim():
    s = Sprite(1.0, 1.0)
    s.circle(0, 0, 40, None, "#ffffff", 7, 0.95, 'stroke-dasharray="16 10"')
    s.circle(0, 0, 9, "#ff8a5c", "#ffffff", 3)
    return s


def hand():
    s = Sprite(1.2, 1.4)
    s.path("M-10,-60 Q0,-70 10,-60 L10,-10 L34,-14 Q46,-10 44,4 L40,50 Q30,66 0,66 Q-30,66 -36,40 "
           "L-46,6 Q-46,-6 -34,-4 L-10,10 Z", "#fff3e8", INK, 6)
    s.line(10, -10, 10, 16, INK, 4)
    s.line(26, -12, 26, 18, INK, 4)
    return s


def border():
    """A picture frame drawn round the finished character (sliced: the corners keep their size)."""
    s = Sprite(2.0, 2.0)
    s.rect(-92, -92, 184, 184, None, "#c9843e", 22, rx=26)
    s.rect(-92, -92, 184, 184, None, "#ffd98a", 10, rx=26)
    for (x, y) in [(-84, -84), (84, -84), (-84, 84), (84, 84)]:
        s.circle(x, y, 14, s.radial("#fff3b0", "#ffb400"), INK, 4)
    return s


def photo_card():
    """The backing of the finished character's picture (the frame is drawn round it at the end)."""
    s = Sprite(3.42, 6.12)
    s.rect(-171, -306, 342, 612, "#fff8ee", None, 0)
    return s


def light():
    s = Sprite(1.0, 1.0)
    s.rect(-50, -50, 100, 100, "#ffffff", None, 0)
    return s


def backdrop():
    s = Sprite(5.7, 10.2)
    s.rect(-285, -510, 570, 1020, s.linear("#ffcf9a", "#ff8a7a"), None, 0)
    for i in range(9):
        a = math.radians(-90 + i * 40)
        s.poly([(0, -100), (math.cos(a - 0.12) * 900, -100 + math.sin(a - 0.12) * 900),
                (math.cos(a + 0.12) * 900, -100 + math.sin(a + 0.12) * 900)], "#ffffff", None, 0, 0.12)
    for (x, y, r) in [(-200, -380, 16), (210, -300, 12), (-180, 300, 20), (200, 380, 14), (120, -440, 10)]:
        s.sparkle(x, y, r, "#fff6d0")
    return s


def title():
    s = Sprite(5.4, 2.6)
    s.ellipse(0, 10, 250, 100, "#ffffff", None, 0, 0.35)
    s.text(0, 0, "Makeover", 96, "#ffffff", stroke="#c24a5a", sw=16, family="DejaVu Sans")
    s.text(0, 80, "brush, wash, shine!", 44, GOLD, stroke="#8a3a3a", sw=10, family="DejaVu Sans")
    s.sparkle(-235, -80, 22, "#fff6c8", INK)
    s.sparkle(240, 40, 18, "#fff6c8", INK)
    return s


def mascot():
    """A round brush-and-comb buddy for the splash screen."""
    s = Sprite(2.4, 2.4)
    s.circle(0, 10, 90, s.radial("#ffe0ec", "#ff8fb8"))
    s.ellipse(-32, -6, 14, 18, "#ffffff")
    s.ellipse(32, -6, 14, 18, "#ffffff")
    s.circle(-30, -2, 8, INK, None, 0)
    s.circle(34, -2, 8, INK, None, 0)
    s.path("M-28,36 Q0,60 28,36", None, INK, 7)
    s.ellipse(-58, 28, 14, 8, "#ff6f8f", None, 0, 0.5)
    s.ellipse(58, 28, 14, 8, "#ff6f8f", None, 0, 0.5)
    for i in range(7):
        s.rect(-60 + i * 18, -110, 10, 40, GOLD, INK, 3, rx=4)
    s.rect(-70, -80, 140, 22, GOLD, INK, 4, rx=8)
    return s


def loader(k):
    s = Sprite(1.2, 1.2)
    for i in range(8):
        a = math.radians(i * 45 - 90)
        on = (i - k) % 8
        alpha = 1.0 - on * 0.11
        s.circle(math.cos(a) * 42, math.sin(a) * 42, 11 if on else 14, "#ffffff", INK, 3.5, round(alpha, 2))
    return s


def build_ui(out):
    syms = {"Home": (sym_home, WARM), "Replay": (sym_replay, "#5fb8ff"), "Next": (sym_next, "#5fbf6a"),
            "Play": (sym_play, "#5fbf6a"), "HideUI": (sym_eye, "#b07aff"), "Flip": (sym_flip, "#ffb400"),
            "Close": (sym_close, "#e0605a")}
    for name, (sym, c) in syms.items():
        out.sprite("UI/Buttons/" + name, round_button(sym, c))
    out.sprite("UI/StepNode", step_node())
    out.sprite("UI/StepDone", step_done())
    out.sprite("UI/NodeLine", node_line())
    out.sprite("UI/AdBadge", ad_badge())
    for i in range(4):
        out.sprite("UI/ItemFrame_%d" % i, item_frame(i))
    out.sprite("UI/Glow", glow())
    out.sprite("UI/ProgressBack", progress_back())
    out.sprite("UI/ProgressFill", progress_fill())
    out.sprite("UI/StageComplete", banner("Stage complete!"))
    out.sprite("UI/LevelComplete", banner("Makeover done!"))
    out.sprite("UI/StageTitle", ribbon())
    out.sprite("UI/Infinity", infinity())
    out.sprite("UI/NextStagePanel", panel())
    out.sprite("UI/ItemPanel", item_panel())
    out.sprite("UI/Aim", aim())
    out.sprite("UI/Hand", hand())
    out.sprite("UI/Border", border(), border=[60, 60, 60, 60])
    out.sprite("UI/Light", light())
    out.sprite("UI/PhotoCard", photo_card())
    # The target markers and the idle-help hand of the game scene (world objects).
    out.doc("Prefabs/UI/Aim.json", {"name": "Aim", "components": [
        {"type": "SpriteView", "sprite": "UI/Aim", "sortingOrder": 90}, {"type": "Aim"}]})
    out.doc("Prefabs/UI/Hand.json", {"name": "Hand", "components": [
        {"type": "SpriteView", "sprite": "UI/Hand", "sortingOrder": 95}]})
    out.doc("Prefabs/UI/InfiniteDrawHand.json", infinite_draw_hand())
    out.doc("Prefabs/UI/StepNode.json", step_node_template())
    out.sprite("UI/Splash/Backdrop", backdrop())
    out.sprite("UI/Splash/Title", title())
    out.sprite("UI/Splash/Mascot", mascot())
    for k in range(8):
        out.sprite("UI/Splash/Loader_%d" % k, loader(k))
    out.doc("Skeletons/UI/Loader.json", skel("Loader", [
        {"name": "Spin", "duration": 0.8, "frames": ["UI/Splash/Loader_%d" % k for k in range(8)], "frameTime": 0.1}]))

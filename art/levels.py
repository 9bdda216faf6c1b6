"""The shipped levels: six original characters, their looks, their step lists and their item sets.

Every look is a child node of its body part, in the order the body-part effects address them; the
comments at each part name the effect that shows or hides a look.
"""
import math

import parts as P
from artlib import INK, Sprite, blob, darker, lighter, mix
from nodes import ORDER, Node, badge_icon, plain_icon, points_grid, points_line

FX, FY = P.FACE
BG_W, BG_H = 5.7, 10.2


def step(tool, targets, zoom="ZoomIn", eye="Normal", bar="None", ptt="SingleTarget", title="", sel=None, item=None):
    s = {"toolName": tool, "zoomType": zoom, "eyeBehavior": eye, "progressBarType": bar,
         "progressTargetType": ptt}
    if title:
        s["progressTitleTxt"] = title
    s["listTargetsName"] = list(targets)
    if sel:
        s["selectionType"] = sel
        s["dragItem" if sel == "Drag" else "drawItem"] = item
    return s


class Level:
    def __init__(self, name, out, level_id):
        self.name = name
        self.out = out
        self.id = level_id
        self.stages = []
        self.tools = set()
        self.music = "Sound/Music/" + name

    def spr(self, key, drawing):
        path = "Characters/%s/%s" % (self.name, key)
        self.out.sprite(path, drawing)
        return path

    def stage(self, *steps):
        self.stages.append({"listSteps": list(steps)})
        for s in steps:
            self.tools.add(s["toolName"])

    def items(self, tool, entries, prefab=None, icon=None):
        """entries: list of (asset name, drawing). prefab(i, sprite path) -> Node for Draw items."""
        base = "SelectableItems/%s/%s" % (self.name, tool)
        for i, (nm, drawing) in enumerate(entries):
            sp = base + "/Sprite/" + nm
            if drawing is None:  # the blank item: an empty picture
                drawing = Sprite(0.4, 0.4)
            self.out.sprite(sp, drawing)
            ic = icon(i, drawing) if icon else badge_icon(drawing)
            if nm == "0_Blank":
                ic = blank_icon()
            self.out.sprite(base + "/Icons/" + nm, ic)
            if prefab:
                node = prefab(i, sp)
                node.name = nm
                self.out.doc(base + "/Prefabs/" + nm + ".json", node.to_json(node.pos))

    def background(self, draw):
        s = Sprite(BG_W, BG_H)
        draw(s)
        return Node("Background", (0, 6.0), self.spr("Background", s), ORDER["bg"])

    def write(self, root_children, lid, shake=False, crack=0):
        """Writes the character template and the level. The character's nodes go in two groups that
        shake apart: "Torso" (the body and what lies on it, with the neck's hit box) and "Head" (turned
        about the neck). `lid` is the eyelids' skin colour; `crack` the neck's authored crack score."""
        head = Node("Head", HEAD_PIVOT)
        torso = Node("Torso", P.BODY)
        top = []
        for n in root_children:
            if n.name in ROOT_NODES:
                top.append(n)
            elif n.name == "Body" or n.pos[1] < TORSO_BELOW:
                torso.add(n)
            else:
                head.add(n)
        if EYELIDS:
            head.add(Node("Eyelids", (0, P.EYES_Y), self.spr("Eyelids", P.eyelids(lid)), ORDER["lid"],
                          material={"_Progress": 0.0}))
        torso.add(Node("Neck", NECK, components=[{"type": "HitBox", "size": [1.0, 0.8]},
                                                {"type": "SpecialBehavior", "box": "Torso/Neck", "z": crack}]))
        paths = {}
        for group in (torso, head):
            for n in group.children:
                paths[n.name] = group.name + "/" + n.name
        fields = {"type": "CharacterBodyPart"}
        for field, node in PART_FIELDS:
            if node in paths:
                fields[field] = paths[node]
        behaviour = {"type": "CharacterBehavior", "body": "Torso", "head": "Head"}
        if EYELIDS:
            behaviour["eyeCloserMat"] = "Head/Eyelids"
        eye = first_with(head, "CharacterEyes")
        if eye:
            behaviour["characterEye"] = eye
        root = Node(self.name, (0, 0), components=[fields, behaviour])
        root.children = top + [torso, head]
        doc = root.to_json()
        # Where the stage fitting puts the character on a 9:16 screen (it stands below the centre).
        doc["position"] = [0, -6, 0]
        self.out.doc("Prefabs/Character/%s.json" % self.name, doc)
        data = {"id": self.id, "bgMusic": self.music, "listStages": self.stages,
                "toolDataAsset": ["Skeletons/Tools/" + t for t in sorted(self.tools)],
                "shakeType": "True" if shake else "False"}
        self.out.doc("Data/Characters/%s.json" % self.name, data)


# The head turns about the neck; nodes below TORSO_BELOW (character frame) lie on the body.
HEAD_PIVOT = (0.0, 5.6)
NECK = (0.0, 5.3)
TORSO_BELOW = 5.2
ROOT_NODES = {"Background", "BubbleSpawner"}
# The blink's eyelids: a sprite drawn from its top down to its "_Progress" material float.
EYELIDS = True
# The neck's crack score on the shaking levels: below 9961 the neck never cracks (the first head shake
# checks 20 + 20 + score - 10000 against a draw from 0 to 99).
CRACK = 0


def first_with(node, component, prefix=""):
    """The path (from the character's root) of the first node below `node` with that component."""
    here = prefix + node.name
    for ch in node.children:
        if any(c.get("type") == component for c in ch.components):
            return here + "/" + ch.name
        found = first_with(ch, component, here + "/")
        if found:
            return found
    return None


# CharacterBodyPart's fields and the root's child node each names.
PART_FIELDS = [("hair", "Hair"), ("beard", "Beard"), ("body", "Body"), ("face", "Face"), ("eyeBall", "EyeBall"),
               ("eyeBrow", "EyeBrow"), ("eyeLash", "EyeLash"), ("eyeIn", "EyeIn"), ("eyeBag", "EyeBag"), ("ear", "Ear"),
               ("mouth", "Mouth"), ("nose", "Nose"), ("mouthOpen", "MouthOpen"), ("faceDirty", "FaceDirty"),
               ("facePink", "FacePink"), ("faceBlood", "FaceBlood"), ("specialSign", "SpecialSign"),
               ("hairEffect", "HairEffect"), ("Obstacles", "Obstacles"), ("mask", "Mask"), ("hat", "Hat"),
               ("needle", "Needle")]


def blank_icon():
    s = Sprite(1.8, 1.8)
    s.circle(0, 0, 84, s.radial("#ffffff", "#f3e6dc", 0.4, 0.3, 0.8), "#d0b8a8", 7)
    s.circle(0, 0, 40, None, "#d36b6b", 10)
    s.line(-28, 28, 28, -28, "#d36b6b", 10)
    return s


# ---------------------------------------------------------------------------------------------
# Shared look builders
# ---------------------------------------------------------------------------------------------
def at(dx, dy):
    return (round(FX + dx, 3), round(FY + dy, 3))


def spot_slots(prefix, coords):
    return [Node("%s%d" % (prefix, i + 1), at(x, y), "", ORDER["spot"]) for i, (x, y) in enumerate(coords)]


FACE_SPOTS = [(-0.6, 0.55), (0.6, 0.6), (-0.75, -0.25), (0.75, -0.2), (0.0, 0.95), (0.0, -0.95)]


def eyes_nested(L, iris_colour, prefix="", sockets=True):
    """eyeBall[1]: the group receiving chosen eyes; each eye holds its eyeball as its only child.
    Without `sockets` the eyes draw nothing themselves (the new whites are eyeIn's)."""
    group = Node("Eyes_New", at(0, P.EYES_Y - FY), "", ORDER["socket"])
    for nm, sx in (("EyeL", -1), ("EyeR", 1)):
        pos = (sx * P.EYE_DX, P.EYES_Y)
        eye = Node(nm, pos, L.spr("EyeSocket", P.eye_socket()) if sockets else "", ORDER["socket"], visible=False)
        # The iris is the pupil that follows the tool once the chosen eyes show.
        eye.add(Node("Iris" + nm[-1], pos, L.spr("Iris", P.iris(iris_colour)), ORDER["iris"], visible=False,
                     components=[{"type": "CharacterEyes"}]))
        group.add(eye)
    return group


def pupils_following(L, name, colour, kind="normal", suffix="", active=True):
    """An eyeBall look with a pupil per eye that follows the tool: each pupil rests at the centre of
    its own eye node (the pupil moves about its parent)."""
    look = Node(name, (0, P.EYES_Y), "", ORDER["eyeball"], active=active)
    sprite = L.spr("Pupil" + suffix, P.pupil_one(colour, kind))
    for side, sx in (("L", -1), ("R", 1)):
        pos = (sx * P.EYE_DX, P.EYES_Y)
        eye = Node("EyeCentre" + side + suffix, pos)
        eye.add(Node("Pupil" + side + suffix, pos, sprite, ORDER["eyeball"], components=[{"type": "CharacterEyes"}]))
        look.add(eye)
    return look


def teeth_target(L, n=3, width=0.62):
    t = Node("Teeth", P.MOUTH)
    for i in range(n):
        x = -width / 2 + i * width / (n - 1)
        sp = Sprite(0.3, 0.3)  # a small glint on the brushed tooth (the teeth stay visible)
        sp.sparkle(5, -5, 8, "#ffffff", "#9ad0f0")
        tooth = Node("Tooth%d" % (i + 1), (round(x, 3), P.MOUTH[1] + 0.02), L.spr("ToothShine", sp), ORDER["mouthopen"],
                     visible=False)
        for k in range(2):
            tooth.add(Node("Foam%d_%d" % (i + 1, k + 1), (round(x + (k - 0.5) * 0.18, 3), P.MOUTH[1] - 0.12 + k * 0.1),
                           skeleton={"skeletonData": "Skeletons/Effects/Bubble", "animation": "Idle", "visible": False,
                                     "sortingOrder": ORDER["mouthopen"] + 1, "loop": True}))
        t.add(tooth)
    return t


def helper(name, pos):
    return Node(name, pos)


def falling(name, pos, sprite, order=None):
    return Node(name, pos, sprite, order or ORDER["target"],
                components=[{"type": "RigidBody2D", "gravityScale": 0, "isKinematic": False}])


def lips_ring(colour):
    """Lipstick lips around an open smile (drawn over the brushed teeth)."""
    s = Sprite(1.2, 0.7)
    c = s.shaded(colour)
    s.path("M-42,-8 Q-20,-26 0,-14 Q20,-26 42,-8 Q20,-12 0,-10 Q-20,-12 -42,-8Z", c)
    s.path("M-42,-8 Q-30,32 0,32 Q30,32 42,-8 Q30,20 0,22 Q-30,20 -42,-8Z", c)
    s.shine(-14, 24, 9, 3, 0.6, 0)
    return s


def draw_prefab_points(sprite_path, pos, w, h, nx, ny, order):
    def make(i, sp):
        n = Node("Item", pos, sp, order)
        n.children = points_grid(pos[0], pos[1], w, h, nx, ny, "Pt")
        return n
    return make


# ---------------------------------------------------------------------------------------------
# Backgrounds
# ---------------------------------------------------------------------------------------------
def bg_sea(s):
    s.rect(-285, -510, 570, 1020, s.linear("#ffcf9e", "#2f93a8"), None, 0)
    for i in range(7):
        x = -260 + i * 90
        s.path("M%d,510 Q%d,300 %d,%d" % (x, x + 40, x - 10, 200 + (i % 3) * 60), None, "#3fa37a", 18, 0.8)
    for (x, y, r) in [(-200, -300, 18), (210, -150, 12), (150, 250, 22), (-150, 120, 10), (40, -420, 14)]:
        s.circle(x, y, r, "#ffffff", "#ffffff", 3, 0.35)
    s.path("M-285,430 Q0,380 285,440 L285,510 L-285,510Z", "#f6d7a0", None, 0)
    s.path("M-200,-510 L-120,200 M-40,-510 L0,180 M120,-510 L80,160", None, "#ffffff", 40, 0.07)


def bg_chapel(s):
    s.rect(-285, -510, 570, 1020, s.linear("#f6c58f", "#b56a6a"), None, 0)
    s.path("M-120,-60 L-120,-330 Q0,-450 120,-330 L120,-60Z", s.linear("#8ad0ff", "#ffd36b"), INK, 8)
    s.line(0, -420, 0, -60, INK, 6)
    s.line(-120, -220, 120, -220, INK, 6)
    for x in (-240, 240):
        s.rect(x - 30, -510, 60, 1020, "#d9955f", None, 0, opacity=0.6)
    s.rect(-285, 380, 570, 130, "#8a5a44", None, 0)


def bg_tomb(s):
    s.rect(-285, -510, 570, 1020, s.linear("#ffd98a", "#c9843e"), None, 0)
    s.poly([(-285, 200), (-60, -200), (180, 200)], "#e8b060", INK, 6, 0.7)
    s.poly([(0, 220), (200, -80), (285, 40), (285, 220)], "#d99a50", INK, 6, 0.7)
    for i in range(5):
        s.rect(-240 + i * 100, -470, 60, 24, "#b8743a", None, 0, rx=6, opacity=0.6)
    s.rect(-285, 380, 570, 130, "#b87a3a", None, 0)
    s.circle(170, -360, 60, "#fff2b0", None, 0, 0.8)


def bg_forest(s):
    s.rect(-285, -510, 570, 1020, s.linear("#7b5bb6", "#e2917a"), None, 0)
    s.circle(-150, -340, 70, "#fff4c4", None, 0)
    for (x, h) in [(-240, 420), (-170, 360), (180, 400), (250, 460)]:
        s.poly([(x, 510 - h), (x - 70, 510), (x + 70, 510)], "#4a3a6a", None, 0, 0.9)
    for (x, y) in [(120, -300), (200, -420), (-40, -450)]:
        s.sparkle(x, y, 12, "#fff4c4")
    s.rect(-285, 400, 570, 110, "#5a4a3a", None, 0)


def bg_snow(s):
    s.rect(-285, -510, 570, 1020, s.linear("#ffdcc4", "#efd8ff"), None, 0)
    for (x, y, r) in [(-210, -380, 16), (190, -300, 12), (-120, -80, 10), (220, 60, 14), (-240, 200, 12),
                      (60, -450, 10), (150, -120, 8)]:
        for a in range(0, 180, 60):
            rr = math.radians(a)
            s.line(x - math.cos(rr) * r, y - math.sin(rr) * r, x + math.cos(rr) * r, y + math.sin(rr) * r,
                   "#ffffff", 4)
    s.path("M-285,380 Q-100,320 60,370 Q200,410 285,360 L285,510 L-285,510Z", "#ffffff", None, 0)
    s.poly([(-285, 380), (-200, 180), (-120, 380)], "#8fc7a8", None, 0, 0.8)


def bg_camp(s):
    s.rect(-285, -510, 570, 1020, s.linear("#ffb86b", "#8aa15a"), None, 0)
    s.circle(0, -300, 120, "#ffe08a", None, 0, 0.7)
    s.poly([(-285, 330), (-170, 180), (-60, 330)], "#6b7a3a", INK, 6)
    s.poly([(120, 340), (220, 200), (285, 300), (285, 340)], "#6b7a3a", INK, 6)
    s.rect(-285, 330, 570, 180, "#7a8a44", None, 0)
    for x in range(-270, 285, 60):
        s.line(x, 330, x + 20, 300, "#5a6a2a", 5)


# ---------------------------------------------------------------------------------------------
# Level 1: Mermaid, a sea girl with teal curls
# ---------------------------------------------------------------------------------------------
def mermaid(out):
    L = Level("Mermaid", out, 0)
    skin, hairc = "#ffd2b8", "#33b8a8"
    nodes = [L.background(bg_sea)]
    # body: Mask() shows body[last] and hides body[last-1]
    nodes.append(Node("Body", P.BODY).add(
        Node("Body_0", P.BODY, L.spr("Body_0", P.body(skin, "#5f9a6a", "wraps", dirty=True)), ORDER["body"]),
        Node("Body_1", P.BODY, L.spr("Body_1", P.body(skin, "#2fb3c8", "shell", accent="#ff9ab8")), ORDER["body"],
             visible=False)))
    nodes.append(Node("Ear", P.EARS).add(
        Node("Ear_0", P.EARS, L.spr("Ear_0", P.ears_pair(skin, "fin")), ORDER["ear"])))
    # face: [0] dull skin, [1] algae layer with the spot slots (BeautyCleaningWater, Brush2),
    # [2] the new skin (the Skin draw step replaces it with the chosen one; SkinDone shows face[2])
    algae = Sprite(2.9, 3.3)
    for (x, y, r) in [(-60, -60, 40), (55, 30, 46), (-40, 80, 34), (70, -90, 28), (0, 20, 30)]:
        algae.path(blob(x, y, r, 9, 0.3, x + y), "#5c9a4a", None, 0, 0.75)
    face1 = Node("Face_1", P.FACE, L.spr("Face_1", algae), ORDER["face"] + 1)
    face1.children = spot_slots("WetSpot", FACE_SPOTS)
    nodes.append(Node("Face", P.FACE).add(
        Node("Face_0", P.FACE, L.spr("Face_0", P.face("#d8c9b0", "scales", blush=False)), ORDER["face"]),
        face1,
        Node("Face_2", P.FACE, L.spr("Face_2", P.face(skin, "glow")), ORDER["face"] + 2, visible=False)))
    nodes.append(Node("EyeIn", at(0, P.EYES_Y - FY)).add(
        Node("EyeIn_0", (0, P.EYES_Y), L.spr("EyeIn_0", P.eye_whites("tired")), ORDER["eyein"]),
        Node("EyeIn_1", (0, P.EYES_Y), L.spr("EyeIn_1", P.eye_whites()), ORDER["eyein"], visible=False)))
    shine = Node("EyeShine", (0, P.EYES_Y), L.spr("EyeShine", P.eye_shine()), ORDER["iris"] + 1, visible=False)
    nodes.append(Node("EyeBall", (0, P.EYES_Y)).add(
        Node("EyeBall_0", (0, P.EYES_Y), L.spr("EyeBall_0", P.pupils("#4a6a5a", "dots")), ORDER["eyeball"]),
        eyes_nested(L, "#3fc1d9"), shine))
    # eyeLash: [0] messy, [1] the liner slot (EyeLiner uses eyeLash[last-1]), [2] mascara
    nodes.append(Node("EyeLash", (0, P.EYES_Y + 0.1)).add(
        Node("Lash_0", (0, P.EYES_Y + 0.1), L.spr("Lash_0", P.lashes("messy")), ORDER["lash"]),
        Node("Liner", (0, P.EYES_Y + 0.1), L.spr("Liner", P.liner_item(1)), ORDER["lash"], visible=False),
        Node("Lash_2", (0, P.EYES_Y + 0.1), L.spr("Lash_2", P.lashes("mascara")), ORDER["lash"], visible=False)))
    nodes.append(Node("EyeBrow", (0, P.BROW_Y)).add(
        Node("Brow_0", (0, P.BROW_Y), L.spr("Brow_0", P.brows("bushy", "#2f6a5a")), ORDER["brow"]),
        Node("Brow_1", (0, P.BROW_Y), L.spr("Brow_1", P.brows("arched", "#1f7a70")), ORDER["brow"], visible=False)))
    nodes.append(Node("Nose", P.NOSE).add(
        Node("Nose_0", P.NOSE, L.spr("Nose_0", P.nose("button", skin)), ORDER["nose"]),
        Node("Nose_1", P.NOSE, L.spr("Nose_1", P.nose("button", skin)), ORDER["nose"], visible=False)))
    # mouth: BrushTeeth on this level hides [3], [1], [0] and shows [2]
    nodes.append(Node("Mouth", P.MOUTH).add(
        Node("Mouth_0", P.MOUTH, L.spr("Mouth_0", P.mouth("yellowgrin")), ORDER["mouth"]),
        Node("Mouth_1", P.MOUTH, L.spr("Mouth_1", P.mouth("lips", "#ff7a9a")), ORDER["mouth"], visible=False),
        Node("Mouth_2", P.MOUTH, L.spr("Mouth_2", P.mouth("whitegrin")), ORDER["mouth"], visible=False),
        Node("Mouth_3", P.MOUTH, L.spr("Mouth_3", P.mouth("pout", "#ff7a9a")), ORDER["mouth"], visible=False)))
    nodes.append(teeth_target(L))
    # hair: HairWarmer on this level hides [0] and [0][0] and shows [1]; the Hair step dresses [1]
    weeds = Sprite(4.2, 5.2)
    for (x, y) in [(-150, 40), (150, 80), (-60, -230), (100, -200)]:
        weeds.path("M%d,%d q20,-30 0,-60 q-20,-30 0,-60" % (x, y + 60), None, "#3f8a3a", 12)
    h0 = Node("Hair_0", P.HAIR, L.spr("Hair_0", P.hair("#5aa39a", "long", 40, messy=True, wet=True)), ORDER["hair"])
    h0.add(Node("Seaweed", P.HAIR, L.spr("Seaweed", weeds), ORDER["hair"] + 1))
    nodes.append(Node("Hair", P.HAIR).add(
        h0, Node("Hair_1", P.HAIR, L.spr("Hair_1", P.hair(hairc, "curly", 60)), ORDER["hair"], visible=False)))
    nodes.append(Node("Mask", P.FACE, L.spr("Mask", P.face_mask("#9fe0c0")), ORDER["mask"], visible=False))
    nodes.append(falling("Shell1", at(-1.35, 1.1), L.spr("Shell1", P.shell_bit(1))))
    nodes.append(falling("Shell2", at(1.45, 0.9), L.spr("Shell2", P.shell_bit(2))))
    nodes.append(falling("Starfish", at(1.0, 1.95), L.spr("Starfish", P.shell_bit(0))))
    nodes.append(helper("HairTop", at(0, 2.0)))
    nodes.append(helper("MaskSpot", at(0, 0.1)))
    nodes.append(Node("BubbleSpawner", (0, 1.0), components=[
        {"type": "BubbleSpawner", "bubble": "Prefabs/Effects/Bubble"},
        {"type": "AudioChannel", "clip": "Sound/Special/Mermaid/UnderWater", "loop": True, "volume": 0.6}]))

    L.stage(step("BeautyCleaningWater", ["Face_1"], bar="Count", title="Rinse"),
            step("Brush2", ["Face_1"]),
            step("BrushTeeth", ["Teeth"], bar="Count", title="Teeth"))
    L.stage(step("Tweezers", ["Shell1", "Shell2", "Starfish"], zoom="ZoomOut", bar="Count", ptt="ListTarget",
                 title="Shells"),
            step("HairWarmer", ["HairTop"], zoom="ZoomOut"),
            step("Hair", ["Hair_1"], zoom="ZoomOut", sel="Drag", item="Hair"))
    L.stage(step("Skin", ["Face_2"], bar="Percentage", title="Glow", sel="Draw", item="Skin"),
            step("Eyes", ["EyeL", "EyeR"], eye="Open", sel="Drag", item="Eyes"),
            step("EyesPencilLine", ["Liner"], eye="Open", sel="Draw", item="EyesPencilLine"),
            step("Mask", ["MaskSpot"], zoom="ZoomOut"))

    hair_cols = [hairc, "#ff8fb8", "#8a6cf0", "#ffb347", "#4ac0ff"]
    L.items("Hair", [("%d_%s" % (i, n), P.hair_item(i, hair_cols)) for i, n in
                     enumerate(["Curls", "Sunset", "Wave", "Crown", "Lagoon"])])
    L.items("Eyes", [("%d_%s" % (i, n), P.iris(c, i % 4)) for i, (n, c) in enumerate(
        [("Teal", "#3fc1d9"), ("Coral", "#ff7a6b"), ("Pearl", "#b89aff"), ("Kelp", "#5fbf6a"), ("Sun", "#ffb400")])])
    skins = ["#ffd2b8", "#f7b89a", "#c99a78", "#a8e0d6", "#ffc8d8"]
    L.items("Skin", [("%d_%s" % (i, n), P.face(c, "glow")) for i, (n, c) in enumerate(
        zip(["Peach", "Coral", "Sand", "Aqua", "Rose"], skins))],
        prefab=draw_prefab_points(None, P.FACE, 2.2, 2.6, 3, 4, ORDER["face"] + 2))
    L.items("EyesPencilLine", [("%d_%s" % (i, n), P.liner_item(i)) for i, n in
                               enumerate(["Ink", "Violet", "Ocean", "Rust", "Moss"])],
            prefab=draw_prefab_points(None, (0, P.EYES_Y + 0.1), 1.6, 0.4, 4, 1, ORDER["lash"]))
    L.write(nodes, lid=mix("#d8c9b0", skin, 0.8))
    return L


# ---------------------------------------------------------------------------------------------
# Level 2: TheNun, a grumpy sister who wants to smile again
# ---------------------------------------------------------------------------------------------
def the_nun(out):
    L = Level("TheNun", out, 1)
    skin = "#f6d0b6"
    nodes = [L.background(bg_chapel)]
    # body: Applicator on this level shows body[1]
    nodes.append(Node("Body", P.BODY).add(
        Node("Body_0", P.BODY, L.spr("Body_0", P.body(skin, "#4a527a", "habit", dirty=True)), ORDER["body"]),
        Node("Body_1", P.BODY, L.spr("Body_1", P.body(skin, "#3f6fb0", "habit", accent="#ffd24a")), ORDER["body"] + 1,
             visible=False)))
    nodes.append(Node("Face", P.FACE).add(
        Node("Face_0", P.FACE, L.spr("Face_0", P.face(skin, blush=False)), ORDER["face"]),
        Node("Face_1", P.FACE, L.spr("Face_1", P.face(skin)), ORDER["face"] + 1, visible=False)))
    # faceDirty: the dirt layer and its spots; each spot holds the points the applicator wipes
    dirt = Node("FaceDirty", P.FACE, L.spr("FaceDirty", P.dirt_overlay()), ORDER["dirt"])
    for i, (x, y) in enumerate([(-0.62, 0.5), (0.62, 0.45), (-0.6, -0.55), (0.55, -0.6)]):
        sp = Node("Dirt%d" % (i + 1), at(x, y), L.spr("Dirt%d" % (i % 2), P.dirt_spot(i % 2 + 3)), ORDER["spot"])
        sp.children = [Node("Dirt%d_%d" % (i + 1, k + 1), at(x + dx, y + dy)) for k, (dx, dy) in
                       enumerate([(-0.12, 0.05), (0.12, 0.06), (0.0, -0.12)])]
        dirt.add(sp)
    nodes.append(dirt)
    pink = Node("FacePink", at(0, -0.45), L.spr("FacePink", P.blush_overlay()), ORDER["pink"], visible=False)
    pink.children = points_grid(-0.72, FY - 0.45, 0.6, 0.3, 2, 2, "BlushL") + points_grid(0.72, FY - 0.45, 0.6, 0.3, 2, 2,
                                                                                           "BlushR")
    nodes.append(pink)
    nodes.append(Node("EyeIn", (0, P.EYES_Y)).add(
        Node("EyeIn_0", (0, P.EYES_Y), L.spr("EyeIn_0", P.eye_whites("sleepy", "#c9a89a")), ORDER["eyein"]),
        Node("EyeIn_1", (0, P.EYES_Y), L.spr("EyeIn_1", P.eye_whites()), ORDER["eyein"], visible=False)))
    nodes.append(Node("EyeBall", (0, P.EYES_Y)).add(
        pupils_following(L, "EyeBall_0", "#6a4a3a"),
        Node("EyeShine", (0, P.EYES_Y), L.spr("EyeShine", P.eye_shine()), ORDER["iris"] + 1, visible=False)))
    nodes.append(Node("EyeBrow", (0, P.BROW_Y)).add(
        Node("Brow_0", (0, P.BROW_Y), L.spr("Brow_0", P.brows("angry", "#6b4a3a")), ORDER["brow"]),
        Node("Brow_1", (0, P.BROW_Y), L.spr("Brow_1", P.brows("neat", "#6b4a3a")), ORDER["brow"], visible=False)))
    # nose: Applicator on this level hides [0]; the Nose step dresses [1]
    nodes.append(Node("Nose", P.NOSE).add(
        Node("Nose_0", P.NOSE, L.spr("Nose_0", P.nose("red")), ORDER["nose"]),
        Node("Nose_1", P.NOSE, L.spr("Nose_1", P.nose_item(0, skin)), ORDER["nose"], visible=False)))
    # mouth: BrushTeeth on this level hides [2] and [0], shows [1]; Lipstick draws on mouth[last]
    nodes.append(Node("Mouth", P.MOUTH).add(
        Node("Mouth_0", P.MOUTH, L.spr("Mouth_0", P.mouth("yellowgrin")), ORDER["mouth"]),
        Node("Mouth_1", P.MOUTH, L.spr("Mouth_1", P.mouth("whitegrin")), ORDER["mouth"], visible=False),
        Node("Lips_2", P.MOUTH, L.spr("Lips_2", lips_ring("#e04a6a")), ORDER["mouth"] + 1, visible=False)))
    nodes.append(teeth_target(L))
    nodes.append(Node("SpecialSign", at(0.72, -0.42), L.spr("SpecialSign", P.sign(0)), ORDER["sign"], visible=False))
    # hair: strands poking out of the veil; Scissors follows them and HairCut hides hair[0]
    h0 = Node("Hair_0", at(0, 1.22), L.spr("Hair_0", P.strands("#8a5a3a", 0)), ORDER["strand"])
    for i, x in enumerate([-0.8, -0.4, 0.0, 0.4, 0.8]):
        h0.add(Node("Strand%d" % (i + 1), at(x * 0.8, 1.38), L.spr("Strand%d" % (i % 2), P.strand_piece("#8a5a3a", 1 if i % 2 else -1, 24)),
                    ORDER["strand"]))
    nodes.append(Node("Veil", P.HAIR, L.spr("Veil", P.veil()), ORDER["veil"]))
    nodes.append(Node("Hair", P.HAIR).add(h0))
    # the hat slot: its hidden picture is what the tool carries before a hat is chosen
    nodes.append(Node("Hat", P.HAT, L.spr("Hat", P.hat_item(1)), ORDER["hat"], visible=False))
    sparkles = Node("Sparkles", at(0, 0))
    for i, (x, y) in enumerate([(-1.0, 0.9), (1.0, 0.7), (-1.1, -0.6), (1.05, -0.8)]):
        sparkles.add(Node("Sparkle%d" % (i + 1), at(x, y), skeleton={
            "skeletonData": "Skeletons/Effects/Sparkle", "animation": "Idle", "loop": True,
            "sortingOrder": ORDER["target"]}))
    nodes.append(sparkles)
    nodes.append(helper("DropL", (-P.EYE_DX, P.EYES_Y)))
    nodes.append(helper("DropR", (P.EYE_DX, P.EYES_Y)))

    L.stage(step("Applicator", ["FaceDirty"], bar="Percentage", title="Clean"),
            step("BrushTeeth", ["Teeth"], bar="Count", title="Teeth"),
            step("EyesDrop", ["DropL", "DropR"], eye="Open"))
    L.stage(step("Nose", ["Nose_1"], sel="Drag", item="Nose"),
            step("Scissors", ["Hair_0"], zoom="ZoomOut"),
            step("Mirror", ["Sparkles"], zoom="ZoomOut", bar="Count", title="Shine"))
    L.stage(step("Lipstick", ["Lips_2"], sel="Draw", item="Lipstick"),
            step("Blusher", ["FacePink"]),
            step("Pencil", ["SpecialSign"], sel="Draw", item="Pencil"),
            step("Hat", ["Hat"], zoom="ZoomOut", sel="Drag", item="Hat"))

    L.items("Nose", [("%d_%s" % (i, n), P.nose_item(i, skin)) for i, n in
                     enumerate(["Button", "Round", "Pointed", "Cherry", "Sparkle"])])
    L.items("Lipstick", [("%d_%s" % (i, n), lips_ring(c)) for i, (n, c) in
                         enumerate(zip(["Rose", "Berry", "Wine", "Peach", "Plum"], P.LIP_COLOURS))],
            prefab=draw_prefab_points(None, P.MOUTH, 0.8, 0.4, 3, 2, ORDER["mouth"] + 1))
    L.items("Pencil", [("%d_%s" % (i, n), P.sign(i)) for i, n in enumerate(["Heart", "Star", "Moon", "Flower", "Gem"])],
            prefab=draw_prefab_points(None, at(0.72, -0.42), 0.4, 0.4, 2, 2, ORDER["sign"]))
    L.items("Hat", [("0_Blank", None)] + [("%d_%s" % (i, n), P.hat_item(i)) for i, n in
                                          enumerate(["Flowers", "Beret", "Tiara", "SunHat", "Bow"], 1)])
    L.write(nodes, lid=darker(skin, 0.05))
    return L


# ---------------------------------------------------------------------------------------------
# Level 3: Mummy, a sleepy tomb dweller who gets unwrapped
# ---------------------------------------------------------------------------------------------
def mummy(out):
    L = Level("Mummy", out, 2)
    skin = "#e8b98f"
    nodes = [L.background(bg_tomb)]
    # body: Mask() shows body[last] and hides body[last-1]
    nodes.append(Node("Body", P.BODY).add(
        Node("Body_0", P.BODY, L.spr("Body_0", P.body("#e6d8b8", "#e6d8b8", "wraps", dirty=True)), ORDER["body"]),
        Node("Body_1", P.BODY, L.spr("Body_1", P.body(skin, "#3a7ac0", "robe", trim="#ffd24a")), ORDER["body"],
             visible=False)))
    # ear: Mask() hides ear[0] and uncovers ear[1]
    nodes.append(Node("Ear", P.EARS).add(
        Node("Ear_0", P.EARS, L.spr("Ear_0", P.ears_pair("#e6d8b8")), ORDER["ear2"]),
        Node("Ear_1", P.EARS, L.spr("Ear_1", P.ears_pair(skin)), ORDER["ear"])))
    # face: SkinDone on this level shows face[1] and hides face[0]
    f1 = Node("Face_1", P.FACE, L.spr("Face_1", P.face(skin, "glow")), ORDER["face"] + 1, visible=False)
    f1.children = points_grid(FX, FY, 2.0, 2.4, 3, 3, "SkinPt")
    nodes.append(Node("Face", P.FACE).add(
        Node("Face_0", P.FACE, L.spr("Face_0", P.face("#d9ccb0", "mummy", blush=False)), ORDER["face"]), f1))
    nodes.append(Node("EyeIn", (0, P.EYES_Y)).add(
        Node("EyeIn_0", (0, P.EYES_Y), L.spr("EyeIn_0", P.eye_whites("sleepy", "#b8a888")), ORDER["eyein"]),
        Node("EyeIn_1", (0, P.EYES_Y), L.spr("EyeIn_1", P.eye_whites()), ORDER["eyein"], visible=False)))
    nodes.append(Node("EyeBall", (0, P.EYES_Y)).add(
        Node("EyeBall_0", (0, P.EYES_Y), L.spr("EyeBall_0", P.pupils("#4a3a2a", "spiral")), ORDER["eyeball"]),
        eyes_nested(L, "#ffb400", sockets=False)))
    nodes.append(Node("EyeBrow", (0, P.BROW_Y)).add(
        Node("Brow_0", (0, P.BROW_Y), L.spr("Brow_0", P.brows("thin", "#8a7a5a")), ORDER["brow"]),
        Node("Brow_1", (0, P.BROW_Y), L.spr("Brow_1", P.brows("neat", "#3a2a20")), ORDER["brow"], visible=False)))
    nodes.append(Node("Nose", P.NOSE).add(
        Node("Nose_0", P.NOSE, L.spr("Nose_0", P.nose("button", "#d9ccb0")), ORDER["nose"]),
        Node("Nose_1", P.NOSE, L.spr("Nose_1", P.nose("button", skin)), ORDER["nose"], visible=False)))
    nodes.append(Node("Mouth", P.MOUTH).add(
        Node("Mouth_0", P.MOUTH, L.spr("Mouth_0", P.mouth("flat")), ORDER["mouth"]),
        Node("Mouth_1", P.MOUTH, L.spr("Mouth_1", P.mouth("smile")), ORDER["mouth"], visible=False)))
    # hair: [0] dusty hair with the long locks (Scissors3) and the trimmed ends, [1] the wraps
    # (Scissors2; HairCut2 hides them), [2] the styled hair (HairWarmer on this level)
    # The locks carry the stray hairs: trimming them (Scissors3) takes the strays away with them.
    locks = Node("Locks", P.HAIR, L.spr("Strays", P.hair_strays("#8a6a4a")), ORDER["hair"] - 1)
    for i, x in enumerate([-1.0, -0.5, 0.5, 1.0]):
        p = Node("Lock%d" % (i + 1), at(x, 1.0), L.spr("SnipTip", P.sign(4)), ORDER["strand"] + 1, visible=False, scale=(0.5, 0.5))
        p.add(Node("LockTop%d" % (i + 1), at(x, 0.75), L.spr("LockPiece", P.strand_piece("#8a6a4a")), ORDER["strand"]),
              Node("LockBitA%d" % (i + 1), at(x - 0.08, 0.45), L.spr("LockBit", P.strand_piece("#8a6a4a", -1)), ORDER["strand"]),
              Node("LockBitB%d" % (i + 1), at(x + 0.08, 0.3), L.spr("LockBit", P.strand_piece("#8a6a4a", -1)), ORDER["strand"]))
        locks.add(p)
    h0 = Node("Hair_0", P.HAIR, L.spr("Hair_0", P.hair("#8a6a4a", "short", shine=False)), ORDER["hair"] - 2)
    h0.add(locks, Node("Trim", P.HAIR, L.spr("Trim", P.hair("#8a6a4a", "short")), ORDER["hair"] - 1, visible=False))
    wraps = Node("Wraps", P.HAIR, "", ORDER["strand"])
    for i, (dy, w, rot) in enumerate([(2.05, 2.9, 0), (1.4, 3.0, 8), (0.65, 2.9, -6), (-0.6, 2.7, 5), (-1.15, 2.4, -4)]):
        wraps.add(Node("Wrap%d" % (i + 1), at(0, dy), L.spr("Wrap%d" % i, P.bandage_strip(w)), ORDER["strand"]))
    nodes.append(Node("Hair", P.HAIR).add(
        h0, wraps, Node("Hair_2", P.HAIR, L.spr("Hair_2", P.hair("#3a2a24", "spiky")), ORDER["hair"], visible=False)))
    bugs = Node("Bugs", at(0, 0), components=[{"type": "AudioChannel", "clip": "Sound/Special/Mummy/Bugs", "loop": True}])
    for i, (x, y) in enumerate([(-0.9, 0.3), (0.95, -0.4), (0.25, 1.05)]):
        b = Node("Bug%d" % (i + 1), at(x, y), skeleton={"skeletonData": "Skeletons/Effects/Bug", "animation": "Idle",
                                                        "loop": True, "sortingOrder": ORDER["target"] + 1})
        b.add(Node("Daisy%d" % (i + 1), at(x, y), L.spr("Daisy", P.bug_squashed()), ORDER["target"] + 1, visible=False))
        bugs.add(b)
    nodes.append(bugs)
    nodes.append(Node("Web1", at(-1.55, 1.8), L.spr("Web", P.cobweb()), ORDER["target"]))
    nodes.append(Node("Web2", at(1.55, -1.3), L.spr("Web", P.cobweb()), ORDER["target"]))
    nodes.append(falling("Scarab1", at(-1.2, -2.6), L.spr("Scarab", P.scarab())))
    nodes.append(falling("Scarab2", at(1.1, -3.1), L.spr("Scarab", P.scarab())))
    gold = Sprite(2.9, 3.3)
    gold.path(P.face_outline(), gold.radial("#fff2a8", "#e0a82a"), INK, 5)
    nodes.append(Node("Mask", P.FACE, L.spr("Mask", gold), ORDER["mask"], visible=False))
    dust = Sprite(5.0, 2.0)
    for (x, y, r) in [(-180, 40, 60), (-80, 60, 50), (60, 50, 64), (190, 30, 56)]:
        dust.path(blob(x, y, r, 9, 0.25, x), "#d9c49a", None, 0, 0.8)
    nodes.append(Node("Obstacles", (0, 1.6), L.spr("Obstacles", dust), ORDER["obstacle"]))
    nodes.append(helper("HairTop", at(0, 2.0)))
    nodes.append(helper("MaskSpot", at(0, 0.1)))

    L.stage(step("Scissors2", ["Wraps"], zoom="ZoomOut", bar="Count", title="Unwrap"),
            step("Brooch", ["Bug1", "Bug2", "Bug3"], zoom="ZoomOut", bar="Count", ptt="ListTarget", title="Bugs"),
            step("Brush3", ["Web1", "Web2"], zoom="ZoomOut", ptt="ListTarget"))
    L.stage(step("Scissors3", ["Locks"], zoom="ZoomOut", bar="Count", title="Trim"),
            step("Hook", ["Scarab1", "Scarab2"], zoom="ZoomOut", bar="Count", ptt="ListTarget", title="Beetles"),
            step("HairWarmer", ["HairTop"], zoom="ZoomOut"))
    L.stage(step("Skin", ["Face_1"], bar="Percentage", title="Skin"),
            step("Eyes", ["EyeL", "EyeR"], eye="Open"),
            step("Mask", ["MaskSpot"], zoom="ZoomOut"))
    L.write(nodes, lid=mix("#d9ccb0", skin, 0.8), shake=True, crack=CRACK)
    return L


# ---------------------------------------------------------------------------------------------
# Level 4: TheWitch, a warty forest witch and her potion
# ---------------------------------------------------------------------------------------------
def the_witch(out):
    L = Level("TheWitch", out, 3)
    green, skin = "#9fcf7a", "#ffd8c2"
    nodes = [L.background(bg_forest)]
    # body, face, mouth, nose, ear, hair, eyeBall: DrinkHolyWater on this level moves each to its new look
    nodes.append(Node("Body", P.BODY).add(
        Node("Body_0", P.BODY, L.spr("Body_0", P.body(green, "#5a4a6a", "robe", trim="#8a7a9a", dirty=True)), ORDER["body"]),
        Node("Body_1", P.BODY, L.spr("Body_1", P.body(green, "#5a4a6a", "robe", trim="#8a7a9a")), ORDER["body"],
             visible=False),
        Node("Body_2", P.BODY, L.spr("Body_2", P.body(skin, "#8e5cd0", "gown", accent="#ffd24a")), ORDER["body"],
             visible=False)))
    nodes.append(Node("Ear", P.EARS).add(
        Node("Ear_0", P.EARS, L.spr("Ear_0", P.ears_pair(green, "pointy")), ORDER["ear"]),
        Node("Ear_1", P.EARS, L.spr("Ear_1", P.ears_pair(green)), ORDER["ear"], visible=False),
        Node("Ear_2", P.EARS, L.spr("Ear_2", P.ears_pair(skin)), ORDER["ear"], visible=False)))
    nodes.append(Node("Face", P.FACE).add(
        Node("Face_0", P.FACE, L.spr("Face_0", P.face(green, "witch", blush=False)), ORDER["face"]),
        Node("Face_1", P.FACE, L.spr("Face_1", P.face(mix(green, skin, 0.55))), ORDER["face"] + 1, visible=False,
             color=[1, 1, 1, 0]),
        Node("Face_2", P.FACE, L.spr("Face_2", P.face(skin, "glow")), ORDER["face"] + 2, visible=False)))
    pink = Node("FacePink", at(0, -0.45), L.spr("FacePink", P.blush_overlay()), ORDER["pink"], visible=False)
    pink.children = points_grid(-0.72, FY - 0.45, 0.6, 0.3, 2, 2, "BlushL") + points_grid(0.72, FY - 0.45, 0.6, 0.3, 2, 2, "BlushR")
    nodes.append(pink)
    nodes.append(Node("EyeIn", (0, P.EYES_Y)).add(
        Node("EyeIn_0", (0, P.EYES_Y), L.spr("EyeIn_0", P.eye_whites()), ORDER["eyein"]),
        Node("EyeIn_1", (0, P.EYES_Y), L.spr("EyeIn_1", P.eye_whites()), ORDER["eyein"], visible=False)))
    nodes.append(Node("EyeBall", (0, P.EYES_Y)).add(
        pupils_following(L, "EyeBall_0", "#d23a3a"),
        pupils_following(L, "EyeBall_1", "#8e5cd0", suffix="_1", active=False)))
    # eyeBrow: the drawn brow goes to eyeBrow[last]
    nodes.append(Node("EyeBrow", (0, P.BROW_Y)).add(
        Node("Brow_0", (0, P.BROW_Y), L.spr("Brow_0", P.brows("thin", "#9a9a8a")), ORDER["brow"]),
        Node("Brow_1", (0, P.BROW_Y), L.spr("Brow_1", P.brow_item(1)), ORDER["brow"] + 1, visible=False)))
    lash1 = Node("Lash_1", (0, P.EYES_Y + 0.1), L.spr("Lash_1", P.lashes("mascara", "#2d2130")), ORDER["lash"], visible=False)
    lash1.children = points_line(-0.8, P.EYES_Y + 0.22, 0.8, P.EYES_Y + 0.22, 5, "LashPt")
    nodes.append(Node("EyeLash", (0, P.EYES_Y + 0.1)).add(
        Node("Lash_0", (0, P.EYES_Y + 0.1), L.spr("Lash_0", P.lashes("plain", "#6a6a5a")), ORDER["lash"]), lash1))
    nodes.append(Node("Nose", P.NOSE).add(
        Node("Nose_0", P.NOSE, L.spr("Nose_0", P.nose("warty", green)), ORDER["nose"]),
        Node("Nose_1", P.NOSE, L.spr("Nose_1", P.nose("long", green)), ORDER["nose"], visible=False),
        Node("Nose_2", P.NOSE, L.spr("Nose_2", P.nose_item(3, skin)), ORDER["nose"], visible=False)))
    # mouth: Syringe shows [1]; the potion shows [2]; BrushTeeth on this level shows [3]
    nodes.append(Node("Mouth", P.MOUTH).add(
        Node("Mouth_0", P.MOUTH, L.spr("Mouth_0", P.mouth("snaggle")), ORDER["mouth"]),
        Node("Mouth_1", P.MOUTH, L.spr("Mouth_1", P.mouth("flat")), ORDER["mouth"], visible=False),
        Node("Mouth_2", P.MOUTH, L.spr("Mouth_2", P.mouth("yellowgrin")), ORDER["mouth"], visible=False),
        Node("Mouth_3", P.MOUTH, L.spr("Mouth_3", P.mouth("whitegrin")), ORDER["mouth"], visible=False)))
    mo = Sprite(0.8, 0.6)
    mo.ellipse(0, 0, 24, 20, "#7a2a3a")
    mo.ellipse(0, 10, 12, 6, "#e86a78", None, 0)
    nodes.append(Node("MouthOpen", P.MOUTH, L.spr("MouthOpen", mo), ORDER["mouthopen"], visible=False))
    nodes.append(teeth_target(L))
    beard = Node("Beard", at(0, -1.25), L.spr("Beard", stubble("#7a7a6a")), ORDER["beard"])
    beard.children = [Node("Stubble%d" % (i + 1), at(x, -1.25 + y), "", ORDER["beard"] + 1)
                      for i, (x, y) in enumerate([(-0.35, 0.05), (0.0, -0.08), (0.35, 0.05)])]
    nodes.append(beard)
    nodes.append(Node("FaceBlood", at(0, 0)))
    nodes.append(Node("Hair", P.HAIR).add(
        Node("Hair_0", P.HAIR, L.spr("Hair_0", P.hair("#a8a8a0", "long", 20, messy=True, shine=False)), ORDER["hair"]),
        Node("Hair_1", P.HAIR, L.spr("Hair_1", P.hair("#a8a8a0", "long", 20)), ORDER["hair"], visible=False),
        Node("Hair_2", P.HAIR, L.spr("Hair_2", P.hair("#6a3aa8", "long", 60)), ORDER["hair"], visible=False)))
    frizz = Node("Frizz", at(0, 1.9))
    for i, (x, y, b) in enumerate([(-1.3, 1.5, -1), (-0.7, 2.1, -1), (0.0, 2.35, 1), (0.7, 2.1, 1), (1.3, 1.5, 1)]):
        frizz.add(Node("Frizz%d" % (i + 1), at(x, y), L.spr("Frizz%d" % (0 if b < 0 else 1), P.strand_piece("#c8c8b8", b)),
                       ORDER["strand"]))
    nodes.append(frizz)
    nodes.append(Node("Wart1", at(-0.62, -0.32), L.spr("Wart", P.wart(green)), ORDER["target"]))
    nodes.append(Node("Wart2", at(0.7, 0.55), L.spr("Wart", P.wart(green)), ORDER["target"]))
    for nm, x, sx in (("HornLeft", -0.55, -1), ("HornRight", 0.55, 1)):
        h = Node(nm, at(x, 1.38), L.spr(nm, P.horn(green, sx)), ORDER["target"])
        h.add(Node("Plaster" + nm[4:], at(x, 1.2), L.spr("Plaster", P.plaster()), ORDER["blood"], visible=False,
                   color=[1, 1, 1, 0]))
        nodes.append(h)
    nodes.append(helper("PotionSpot", P.MOUTH))

    L.stage(step("Syringe", ["Wart1", "Wart2"], ptt="ListTarget", bar="Count", title="Warts"),
            step("Knife", ["HornLeft", "HornRight"], zoom="ZoomOut", ptt="ListTarget"),
            step("Scissors2", ["Frizz"], zoom="ZoomOut", bar="Count", title="Frizz"))
    L.stage(step("ShavingCream", ["Beard"], bar="Count", title="Foam"),
            step("Shave", ["Beard"], bar="Count", title="Shave"),
            step("WaterMagic", ["PotionSpot"], zoom="ZoomOut"),
            step("BrushTeeth", ["Teeth"], bar="Count", title="Teeth"))
    L.stage(step("EyebrowPencil", ["Brow_1"], eye="Open", sel="Draw", item="EyebrowPencil"),
            step("Mascara", ["Lash_1"], eye="Open"),
            step("Blusher", ["FacePink"]))
    L.items("EyebrowPencil", [("%d_%s" % (i, n), P.brow_item(i)) for i, n in
                              enumerate(["Soft", "Arched", "Fine", "Bold", "Berry"])],
            prefab=draw_prefab_points(None, (0, P.BROW_Y), 1.6, 0.3, 4, 1, ORDER["brow"] + 1))
    L.write(nodes, lid=mix(green, skin, 0.8))
    return L


def stubble(c):
    s = Sprite(1.4, 0.6)
    for i in range(22):
        x = -55 + (i * 37) % 110
        y = -14 + (i * 13) % 28
        s.line(x, y, x + 2, y + 7, c, 3)
    return s


# ---------------------------------------------------------------------------------------------
# Level 5: SnowWhite, a frost princess from the snowy garden
# ---------------------------------------------------------------------------------------------
def snow_white(out):
    L = Level("SnowWhite", out, 4)
    skin, silver = "#ffe3d6", "#e8eef8"
    nodes = [L.background(bg_snow)]
    # body: Syringe2 hides body[0] and body[0][0] and shows body[1]
    b0 = Node("Body_0", P.BODY, L.spr("Body_0", P.body(skin, "#9aa8c0", "round", dirty=True)), ORDER["body"])
    cape = Sprite(5.0, 1.4)
    cape.path("M-200,-40 Q0,60 200,-40 L220,40 Q0,120 -220,40Z", "#7a8aa8", INK, 4)
    b0.add(Node("Shawl", (0, 4.6), L.spr("Shawl", cape), ORDER["body"] + 1))
    nodes.append(Node("Body", P.BODY).add(
        b0, Node("Body_1", P.BODY, L.spr("Body_1", P.body(skin, "#7ac4ff", "gown", accent="#ffffff")), ORDER["body"],
                 visible=False)))
    # ear: [0] the pair that receives the chosen ears (left, right), [1] the second pair (Syringe2)
    pair0 = Node("Ears_0", P.EARS)
    pair1 = Node("Ears_1", P.EARS)
    for nm, sx in (("EarLeft", -1), ("EarRight", 1)):
        pair0.add(Node(nm, (sx * P.EAR_DX, P.EARS[1]), L.spr("EarPlain", P.ear_one("#f0d8d0")), ORDER["hair"] + 2,
                       scale=(1, 1) if sx < 0 else (-1, 1)))
        pair1.add(Node(nm + "_B", (sx * P.EAR_DX, P.EARS[1]), L.spr("EarWarm", P.ear_one(skin)), ORDER["hair"] + 1,
                       visible=False, scale=(1, 1) if sx < 0 else (-1, 1)))
    nodes.append(Node("Ear", P.EARS).add(pair0, pair1))
    nodes.append(Node("Face", P.FACE).add(
        Node("Face_0", P.FACE, L.spr("Face_0", frosty_face()), ORDER["face"]),
        Node("Face_1", P.FACE, L.spr("Face_1", P.face(skin, "glow")), ORDER["face"] + 1, visible=False)))
    nodes.append(Node("EyeIn", (0, P.EYES_Y)).add(
        Node("EyeIn_0", (0, P.EYES_Y), L.spr("EyeIn_0", P.eye_whites()), ORDER["eyein"]),
        Node("EyeIn_1", (0, P.EYES_Y), L.spr("EyeIn_1", P.eye_whites()), ORDER["eyein"], visible=False)))
    nodes.append(Node("EyeBall", (0, P.EYES_Y)).add(
        pupils_following(L, "EyeBall_0", "#8a7ad8"),
        Node("EyeBall_1", (0, P.EYES_Y), L.spr("EyeBall_1", P.pupils("#8a7ad8")), ORDER["eyeball"], visible=False)))
    nodes.append(Node("EyeBrow", (0, P.BROW_Y)).add(
        Node("Brow_0", (0, P.BROW_Y), L.spr("Brow_0", P.brows("thin", "#d8dce8")), ORDER["brow"]),
        Node("Brow_1", (0, P.BROW_Y), L.spr("Brow_1", P.brows("arched", "#8a8ab8")), ORDER["brow"], visible=False)))
    nodes.append(Node("BrowPaint", (0, P.BROW_Y), L.spr("Brow_1", P.brows("arched", "#8a8ab8")), ORDER["brow"] + 1,
                      color=[1, 1, 1, 0.2]))
    nodes.append(Node("Nose", P.NOSE).add(
        Node("Nose_0", P.NOSE, L.spr("Nose_0", P.nose("button", "#e6ecf4")), ORDER["nose"]),
        Node("Nose_1", P.NOSE, L.spr("Nose_1", P.nose("button", skin)), ORDER["nose"], visible=False)))
    # mouth: Syringe2 hides [0] and shows [1]; Lips on this level dresses [1] and [1][0]
    m0 = Node("Mouth_0", P.MOUTH, L.spr("Mouth_0", P.mouth("chapped")), ORDER["mouth"])
    m0.add(Node("Frost", P.MOUTH, L.spr("Frost", frost_bits()), ORDER["mouth"] + 1))
    m1 = Node("Mouth_1", P.MOUTH, L.spr("Mouth_1", P.mouth("smile")), ORDER["mouth"], visible=False)
    m1.add(Node("Gloss", P.MOUTH, L.spr("Gloss", P.gloss()), ORDER["mouth"] + 1, visible=False))
    nodes.append(Node("Mouth", P.MOUTH).add(
        m0, m1, Node("Mouth_2", P.MOUTH, L.spr("Mouth_2", P.mouth("whitegrin")), ORDER["mouth"], visible=False)))
    # hair: Dryer shows hair[last] and hides hair[last-1]
    nodes.append(Node("Hair", P.HAIR).add(
        Node("Hair_0", P.HAIR, L.spr("Hair_0", P.hair("#c8ccd8", "long", 40, messy=True, shine=False)), ORDER["hair"]),
        Node("Hair_1", P.HAIR, L.spr("Hair_1", P.hair(silver, "long", 60)), ORDER["hair"], visible=False)))
    effect = Node("HairEffect", at(0, 1.3))
    for i, (x, y) in enumerate([(-1.2, 1.2), (-0.6, 2.1), (0.6, 2.1), (1.2, 1.2), (-1.45, -0.2), (1.45, -0.2)]):
        z = Node("Zone%d" % (i + 1), at(x, y), skeleton={"skeletonData": "Skeletons/Effects/ShampooGel", "animation": "Idle", "visible": False,
                                                         "loop": True, "sortingOrder": ORDER["haireffect"]})
        for k in range(2):
            z.add(Node("Suds%d_%d" % (i + 1, k + 1), at(x + (k - 0.5) * 0.3, y + 0.15 - k * 0.3),
                       skeleton={"skeletonData": "Skeletons/Effects/Bubble", "animation": "Idle", "visible": False, "loop": True,
                                 "sortingOrder": ORDER["haireffect"] + 1}))
        effect.add(z)
    nodes.append(effect)
    for i, (x, y) in enumerate([(-1.2, 1.15), (1.0, 0.95), (0.5, 2.0)]):
        b = Node("LadyBug%d" % (i + 1), at(x, y), skeleton={"skeletonData": "Skeletons/Effects/Bug", "animation": "Idle",
                                                            "loop": True, "sortingOrder": ORDER["target"] + 1})
        b.add(Node("Snowdrop%d" % (i + 1), at(x, y), L.spr("Snowdrop", P.bug_squashed()), ORDER["target"] + 1, visible=False))
        nodes.append(b)
    for i, (x, y) in enumerate([(-1.6, -1.6), (1.55, -2.2)]):
        nodes.append(Node("Fly%d" % (i + 1), at(x, y), skeleton={"skeletonData": "Skeletons/Effects/Fly", "animation": "Idle",
                                                                 "loop": True, "sortingOrder": ORDER["target"]},
                          components=[{"type": "RigidBody2D", "gravityScale": 0}]))
    # the frost bite is drawn on the cold face (face[0]), which the syringe's effect hides
    nodes.append(Node("FrostBite", at(0.62, -0.45), "", ORDER["target"]))
    sparkles = Node("Sparkles", at(0, 0))
    for i, (x, y) in enumerate([(-1.0, 1.0), (1.0, 0.8), (-1.15, -0.7), (1.1, -0.9)]):
        sparkles.add(Node("Sparkle%d" % (i + 1), at(x, y), skeleton={
            "skeletonData": "Skeletons/Effects/Sparkle", "animation": "Idle", "loop": True,
            "sortingOrder": ORDER["target"]}))
    nodes.append(sparkles)

    L.stage(step("Brooch", ["LadyBug1", "LadyBug2", "LadyBug3"], zoom="ZoomOut", bar="Count", ptt="ListTarget",
                 title="Ladybugs"),
            step("Racket", ["Fly1", "Fly2"], zoom="ZoomOut", ptt="ListTarget", bar="Count", title="Flies"),
            step("Syringe2", ["FrostBite"]))
    L.stage(step("Shampoo", ["HairEffect"], zoom="ZoomOut", bar="Count", title="Shampoo"),
            step("ShampooComb", ["HairEffect"], zoom="ZoomOut", bar="Count", title="Comb"),
            step("Shower", ["HairEffect"], zoom="ZoomOut", bar="Percentage", title="Rinse"),
            step("Dryer", ["HairEffect"], zoom="ZoomOut", bar="Count", title="Dry"))
    L.stage(step("Lips", ["Mouth_1"], sel="Drag", item="Lips"),
            step("Ear", ["EarLeft", "EarRight"], sel="Drag", item="Ear"),
            step("SkinBrush", ["BrowPaint"], eye="Open"),
            step("Mirror", ["Sparkles"], zoom="ZoomOut", bar="Count", title="Shine"))
    L.items("Lips", [("%d_%s" % (i, n), P.lips_item(i)) for i, n in enumerate(["Rose", "Berry", "Wine", "Peach", "Lilac"])])
    L.items("Ear", [("%d_%s" % (i, n), P.ear_one(skin, i)) for i, n in enumerate(["Plain", "Elf", "Gold", "Crystal", "Pearls"])])
    L.write(nodes, lid=mix("#e6ecf4", skin, 0.8))
    return L


def frost_bits():
    s = Sprite(1.2, 0.7)
    for (x, y) in [(-24, -6), (20, 4), (0, 10)]:
        s.sparkle(x, y, 7, "#dff4ff", "#8ab8d8")
    return s


def frosty_face():
    s = P.face("#e6ecf4", "pale", blush=False)
    s.defs.extend(frost_patch().defs)
    patch = frost_patch()
    s.group(patch.body, "translate(62,45)")
    return s


def frost_patch():
    s = Sprite(0.7, 0.5)
    s.path(blob(0, 0, 24, 8, 0.3, 7, 28, 18), "#bfe6ff", "#7ab0d8", 3, 0.85)
    s.sparkle(-6, -2, 8, "#ffffff")
    return s


# ---------------------------------------------------------------------------------------------
# Level 6: SoldierZombie, a tired field soldier back from the swamp
# ---------------------------------------------------------------------------------------------
def soldier_zombie(out):
    L = Level("SoldierZombie", out, 5)
    grey, skin = "#a8c09a", "#e8b48a"
    nodes = [L.background(bg_camp)]
    # body: JossStick on this level hides body[0] and shows body[1]
    nodes.append(Node("Body", P.BODY).add(
        Node("Body_0", P.BODY, L.spr("Body_0", P.body(grey, "#6b7a4a", "army", trim="#5a5a3a", dirty=True)), ORDER["body"]),
        Node("Body_1", P.BODY, L.spr("Body_1", P.body(skin, "#5a8a4a", "army", trim="#ffd24a")), ORDER["body"],
             visible=False)))
    nodes.append(Node("Ear", P.EARS).add(Node("Ear_0", P.EARS, L.spr("Ear_0", P.ears_pair(mix(grey, skin, 0.75))), ORDER["ear"]),
                                         Node("Ear_1", P.EARS, L.spr("Ear_1", P.ears_pair(skin)), ORDER["ear"], visible=False)))
    # face: [0] swamp skin, [1] the stitches (kept from the start), [2] Skin reveals it (SkinDone on
    # this level shows face[2]), [3] the fresh look after the joss stick
    f2 = Node("Face_2", P.FACE, L.spr("Face_2", P.face(mix(grey, skin, 0.6))), ORDER["face"] + 2, visible=False)
    f2.children = points_grid(FX, FY, 2.0, 2.4, 3, 3, "SkinPt")
    nodes.append(Node("Face", P.FACE).add(
        Node("Face_0", P.FACE, L.spr("Face_0", P.face(grey, "zombie", blush=False)), ORDER["face"]),
        Node("Face_1", P.FACE, L.spr("Face_1", P.face_overlay_stitches()), ORDER["face"] + 1),
        f2,
        Node("Face_3", P.FACE, L.spr("Face_3", P.face(skin, "glow")), ORDER["face"] + 3, visible=False)))
    dirt = Node("FaceDirty", P.FACE, "", ORDER["dirt"])
    for i, (x, y) in enumerate([(-0.6, 0.6), (0.65, -0.55), (-0.55, -0.6), (0.2, 1.0)]):
        dirt.add(Node("Bruise%d" % (i + 1), at(x, y), L.spr("Bruise", P.dirt_spot(5, 20, "#8a6aa8")), ORDER["spot"]))
    nodes.append(dirt)
    nodes.append(Node("EyeIn", (0, P.EYES_Y)).add(
        Node("EyeIn_0", (0, P.EYES_Y), L.spr("EyeIn_0", P.eye_whites("tired")), ORDER["eyein"]),
        Node("EyeIn_1", (0, P.EYES_Y), L.spr("EyeIn_1", P.eye_whites()), ORDER["eyein"], visible=False)))
    nodes.append(Node("EyeBall", (0, P.EYES_Y)).add(
        pupils_following(L, "EyeBall_0", "#5a6a3a", "dots"),
        Node("EyeShine", (0, P.EYES_Y), L.spr("EyeShine", P.eye_shine()), ORDER["iris"] + 1, visible=False)))
    nodes.append(Node("EyeBrow", (0, P.BROW_Y)).add(
        Node("Brow_0", (0, P.BROW_Y), L.spr("Brow_0", P.brows("bushy", "#4a4a3a")), ORDER["brow"]),
        Node("Brow_1", (0, P.BROW_Y), L.spr("Brow_1", P.brows("neat", "#4a3a2a")), ORDER["brow"], visible=False)))
    nodes.append(Node("Nose", P.NOSE).add(
        Node("Nose_0", P.NOSE, L.spr("Nose_0", P.nose("button", mix(grey, skin, 0.6))), ORDER["nose"]),
        Node("Nose_1", P.NOSE, L.spr("Nose_1", P.nose("button", skin)), ORDER["nose"], visible=False)))
    # mouth: Shave hides [0] and shows [1]
    nodes.append(Node("Mouth", P.MOUTH).add(
        Node("Mouth_0", P.MOUTH, L.spr("Mouth_0", P.mouth("frown")), ORDER["mouth"]),
        Node("Mouth_1", P.MOUTH, L.spr("Mouth_1", P.mouth("smile")), ORDER["mouth"], visible=False)))
    beard = Node("Beard", at(0, -1.05), L.spr("Beard", stubble("#4a4a3a")), ORDER["beard"])
    beard.children = [Node("Stubble%d" % (i + 1), at(x, -1.05 + y), "", ORDER["beard"] + 1)
                      for i, (x, y) in enumerate([(-0.4, 0.08), (-0.12, -0.1), (0.15, -0.1), (0.42, 0.08)])]
    nodes.append(beard)
    nodes.append(Node("Hair", P.HAIR).add(
        Node("Hair_0", P.HAIR, L.spr("Hair_0", P.hair("#4a4a3a", "short", shine=False)), ORDER["hair"]),
        Node("Hair_1", P.HAIR, L.spr("Hair_1", P.hair("#5a3a2a", "short")), ORDER["hair"], visible=False)))
    # the hat slot: its hidden picture is what the tool carries before a hat is chosen
    nodes.append(Node("Hat", P.HAT, L.spr("Hat", P.hat_item(1)), ORDER["hat"], visible=False))
    needle = Node("Needle", at(0, 0))
    for i, (x, y, c) in enumerate([(-0.55, 1.1, "#ff5f8a"), (0.6, 1.0, "#5fb8ff"), (0.0, 1.45, "#ffd24a")]):
        needle.add(Node("Pin%d" % (i + 1), at(x, y), L.spr("Pin%d" % i, P.needle_pin(c)), ORDER["needle"], visible=False))
    nodes.append(needle)
    for i, (x, y) in enumerate([(-1.3, -3.3), (1.2, -4.0)]):
        mud = Sprite(0.8, 0.6)
        mud.path(blob(0, 0, 26, 9, 0.3, i + 2, 34, 22), "#7a5a36", None, 0, 0.9)
        nodes.append(Node("Mud%d" % (i + 1), at(x, y), L.spr("Mud%d" % i, mud), ORDER["target"]))
    # swamp muck and stray hairs on the head, brushed off with the mud on the uniform
    muck = P.hair_strays("#4a4a3a")
    muck.path(blob(-40, -170, 30, 9, 0.3, 5, 46, 22), "#7a5a36", None, 0, 0.9)
    nodes.append(Node("Mud3", P.HAIR, L.spr("Mud2", muck), ORDER["target"]))
    nodes.append(helper("IncenseSpot", at(0, 2.6)))
    nodes.append(helper("DropL", (-P.EYE_DX, P.EYES_Y)))
    nodes.append(helper("DropR", (P.EYE_DX, P.EYES_Y)))

    L.stage(step("Skin", ["Face_2"], bar="Percentage", title="Skin"),
            step("Needle", ["Pin1", "Pin2", "Pin3"], ptt="ListTarget", bar="Count", title="Pins"),
            step("JossStick", ["IncenseSpot"], zoom="ZoomOut"))
    L.stage(step("Concealer", ["FaceDirty"], bar="Count", title="Bruises"),
            step("ShavingCream", ["Beard"], bar="Count", title="Foam"),
            step("Shave", ["Beard"], bar="Count", title="Shave"))
    L.stage(step("Brush3", ["Mud1", "Mud2", "Mud3"], zoom="ZoomOut", ptt="ListTarget"),
            step("EyesDrop", ["DropL", "DropR"], eye="Open"),
            step("Hat", ["Hat"], zoom="ZoomOut", sel="Drag", item="Hat"))
    L.items("Hat", [("0_Blank", None)] + [("%d_%s" % (i, n), P.hat_item(i)) for i, n in
                                          enumerate(["Flowers", "Beret", "Tiara", "SunHat", "Bow"], 1)])
    L.write(nodes, lid=mix(grey, skin, 0.8), shake=True, crack=CRACK)
    return L


ALL = [mermaid, the_nun, mummy, the_witch, snow_white, soldier_zombie]

"""Scene-object templates of the characters, built from nodes placed in the character's local frame."""
import math

from artlib import Sprite

# Sorting orders of the character's layers.
ORDER = {
    "bg": -100, "body": 5, "ear": 8, "ear2": 9, "face": 10, "dirt": 15, "pink": 15, "spot": 16,
    "eyebag": 17, "eyein": 18, "eyeball": 19, "socket": 20, "iris": 21, "nose": 20, "mouth": 20,
    "mouthopen": 21, "lash": 22, "brow": 22, "beard": 22, "sign": 23, "blood": 24, "mask": 26,
    "veil": 28, "hair": 30, "strand": 31, "haireffect": 35, "target": 37, "hat": 40, "needle": 42,
    "obstacle": 45, "lid": 23,
}


class Node:
    def __init__(self, name, pos=(0.0, 0.0), sprite=None, order=0, visible=True, active=True,
                 children=None, components=None, color=None, scale=None, skeleton=None, material=None):
        self.name = name
        self.pos = pos  # in the character's local frame
        self.sprite = sprite  # resource path, "" for an empty sprite view, None for no sprite view
        self.order = order
        self.visible = visible
        self.active = active
        self.children = list(children or [])
        self.components = list(components or [])
        self.color = color
        self.scale = scale
        self.skeleton = skeleton  # dict of SkeletonView fields
        self.material = material  # the sprite's material floats ({"_Progress": 0.0} for an eyelid)

    def add(self, *nodes):
        self.children.extend(nodes)
        return self

    def to_json(self, parent_pos=(0.0, 0.0)):
        j = {"name": self.name}
        if not self.active:
            j["active"] = False
        rel = (round(self.pos[0] - parent_pos[0], 3), round(self.pos[1] - parent_pos[1], 3))
        if rel != (0, 0):
            j["position"] = [rel[0], rel[1], 0]
        if self.scale:
            j["scale"] = [self.scale[0], self.scale[1], 1]
        comps = []
        if self.sprite is not None:
            c = {"type": "SpriteView", "sortingOrder": self.order}
            if self.sprite:
                c["sprite"] = self.sprite
            if not self.visible:
                c["enabled"] = False
            if self.color:
                c["color"] = self.color
            if self.material is not None:
                c["material"] = self.material
            comps.append(c)
        if self.skeleton is not None:
            c = {"type": "SkeletonView"}
            c.update(self.skeleton)
            comps.append(c)
        comps.extend(self.components)
        if comps:
            j["components"] = comps
        if self.children:
            j["children"] = [ch.to_json(self.pos) for ch in self.children]
        return j


def points_grid(cx, cy, w, h, nx, ny, prefix="P", jitter=0.0):
    """Empty point nodes spread over a w x h box (for the sweeping tools)."""
    out = []
    k = 0
    for j in range(ny):
        for i in range(nx):
            x = cx - w / 2 + (i + 0.5) * w / nx + (jitter if j % 2 else 0)
            y = cy + h / 2 - (j + 0.5) * h / ny
            k += 1
            out.append(Node("%s%d" % (prefix, k), (round(x, 3), round(y, 3))))
    return out


def points_line(x0, y0, x1, y1, n, prefix="P"):
    return [Node("%s%d" % (prefix, i + 1), (round(x0 + (x1 - x0) * i / max(1, n - 1), 3),
                                         round(y0 + (y1 - y0) * i / max(1, n - 1), 3))) for i in range(n)]


def badge_icon(inner, bg="#fff3e0", ring="#ffb26b"):
    """An icon: a drawing inside a round badge (1.8 x 1.8 units)."""
    s = Sprite(1.8, 1.8)
    s.circle(0, 0, 84, s.radial("#ffffff", bg, 0.4, 0.3, 0.8), ring, 7)
    s.defs.extend(inner.defs)
    k = min(1.3 / inner.w, 1.3 / inner.h)
    s.group(inner.body, "scale(%s)" % round(k, 4))
    return s


def plain_icon(inner, size=1.8):
    """An icon that is the drawing alone, fitted into a square."""
    s = Sprite(size, size)
    s.defs.extend(inner.defs)
    k = min(size * 0.92 / inner.w, size * 0.92 / inner.h)
    s.group(inner.body, "scale(%s)" % round(k, 4))
    return s

"""Small SVG toolkit for the game's art.

Every sprite is drawn in its own frame: 100 SVG units are one world unit, the origin is the sprite's
centre and y points down (SVG's convention). `Sprite` collects the drawing and writes the source file;
render.py turns the sources into the PNGs the game loads (at 2x, 200 pixels per world unit).
"""
import math
import os

U = 100.0  # SVG units per world unit
INK = "#5b3a32"  # outline colour: a warm dark brown
STROKE = 4.5  # outline width in SVG units


def col(c, a=None):
    return c


def mix(c1, c2, t):
    """Blend two #rrggbb colours."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    m = [round(a[i] + (b[i] - a[i]) * t) for i in range(3)]
    return "#%02x%02x%02x" % tuple(m)


def darker(c, t=0.25):
    return mix(c, "#3a1f1a", t)


def lighter(c, t=0.35):
    return mix(c, "#fffaf0", t)


def fmt(v):
    s = "%.1f" % v
    return s[:-2] if s.endswith(".0") else s


def pts(points):
    return " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)


class Sprite:
    """One sprite: a w x h world-unit box around its centre."""

    _grad = 0

    def __init__(self, w, h):
        self.w = w
        self.h = h
        self.defs = []
        self.body = []

    # --- gradients -------------------------------------------------------------------------
    def radial(self, inner, outer, cx=0.35, cy=0.3, r=0.8):
        Sprite._grad += 1
        gid = "g%d" % Sprite._grad
        self.defs.append(
            '<radialGradient id="%s" cx="%s" cy="%s" r="%s"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></radialGradient>' % (gid, cx, cy, r, inner, outer))
        return "url(#%s)" % gid

    def linear(self, top, bottom, x1=0, y1=0, x2=0, y2=1):
        Sprite._grad += 1
        gid = "g%d" % Sprite._grad
        self.defs.append(
            '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (gid, x1, y1, x2, y2, top, bottom))
        return "url(#%s)" % gid

    def shaded(self, c):
        """A soft top-left lit fill for a base colour."""
        return self.radial(lighter(c, 0.3), darker(c, 0.12), 0.4, 0.3, 0.85)

    # --- shapes ----------------------------------------------------------------------------
    @staticmethod
    def _style(fill, stroke, sw, opacity, extra):
        s = 'fill="%s"' % (fill or "none")
        if stroke:
            s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
                stroke, fmt(sw))
        if opacity is not None and opacity < 1:
            s += ' opacity="%s"' % opacity
        if extra:
            s += " " + extra
        return s

    def add(self, raw):
        self.body.append(raw)

    def ellipse(self, cx, cy, rx, ry, fill, stroke=INK, sw=STROKE, opacity=None, extra="", rot=0):
        t = ' transform="rotate(%s %s %s)"' % (fmt(rot), fmt(cx), fmt(cy)) if rot else ""
        self.body.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s%s/>' % (
            fmt(cx), fmt(cy), fmt(rx), fmt(ry), self._style(fill, stroke, sw, opacity, extra), t))

    def circle(self, cx, cy, r, fill, stroke=INK, sw=STROKE, opacity=None, extra=""):
        self.ellipse(cx, cy, r, r, fill, stroke, sw, opacity, extra)

    def rect(self, x, y, w, h, fill, stroke=INK, sw=STROKE, rx=0, opacity=None, extra="", rot=0):
        t = ' transform="rotate(%s %s %s)"' % (fmt(rot), fmt(x + w / 2), fmt(y + h / 2)) if rot else ""
        self.body.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s%s/>' % (
            fmt(x), fmt(y), fmt(w), fmt(h), fmt(rx), self._style(fill, stroke, sw, opacity, extra), t))

    def path(self, d, fill, stroke=INK, sw=STROKE, opacity=None, extra=""):
        self.body.append('<path d="%s" %s/>' % (d, self._style(fill, stroke, sw, opacity, extra)))

    def poly(self, points, fill, stroke=INK, sw=STROKE, opacity=None, closed=True):
        tag = "polygon" if closed else "polyline"
        self.body.append('<%s points="%s" %s/>' % (tag, pts(points), self._style(fill, stroke, sw, opacity, "")))

    def line(self, x1, y1, x2, y2, stroke=INK, sw=STROKE, opacity=None):
        self.body.append('<line x1="%s" y1="%s" x2="%s" y2="%s" %s/>' % (
            fmt(x1), fmt(y1), fmt(x2), fmt(y2), self._style(None, stroke, sw, opacity, "")))

    def group(self, inner, transform):
        self.body.append('<g transform="%s">%s</g>' % (transform, "".join(inner)))

    def text(self, x, y, s, size, fill, weight="bold", anchor="middle", stroke=None, sw=0, family="DejaVu Sans"):
        st = ' stroke="%s" stroke-width="%s" stroke-linejoin="round" paint-order="stroke"' % (stroke, fmt(sw)) if stroke else ""
        self.body.append(
            '<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" text-anchor="%s" fill="%s"%s>%s</text>'
            % (fmt(x), fmt(y), family, fmt(size), weight, anchor, fill, st, s))

    # --- helpers ---------------------------------------------------------------------------
    def shine(self, cx, cy, rx, ry, opacity=0.55, rot=-25):
        self.ellipse(cx, cy, rx, ry, "#ffffff", None, 0, opacity, rot=rot)

    def sparkle(self, cx, cy, r, fill="#fff6c8", stroke=None, opacity=1.0):
        k = r * 0.28
        d = "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%sZ" % (
            fmt(cx), fmt(cy - r), fmt(cx + k), fmt(cy - k), fmt(cx + r), fmt(cy),
            fmt(cx + k), fmt(cy + k), fmt(cx), fmt(cy + r), fmt(cx - k), fmt(cy + k), fmt(cx - r), fmt(cy),
            fmt(cx - k), fmt(cy - k), fmt(cx), fmt(cy - r))
        self.path(d, fill, stroke, 2.5 if stroke else 0, opacity)

    def svg(self):
        w, h = self.w * U, self.h * U
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s %s %s %s">'
                '<defs>%s</defs>%s</svg>\n' % (fmt(w), fmt(h), fmt(-w / 2), fmt(-h / 2), fmt(w), fmt(h),
                                               "".join(self.defs), "\n".join(self.body)))


def blob(cx, cy, r, n=9, wobble=0.18, seed=1, rx=None, ry=None):
    """A closed wobbly outline (clouds, dirt, foam) as a smooth path."""
    rx = rx or r
    ry = ry or r
    pts_ = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + wobble * math.sin(seed * 12.9898 + i * 78.233) * (1 if i % 2 else -0.6)
        pts_.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return smooth_closed(pts_)


def smooth_closed(points):
    """Catmull-Rom through the points, closed, as cubic Bezier path data."""
    n = len(points)
    d = "M%s,%s" % (fmt(points[0][0]), fmt(points[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%s,%s %s,%s %s,%s" % (fmt(c1[0]), fmt(c1[1]), fmt(c2[0]), fmt(c2[1]), fmt(p2[0]), fmt(p2[1]))
    return d + "Z"


def smooth_open(points):
    n = len(points)
    d = "M%s,%s" % (fmt(points[0][0]), fmt(points[0][1]))
    for i in range(n - 1):
        p0 = points[i - 1] if i > 0 else points[0]
        p1, p2 = points[i], points[i + 1]
        p3 = points[i + 2] if i + 2 < n else points[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%s,%s %s,%s %s,%s" % (fmt(c1[0]), fmt(c1[1]), fmt(c2[0]), fmt(c2[1]), fmt(p2[0]), fmt(p2[1]))
    return d


class Output:
    """Collects every generated file: SVG sources (art/svg/<path>.svg) and JSON documents (assets/)."""

    def __init__(self, root):
        self.root = root
        self.svgs = {}
        self.docs = {}

    def sprite(self, path, spr, pivot=None, border=None):
        self.svgs[path] = (spr, pivot, border)
        return path

    def doc(self, path, obj):
        self.docs[path] = obj
        return path

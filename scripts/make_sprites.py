#!/usr/bin/env python3
"""Makes the interface's pictures as one sheet: data/Icons/sheet.png and data/Icons/sheet.json
(the rectangle of each picture, in pixels from the sheet's bottom left). The crop icons, their
outlined forms, the currencies, the tools and the interface's panels, bars and rings are drawn
from a few shapes with smooth edges, the same way on every run. Run it again after changing
the list; the output is committed. With --check it only says whether the committed files are
what it would make.
"""
import json
import math
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Icons")
ICON = 96  # the side of an icon, in pixels
PAD = 2    # empty pixels around each picture on the sheet, so that filtering does not bleed


def rgba(hex_colour, alpha=1.0):
    h = hex_colour.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, alpha)


# ---- shapes as signed distances in pixels (negative inside) ----

def circle(cx, cy, r):
    return ("circle", (cx, cy, r), (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry, angle=0.0):
    r = max(rx, ry)
    return ("ellipse", (cx, cy, rx, ry, math.radians(angle)), (cx - r, cy - r, cx + r, cy + r))


def box(x0, y0, x1, y1, radius=0.0):
    return ("box", (x0, y0, x1, y1, radius), (x0, y0, x1, y1))


def capsule(ax, ay, bx, by, r):
    return ("capsule", (ax, ay, bx, by, r), (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))


def polygon(*points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return ("polygon", points, (min(xs), min(ys), max(xs), max(ys)))


def ring(cx, cy, r, width):
    return ("ring", (cx, cy, r, width), (cx - r - width, cy - r - width, cx + r + width, cy + r + width))


def seg_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / l2))
    qx, qy = ax + t * dx - px, ay + t * dy - py
    return math.sqrt(qx * qx + qy * qy)


def distance(shape, x, y):
    kind, p, _ = shape
    if kind == "circle":
        cx, cy, r = p
        return math.hypot(x - cx, y - cy) - r
    if kind == "ring":
        cx, cy, r, w = p
        return abs(math.hypot(x - cx, y - cy) - r) - w / 2
    if kind == "ellipse":
        cx, cy, rx, ry, a = p
        dx, dy = x - cx, y - cy
        c, s = math.cos(-a), math.sin(-a)
        u, v = dx * c - dy * s, dx * s + dy * c
        k = math.hypot(u / rx, v / ry)
        if k == 0:
            return -min(rx, ry)
        # The distance along the ray scaled by the local radius: close enough for icons.
        return (k - 1) * math.hypot(u, v) / k
    if kind == "box":
        x0, y0, x1, y1, r = p
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) - r
    if kind == "capsule":
        ax, ay, bx, by, r = p
        return seg_distance(x, y, ax, ay, bx, by) - r
    if kind == "polygon":
        pts = p
        d = 1e9
        inside = False
        n = len(pts)
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            d = min(d, seg_distance(x, y, ax, ay, bx, by))
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return -d if inside else d
    raise ValueError(kind)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def draw(self, shape, colour, grow=0.0):
        x0, y0, x1, y1 = shape[2]
        m = grow + 2
        for y in range(max(0, int(y0 - m)), min(self.h, int(y1 + m) + 1)):
            for x in range(max(0, int(x0 - m)), min(self.w, int(x1 + m) + 1)):
                d = distance(shape, x + 0.5, y + 0.5) - grow
                cover = max(0.0, min(1.0, 0.5 - d))
                if cover > 0:
                    self.blend(x, y, colour, cover)

    def blend(self, x, y, colour, cover):
        r, g, b, a = colour
        a *= cover
        dst = self.px[y * self.w + x]
        out_a = a + dst[3] * (1 - a)
        if out_a <= 0:
            return
        for i, c in enumerate((r, g, b)):
            dst[i] = (c * a + dst[i] * dst[3] * (1 - a)) / out_a
        dst[3] = out_a

    def under(self, other):
        """Lays this picture under `other` (other drawn on top)."""
        for i, top in enumerate(other.px):
            if top[3] <= 0:
                continue
            dst = self.px[i]
            a = top[3]
            out_a = a + dst[3] * (1 - a)
            for k in range(3):
                dst[k] = (top[k] * a + dst[k] * dst[3] * (1 - a)) / out_a
            dst[3] = out_a


def picture(layers, size=ICON, outline=None):
    """layers: (shape, colour) pairs drawn in order; outline: a white rim of that width around
    all of them, drawn below."""
    c = Canvas(size, size)
    if outline:
        for shape, _ in layers:
            c.draw(shape, rgba("#FFFFFF"), grow=outline)
        top = Canvas(size, size)
        for shape, colour in layers:
            top.draw(shape, colour)
        c.under(top)
        return c
    for shape, colour in layers:
        c.draw(shape, colour)
    return c


# ---- the pictures ----

def leaf(cx, cy, angle, colour="#4CAF50", length=14, width=6):
    return (ellipse(cx, cy, length, width, angle), rgba(colour))


def fish(body, belly, fin):
    return [
        (polygon((14, 48), (4, 30), (4, 66)), rgba(fin)),
        (ellipse(52, 48, 36, 20), rgba(body)),
        (ellipse(56, 56, 24, 9), rgba(belly)),
        (polygon((44, 30), (60, 16), (64, 32)), rgba(fin)),
        (circle(74, 44, 5), rgba("#FFFFFF")),
        (circle(75, 44, 2.5), rgba("#212121")),
    ]


CROPS = {
    "Wheat": [(capsule(48, 88, 48, 30, 3), rgba("#B8892A"))]
    + [(ellipse(48 + dx, y, 7, 11, a), rgba("#E8C14A")) for y in (26, 40, 54) for dx, a in ((-8, 25), (8, -25))]
    + [(ellipse(48, 16, 6, 10), rgba("#F2D36B"))],
    "Corn": [leaf(36, 62, 60, "#5DAE3C", 26, 8), leaf(60, 62, -60, "#5DAE3C", 26, 8),
             (ellipse(48, 44, 16, 34), rgba("#F4C430")), (ellipse(44, 40, 5, 24), rgba("#FFE27A"))],
    "Tomato": [(circle(48, 54, 32), rgba("#E53935")), (circle(38, 44, 8), rgba("#FF8A80")),
               leaf(40, 24, 20, "#43A047", 12, 5), leaf(56, 24, -20, "#43A047", 12, 5),
               (capsule(48, 26, 48, 12, 3), rgba("#2E7D32"))],
    "Turnip": [leaf(38, 22, 60, "#43A047", 18, 6), leaf(58, 22, -60, "#43A047", 18, 6),
               (circle(48, 54, 28), rgba("#F3E9F7")), (ellipse(48, 38, 26, 14), rgba("#9C5BB5")),
               (capsule(48, 80, 48, 90, 2), rgba("#D7C4E0"))],
    "Eggplant": [(ellipse(52, 56, 22, 34, -30), rgba("#6A1B9A")), (ellipse(44, 50, 6, 16, -30), rgba("#9C4DCC")),
                 (polygon((30, 18), (54, 14), (48, 32)), rgba("#388E3C")), (capsule(38, 16, 30, 6, 3), rgba("#2E7D32"))],
    "Pumpkin": [(ellipse(30, 56, 18, 28), rgba("#EF6C00")), (ellipse(66, 56, 18, 28), rgba("#EF6C00")),
                (ellipse(48, 56, 20, 30), rgba("#FB8C00")), (capsule(48, 28, 52, 12, 4), rgba("#6D4C41"))],
    "Sunflower": [(circle(48 + 28 * math.cos(i * math.pi / 4), 48 + 28 * math.sin(i * math.pi / 4), 13),
                   rgba("#FDD835")) for i in range(8)] + [(circle(48, 48, 20), rgba("#6D4C41")),
                                                         (circle(44, 44, 6), rgba("#8D6E63"))],
    "SugarCane": [(capsule(36 + 12 * i, 88, 36 + 12 * i, 14 + 6 * i, 5), rgba("#8BC34A")) for i in range(3)]
    + [(capsule(31 + 12 * i, y, 41 + 12 * i, y, 1.5), rgba("#558B2F")) for i in range(3) for y in (40, 62)],
    "Pineapple": [leaf(40, 22, 70, "#388E3C", 16, 5), leaf(56, 22, -70, "#388E3C", 16, 5),
                  (capsule(48, 30, 48, 8, 4), rgba("#2E7D32")), (ellipse(48, 60, 24, 30), rgba("#F9A825")),
                  (capsule(30, 48, 66, 72, 1.5), rgba("#E65100")), (capsule(66, 48, 30, 72, 1.5), rgba("#E65100"))],
    "Grape": [(circle(x, y, 11), rgba("#7B1FA2")) for x, y in ((34, 36), (54, 36), (44, 52), (64, 50), (30, 54),
                                                               (50, 68), (38, 70), (46, 84))]
    + [leaf(54, 18, -20, "#4CAF50", 14, 6), (capsule(46, 26, 42, 12, 2.5), rgba("#6D4C41"))],
    "Apple": [(circle(36, 56, 26), rgba("#D32F2F")), (circle(60, 56, 26), rgba("#D32F2F")),
              (circle(36, 48, 7), rgba("#FF8A80")), (capsule(48, 30, 52, 12, 3), rgba("#6D4C41")),
              leaf(64, 18, -30, "#43A047", 12, 5)],
    "Lemon": [(ellipse(48, 52, 36, 26, -20), rgba("#FFEB3B")), (ellipse(38, 44, 8, 5, -20), rgba("#FFF9C4")),
              (circle(16, 64, 6), rgba("#FDD835")), (circle(80, 40, 6), rgba("#FDD835"))],
    "Orange": [(circle(48, 54, 32), rgba("#FB8C00")), (circle(38, 44, 7), rgba("#FFCC80")),
               leaf(60, 20, -30, "#43A047", 14, 6), (circle(48, 24, 3), rgba("#6D4C41"))],
    "Peach": [(circle(48, 54, 32), rgba("#FFAB91")), (ellipse(56, 56, 10, 26, 10), rgba("#FF8A65")),
              leaf(60, 20, -30, "#66BB6A", 14, 6)],
    "Milk": [(box(30, 22, 66, 88, 10), rgba("#FAFAFA")), (box(36, 10, 60, 26, 4), rgba("#1E88E5")),
             (box(30, 46, 66, 70, 0), rgba("#64B5F6")), (circle(48, 58, 7), rgba("#FAFAFA"))],
    "Egg": [(ellipse(48, 52, 28, 36), rgba("#FFF3E0")), (ellipse(38, 40, 7, 10, 20), rgba("#FFFFFF")),
            (ellipse(56, 66, 14, 10), rgba("#FFE0B2"))],
    "Wool": [(circle(x, y, r), rgba("#F5F5F5")) for x, y, r in ((30, 50, 18), (48, 40, 20), (66, 50, 18),
                                                                (40, 62, 18), (58, 62, 18))]
    + [(circle(44, 40, 6), rgba("#FFFFFF"))],
    "Honey": [(box(24, 34, 72, 86, 14), rgba("#FFB300")), (box(20, 24, 76, 38, 6), rgba("#8D6E63")),
              (ellipse(40, 56, 6, 12), rgba("#FFE082")), (capsule(60, 38, 60, 56, 4), rgba("#FFA000"))],
    "SmallFish": fish("#42A5F5", "#BBDEFB", "#1E88E5"),
    "MediumFish": fish("#66BB6A", "#C8E6C9", "#388E3C"),
    "RareFish": fish("#FFCA28", "#FFF8E1", "#FF8F00"),
}

COIN = [(circle(48, 48, 40), rgba("#C8961E")), (circle(48, 48, 33), rgba("#F5C242")),
        (circle(40, 40, 10), rgba("#FFE27A")), (box(44, 30, 52, 66, 4), rgba("#C8961E"))]
DIAMOND = [(polygon((16, 38), (32, 16), (64, 16), (80, 38), (48, 84)), rgba("#29B6F6")),
           (polygon((32, 16), (48, 38), (64, 16)), rgba("#B3E5FC")),
           (polygon((16, 38), (80, 38), (48, 84)), rgba("#4FC3F7")),
           (polygon((16, 38), (48, 38), (48, 84)), rgba("#81D4FA"))]
PARCEL = [(polygon((48, 14), (88, 40), (48, 66), (8, 40)), rgba("#7CC35A")),
          (polygon((8, 40), (48, 66), (48, 82), (8, 56)), rgba("#8D6E63")),
          (polygon((88, 40), (48, 66), (48, 82), (88, 56)), rgba("#6D4C41")),
          (capsule(28, 30, 48, 42, 1.5), rgba("#5E9E43")), (capsule(48, 24, 68, 36, 1.5), rgba("#5E9E43"))]
LAND = [(box(10, 18, 86, 80, 10), rgba("#8D6E63"))] + \
       [(capsule(20, y, 76, y, 3), rgba("#6D4C41")) for y in (32, 48, 64)]


def tools(gold):
    metal = "#FFD54F" if gold else "#B0BEC5"
    body = "#FFB300" if gold else None
    seed = [(box(24, 32, 72, 88, 14), rgba(body or "#A1887F")), (polygon((30, 34), (40, 14), (56, 14), (66, 34)),
                                                                 rgba(body or "#8D6E63")),
            (capsule(32, 32, 64, 32, 3.5), rgba("#5D4037")), (circle(48, 62, 10), rgba("#FFF8E1")),
            (ellipse(48, 62, 3, 6), rgba("#7CB342"))]
    can = [(ring(72, 52, 14, 7), rgba(body or "#1E88E5")), (box(24, 36, 68, 84, 10), rgba(body or "#42A5F5")),
           (capsule(26, 56, 6, 30, 5), rgba(body or "#1E88E5")), (circle(6, 28, 7), rgba(metal)),
           (box(30, 44, 42, 76, 5), rgba("#FFFFFF", 0.45))]
    scythe = [(capsule(24, 88, 64, 14, 4), rgba("#8D6E63")), (capsule(36, 64, 48, 70, 3), rgba("#6D4C41")),
              (polygon((62, 12), (90, 30), (70, 26), (40, 20)), rgba(metal)),
              (capsule(62, 12, 40, 20, 2), rgba("#FFFFFF", 0.7))]
    suffix = "_Gold" if gold else ""
    return {"SeedBag" + suffix: seed, "WateringCan" + suffix: can, "Scythe" + suffix: scythe}


def bike(slashed):
    layers = [(ring(24, 62, 16, 6), rgba("#37474F")), (ring(72, 62, 16, 6), rgba("#37474F")),
              (capsule(24, 62, 44, 36, 3.5), rgba("#E53935")), (capsule(44, 36, 72, 62, 3.5), rgba("#E53935")),
              (capsule(44, 36, 64, 36, 3.5), rgba("#E53935")), (capsule(44, 36, 40, 24, 3), rgba("#37474F")),
              (capsule(64, 36, 66, 22, 3), rgba("#37474F"))]
    if slashed:
        layers.append((capsule(14, 14, 82, 82, 5), rgba("#FFFFFF")))
        layers.append((capsule(14, 14, 82, 82, 3), rgba("#D32F2F")))
    return layers


def gear():
    """The settings button: a toothed wheel with a hole."""
    teeth = [(capsule(48 + 30 * math.cos(k * math.pi / 4), 48 + 30 * math.sin(k * math.pi / 4),
                      48 + 38 * math.cos(k * math.pi / 4), 48 + 38 * math.sin(k * math.pi / 4), 7), rgba("#FFFFFF"))
             for k in range(8)]
    return teeth + [(ring(48, 48, 22, 12), rgba("#FFFFFF"))]


def switch(on):
    """A settings switch: a white pill (tinted by the image) with its knob at the side it is on."""
    knob = 66 if on else 30
    return [(capsule(30, 48, 66, 48, 24), rgba("#FFFFFF")), (circle(knob, 48, 19), rgba("#9E9E9E")),
            (circle(knob, 48, 15), rgba("#FFFFFF"))]


INTERFACE = {
    "Swap": [(capsule(20, 34, 70, 34, 5), rgba("#FFFFFF")), (polygon((64, 20), (84, 34), (64, 48)), rgba("#FFFFFF")),
             (capsule(26, 62, 76, 62, 5), rgba("#FFFFFF")), (polygon((32, 48), (12, 62), (32, 76)), rgba("#FFFFFF"))],
    "Shop": [(box(16, 34, 80, 86, 10), rgba("#FFB74D")), (ring(48, 34, 16, 6), rgba("#FB8C00")),
             (box(16, 34, 80, 46, 4), rgba("#FB8C00"))],
    "Fishing": [(capsule(14, 84, 70, 12, 3.5), rgba("#8D6E63")), (capsule(70, 12, 80, 58, 1), rgba("#ECEFF1")),
                (ring(80, 66, 7, 3), rgba("#B0BEC5")), (circle(80, 54, 6), rgba("#E53935"))],
    "Video": [(box(14, 22, 82, 74, 14), rgba("#FFFFFF")), (polygon((40, 34), (62, 48), (40, 62)), rgba("#43A047"))],
    "Pastille": [(circle(48, 48, 36), rgba("#E53935")), (capsule(48, 26, 48, 52, 6), rgba("#FFFFFF")),
                 (circle(48, 68, 6), rgba("#FFFFFF"))],
    "Lock": [(ring(48, 38, 18, 8), rgba("#90A4AE")), (box(22, 42, 74, 86, 10), rgba("#FFC107")),
             (circle(48, 60, 7), rgba("#6D4C41")), (capsule(48, 60, 48, 74, 3), rgba("#6D4C41"))],
    "Bike": bike(False),
    "BikeOff": bike(True),
    "Plane": [(capsule(16, 50, 80, 50, 9), rgba("#F4F4F4")), (box(36, 30, 56, 72, 5), rgba("#E53935")),
              (box(14, 34, 22, 58, 3), rgba("#E53935")), (box(80, 36, 86, 64, 2), rgba("#37474F")),
              (capsule(26, 80, 70, 80, 3), rgba("#37474F"))],
    "Boat": [(polygon((10, 54), (86, 54), (72, 76), (22, 76)), rgba("#B5562E")),
             (box(34, 34, 62, 54, 4), rgba("#F4F4F4")), (circle(70, 24, 8), rgba("#CFD8DC"))],
    "Barn": [(polygon((14, 44), (48, 16), (82, 44)), rgba("#B71C1C")), (box(20, 42, 76, 84, 4), rgba("#E53935")),
             (box(38, 58, 58, 84, 3), rgba("#FFF8E1"))],
    "Map": [(polygon((12, 22), (36, 14), (60, 22), (84, 14), (84, 76), (60, 84), (36, 76), (12, 84)), rgba("#FFF3C4")),
            (capsule(36, 14, 36, 76, 2), rgba("#C9B37A")), (capsule(60, 22, 60, 84, 2), rgba("#C9B37A")),
            (circle(48, 46, 8), rgba("#E53935"))],
    "Close": [(capsule(26, 26, 70, 70, 7), rgba("#FFFFFF")), (capsule(70, 26, 26, 70, 7), rgba("#FFFFFF"))],
    "Piggy": [(polygon((26, 30), (34, 14), (44, 30)), rgba("#F06292")), (ellipse(46, 52, 34, 26), rgba("#F48FB1")),
              (capsule(28, 70, 28, 84, 6), rgba("#F06292")), (capsule(62, 70, 62, 84, 6), rgba("#F06292")),
              (ellipse(80, 52, 9, 11), rgba("#EC407A")), (circle(78, 48, 2.5), rgba("#AD1457")),
              (circle(78, 57, 2.5), rgba("#AD1457")), (circle(62, 42, 4), rgba("#37474F")),
              (capsule(38, 30, 54, 30, 3), rgba("#AD1457"))],
    "Shine": [(polygon((48, 2), (56, 40), (94, 48), (56, 56), (48, 94), (40, 56), (2, 48), (40, 40)),
               rgba("#FFF59D", 0.8)), (circle(48, 48, 18), rgba("#FFFDE7", 0.9))],
    "Settings": gear(),
    "SwitchOn": switch(True),
    "SwitchOff": switch(False),
}

# Plain white pieces that take their colour from the image showing them.
PIECES = {
    "Panel": (64, [(box(2, 2, 62, 62, 22), rgba("#FFFFFF"))]),
    "Bar": (64, [(box(2, 6, 62, 58, 24), rgba("#FFFFFF"))]),
    "Circle": (64, [(circle(32, 32, 30), rgba("#FFFFFF"))]),
    "Ring": (64, [(ring(32, 32, 26, 6), rgba("#FFFFFF"))]),
    "Shade": (64, [(box(2, 2, 62, 62, 22), rgba("#000000", 0.35))]),
}


def splash():
    """The loading screen's picture: a red barn under the sun on a field."""
    s = 256
    layers = [
        (circle(196, 60, 34), rgba("#FFD54F")),
        (box(8, 150, 248, 240, 40), rgba("#7CC35A")),
        (polygon((70, 150), (128, 96), (186, 150)), rgba("#B71C1C")),
        (box(78, 146, 178, 222, 4), rgba("#E53935")),
        (box(110, 176, 146, 222, 3), rgba("#FFF8E1")),
        (capsule(110, 176, 146, 222, 2), rgba("#B71C1C")),
        (capsule(146, 176, 110, 222, 2), rgba("#B71C1C")),
        (box(90, 160, 106, 174, 2), rgba("#FFF8E1")),
        (box(150, 160, 166, 174, 2), rgba("#FFF8E1")),
    ] + [(capsule(20 + 40 * i, 232, 44 + 40 * i, 232, 3), rgba("#5E9E43")) for i in range(6)]
    return picture(layers, s)


# The tutorial's pointing hand, its fingertip at the top middle of the picture.
TUTO_HAND = [
    (capsule(48, 10, 48, 50, 9), rgba("#FFCC99")),
    (capsule(61, 46, 61, 58, 8), rgba("#FFCC99")),
    (capsule(73, 50, 73, 62, 7), rgba("#FFCC99")),
    (box(30, 44, 80, 90, 14), rgba("#FFCC99")),
    (capsule(32, 66, 16, 50, 7), rgba("#FFCC99")),
    (capsule(42, 52, 42, 70, 1.5), rgba("#E0A47A")),
    (box(34, 84, 76, 94, 4), rgba("#42A5F5")),
]


def all_pictures():
    pics = {}
    for name, layers in CROPS.items():
        pics[name] = picture(layers)
        pics[name + "_Outlined"] = picture(layers, outline=4)
    pics["Coin"] = picture(COIN)
    pics["Diamond"] = picture(DIAMOND)
    pics["Parcel"] = picture(PARCEL)
    pics["Land"] = picture(LAND)
    for gold in (False, True):
        for name, layers in tools(gold).items():
            pics[name] = picture(layers)
    for name, layers in INTERFACE.items():
        pics[name] = picture(layers)
    for name, (size, layers) in PIECES.items():
        pics[name] = picture(layers, size)
    pics["Splash"] = splash()
    pics["TutoHand"] = picture(TUTO_HAND, outline=4)
    return pics


# ---- the sheet ----

def pack(pics, width=1024):
    """Shelves from the top, the tallest first. Answers (name -> (x, top, w, h), height)."""
    order = sorted(pics, key=lambda n: (-pics[n].h, n))
    places = {}
    x, y, shelf = PAD, PAD, 0
    for name in order:
        c = pics[name]
        if x + c.w + PAD > width:
            x, y, shelf = PAD, y + shelf + 2 * PAD, 0
        places[name] = (x, y, c.w, c.h)
        x += c.w + 2 * PAD
        shelf = max(shelf, c.h)
    height = y + shelf + PAD
    return places, height


def png(width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def build():
    pics = all_pictures()
    places, height = pack(pics)
    width = 1024
    rows = [bytearray(width * 4) for _ in range(height)]
    sprites = {}
    for name, (x, top, w, h) in sorted(places.items()):
        c = pics[name]
        for yy in range(h):
            row = rows[top + yy]
            for xx in range(w):
                r, g, b, a = c.px[yy * w + xx]
                i = (x + xx) * 4
                row[i:i + 4] = bytes((round(r * 255), round(g * 255), round(b * 255), round(a * 255)))
        # The sheet's rectangles count from its bottom left.
        sprites[name] = {"rect": [x, height - top - h, w, h]}
    sheet = {"sprites": sprites}
    return png(width, height, rows), (json.dumps(sheet, indent=1, sort_keys=True) + "\n").encode()


def main():
    check = "--check" in sys.argv[1:]
    picture_bytes, sheet_bytes = build()
    files = {os.path.join(ROOT, "sheet.png"): picture_bytes, os.path.join(ROOT, "sheet.json"): sheet_bytes}
    if check:
        stale = [p for p, data in files.items() if not os.path.exists(p) or open(p, "rb").read() != data]
        for p in stale:
            print("make_sprites: %s is not what the script makes" % os.path.relpath(p))
        return 1 if stale else 0
    os.makedirs(ROOT, exist_ok=True)
    for p, data in files.items():
        with open(p, "wb") as f:
            f.write(data)
    print("make_sprites: %d pictures in %s" % (len(json.loads(sheet_bytes)["sprites"]), os.path.relpath(ROOT)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

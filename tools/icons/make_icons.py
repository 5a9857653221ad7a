#!/usr/bin/env python3
"""Draws the HUD's icons (item kinds, badges, lock, globe, empty avatar) into content/icons/ as PNGs.

Every icon is a stack of filled shapes with vertical gradients and dark outlines, rasterised with
4 x 4 samples a pixel. Run from anywhere: python3 tools/icons/make_icons.py
"""
import math
import os
import struct
import zlib

SIZE = 96
SS = 4  # samples per pixel along each axis
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "icons")


# --- shapes: each is (inside(x, y) in unit coordinates with y down, bounding box) -------------

def circle(cx, cy, r):
    return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    return (lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, (cx - rx, cy - ry, cx + rx, cy + ry))


def ring(cx, cy, r0, r1):
    return (lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1, (cx - r1, cy - r1, cx + r1, cy + r1))


def rrect(cx, cy, w, h, r):
    hw, hh = w / 2, h / 2

    def inside(x, y):
        dx, dy = abs(x - cx) - (hw - r), abs(y - cy) - (hh - r)
        if dx <= 0 or dy <= 0:
            return abs(x - cx) <= hw and abs(y - cy) <= hh
        return dx * dx + dy * dy <= r * r
    return (inside, (cx - hw, cy - hh, cx + hw, cy + hh))


def poly(*pts):
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]

    def inside(x, y):
        c = False
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c
    return (inside, (min(xs), min(ys), max(xs), max(ys)))


def stroke(points, width):
    """A polyline of round-capped segments."""
    r = width / 2
    segs = list(zip(points, points[1:])) or [(points[0], points[0])]

    def inside(x, y):
        for (ax, ay), (bx, by) in segs:
            vx, vy = bx - ax, by - ay
            ll = vx * vx + vy * vy
            t = 0 if ll == 0 else max(0, min(1, ((x - ax) * vx + (y - ay) * vy) / ll))
            px, py = ax + vx * t - x, ay + vy * t - y
            if px * px + py * py <= r * r:
                return True
        return False
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return (inside, (min(xs) - r, min(ys) - r, max(xs) + r, max(ys) + r))


def union(*shapes):
    b = (min(s[1][0] for s in shapes), min(s[1][1] for s in shapes),
         max(s[1][2] for s in shapes), max(s[1][3] for s in shapes))
    return (lambda x, y: any(s[0](x, y) for s in shapes), b)


def minus(a, b):
    return (lambda x, y: a[0](x, y) and not b[0](x, y), a[1])


def star(cx, cy, r0, r1, n=5, turn=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(turn + i * 180 / n)
        r = r1 if i % 2 == 0 else r0
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(*pts)


# --- drawing ---------------------------------------------------------------------------------

def hexc(h, a=255):
    h = h.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), a)


class Canvas:
    def __init__(self):
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE * SIZE)]  # premultiplied

    def fill(self, shape, top, bottom=None, outline=None, width=0.035):
        if outline:
            self._fill(dilate(shape, width), hexc(outline) if isinstance(outline, str) else outline, None)
        self._fill(shape, hexc(top) if isinstance(top, str) else top,
                   (hexc(bottom) if isinstance(bottom, str) else bottom) if bottom else None)

    def _fill(self, shape, top, bottom):
        inside, (x0, y0, x1, y1) = shape
        px0, py0 = max(0, int(x0 * SIZE) - 1), max(0, int(y0 * SIZE) - 1)
        px1, py1 = min(SIZE, int(x1 * SIZE) + 2), min(SIZE, int(y1 * SIZE) + 2)
        span = max(1e-6, y1 - y0)
        for py in range(py0, py1):
            for px in range(px0, px1):
                hits = 0
                for sy in range(SS):
                    y = (py + (sy + 0.5) / SS) / SIZE
                    for sx in range(SS):
                        if inside((px + (sx + 0.5) / SS) / SIZE, y):
                            hits += 1
                if not hits:
                    continue
                cov = hits / (SS * SS)
                t = min(1, max(0, ((py + 0.5) / SIZE - y0) / span))
                c = top if bottom is None else tuple(top[i] + (bottom[i] - top[i]) * t for i in range(4))
                a = c[3] / 255 * cov
                d = self.px[py * SIZE + px]
                for i in range(3):
                    d[i] = c[i] / 255 * a + d[i] * (1 - a)
                d[3] = a + d[3] * (1 - a)

    def png(self, path):
        raw = bytearray()
        for y in range(SIZE):
            raw.append(0)
            for x in range(SIZE):
                r, g, b, a = self.px[y * SIZE + x]
                if a > 0:
                    r, g, b = r / a, g / a, b / a
                raw += bytes((round(r * 255), round(g * 255), round(b * 255), round(a * 255)))

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
        data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
        with open(path, "wb") as f:
            f.write(data)


def dilate(shape, d):
    inside, (x0, y0, x1, y1) = shape
    offs = [(d * math.cos(a * math.pi / 4), d * math.sin(a * math.pi / 4)) for a in range(8)]
    return (lambda x, y: inside(x, y) or any(inside(x + ox, y + oy) for ox, oy in offs),
            (x0 - d, y0 - d, x1 + d, y1 + d))


INK = "#1b1030"


def gem(c, cx=0.5, cy=0.52, s=1.0, top="#7ff6ff", bottom="#1a8fe0"):
    outer = poly((cx - 0.34 * s, cy - 0.12 * s), (cx - 0.18 * s, cy - 0.3 * s), (cx + 0.18 * s, cy - 0.3 * s),
                 (cx + 0.34 * s, cy - 0.12 * s), (cx, cy + 0.34 * s))
    c.fill(outer, top, bottom, INK)
    c.fill(poly((cx - 0.34 * s, cy - 0.12 * s), (cx + 0.34 * s, cy - 0.12 * s), (cx, cy + 0.34 * s)), "#2bb8f0",
           "#0d5fb0")
    c.fill(poly((cx - 0.14 * s, cy - 0.12 * s), (cx + 0.14 * s, cy - 0.12 * s), (cx, cy + 0.3 * s)), "#9ff8ff",
           "#3cc6f5")
    c.fill(poly((cx - 0.16 * s, cy - 0.27 * s), (cx - 0.04 * s, cy - 0.27 * s), (cx - 0.12 * s, cy - 0.15 * s)),
           (255, 255, 255, 220))


def digit(n, x, y, h, w=0.07):
    """Stroke paths of a digit in a box whose top left is (x, y)."""
    a = h * 0.55
    paths = {
        1: [[(x + a * 0.3, y + h * 0.2), (x + a * 0.6, y), (x + a * 0.6, y + h)]],
        2: [[(x, y + h * 0.22), (x + a * 0.3, y), (x + a * 0.8, y + h * 0.05), (x + a, y + h * 0.3),
             (x, y + h), (x + a, y + h)]],
        3: [[(x, y), (x + a, y), (x + a * 0.4, y + h * 0.45), (x + a, y + h * 0.7), (x + a * 0.6, y + h),
             (x, y + h * 0.9)]],
    }
    return [stroke(p, w) for p in paths[n]]


def letter_x(x, y, h, w=0.07):
    return [stroke([(x, y), (x + h * 0.7, y + h)], w), stroke([(x + h * 0.7, y), (x, y + h)], w)]


def draw_text(c, shapes, color="#ffffff"):
    for s in shapes:
        c.fill(s, color, None, INK, 0.03)


ICONS = {}


def icon(name):
    def wrap(f):
        ICONS[name] = f
        return f
    return wrap


@icon("coin")
def _(c):
    gem(c)


@icon("key")
def _(c):
    c.fill(ring(0.32, 0.36, 0.09, 0.2), "#ffe066", "#e0a100", INK)
    c.fill(union(stroke([(0.45, 0.48), (0.8, 0.83)], 0.1), stroke([(0.66, 0.69), (0.56, 0.79)], 0.08),
                 stroke([(0.76, 0.79), (0.66, 0.89)], 0.08)), "#ffe066", "#e0a100", INK)
    c.fill(circle(0.27, 0.3, 0.04), (255, 255, 255, 200))


@icon("sneaker")
def _(c):
    shoe = poly((0.12, 0.72), (0.16, 0.42), (0.34, 0.38), (0.5, 0.5), (0.8, 0.58), (0.88, 0.72))
    c.fill(shoe, "#ff5a5a", "#c0172f", INK)
    c.fill(rrect(0.5, 0.76, 0.8, 0.1, 0.05), "#ffffff", "#c8c8d8", INK)
    for i in range(3):
        c.fill(stroke([(0.36 + i * 0.08, 0.48 + i * 0.02), (0.42 + i * 0.08, 0.44 + i * 0.02)], 0.035), "#ffffff")
    c.fill(poly((0.2, 0.4), (0.05, 0.2), (0.22, 0.26), (0.14, 0.12), (0.32, 0.36)), "#ffffff", "#bfe8ff", INK)


@icon("magnet")
def _(c):
    u = union(minus(ring(0.5, 0.44, 0.14, 0.32), rrect(0.5, 0.22, 0.7, 0.44, 0.0)),
              rrect(0.27, 0.34, 0.18, 0.28, 0.0), rrect(0.73, 0.34, 0.18, 0.28, 0.0))
    c.fill(u, "#ff4d4d", "#b0102a", INK)
    c.fill(rrect(0.27, 0.24, 0.18, 0.14, 0.02), "#f2f4ff", "#a7b0c8", INK)
    c.fill(rrect(0.73, 0.24, 0.18, 0.14, 0.02), "#f2f4ff", "#a7b0c8", INK)


@icon("jetpack")
def _(c):
    c.fill(poly((0.3, 0.74), (0.38, 0.94), (0.44, 0.74)), "#ffe14d", "#ff5a1a")
    c.fill(poly((0.56, 0.74), (0.62, 0.94), (0.7, 0.74)), "#ffe14d", "#ff5a1a")
    c.fill(rrect(0.37, 0.46, 0.2, 0.5, 0.1), "#b8c4d8", "#5a6a88", INK)
    c.fill(rrect(0.63, 0.46, 0.2, 0.5, 0.1), "#b8c4d8", "#5a6a88", INK)
    c.fill(rrect(0.5, 0.44, 0.16, 0.2, 0.03), "#ffcc33", "#e08a00", INK)


@icon("trampoline")
def _(c):
    c.fill(union(stroke([(0.2, 0.6), (0.14, 0.86)], 0.07), stroke([(0.8, 0.6), (0.86, 0.86)], 0.07)), "#5a6a88",
           None, INK)
    c.fill(ellipse(0.5, 0.56, 0.38, 0.14), "#4dd2ff", "#1a6fd0", INK)
    c.fill(ellipse(0.5, 0.54, 0.28, 0.07), "#0f3d80")
    c.fill(stroke([(0.5, 0.4), (0.5, 0.14)], 0.07), "#ffffff", None, INK)
    c.fill(poly((0.38, 0.22), (0.5, 0.06), (0.62, 0.22)), "#ffffff", None, INK)


@icon("xpoint")
def _(c):
    c.fill(circle(0.5, 0.5, 0.4), "#ffe066", "#f08c00", INK)
    c.fill(ring(0.5, 0.5, 0.32, 0.36), (255, 255, 255, 120))
    draw_text(c, letter_x(0.22, 0.38, 0.26, 0.08) + digit(2, 0.5, 0.3, 0.4, 0.08))


@icon("hoverboard")
def _(c):
    c.fill(ellipse(0.5, 0.8, 0.34, 0.06), (120, 220, 255, 120))
    board = poly((0.08, 0.6), (0.2, 0.48), (0.86, 0.3), (0.94, 0.38), (0.82, 0.5), (0.16, 0.68))
    c.fill(board, "#ff7ac0", "#b01f7a", INK)
    c.fill(stroke([(0.26, 0.55), (0.8, 0.4)], 0.05), "#ffe14d")
    c.fill(stroke([(0.3, 0.62), (0.6, 0.54)], 0.03), (255, 255, 255, 200))


@icon("scoreBooster")
def _(c):
    c.fill(circle(0.5, 0.5, 0.4), "#ffa94d", "#e0440e", INK)
    c.fill(poly((0.5, 0.16), (0.76, 0.46), (0.6, 0.46), (0.6, 0.8), (0.4, 0.8), (0.4, 0.46), (0.24, 0.46)),
           "#ffffff", "#ffe9c8", INK)


@icon("headStart")
def _(c):
    c.fill(poly((0.4, 0.72), (0.5, 0.96), (0.6, 0.72)), "#ffe14d", "#ff5a1a")
    c.fill(poly((0.32, 0.7), (0.22, 0.82), (0.4, 0.74)), "#ff4d4d", None, INK)
    c.fill(poly((0.68, 0.7), (0.78, 0.82), (0.6, 0.74)), "#ff4d4d", None, INK)
    body = union(rrect(0.5, 0.5, 0.26, 0.46, 0.1), poly((0.37, 0.32), (0.5, 0.06), (0.63, 0.32)))
    c.fill(body, "#f2f4ff", "#9aa6c0", INK)
    c.fill(circle(0.5, 0.4, 0.07), "#4dd2ff", "#1a6fd0", INK, 0.02)


@icon("mysteryBox")
def _(c):
    c.fill(rrect(0.5, 0.56, 0.66, 0.56, 0.06), "#b77aff", "#5b22b0", INK)
    c.fill(rrect(0.5, 0.32, 0.74, 0.14, 0.04), "#d3a8ff", "#8a4de0", INK)
    draw_text(c, [stroke([(0.4, 0.5), (0.44, 0.44), (0.56, 0.44), (0.6, 0.52), (0.5, 0.6), (0.5, 0.66)], 0.07),
                  circle(0.5, 0.76, 0.045)], "#ffe066")


@icon("hoverbike")
def _(c):
    c.fill(ring(0.26, 0.66, 0.06, 0.13), "#4dd2ff", "#1a6fd0", INK)
    c.fill(ring(0.74, 0.66, 0.06, 0.13), "#4dd2ff", "#1a6fd0", INK)
    c.fill(poly((0.14, 0.54), (0.34, 0.4), (0.7, 0.38), (0.9, 0.5), (0.7, 0.58), (0.3, 0.6)), "#ff5a5a", "#a0102a",
           INK)
    c.fill(stroke([(0.62, 0.38), (0.7, 0.22), (0.8, 0.2)], 0.05), "#5a6a88", None, INK)


@icon("balloon")
def _(c):
    c.fill(stroke([(0.5, 0.7), (0.46, 0.8), (0.54, 0.9)], 0.025), "#ffffff", None, INK, 0.015)
    c.fill(ellipse(0.5, 0.4, 0.26, 0.31), "#ff7a7a", "#c0172f", INK)
    c.fill(ellipse(0.41, 0.3, 0.06, 0.09), (255, 255, 255, 170))


@icon("jetball")
def _(c):
    c.fill(circle(0.5, 0.5, 0.34), "#7affc8", "#10a070", INK)
    c.fill(minus(ring(0.5, 0.5, 0.36, 0.44), rrect(0.5, 0.3, 1, 0.3, 0)), "#ffe066", "#f08c00", INK)
    c.fill(ellipse(0.4, 0.38, 0.08, 0.06), (255, 255, 255, 180))


@icon("doubleCoin")
def _(c):
    gem(c, 0.38, 0.46, 0.7)
    gem(c, 0.62, 0.56, 0.7)
    draw_text(c, letter_x(0.1, 0.74, 0.16, 0.06) + digit(2, 0.24, 0.72, 0.2, 0.06), "#ffe066")


@icon("secretBox")
def _(c):
    c.fill(rrect(0.5, 0.6, 0.72, 0.46, 0.06), "#ffcc33", "#c06a00", INK)
    c.fill(ellipse(0.5, 0.38, 0.38, 0.16), "#ffe066", "#e08a00", INK)
    c.fill(rrect(0.5, 0.6, 0.12, 0.46, 0.02), "#8a4de0", "#5b22b0", INK, 0.02)
    c.fill(star(0.5, 0.5, 0.07, 0.16), "#ffffff", "#ffe9a8", INK, 0.02)


@icon("blueArrow")
def _(c):
    c.fill(poly((0.5, 0.1), (0.86, 0.5), (0.64, 0.5), (0.64, 0.88), (0.36, 0.88), (0.36, 0.5), (0.14, 0.5)),
           "#6fd6ff", "#1a5fd0", INK)


@icon("lock")
def _(c):
    c.fill(minus(ring(0.5, 0.4, 0.13, 0.22), rrect(0.5, 0.58, 0.6, 0.3, 0)), "#d0d6e6", "#7a86a0", INK)
    c.fill(rrect(0.5, 0.64, 0.6, 0.44, 0.08), "#ffcc33", "#c06a00", INK)
    c.fill(union(circle(0.5, 0.6, 0.06), rrect(0.5, 0.7, 0.05, 0.14, 0.02)), "#3a2a10")


@icon("world")
def _(c):
    c.fill(circle(0.5, 0.5, 0.4), "#5ac8ff", "#1a5fd0", INK)
    c.fill(poly((0.26, 0.3), (0.44, 0.22), (0.5, 0.36), (0.4, 0.5), (0.3, 0.46)), "#6be07a", "#1f9a3a")
    c.fill(poly((0.56, 0.5), (0.74, 0.46), (0.8, 0.62), (0.62, 0.78), (0.54, 0.66)), "#6be07a", "#1f9a3a")
    c.fill(ring(0.5, 0.5, 0.38, 0.4), (255, 255, 255, 90))
    c.fill(minus(ellipse(0.5, 0.5, 0.17, 0.4), ellipse(0.5, 0.5, 0.15, 0.38)), (255, 255, 255, 110))


@icon("avatar_null")
def _(c):
    c.fill(circle(0.5, 0.5, 0.42), "#8a96b4", "#4a5674", INK)
    face = union(circle(0.5, 0.4, 0.15), minus(ellipse(0.5, 0.86, 0.28, 0.26), rrect(0.5, 1.0, 1, 0.1, 0)))
    c.fill(minus(face, minus(rrect(0.5, 0.5, 2, 2, 0), circle(0.5, 0.5, 0.4))), "#e8ecf6", "#b8c0d8")


BADGES = [("#e0955a", "#8a4a1a"), ("#e8ecf6", "#8a96b4"), ("#ffe066", "#c08000"), ("#6be07a", "#1f7a3a"),
          ("#6fb6ff", "#1a4fb0"), ("#ff6a7a", "#a0102a"), ("#e6c8ff", "#7a3ad0")]


def badge(n):
    def draw(c):
        top, bottom = BADGES[n - 1]
        shield = poly((0.5, 0.06), (0.86, 0.2), (0.82, 0.56), (0.5, 0.94), (0.18, 0.56), (0.14, 0.2))
        c.fill(shield, top, bottom, INK)
        c.fill(poly((0.5, 0.14), (0.76, 0.25), (0.73, 0.53), (0.5, 0.83), (0.27, 0.53), (0.24, 0.25)),
               (255, 255, 255, 60))
        # n pips in rows: the rank reads at a glance.
        rows = [n] if n <= 3 else [(n + 1) // 2, n // 2]
        for ri, count in enumerate(rows):
            y = 0.42 + (ri - (len(rows) - 1) / 2) * 0.2
            for i in range(count):
                x = 0.5 + (i - (count - 1) / 2) * 0.17
                c.fill(star(x, y, 0.035, 0.08), "#ffffff", "#ffe9a8", INK, 0.02)
    return draw


for i in range(1, 8):
    ICONS["badge_%d" % i] = badge(i)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in sorted(ICONS.items()):
        c = Canvas()
        draw(c)
        c.png(os.path.join(OUT, name + ".png"))
    print("%d icons in %s" % (len(ICONS), os.path.normpath(OUT)))


if __name__ == "__main__":
    main()

"""Small pixel-art toolkit for writing .sprite files (Python 3 standard library only).

Images are grids of palette characters ('.' is transparent). Parts are drawn by hand as text
blocks in the generator scripts and combined here: pasted, mirrored, shifted, outlined, recoloured.
"""

import os
import sys
import textwrap

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generated  # noqa: E402

T = "."  # transparent

# One step darker / lighter along the palette's ramps (see assets/sprites/palette.pal).
DARKER = {
    "w": "4", "4": "3", "3": "2", "2": "1", "1": "q", "q": "k",
    "c": "t", "t": "s", "s": "n", "n": "b", "b": "d", "d": "z", "z": "k",
    "p": "o", "o": "O", "O": "R",
    "i": "I", "I": "R",
    "L": "l", "l": "g", "g": "G", "G": "k",
    "a": "u", "u": "B", "B": "N", "N": "k",
    "e": "r", "r": "R", "R": "q",
    "H": "h", "h": "y", "y": "Y", "Y": "d",
    "m": "v", "v": "V", "V": "q",
}
LIGHTER = {
    "4": "w", "3": "4", "2": "3", "1": "2", "q": "1",
    "t": "c", "s": "t", "n": "s", "b": "n", "d": "b", "z": "d",
    "o": "p", "O": "o", "I": "i", "R": "r", "r": "e",
    "l": "L", "g": "l", "G": "g",
    "u": "a", "B": "u", "N": "B",
    "h": "H", "y": "h", "Y": "y",
    "v": "m", "V": "v",
}


BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def pad(img, n=1):
    return Img(img.w + 2 * n, img.h + 2 * n).paste(img, n, n)


def outlined(img, c="k"):
    """Outlined on a one-pixel margin (the result is two pixels wider and taller)."""
    return pad(img).outline(c)


def shaded(img, bottom=True, right=True):
    out = img
    if bottom:
        out = out.edge_shade(0, 1)
    if right:
        out = out.edge_shade(1, 0)
    return out


class Img:
    def __init__(self, w, h, fill=T):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    @staticmethod
    def parse(text):
        """A hand-drawn block: common indentation removed, blank lines at both ends dropped."""
        lines = textwrap.dedent(text).strip("\n").split("\n")
        lines = [l.rstrip() for l in lines]
        w = max(len(l) for l in lines)
        img = Img(w, len(lines))
        for y, line in enumerate(lines):
            for x, c in enumerate(line):
                img.px[y][x] = c if c != " " else T
        return img

    def copy(self):
        out = Img(self.w, self.h)
        out.px = [row[:] for row in self.px]
        return out

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y][x]
        return T

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h and c is not None:
            self.px[y][x] = c

    def paste(self, src, x=0, y=0, under=False):
        """Draws src's opaque pixels with its top-left at (x, y); under=True keeps ours on top."""
        for sy in range(src.h):
            for sx in range(src.w):
                c = src.px[sy][sx]
                if c == T:
                    continue
                if under and self.get(x + sx, y + sy) != T:
                    continue
                self.set(x + sx, y + sy, c)
        return self

    def flipx(self):
        out = self.copy()
        out.px = [row[::-1] for row in out.px]
        return out

    def flipy(self):
        out = self.copy()
        out.px = [row[:] for row in out.px[::-1]]
        return out

    def rot90(self):
        """Quarter turn clockwise."""
        out = Img(self.h, self.w)
        for y in range(self.h):
            for x in range(self.w):
                out.px[x][self.h - 1 - y] = self.px[y][x]
        return out

    def rot270(self):
        return self.rot90().rot90().rot90()

    def shifted(self, dx, dy):
        out = Img(self.w, self.h)
        out.paste(self, dx, dy)
        return out

    def crop(self, x, y, w, h):
        out = Img(w, h)
        for yy in range(h):
            for xx in range(w):
                out.px[yy][xx] = self.get(x + xx, y + yy)
        return out

    def recolor(self, mapping):
        out = self.copy()
        for row in out.px:
            for i, c in enumerate(row):
                if c in mapping:
                    row[i] = mapping[c]
        return out

    def silhouette(self, c, keep=()):
        out = self.copy()
        for row in out.px:
            for i, v in enumerate(row):
                if v != T and v not in keep:
                    row[i] = c
        return out

    def opaque(self, x, y):
        return self.get(x, y) != T

    def outline(self, c="k", diagonal=False):
        """Rings the opaque shape with c (in transparent cells next to it)."""
        out = self.copy()
        n4 = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        n8 = n4 + [(1, 1), (1, -1), (-1, 1), (-1, -1)]
        for y in range(self.h):
            for x in range(self.w):
                if self.opaque(x, y):
                    continue
                if any(self.opaque(x + dx, y + dy) for dx, dy in (n8 if diagonal else n4)):
                    out.px[y][x] = c
        return out

    def edge_shade(self, dx, dy, mapping=DARKER, skip=("k",)):
        """Darkens pixels whose neighbour in direction (dx, dy) is empty or outline: a rim of
        shadow on the side away from the light."""
        out = self.copy()
        for y in range(self.h):
            for x in range(self.w):
                c = self.px[y][x]
                if c == T or c in skip:
                    continue
                n = self.get(x + dx, y + dy)
                if n == T or n in skip:
                    out.px[y][x] = mapping.get(c, c)
        return out

    def bbox(self):
        xs = [x for y in range(self.h) for x in range(self.w) if self.px[y][x] != T]
        ys = [y for y in range(self.h) for x in range(self.w) if self.px[y][x] != T]
        if not xs:
            return (0, 0, 0, 0)
        return (min(xs), min(ys), max(xs) + 1, max(ys) + 1)

    # --- primitives -------------------------------------------------------------------------
    def rect(self, x0, y0, x1, y1, c):
        """Filled, both corners included."""
        for y in range(min(y0, y1), max(y0, y1) + 1):
            for x in range(min(x0, x1), max(x0, x1) + 1):
                self.set(x, y, c)
        return self

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy
        return self

    def ellipse(self, cx, cy, rx, ry, c, ring=None):
        """Filled ellipse centred on (cx, cy) (half-pixel centres allowed); ring draws only the
        pixels within that width of the edge."""
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                fx, fy = (x + 0.5 - cx) / max(rx, 0.01), (y + 0.5 - cy) / max(ry, 0.01)
                d = fx * fx + fy * fy
                if d <= 1.0:
                    if ring is None:
                        self.set(x, y, c)
                    else:
                        ix = (x + 0.5 - cx) / max(rx - ring, 0.01)
                        iy = (y + 0.5 - cy) / max(ry - ring, 0.01)
                        if ix * ix + iy * iy > 1.0:
                            self.set(x, y, c)
        return self

    def resample(self, w, h):
        """Nearest-neighbour resize (squash and stretch)."""
        out = Img(w, h)
        for y in range(h):
            for x in range(w):
                out.px[y][x] = self.px[min(self.h - 1, y * self.h // h)][min(self.w - 1,
                                                                              x * self.w // w)]
        return out

    def dissolve(self, amount, keep=()):
        """Removes pixels in a 4x4 ordered pattern: amount 0 keeps all, 1 removes all."""
        out = self.copy()
        for y in range(self.h):
            for x in range(self.w):
                if out.px[y][x] != T and out.px[y][x] not in keep:
                    if (BAYER[y % 4][x % 4] + 0.5) / 16 < amount:
                        out.px[y][x] = T
        return out

    def placed(self, w, h, x, y):
        """This image on a w x h canvas with its top-left at (x, y)."""
        return Img(w, h).paste(self, x, y)

    def rows(self):
        return ["".join(r) for r in self.px]


class SpriteFile:
    """Collects frames and writes one .sprite file that includes the shared palette."""

    def __init__(self, name, comment, generator):
        self.name = name
        self.comment = comment
        self.generator = generator
        self.frames = []
        self.extra_palette = []

    def frame(self, name, img, pivot=None, scale=1):
        assert all(n != name for n, *_ in self.frames), name
        self.frames.append((name, img, pivot, scale))

    def text(self):
        out = [generated.header("#")]
        out += ["# " + line if line else "#" for line in self.comment.strip().split("\n")]
        out.append("# Drawn in %s." % os.path.normpath(os.path.join("tools", "art", self.generator)))
        out.append("include palette.pal")
        for name, img, pivot, scale in self.frames:
            out.append("")
            out.append("frame " + name)
            if pivot is not None:
                out.append("pivot %s %s" % (fmt(pivot[0]), fmt(pivot[1])))
            if scale != 1:
                out.append("scale %d" % scale)
            out.extend("  " + r for r in img.rows())
            out.append("end")
        return "\n".join(out) + "\n"

    def write(self, folder):
        return generated.emit(os.path.join(folder, self.name + ".sprite"), self.text())


def fmt(v):
    return str(int(v)) if float(v).is_integer() else str(v)


ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SPRITES = os.path.join(ROOT, "assets", "sprites")

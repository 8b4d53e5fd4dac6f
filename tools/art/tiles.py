"""Level tiles and props. A tile is 16x16 pixels, one world unit, centred pivot.

Dirt blocks are raised: a lit top face and a darker front lip along the bottom, so a wall of
dirt reads as separate diggable blocks and still tiles without seams. Textures are a few placed
pebbles from a fixed seed, never per-pixel noise.
"""

import math
import random

from spritekit import Img, SpriteFile, DARKER, LIGHTER, outlined

GEN = "tiles.py"
S = 16


def pebbles(img, rng, count, colours, area=(1, 1, 14, 11), sizes=((2, 1), (1, 1), (2, 2))):
    x0, y0, x1, y1 = area
    for _ in range(count):
        w, h = rng.choice(sizes)
        x, y = rng.randint(x0, x1 - w), rng.randint(y0, y1 - h)
        c = rng.choice(colours)
        img.rect(x, y, x + w - 1, y + h - 1, c)
        # A lit pixel on top of larger stones.
        if w == 2 and h == 2:
            img.set(x, y, LIGHTER.get(c, c))
    return img


def dirt_block(seed, top="n", lip="b", lip_dark="d", hi="s"):
    rng = random.Random(seed)
    img = Img(S, S, top)
    pebbles(img, rng, 6, ["b", "s"], area=(1, 2, 15, 12))
    img.rect(0, 0, 15, 0, hi)
    img.rect(0, 13, 15, 13, lip)
    img.rect(0, 14, 15, 15, lip_dark)
    # Lip texture: vertical grain.
    for x in range(1, 15, rng.choice((3, 4))):
        img.set(x, 14 + rng.randint(0, 1), lip)
    # A seam down the right edge of the lip and a dent in the top light, so neighbouring blocks
    # stay apart in a wall of dirt.
    img.rect(15, 13, 15, 15, "z")
    img.set(15, 0, top)
    img.set(0, 0, "t")
    return img


def crack(img, stage, seed):
    rng = random.Random(seed)
    out = img.copy()
    paths = [[(7, 1), (6, 3), (8, 5), (7, 7), (9, 9)],
             [(9, 9), (12, 10), (14, 9)], [(7, 7), (4, 9), (3, 12)], [(8, 5), (11, 4), (12, 2)]]
    for path in paths[: 1 + stage * 2]:
        for (ax, ay), (bx, by) in zip(path, path[1:]):
            out.line(ax, ay, bx, by, "z")
    if stage:
        for x, y in ((6, 4), (8, 8), (4, 10)):
            out.set(x + 1, y, "d")
    return out


def ore(seed, colours, shapes):
    img = dirt_block(seed)
    for (x, y), shape in zip(((3, 3), (9, 6), (5, 9)), shapes):
        part = Img.parse(shape).recolor(colours)
        img.paste(outlined(part, "d"), x - 1, y - 1)
    return img


NUGGET = ["""
    hy
    yY
""", """
    .h.
    hyy
    yyY
""", """
    y
"""]
CRYSTAL = ["""
    .m
    mv
    vV
""", """
    m.
    wm
    mv
    vV
""", """
    mv
"""]


def gun_ore(seed):
    img = dirt_block(seed)
    # A gun's outline poking out of the dirt, with a glint.
    gun = Img.parse("""
        44444444
        33333333
        .nn2.2..
        .nn.....
        nn......
    """)
    img.paste(outlined(gun, "d"), 3, 4)
    img.set(5, 5, "w")
    img.set(12, 3, "H")
    img.set(13, 2, "h")
    img.set(11, 2, "h")
    return img


def stone_top(seed):
    rng = random.Random(seed)
    img = Img(S, S, "2")
    # Flagstones: offset courses of irregular slabs.
    for y in (0, 5, 10):
        img.rect(0, y + 4, 15, y + 4, "1")
        off = rng.randint(0, 5)
        for x in range(off, 16, rng.choice((6, 7))):
            img.rect(x, y, x, y + 3, "1")
            img.set(x + 1, y, "3")
        img.rect(0, y, 15, y, "3") if y == 0 else None
    img.rect(0, 15, 15, 15, "1")
    return img


def stone_face(seed):
    rng = random.Random(seed)
    img = Img(S, S, "1")
    img.rect(0, 0, 15, 0, "3")
    img.rect(0, 1, 15, 1, "2")
    for y in (2, 7, 12):
        img.rect(0, y, 15, y, "q")
        off = 0 if (y // 5) % 2 == 0 else 4
        for x in range(off, 16, 8):
            img.rect(x, y, x, y + 4, "q")
            img.set(x + 1, y + 1, "2")
            img.set(x + 2, y + 1, "2")
    img.rect(0, 15, 15, 15, "q")
    return img


def cave_floor(seed):
    """Packed earth: a few soft specks and, on one variant, a small crack. Kept quiet so that
    it tiles without a visible pattern and everything on it stands out."""
    rng = random.Random(seed)
    img = Img(S, S, "d")
    for _ in range(4):
        x, y = rng.randint(0, 14), rng.randint(0, 15)
        img.set(x, y, "b")
        if rng.random() < 0.5:
            img.set(x + 1, y, "b")
    for _ in range(2):
        img.set(rng.randint(0, 15), rng.randint(0, 15), "q")
    if seed % 3 == 2:
        img.line(4, 11, 6, 12, "z")
        img.set(7, 13, "z")
    return img


def cave_floor_wide(seed):
    """Four floor tiles in one frame, for rooms that lay their floor in blocks of 2 x 2."""
    img = Img(2 * S, 2 * S)
    for n, (x, y) in enumerate(((0, 0), (S, 0), (0, S), (S, S))):
        img.paste(cave_floor(50 + (seed + n * 2) % 3), x, y)
    return img


def wood_floor(seed):
    img = Img(S, S, "n")
    for y in (0, 4, 8, 12):
        img.rect(0, y, 15, y, "s")
        img.rect(0, y + 3, 15, y + 3, "b")
        seam = (y * 3 + seed * 5) % 16
        img.rect(seam, y, seam, y + 3, "b")
        img.set((seam + 9) % 16, y + 1, "b")
    return img


def grass(seed):
    rng = random.Random(seed)
    img = Img(S, S, "g")
    for _ in range(9):
        x, y = rng.randint(0, 15), rng.randint(1, 15)
        img.set(x, y, "l")
        img.set(x, y - 1, "L" if rng.random() < 0.4 else "l")
    for _ in range(3):
        x, y = rng.randint(0, 15), rng.randint(0, 15)
        img.set(x, y, "G")
    if seed % 2:
        x, y = rng.randint(3, 12), rng.randint(3, 12)
        for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
            img.set(x + dx, y + dy, "w")
        img.set(x, y, "h")
    return img


def pit():
    img = Img(S, S, "z")
    img.rect(0, 0, 15, 0, "k")
    return img


def pit_top():
    """The hole's far edge: the floor drops away and its wall shows."""
    img = Img(S, S, "z")
    img.rect(0, 0, 15, 1, "s")
    img.rect(0, 2, 15, 6, "b")
    img.rect(0, 7, 15, 9, "d")
    for x in range(1, 16, 4):
        img.rect(x, 3, x, 8, "d")
    return img


def puddle(seed):
    """Standing water: a dark pool with a lit rim along its top edge and a glint, clear round
    the pool so that it lies on any floor."""
    rng = random.Random(seed)
    img = Img(S, S)
    # Wide enough to run off the tile's sides, so that puddles side by side join into one pool.
    img.ellipse(8, 8, 9.6, 5.8, "N")
    img.ellipse(8, 8.4, 8.8, 4.8, "B")
    img.ellipse(8, 7.4, 8.9, 4.9, "u", ring=1)
    for _ in range(2):
        x, y = rng.randint(4, 10), rng.randint(7, 10)
        img.set(x, y, "a")
        img.set(x + 1, y, "a")
    return img


def crate(broken=False):
    if broken:
        img = Img(S, S)
        planks = [(1, 9, 7, 10), (8, 11, 14, 12), (3, 13, 10, 14), (10, 7, 11, 10)]
        for x0, y0, x1, y1 in planks:
            img.rect(x0, y0, x1, y1, "n")
            img.rect(x0, y0, x1, y0, "s")
        img.set(5, 12, "b")
        return img.outline("k")
    img = Img(14, 14, "n")
    img.rect(0, 0, 13, 0, "s")
    img.rect(0, 0, 0, 13, "s")
    img.rect(0, 11, 13, 13, "b")
    img.rect(1, 1, 12, 10, "s")
    img.rect(2, 2, 11, 9, "n")
    img.line(2, 2, 11, 9, "s")
    img.line(2, 3, 10, 9, "b")
    img.rect(0, 12, 13, 12, "d")
    for x, y in ((1, 1), (12, 1), (1, 10), (12, 10)):
        img.set(x, y, "3")
    return Img(S, S).paste(outlined(img), 0, 0)


def pot(broken=False):
    if broken:
        img = Img(S, S)
        for x0, y0, w, h in ((3, 10, 3, 2), (8, 12, 4, 2), (11, 9, 2, 2), (6, 13, 2, 1)):
            img.rect(x0, y0, x0 + w - 1, y0 + h - 1, "o")
            img.rect(x0, y0 + h - 1, x0 + w - 1, y0 + h - 1, "O")
        return img.outline("k")
    img = Img.parse("""
        ...pppppp...
        ...OOOOOO...
        ....oooo....
        ..oooooooo..
        .oppoooooooo
        .opooooooooO
        .oooooooooOO
        ..ooooooooO.
        ...OOOOOOO..
    """)
    img.rect(3, 5, 10, 5, "y")
    return Img(S, S).paste(outlined(img), 1, 3)


def boulder():
    img = Img(S, S)
    img.ellipse(8, 8.5, 7, 6.5, "2")
    img.ellipse(7, 7.5, 5, 4.5, "3")
    img.ellipse(6, 6, 2, 1.6, "4")
    img.set(5, 5, "w")
    img.line(9, 9, 12, 11, "1")
    img.line(9, 9, 9, 12, "1")
    img = img.edge_shade(0, 1).edge_shade(1, 0)
    return img.outline("k")


def stalagmite():
    img = Img(S, 24)
    for y in range(24):
        half = y * 6 / 23
        for x in range(int(8 - half), int(8 + half) + 1):
            img.set(x, y, "3" if x < 8 - half / 3 else ("2" if x < 8 + half / 2 else "1"))
    img.rect(2, 21, 14, 23, "2")
    img.rect(2, 23, 14, 23, "1")
    img.line(7, 6, 7, 18, "4")
    return img.outline("k").crop(0, 0, S, 24)


def spike_trap(stage):
    img = Img(S, S, "1")
    img.rect(0, 0, 15, 0, "2")
    img.rect(0, 15, 15, 15, "q")
    for y in (3, 10):
        for x in (3, 10):
            img.rect(x, y, x + 2, y + 1, "k")
            if stage == 1:
                img.set(x + 1, y, "3")
            elif stage == 2:
                img.rect(x + 1, y - 3, x + 1, y, "4")
                img.set(x + 1, y - 3, "w")
                img.set(x, y, "3")
                img.set(x + 2, y, "2")
    return img


def door(open_, keyed=False):
    """A door set in a wall: 16 wide, 24 tall (the top eight rows are wall above it)."""
    img = Img(S, 24)
    img.paste(stone_face(3).crop(0, 0, 16, 8), 0, 0)
    img.paste(stone_face(4), 0, 8)
    img.rect(1, 5, 14, 23, "q")
    img.rect(2, 6, 13, 23, "k")
    if not open_:
        wood, band = ("2", "3") if keyed else ("n", "2")
        img.rect(2, 6, 13, 23, wood)
        img.rect(2, 6, 13, 6, LIGHTER.get(wood, wood))
        for x in (5, 9):
            img.rect(x, 7, x, 23, DARKER[wood])
        for y in (9, 18):
            img.rect(2, y, 13, y, band)
            img.set(3, y, "4")
            img.set(12, y, "4")
        if keyed:
            img.rect(6, 12, 9, 15, "y")
            img.rect(6, 12, 9, 12, "h")
            img.set(7, 13, "k")
            img.set(8, 13, "k")
            img.set(7, 14, "k")
        else:
            img.set(11, 14, "y")
    else:
        img.rect(2, 6, 13, 8, "z")
        img.rect(2, 20, 13, 23, "d")
    return img


def hatch(open_, glow=0):
    img = Img(S, S)
    img.rect(1, 1, 14, 14, "2")
    img.rect(1, 1, 14, 1, "3")
    img.rect(1, 14, 14, 14, "1")
    if not open_:
        img.rect(3, 3, 12, 12, "n")
        for y in (5, 8, 11):
            img.rect(3, y, 12, y, "b")
        img.rect(3, 3, 12, 3, "s")
        img.rect(7, 6, 8, 7, "y")
        img.set(7, 6, "h")
    else:
        img.rect(3, 3, 12, 12, "z")
        glows = ["B", "u", "a"]
        img.ellipse(8, 9, 4, 3, glows[glow])
        img.ellipse(8, 9.5, 2.2, 1.6, "a" if glow < 2 else "w")
        for y in (4, 7, 10):
            img.rect(5, y, 10, y, "n")
        img.rect(5, 3, 5, 12, "b")
        img.rect(10, 3, 10, 12, "b")
    return img.outline("k")


def exit_beacon(step):
    """A shaft of cool light rising from an open hatch, so the way down can be found from across
    the room and over the dirt (the game draws it see-through): thin and broken up at the top,
    motes rising a few pixels per frame. Pivot at the bottom centre, on the hatch."""
    w, h = 14, 48
    img = Img(w, h)
    for y in range(h):
        half = 2 + 4 * y / (h - 1)  # widens towards the hatch
        for x in range(w):
            d = abs(x + 0.5 - w / 2)
            if d <= half:
                img.set(x, y, "w" if d < half * 0.3 else "a" if d < half * 0.7 else "u")
    faded = img.dissolve(0.5)
    for y in range(h // 2):
        img.px[y] = faded.px[y]
    for k in range(4):
        y = (k * 12 + step * 3) % (h - 4)
        img.set(3 + (k * 5) % 8, h - 1 - y, "w")
    return img


def portal(step, open_):
    img = Img(24, 24)
    img.ellipse(12, 12, 11, 11, "2")
    img.ellipse(12, 12, 9, 9, "1")
    for a in range(8):
        x = 12 + math.cos(a * math.pi / 4) * 10
        y = 12 + math.sin(a * math.pi / 4) * 10
        img.set(int(x), int(y), "3" if not open_ else ("m" if (a + step) % 2 else "a"))
    if open_:
        img.ellipse(12, 12, 8, 8, "V")
        for arm in range(3):
            pts = []
            for t in range(12):
                ang = arm * 2.094 + t * 0.42 + step * 0.52
                r = 7.6 - t * 0.55
                pts.append((round(12 + math.cos(ang) * r - 0.5), round(12 + math.sin(ang) * r - 0.5)))
            for i, ((ax, ay), (bx, by)) in enumerate(zip(pts, pts[1:])):
                img.line(ax, ay, bx, by, "v" if i < 4 else ("m" if i < 8 else "a"))
        img.ellipse(12, 12, 2, 2, "w")
    img = img.edge_shade(0, 1, skip=("k", "V", "m", "a", "w"))
    return img.outline("k")


def torch(step):
    img = Img(8, 16)
    img.rect(3, 8, 4, 15, "n")
    img.rect(3, 8, 3, 15, "s")
    img.rect(2, 8, 5, 9, "2")
    flames = [
        """
        ..h..
        .hHh.
        .hHhe
        ehHhe
        .eee.
        """,
        """
        ...h.
        ..hh.
        .hHh.
        ehHhe
        .eee.
        """,
        """
        .h...
        .hh..
        .hHhe
        ehHHe
        .eee.
        """,
    ]
    img.paste(Img.parse(flames[step]), 1, 3)
    out = img.outline("k")
    return out


def tent():
    img = Img(32, 28)
    for y in range(4, 26):
        half = (y - 4) * 14 / 21
        for x in range(int(16 - half), int(16 + half) + 1):
            img.set(x, y, "o" if x < 16 else "O")
    # The open flap.
    for y in range(12, 26):
        half = (y - 12) * 4 / 13
        for x in range(int(16 - half), int(16 + half) + 1):
            img.set(x, y, "z")
    img.line(16, 4, 16, 11, "p")
    img.line(16 - 1, 12, 16 - 5, 25, "p")
    for x in range(3, 30, 6):
        img.set(x, 25, "b")
    img.rect(15, 1, 16, 4, "n")
    img.set(17, 1, "r")
    img.set(18, 1, "r")
    img.set(17, 2, "r")
    return img.outline("k")


def bench():
    img = Img(24, 12)
    img.rect(1, 2, 22, 4, "s")
    img.rect(1, 2, 22, 2, "t")
    img.rect(1, 5, 22, 5, "b")
    for x in (3, 19):
        img.rect(x, 6, x + 1, 10, "n")
        img.rect(x + 1, 6, x + 1, 10, "b")
    return img.outline("k")


def gun_rack():
    img = Img(32, 24)
    img.rect(1, 2, 30, 3, "n")
    img.rect(1, 2, 30, 2, "s")
    img.rect(1, 20, 30, 21, "n")
    img.rect(1, 20, 30, 20, "s")
    for x in (2, 29):
        img.rect(x, 1, x + 1, 23, "b")
        img.rect(x, 1, x, 23, "n")
    guns = [(6, "3"), (13, "u"), (20, "l"), (26, "2")]
    for x, c in guns:
        img.rect(x, 4, x + 1, 19, c)
        img.rect(x, 4, x, 19, LIGHTER.get(c, c))
        img.rect(x - 1, 14, x + 2, 18, "n")
        img.set(x - 1, 14, "s")
    return img.outline("k")


def signpost():
    """A wooden board on a post: the camp's notice board, whose tips read one after another."""
    img = Img(18, 24)
    img.rect(8, 10, 9, 22, "n")
    img.rect(9, 10, 9, 22, "b")
    img.rect(1, 2, 16, 11, "s")
    img.rect(1, 2, 16, 3, "t")
    img.rect(1, 11, 16, 11, "b")
    for y, (x0, x1) in ((5, (3, 13)), (7, (3, 11)), (9, (3, 14))):
        img.rect(x0, y, x1, y, "n")
    img.set(2, 4, "k")
    img.set(15, 4, "k")
    return img.outline("k")


def locker(opened):
    """The camp's steel locker: closed with vents and a handle, or open on its shelves."""
    img = Img(16, 28)
    img.rect(0, 0, 15, 27, "u")
    img.rect(0, 0, 15, 1, "a")
    img.rect(14, 0, 15, 27, "B")
    img.rect(0, 26, 15, 27, "B")
    if opened:
        img.rect(2, 2, 13, 25, "q")
        for y in (9, 17):
            img.rect(2, y, 13, y, "2")
        img.rect(4, 12, 6, 16, "h")
        img.rect(9, 5, 11, 8, "3")
        img.rect(0, 1, 2, 26, "a")
        img.rect(2, 1, 2, 26, "u")
    else:
        img.rect(1, 13, 14, 13, "N")
        for y in (4, 6, 8, 18, 20, 22):
            img.rect(4, y, 11, y, "N")
        img.rect(12, 10, 12, 16, "3")
    return img.outline("k")


def vending_machine(lit):
    img = Img(20, 30)
    img.rect(0, 0, 19, 29, "r")
    img.rect(0, 0, 19, 1, "e")
    img.rect(0, 0, 1, 29, "e")
    img.rect(18, 0, 19, 29, "R")
    img.rect(0, 27, 19, 29, "R")
    img.rect(3, 4, 13, 19, "N")
    for y in (6, 10, 14):
        for x in (4, 7, 10):
            img.rect(x, y, x + 1, y + 2, "hmL"[(x + y) % 3])
        img.rect(3, y + 3, 13, y + 3, "2")
    if lit:
        img.line(4, 5, 12, 5, "a")
        img.set(4, 6, "a")
    img.rect(15, 6, 16, 12, "2")
    img.rect(15, 6, 16, 6, "4")
    img.rect(15, 8, 16, 8, "k")
    img.rect(15, 14, 16, 15, "y" if lit else "Y")
    img.rect(4, 22, 15, 25, "k")
    img.rect(4, 22, 15, 22, "1")
    img.rect(3, 2, 16, 2, "H" if lit else "h")
    return outlined(img)


def merchant(look):
    """A travelling trader behind a small counter: look 0 a hooded dealer in purple with a lamp,
    look 1 the scruffy fox-eared peddler in green the Raccoon meets."""
    img = Img(24, 30)
    robe, dark, trim = ("v", "V", "h") if look == 0 else ("g", "G", "y")
    # Body and hood.
    img.ellipse(12, 9, 6, 6, robe)
    img.rect(6, 12, 17, 22, robe)
    img.rect(15, 12, 17, 22, dark)
    img.ellipse(12, 10, 4, 4, "q")
    # Face in the hood's shade: two bright eyes.
    img.set(10, 10, "H")
    img.set(14, 10, "H")
    if look == 0:
        img.rect(11, 2, 13, 3, trim)
    else:
        for x0 in (6, 16):
            img.rect(x0, 1, x0 + 1, 4, "o")
            img.set(x0, 1, "p")
        img.rect(11, 13, 13, 14, "c")
    img.rect(6, 16, 17, 16, trim)
    # The counter in front, with coins on it.
    img.rect(1, 20, 22, 23, "n")
    img.rect(1, 20, 22, 20, "t")
    img.rect(1, 24, 22, 25, "b")
    for x in (3, 19):
        img.rect(x, 26, x + 1, 29, "b")
    img.rect(4, 18, 6, 19, "y")
    img.set(5, 18, "h")
    # A lamp on the counter.
    img.rect(18, 15, 20, 19, "Y")
    img.rect(19, 16, 19, 18, "H")
    return img.outline("k")


def shop_stand():
    """A low stone plinth a shop item sits on."""
    img = Img(16, 10)
    img.rect(1, 2, 14, 8, "2")
    img.rect(1, 2, 14, 3, "3")
    img.rect(1, 8, 14, 9, "1")
    img.rect(3, 4, 12, 4, "4")
    return img.outline("k")


def campfire(step):
    img = Img(S, S)
    logs = Img(S, S)
    logs.line(2, 13, 13, 10, "n")
    logs.line(2, 12, 13, 9, "s")
    logs.line(2, 9, 13, 13, "b")
    logs.line(2, 10, 13, 14, "n")
    for x, y in ((1, 14), (14, 14), (0, 12), (15, 12)):
        logs.set(x, y, "2")
    img.paste(logs.outline("k"))
    flames = [
        """
        ...h....
        ..hh..h.
        ..hHh.h.
        .hHHhhh.
        .hHHHhe.
        ehHHHHhe
        .eehhee.
        """,
        """
        .....h..
        .h..hh..
        .hhhHh..
        .hHHHh..
        ehHHHhe.
        ehHHHHhe
        .eehhee.
        """,
        """
        ..h.....
        ..hh.h..
        .hHhhh..
        .hHHHhh.
        .hHHHhe.
        ehHHHHhe
        .eehhee.
        """,
    ]
    img.paste(Img.parse(flames[step]), 4, 3)
    return img


def build(folder):
    t = SpriteFile("tiles", __doc__.strip(), GEN)
    for i in range(3):
        t.frame("Dirt_%d" % i, dirt_block(10 + i))
    for i in range(2):
        t.frame("Dirt_Cracked_%d" % i, crack(dirt_block(10), i, i))
    t.frame("Ore_Gold", ore(20, {}, NUGGET))
    t.frame("Ore_Gem", ore(21, {}, CRYSTAL))
    t.frame("Ore_Gun", gun_ore(22))
    for i in range(2):
        t.frame("Wall_Top_%d" % i, stone_top(30 + i))
    for i in range(2):
        t.frame("Wall_Face_%d" % i, stone_face(40 + i))
    for i in range(3):
        t.frame("Floor_Cave_%d" % i, cave_floor(50 + i))
    for i in range(3):
        t.frame("Floor_Cave_Wide_%d" % i, cave_floor_wide(i))
    for i in range(2):
        t.frame("Floor_Wood_%d" % i, wood_floor(i))
    for i in range(2):
        t.frame("Floor_Grass_%d" % i, grass(60 + i))
    for i in range(2):
        t.frame("Puddle_%d" % i, puddle(i))
    t.frame("Pit", pit())
    t.frame("Pit_Top", pit_top())
    for i in range(3):
        t.frame("SpikeTrap_%d" % i, spike_trap(i))
    paths = [t.write(folder)]

    p = SpriteFile("props", "Props that stand on the tiles: breakables, rocks, doors, exits, lights\n"
                   "and the camp's furniture. Centred pivots; doors are 16x24 (a wall row above).",
                   GEN)
    p.frame("Crate", crate())
    p.frame("Crate_Broken", crate(True))
    p.frame("Pot", pot())
    p.frame("Pot_Broken", pot(True))
    p.frame("Boulder", boulder())
    p.frame("Stalagmite", stalagmite())
    p.frame("Door_Closed", door(False))
    p.frame("Door_Open", door(True))
    p.frame("KeyDoor_Closed", door(False, keyed=True))
    p.frame("KeyDoor_Open", door(True, keyed=True))
    p.frame("Hatch_Closed", hatch(False))
    for i in range(3):
        p.frame("Hatch_Open_%d" % i, hatch(True, i))
    for i in range(4):
        p.frame("Exit_Beacon_%d" % i, exit_beacon(i), pivot=(7, 48))
    p.frame("Portal_Closed", portal(0, False))
    for i in range(4):
        p.frame("Portal_Open_%d" % i, portal(i, True))
    for i in range(3):
        p.frame("Torch_%d" % i, torch(i))
    p.frame("Tent", tent())
    p.frame("Bench", bench())
    p.frame("GunRack", gun_rack())
    p.frame("Signpost", signpost(), pivot=(9, 20))
    p.frame("Locker_Closed", locker(False))
    p.frame("Locker_Open", locker(True))
    p.frame("VendingMachine_0", vending_machine(False))
    p.frame("VendingMachine_1", vending_machine(True))
    p.frame("Merchant_0", merchant(0))
    p.frame("Merchant_1", merchant(1))
    p.frame("ShopStand", shop_stand())
    for i in range(3):
        p.frame("Campfire_%d" % i, campfire(i))
    paths.append(p.write(folder))
    return paths

"""Effects, enemy bullets, ground shadows and drops.

Effects have no black outline (they are light, not things) except where they must read over
bright floors; drops and enemy bullets are outlined like every other object.
"""

import math

from spritekit import Img, SpriteFile, T, outlined

GEN = "effects.py"


def star(n, cx, cy, length, c_core, c_ray, w=None, h=None, diagonal=False):
    img = Img(w or n, h or n)
    dirs = [(1, 0), (-1, 0), (0, 1), (0, -1)]
    if diagonal:
        dirs = [(1, 1), (-1, 1), (1, -1), (-1, -1)]
    for dx, dy in dirs:
        for i in range(1, length + 1):
            img.set(cx + dx * i, cy + dy * i, c_ray)
    img.set(cx, cy, c_core)
    return img


def blobs(w, h, circles, colour):
    img = Img(w, h)
    for cx, cy, r in circles:
        img.ellipse(cx, cy, r, r, colour)
    return img


def banded(w, h, circles, bands, light=(-0.35, -0.45)):
    """A cloud of circles coloured in bands by depth inside the whole cloud, so it reads as one
    mass; the side towards the light is brighter."""
    mask = blobs(w, h, circles, "#")
    depth = {}
    frontier = [(x, y) for y in range(h) for x in range(w) if mask.get(x, y) != T and any(
        mask.get(x + dx, y + dy) == T for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))]
    for p in frontier:
        depth[p] = 1
    d = 1
    while frontier:
        nxt = []
        for x, y in frontier:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                q = (x + dx, y + dy)
                if mask.get(*q) != T and q not in depth:
                    depth[q] = d + 1
                    nxt.append(q)
        frontier = nxt
        d += 1
    deepest = max(depth.values()) if depth else 1
    img = Img(w, h)
    x0, y0, x1, y1 = mask.bbox()
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    sx, sy = max(1, (x1 - x0) / 2), max(1, (y1 - y0) / 2)
    for (x, y), dep in depth.items():
        t = dep / deepest
        lx, ly = (x + 0.5 - mx) / sx, (y + 0.5 - my) / sy
        t += 0.35 * (lx * light[0] + ly * light[1])
        for i, threshold in enumerate((0.7, 0.45, 0.22, -9)):
            if t >= threshold:
                img.set(x, y, bands[min(i, len(bands) - 1)])
                break
    return img


def explosion():
    frames = []
    W = 32
    c = W / 2
    frames.append(banded(W, W, [(c, c, 5)], ["w", "H", "h", "y"]))
    ring = [(c + math.cos(a) * 4, c + math.sin(a) * 4, 5.5) for a in
            [i * math.pi / 3 for i in range(6)]] + [(c, c, 7)]
    frames.append(banded(W, W, ring, ["H", "h", "y", "e"]))
    ring = [(c + math.cos(a) * 7, c + math.sin(a) * 6.5, 6) for a in
            [i * math.pi / 3 + 0.4 for i in range(6)]] + [(c, c, 9)]
    frames.append(banded(W, W, ring, ["h", "y", "e", "r"]))
    ring = [(c + math.cos(a) * 9, c - 1 + math.sin(a) * 8, 5.5) for a in
            [i * math.pi / 3.5 + 0.2 for i in range(7)]] + [(c, c - 1, 8)]
    f3 = banded(W, W, ring, ["y", "e", "r", "R"])
    frames.append(f3)
    smoke = [(c + math.cos(a) * 10, c - 2 + math.sin(a) * 9, 5) for a in
             [i * math.pi / 3.5 + 0.5 for i in range(7)]] + [(c, c - 2, 6)]
    f4 = banded(W, W, smoke, ["3", "2", "1", "q"])
    for x, y in ((c - 3, c), (c + 2, c - 3), (c + 4, c + 2)):
        f4.set(int(x), int(y), "e")
    frames.append(f4)
    last = Img(W, W)
    for i in range(7):
        a = i * math.pi / 3.5 + 0.7
        last.paste(banded(W, W, [(c + math.cos(a) * 11, c - 4 + math.sin(a) * 10, 2.6)],
                          ["4", "3", "3", "2"]))
    frames.append(last)
    return frames


def smoke(step):
    """Grows, rises and breaks into smaller puffs instead of fading (no dithering)."""
    if step < 2:
        r = [2.5, 3.6][step]
        return banded(12, 12, [(6, 6.5 - step * 0.5, r), (4.5, 7 - step * 0.5, r * 0.7)],
                      ["w", "4", "3", "3"])
    if step == 2:
        return banded(12, 12, [(4, 5, 2.4), (8, 4.5, 2.2), (6, 7, 2)], ["4", "4", "3", "3"])
    return banded(12, 12, [(3.5, 4, 1.6), (8.5, 3, 1.5)], ["4", "3", "3", "3"])


def dust(step):
    img = Img(10, 7)
    if step < 2:
        r = [1.6, 2.3][step]
        img.ellipse(4, 4, r, r * 0.8, "t")
        img.ellipse(6.5, 4.5, r * 0.7, r * 0.6, "t")
    else:
        img.ellipse(2.5, 3.5, 1.2, 1.0, "t")
        img.ellipse(7, 3, 1.0, 0.9, "t")
    return img.edge_shade(0, 1, skip=())


def splat(main, dark, light, step):
    """A burst of droplets (0, 1) and the stain it leaves (2)."""
    img = Img(14, 12)
    if step == 0:
        img.ellipse(7, 6, 2.5, 2.2, main)
        for x, y in ((3, 3), (11, 4), (4, 9), (10, 9), (7, 1)):
            img.set(x, y, main)
        img.set(6, 5, light)
    elif step == 1:
        img.ellipse(7, 6.5, 1.6, 1.4, main)
        for x, y in ((2, 2), (12, 3), (2, 10), (12, 10), (7, 0), (1, 6), (13, 7)):
            img.set(x, y, main)
            img.set(x + (1 if x < 7 else -1), y + (1 if y < 6 else -1), dark)
    else:
        img.ellipse(7, 7, 4.5, 2.6, dark)
        img.ellipse(6.5, 6.5, 3, 1.6, main)
        for x, y in ((2, 5), (12, 8), (10, 4), (3, 9)):
            img.set(x, y, dark)
        img.set(6, 6, light)
    return img


def debris(variant):
    shapes = [
        """
        .nb
        nnb
        bb.
        """,
        """
        nn.
        nbb
        """,
        """
        .n.
        nnb
        .bb
        """,
        """
        sn
        nb
        """,
    ]
    part = outlined(Img.parse(shapes[variant]), "d")
    return Img(5, 5).paste(part, (5 - part.w) // 2, (5 - part.h) // 2)


def crumble(step):
    img = Img(18, 18)
    spots = [(-3, -3), (3, -4), (-4, 2), (4, 3), (0, -1), (1, 4)]
    spread = [2, 4, 6][step]
    for i, (dx, dy) in enumerate(spots):
        part = debris(i % 4)
        x = int(9 + dx * spread / 4 - part.w / 2)
        y = int(9 + dy * spread / 4 - part.h / 2 + step)
        if step == 2:
            part = Img(3, 3, "n").outline("d") if i % 2 else Img(2, 2, "b")
        img.paste(part, x, y)
    return img


def sparkle(step):
    sizes = [(1, "h"), (2, "h"), (3, "H"), (1, "y")]
    length, ray = sizes[step]
    img = star(9, 4, 4, length, "w", ray)
    if step == 2:
        for dx, dy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
            img.set(4 + dx, 4 + dy, "h")
    return img


def level_up(step):
    """Stars rising around the hero."""
    img = Img(24, 24)
    base = [(4, 18), (19, 16), (8, 10), (16, 7), (12, 14)]
    for i, (x, y) in enumerate(base):
        s = (step + i) % 4
        if s == 3:
            continue
        st = sparkle(s)
        img.paste(st, x - 4, y - 4 - step * 2)
    return img


def spark(step):
    if step == 0:
        img = star(9, 4, 4, 2, "w", "H")
        for dx, dy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
            img.set(4 + dx, 4 + dy, "h")
        return img
    if step == 1:
        img = star(9, 4, 4, 3, "H", "h", diagonal=True)
        img.set(4, 4, T)
        return img
    img = Img(9, 9)
    for x, y in ((0, 0), (8, 0), (0, 8), (8, 8), (4, 1), (7, 4)):
        img.set(x, y, "y")
    return img


def ground_shadow(w, h):
    img = Img(w, h)
    img.ellipse(w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.3, "x")
    return img


def pill(w, h, fill, rim):
    img = Img(w, h, fill)
    for (x, y) in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        img.set(x, y, T)
    img.rect(1, h - 2, w - 2, h - 2, rim)
    return outlined(img)


def ripple(step):
    """A ring of water spreading from a foot: wide and flat, fading as it grows."""
    img = Img(16, 10)
    rx, ry = 2.5 + step * 1.6, 1.2 + step * 0.9
    img.ellipse(8, 5, rx, ry, "a" if step < 2 else "u", ring=1)
    if step == 0:
        img.set(8, 5, "w")
    return img


def effects():
    f = SpriteFile("effects", __doc__.strip().split("\n\n")[0] +
                   "\nCentred pivots unless noted.", GEN)
    for i in range(3):
        f.frame("Spark_%d" % i, spark(i))
    for name, (main, dark, light) in (("Red", ("r", "R", "e")), ("Green", ("l", "g", "L"))):
        for i in range(3):
            f.frame("Blood%s_%d" % (name, i), splat(main, dark, light, i))
    for i in range(4):
        f.frame("Debris_%d" % i, debris(i))
    for i in range(3):
        f.frame("DirtCrumble_%d" % i, crumble(i))
    for i in range(4):
        f.frame("Ripple_%d" % i, ripple(i))
    for i, img in enumerate(explosion()):
        f.frame("Explosion_%d" % i, img)
    for i in range(4):
        f.frame("Smoke_%d" % i, smoke(i))
    for i in range(3):
        f.frame("Dust_%d" % i, dust(i))
    for i in range(4):
        f.frame("Sparkle_%d" % i, sparkle(i))
    for i in range(4):
        f.frame("LevelUp_%d" % i, level_up(i))
    f.frame("DamageBack", pill(12, 7, "q", "k"))
    crit = pill(14, 8, "R", "q")
    crit.set(0, 0, "h")
    crit.set(15, 0, "h")
    f.frame("DamageBack_Crit", crit)
    f.frame("Shadow_Small", ground_shadow(10, 4))
    f.frame("Shadow_Medium", ground_shadow(14, 5))
    f.frame("Shadow_Large", ground_shadow(24, 8))
    # Over the hero's head while the trigger is held on an empty gun: a hollow cartridge, struck
    # through in red. Symmetric, because the hero is mirrored when facing left.
    f.frame("NoAmmo", outlined(Img.parse("""
        ....e....
        ...e4e...
        ..e434e..
        ..4e.e4..
        ..4.e.4..
        ..4e.e4..
        ..e...e..
        .e33333e.
        e.......e
    """)))
    # A stunned hero's head: three stars circling, a quarter turn per frame.
    for i in range(4):
        img = Img(15, 7)
        for k in range(3):
            a = (i / 4 + k / 3) * 2 * math.pi
            x, y = 7 + 5.5 * math.cos(a), 3 + 2 * math.sin(a)
            star_colour = "h" if math.sin(a) > 0 else "y"
            img.set(round(x), round(y), "w")
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                img.set(round(x) + dx, round(y) + dy, star_colour)
        f.frame("Dizzy_%d" % i, img)
    # A gun switch: a ring of white sparks opening round the hero.
    for i in range(3):
        img = Img(21, 21)
        r = 4 + 3 * i
        for k in range(8):
            a = k * math.pi / 4 + i * 0.2
            img.set(round(10 + r * math.cos(a)), round(10 + r * math.sin(a)), "w" if i < 2 else "3")
            img.set(round(10 + (r - 1) * math.cos(a)), round(10 + (r - 1) * math.sin(a)), "4" if i < 2 else "2")
        f.frame("GunSwitch_%d" % i, img)
    return f


# --- enemy bullets ----------------------------------------------------------------------------


def enemy_bullets():
    f = SpriteFile("enemy_bullets", "Enemy bullets: hot pinks and reds with a dark rim, so they never\n"
                   "look like the player's yellow and blue shots. They point right.", GEN)
    for i in range(2):
        img = Img(8, 8)
        img.ellipse(4, 4, 3.4 - i * 0.3, 3.4 - i * 0.3, "r")
        img.ellipse(3.6, 3.6, 2.2, 2.2, "i")
        img.set(3, 3, "w")
        if i:
            img.set(4, 3, "w")
        f.frame("EnemyOrb_%d" % i, outlined(img, "R"))
    for i in range(2):
        img = Img(14, 14)
        img.ellipse(7, 7, 5.6 - i * 0.4, 5.6 - i * 0.4, "v")
        img.ellipse(6.5, 6.5, 4, 4, "i")
        img.ellipse(6, 6, 2, 2, "w")
        f.frame("EnemyOrbBig_%d" % i, outlined(img, "V"))
    f.frame("EnemyArrow", outlined(Img.parse("""
        i......4..
        .iinnnn34.
        i.....4...
    """).recolor({"i": "e"})))
    f.frame("EnemySpike", outlined(Img.parse("""
        4444w..
        33444ww
        4444w..
    """)))
    for i in range(2):
        glob = Img(7, 7)
        glob.ellipse(3.5, 3.5, 2.6 - i * 0.3, 2.4, "l")
        glob.set(2, 2, "L")
        glob.set(5, 4, "g")
        f.frame("EnemyAcid_%d" % i, outlined(glob, "G"))
    # A melee bite: two rows of teeth snapping shut, drawn over the biter's jaws. It faces right.
    for i, gap in enumerate((3, 1)):
        img = Img(9, 9)
        for x in range(1, 8, 2):
            img.rect(x, 4 - gap - 1, x, 4 - gap, "w")
            img.rect(x, 4 + gap, x, 4 + gap + 1, "w")
        img.rect(0, 4 - gap - 2, 8, 4 - gap - 2, "4")
        img.rect(0, 4 + gap + 2, 8, 4 + gap + 2, "4")
        f.frame("EnemyBite_%d" % i, outlined(img, "e"))
    return f


# --- drops ------------------------------------------------------------------------------------


def coin(step):
    widths = [3.6, 2.4, 1.0, 2.4]
    img = Img(10, 10)
    r = widths[step]
    img.ellipse(5, 5, r, 3.6, "y")
    if r > 2:
        img.ellipse(5, 5, r - 1, 2.6, "h")
        img.rect(5, 3, 5, 6, "y")
        img.set(4, 3, "H")
    else:
        img.rect(int(5 - r / 2), 2, int(5 + r / 2) - (0 if r > 1 else 1), 7, "Y")
    return outlined(img)


def gem(step):
    img = Img.parse("""
        .mmmm.
        mwmmvv
        mmvvvV
        .mvvV.
        ..vV..
    """)
    img = outlined(img, "V")
    img = Img(img.w + 2, img.h + 2).paste(img, 1, 1)
    if step:
        img.set(1, 1, "w")
        img.set(0, 1, "m")
        img.set(2, 1, "m")
        img.set(1, 0, "m")
        img.set(1, 2, "m")
    return img


def key(step):
    img = Img.parse("""
        .yyy........
        yh.hy.......
        yh.hyyyyyyyy
        .yyy.....y.y
    """)
    img = outlined(img)
    if step:
        img.set(8, 3, "H")
    return img


def gear(step):
    img = Img.parse("""
        ....333....
        .33.333.33.
        .334444433.
        ..3433333..
        3343...3333
        3343...3332
        3333...3322
        ..3333332..
        .333332222.
        .33.322.22.
        ....222....
    """)
    img = outlined(img)
    # The glint travels round the rim.
    img.set(3 if step == 0 else 8, 3 if step == 0 else 2, "w")
    return img


def heart(step):
    img = Img.parse("""
        .rr.rr.
        reerrrr
        rerrrrr
        rrrrrrR
        .rrrrR.
        ..rrR..
        ...R...
    """)
    img.set(1, 1, "w")
    img = outlined(img)
    if step:
        img = Img(img.w + 2, img.h + 2).paste(img.resample(img.w + 2, img.h + 2), 0, 0)
    else:
        img = Img(img.w + 2, img.h + 2).paste(img, 1, 1)
    return img


def ammo_box():
    img = Img.parse("""
        .hh.hh.hh.
        .yy.yy.yy.
        gggggggggg
        gLLLLLLLLg
        gllylyllll
        gllyyylllg
        gllllllllg
        GGGGGGGGGG
    """)
    return outlined(img)


def drops():
    f = SpriteFile("drops", "Drops: what enemies, ores and crates leave behind. Outlined, centred.", GEN)
    for i in range(4):
        f.frame("Coin_%d" % i, coin(i))
    for i in range(2):
        f.frame("Gem_%d" % i, gem(i))
    for i in range(2):
        f.frame("Key_%d" % i, key(i))
    for i in range(2):
        f.frame("Parts_%d" % i, gear(i))
    for i in range(2):
        f.frame("Heart_%d" % i, heart(i))
    f.frame("AmmoBox", ammo_box())
    return f


def build(folder):
    return [effects().write(folder), enemy_bullets().write(folder), drops().write(folder)]

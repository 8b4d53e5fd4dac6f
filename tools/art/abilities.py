"""Ultimates, dash tricks, decoys and grenades.

The aura, the shock ring and the earthquake pulse are drawn in light greys and white so that each
hero's template tints them in its own colour; cracks, burrows, decoys and grenades carry their
own colours.
"""

import math

from characters import PIVOT, RACCOON, compose
from spritekit import Img, SpriteFile, T, outlined

GEN = "abilities.py"


def aura(step):
    """A glowing ring round the hero's feet, breathing in and out."""
    img = Img(32, 14)
    rx, ry = 13 + step, 5 + step * 0.4
    img.ellipse(16, 7, rx, ry, "4", ring=2)
    img.ellipse(16, 7, rx - 1, ry - 1, "w", ring=1)
    for k in range(6):
        a = k * math.pi / 3 + step * 0.5
        img.set(round(16 + (rx + 1) * math.cos(a)), round(7 + (ry + 1) * math.sin(a)), "w")
    return img


def shockwave(step):
    """A ring of force opening from the hero, thinning as it goes."""
    n = 48
    img = Img(n, n)
    r = 6 + step * 5.5
    width = 3 if step < 2 else 2 if step < 3 else 1
    img.ellipse(n / 2, n / 2, r, r, "4", ring=width)
    img.ellipse(n / 2, n / 2, r - width, r - width, "w", ring=1)
    return img


def crack(step):
    """Jagged splits running out from under the hero across the floor."""
    img = Img(40, 20)
    reach = [0.45, 0.75, 1.0][step]
    branches = [((20, 10), (2, 6)), ((20, 10), (38, 13)), ((20, 10), (14, 19)),
                ((20, 10), (27, 1)), ((12, 8), (8, 1)), ((29, 12), (34, 19))]
    for (x0, y0), (x1, y1) in branches:
        steps = int(16 * reach)
        px, py = x0, y0
        for i in range(1, steps + 1):
            t = i / 16
            x = x0 + (x1 - x0) * t + (1 if i % 3 == 0 else -1 if i % 3 == 1 else 0)
            y = y0 + (y1 - y0) * t
            img.line(round(px), round(py), round(x), round(y), "k")
            img.set(round(x), round(y) - 1, "d")
            px, py = x, y
    img.ellipse(20, 10, 3, 2, "k")
    img.set(19, 9, "z")
    return img


def quake(step):
    """Dust and stones thrown up in a widening ring."""
    img = Img(40, 24)
    rx, ry = 8 + step * 5, 4 + step * 2.5
    img.ellipse(20, 12, rx, ry, "t" if step < 2 else "s", ring=2)
    img.ellipse(20, 12, rx - 2, ry - 1, "n", ring=1)
    for k in range(10):
        a = k * math.pi / 5 + step * 0.3
        x, y = round(20 + rx * math.cos(a)), round(12 + ry * math.sin(a)) - step
        img.set(x, y, "n")
        img.set(x + 1, y, "b")
    return img


def burrow(step):
    """The Mole under the floor: a running mound of turned earth."""
    img = Img(24, 24)
    img.ellipse(12, 19, 8, 3, "b")
    img.ellipse(12 + (1 if step else -1), 18, 6, 2.2, "n")
    img.ellipse(12, 17, 3, 1.4, "s")
    for x, y in ((5 + step, 17), (18 - step, 16), (9, 15 - step), (15, 15)):
        img.set(x, y, "d")
    return outlined(img)


def decoy(skin):
    """The Raccoon's stand-in: its shape stuffed with straw and sewn up, on a stake."""
    if skin == 0:
        colours = {"3": "s", "1": "b", "g": "n", "l": "t", "2": "d", "4": "c", "E": "k"}
    else:
        colours = {"3": "v", "1": "V", "g": "m", "l": "w", "2": "V", "4": "m", "E": "k"}
    img = compose(RACCOON).recolor(colours)
    for x, y in ((9, 16), (12, 17), (15, 16)):  # stitches across the belly
        img.set(x, y, "k")
    img.rect(11, 20, 12, 23, "b")  # the stake instead of feet
    return img


def big_decoy(skin):
    """The upgraded decoy: the same dummy hugging a barrel of powder with a lit fuse."""
    img = decoy(skin)
    barrel = Img(9, 8)
    barrel.rect(0, 1, 8, 7, "R")
    barrel.rect(0, 3, 8, 3, "Y")
    barrel.rect(0, 6, 8, 6, "Y")
    barrel.set(4, 0, "h")
    img.paste(outlined(barrel), 7, 13)
    img.set(12, 11, "e")
    img.set(13, 10, "H")
    return img


def grenade(kind):
    """Thrown things: a green pineapple, a black round bomb with a fuse, a blue stun can."""
    if kind == 0:
        img = Img.parse("""
            ..33..
            .gllg.
            glglgl
            lglglg
            glglgl
            .gggg.
        """)
    elif kind == 1:
        img = Img.parse("""
            ...he.
            ..3...
            .qqqq.
            q2qqqq
            qqqqqq
            .qqqq.
        """)
    else:
        img = Img.parse("""
            ..33..
            .uaau.
            .uwwu.
            .uaau.
            .uBBu.
            .BBBB.
        """)
    return outlined(img)


def pin():
    return Img.parse("""
        .33.
        3..3
        .33.
        ..3.
    """)


def abilities():
    f = SpriteFile("abilities", __doc__.strip().split("\n\n")[0] + "\nCentred pivots unless noted.",
                   GEN)
    for i in range(3):
        f.frame("Aura_%d" % i, aura(i))
    for i in range(4):
        f.frame("Shockwave_%d" % i, shockwave(i))
    for i in range(3):
        f.frame("Crack_%d" % i, crack(i))
    for i in range(3):
        f.frame("Quake_%d" % i, quake(i))
    for i in range(2):
        f.frame("Mole_Burrow_%d" % i, burrow(i), pivot=PIVOT)
    f.frame("Raccoon_Decoy", decoy(0), pivot=PIVOT)
    f.frame("Raccoon_Decoy_Skin1", decoy(1), pivot=PIVOT)
    f.frame("Raccoon_DecoyBig", big_decoy(0), pivot=PIVOT)
    f.frame("Raccoon_DecoyBig_Skin1", big_decoy(1), pivot=PIVOT)
    for i, name in enumerate(("Frag", "Bomb", "Stun")):
        f.frame("Grenade_" + name, grenade(i))
    f.frame("Grenade_Pin", pin())
    return f


def build(folder):
    return [abilities().write(folder)]

"""Bosses: the Vault Warden, a giant skull that haunts the deepest crypt.

First form: old bone with cold blue eye-light. Second form: the skull cracks open, the eyes burn
red and embers leak from the cracks. Clips: Idle and Move (bobbing), Slam (rise, drop, squash),
Spit (jaw wide), Charge (eyes swelling to white), Rise (the entrance, climbing out of the floor),
Switch (the crack spreading), Death (crumbling to a heap). The attack effects (shock ring, the
charge glow, the blast) are drawn here too. Frames are drawn small and magnified twice at load.
"""

import math

from spritekit import Img, SpriteFile, T, shaded

GEN = "bosses.py"
W, H = 40, 38


def skull(form=1, jaw=0, bob=0, eyes=0, squash=0, crack=0):
    """The Warden. jaw: how far the jaw hangs open; eyes: 0 calm, 1 bright, 2 white-hot;
    squash: pixels flattened (a slam landing); crack: 0..3 how far the second-form crack runs."""
    img = Img(W, H)
    top = 3 + bob + squash
    ry = 13 - squash / 2
    cx, cy = W / 2, top + ry
    bone, dark = ("4", "3") if form == 1 else ("3", "2")
    # the jaw first, so the cranium overlaps its hinge
    jy = int(cy + ry * 0.55) + jaw
    img.rect(12, jy, 27, jy + 6, dark)
    for tx in range(13, 27, 2):
        img.set(tx, jy, "w")
        img.set(tx, jy + 1, "w" if jaw else dark)
    img.ellipse(cx, cy, 16.5, ry, bone)
    # the cheekbones narrow into the jaw
    img.rect(11, int(cy + ry * 0.35), 28, int(cy + ry * 0.7), bone)
    img = shaded(img)
    # upper teeth
    ty = int(cy + ry * 0.7)
    for tx in range(13, 27, 2):
        img.set(tx, ty, "w")
        img.set(tx + 1, ty, "c" if form == 1 else "3")
    if jaw:
        for y in range(ty + 1, jy):
            for x in range(13, 27):
                img.set(x, y, "k")
        if form == 2:
            for x in range(15, 25, 3):
                img.set(x, ty + 1 + jaw // 2, "e")
    # sockets and the light inside them
    glow = {1: ("u", "a", "H"), 2: ("r", "e", "H")}[form][eyes]
    ring = {1: "B", 2: "R"}[form]
    for ex in (cx - 6.5, cx + 6.5):
        img.ellipse(ex, cy - 0.5, 4.2, 3.6 - squash * 0.2, "k")
        r = 1.2 + eyes * 0.7
        img.ellipse(ex, cy - 0.2, r + 0.8, r + 0.6, ring)
        img.ellipse(ex, cy - 0.2, r, r * 0.9, glow)
        img.set(int(ex - 0.5), int(cy - 1), "w")
    # nose
    nx, ny = int(cx), int(cy + ry * 0.3)
    img.rect(nx - 1, ny, nx, ny + 1, "k")
    img.set(nx - 2, ny + 1, "k")
    img.set(nx + 1, ny + 1, "k")
    # the crown of old iron the first form wears, the horns of the second
    if form == 1:
        for i, hx in enumerate(range(11, 30, 4)):
            h = 3 if i % 2 == 0 else 2
            img.rect(hx, top - h + 1, hx + 1, top + 1, "Y")
            img.set(hx, top - h + 1, "y")
    else:
        for side in (-1, 1):
            for i in range(7):
                x = int(cx + side * (12 + i * 0.6))
                y = int(top + 4 - i * 1.2)
                img.rect(min(x, x + side), y, max(x, x + side), y + 1, "R" if i < 4 else "r")
    # the crack of the second form runs down from the brow
    if form == 2 or crack:
        length = 3 if form == 2 else crack
        x, y = int(cx + 1), top + 1
        for step in range(length * 4):
            img.set(x, y, "k")
            if form == 2 and step % 3 == 1:
                img.set(x + 1, y, "e")
            y += 1
            x += (-1, 1, 0, 1)[step % 4]
    img = img.outline("k")
    return img


def ground_shadow(rx, ry):
    img = Img(W, 10)
    img.ellipse(W / 2, 5, rx, ry, "x")
    return img


def rise(step):
    """The entrance: the skull climbs out of the floor, dust thrown up round it."""
    full = skull()
    shown = int(H * (step + 1) / 4)
    img = Img(W, H).paste(full.crop(0, 0, W, shown), 0, H - shown)
    for i in range(6):
        a = i * math.pi / 5
        img.ellipse(W / 2 + math.cos(a) * (10 + step * 2), H - 3 - math.sin(a) * 2, 2, 1.6, "n")
    return img.outline("k")


def crumble(step):
    """Death: the bone falls apart into a heap, the light in the sockets going out."""
    base = skull(form=2, eyes=0, squash=step * 3)
    base = base.recolor({"e": "q", "r": "q", "R": "q"})
    if step == 0:
        return base
    img = base.dissolve(0.25 * step, keep=("k",) if step < 3 else ())
    for i in range(4 + step * 2):
        x = 8 + (i * 7) % 24
        img.ellipse(x, H - 4, 2, 1.5, "3" if i % 2 else "4")
    return img.outline("k")


def ring(radius, thick):
    img = Img(48, 48)
    img.ellipse(24, 24, radius, radius * 0.6, "a")
    img.ellipse(24, 24, radius - thick, (radius - thick) * 0.6, T)
    return img


def glow(r, core):
    img = Img(16, 16)
    img.ellipse(8, 8, r, r, "r")
    img.ellipse(8, 8, r * 0.7, r * 0.7, "e")
    img.ellipse(8, 8, r * 0.35, r * 0.35, core)
    return img


def build(folder):
    f = SpriteFile("vault_warden", __doc__.split("\n\n")[0], GEN)
    for form, prefix in ((1, "Warden"), (2, "Warden2")):
        f.frame(prefix + "_Idle_0", skull(form), scale=2)
        f.frame(prefix + "_Idle_1", skull(form, bob=1), scale=2)
        f.frame(prefix + "_Move_0", skull(form, bob=1, eyes=1), scale=2)
        f.frame(prefix + "_Move_1", skull(form, bob=2, eyes=1), scale=2)
        f.frame(prefix + "_Slam_0", skull(form, bob=-3, eyes=1, jaw=1), scale=2)
        f.frame(prefix + "_Slam_1", skull(form, bob=1, eyes=2), scale=2)
        f.frame(prefix + "_Slam_2", skull(form, squash=3, eyes=1), scale=2)
        f.frame(prefix + "_Spit_0", skull(form, jaw=2, eyes=1), scale=2)
        f.frame(prefix + "_Spit_1", skull(form, jaw=4, eyes=2), scale=2)
        f.frame(prefix + "_Charge_0", skull(form, eyes=1, bob=-1), scale=2)
        f.frame(prefix + "_Charge_1", skull(form, eyes=2, bob=-2, jaw=1), scale=2)
    for i in range(4):
        f.frame("Warden_Rise_%d" % i, rise(i), scale=2)
    for i in range(3):
        f.frame("Warden_Switch_%d" % i, skull(1, eyes=2, jaw=i, crack=i + 1), scale=2)
    for i in range(4):
        f.frame("Warden_Death_%d" % i, crumble(i), scale=2)
    f.frame("Warden_Shadow", ground_shadow(15, 3), scale=2)
    for i, (r, t) in enumerate(((8, 3), (15, 3), (22, 2))):
        f.frame("Warden_Wave_%d" % i, ring(r, t), scale=2)
    f.frame("Warden_Glow_0", glow(4, "h"))
    f.frame("Warden_Glow_1", glow(6, "H"))
    return [f.write(folder)]

"""Bosses: the Vault Warden, a giant skull that haunts the deepest crypt (the wide, tall and last
bosses follow further down).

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
    return [f.write(folder)] + build_more(folder)


# ---- the Cinder Golem: the wide boss of the second depth ----------------------------------------
#
# A squat giant of dark stone with magma in its seams, as wide as the arena's far wall. Its right
# fist comes off and hunts the player on its own (drawn apart, as "Golem_Fist"). Second form: the
# stone splits, the magma runs hot yellow and the eyes go white.

GW, GH = 72, 40


def golem(form=1, arms=0, squash=0, glow=0, fist=False, bob=0):
    """arms: 0 down, 1 raised; squash: pixels flattened (a stomp landing); glow: 0..2 heat of the
    seams; fist: whether the right fist is drawn on its arm (in the fight it is an object of its
    own that waits at the wrist)."""
    img = Img(GW, GH)
    top = 8 + bob + squash
    stone, dark = ("2", "1") if form == 1 else ("1", "q")
    hot = {0: "o", 1: "p", 2: "h"}[min(2, glow + (form - 1))]
    # legs, stubby
    for lx in (22, 44):
        img.rect(lx, GH - 8, lx + 6, GH - 2, dark)
    # the body: a wide slab, shoulders higher than the belly
    img.ellipse(GW / 2, top + 16, 22, 14 - squash / 2, stone)
    img.rect(14, top + 6, GW - 15, top + 18, stone)
    # arms hang at the sides or go up for the rock rain
    for side in (-1, 1):
        sx = GW / 2 + side * 24
        if arms:
            img.rect(int(sx - 3), top - 6, int(sx + 3), top + 8, stone)
            if side == -1 or fist:
                img.ellipse(sx, top - 7, 5, 4, "3")
        else:
            img.rect(int(sx - 3), top + 8, int(sx + 3), top + 22, stone)
            if side == -1 or fist:
                img.ellipse(sx, top + 24, 5.5, 4.5, "3")
    img = shaded(img)
    # the head, small and sunk between the shoulders
    img.ellipse(GW / 2, top + 4, 8, 6, "3")
    for ex in (GW / 2 - 3.5, GW / 2 + 3.5):
        img.rect(int(ex) - 1, top + 3, int(ex) + 1, top + 4, "w" if form == 2 or glow == 2 else "y")
    # the seams of magma
    seams = [((20, top + 10), (30, top + 20)), ((52, top + 9), (42, top + 22)), ((34, top + 14), (38, top + 26))]
    if form == 2:
        seams += [((16, top + 16), (26, top + 28)), ((56, top + 15), (48, top + 27)), ((36, top + 2), (36, top + 10))]
    for (x0, y0), (x1, y1) in seams:
        img.line(x0, y0, x1, y1, hot)
        img.line(x0 + 1, y0, x1 + 1, y1, "O" if form == 1 else "y")
    # the mouth: a furnace slot
    img.rect(int(GW / 2) - 3, top + 7, int(GW / 2) + 2, top + 8, "k" if glow == 0 and form == 1 else hot)
    return img.outline("k")


def golem_fist(form=1, glow=0):
    img = Img(16, 14)
    img.ellipse(8, 7, 7, 6, "3" if form == 1 else "2")
    img = shaded(img)
    for kx in (4, 7, 10):
        img.rect(kx, 3, kx + 1, 4, "4")
    img.line(3, 9, 12, 9, {0: "o", 1: "p", 2: "h"}[min(2, glow + form - 1)])
    return img.outline("k")


def golem_rise(step):
    """The entrance: the rubble heap stands up into the golem."""
    full = golem(glow=step // 2)
    shown = int(GH * (step + 1) / 4)
    img = Img(GW, GH).paste(full.crop(0, 0, GW, shown), 0, GH - shown)
    for i in range(8):
        img.ellipse(10 + i * 7.5, GH - 3, 3, 2, "2" if i % 2 else "1")
    return img.outline("k")


def golem_crumble(step):
    base = golem(form=2, squash=step * 4, glow=0).recolor({"h": "O", "y": "O", "p": "O", "w": "q"})
    if step == 0:
        return base
    img = base.dissolve(0.22 * step, keep=("k",) if step < 3 else ())
    for i in range(6 + step * 3):
        img.ellipse(6 + (i * 11) % 60, GH - 3, 3, 2, "2" if i % 2 else "1")
    return img.outline("k")


def rubble(w=32, h=20):
    """The rock fall sealing the golem's exit passage."""
    img = Img(w, h)
    for i, (x, y, r) in enumerate(((6, 13, 6), (16, 12, 7), (26, 13, 6), (11, 6, 5), (22, 6, 5), (16, 3, 3))):
        img.ellipse(x, y, r, r * 0.8, "2" if i % 2 else "3")
    return shaded(img).outline("k")


def pillar():
    img = Img(16, 28)
    img.rect(3, 4, 12, 25, "2")
    img.rect(1, 23, 14, 27, "1")
    img.rect(2, 1, 13, 5, "3")
    img = shaded(img)
    img.line(6, 8, 9, 14, "q")
    img.line(9, 14, 7, 20, "q")
    return img.outline("k")


# ---- the Hollow Sentinel: the tall boss of the third depth -------------------------------------
#
# A suit of tall armour with nobody inside, a cold light behind its visor and a cannon for a right
# arm (drawn apart, as "Sentinel_Cannon", so the arm can aim). Second form: the helmet is gone and
# a purple flame burns where the head was.

SW, SH = 34, 66


def sentinel(form=1, step=0, crouch=0, lift=0, glow=0):
    """step: -1/0/1 which leg leads; crouch: pixels bent down (a leap's wind-up); lift: pixels up."""
    img = Img(SW, SH)
    top = 4 + crouch - lift
    plate, dark = ("3", "2") if form == 1 else ("2", "1")
    # legs
    for i, lx in enumerate((11, 19)):
        off = step * (1 if i == 0 else -1)
        img.rect(lx, top + 42 + off, lx + 4, SH - 3 - max(0, crouch - 2) + off - lift, dark)
        img.rect(lx - 1, SH - 5 + off - lift, lx + 5, SH - 2 + off - lift, plate)
    # the cuirass and the tassets
    img.rect(9, top + 18, 24, top + 42, plate)
    img.ellipse(SW / 2, top + 22, 10, 6, plate)
    img.rect(8, top + 38, 25, top + 44, dark)
    # the left arm with its shield
    img.rect(4, top + 20, 8, top + 38, dark)
    img.rect(1, top + 28, 7, top + 44, "B" if form == 1 else "V")
    img = shaded(img)
    img.line(4, top + 30, 4, top + 42, "u" if form == 1 else "v")
    # gorget and the belt
    img.rect(12, top + 16, 21, top + 18, dark)
    img.rect(9, top + 36, 24, top + 37, "Y")
    img.set(16, top + 36, "y")
    if form == 1:
        # the helmet, tall and plumed, with a lit visor slit
        img.rect(11, top + 4, 22, top + 16, plate)
        img.ellipse(SW / 2, top + 5, 6, 4, plate)
        img.rect(12, top + 9, 21, top + 10, "k")
        eye = ("u", "a", "H")[glow]
        img.rect(13, top + 9, 20, top + 9, eye)
        for i in range(5):
            img.rect(15 + (i > 2), top - 1 - i, 17 + (i > 2), top, "r" if i < 3 else "e")
    else:
        # no head: a purple flame over the gorget
        flame = ("v", "m", "H")[glow]
        img.ellipse(SW / 2, top + 10, 5, 7, "V")
        img.ellipse(SW / 2, top + 11, 3.5, 5, flame)
        img.ellipse(SW / 2, top + 13, 1.5, 2, "H")
        img.set(int(SW / 2) - 3, top + 2, "m")
        img.set(int(SW / 2) + 2, top + 1, "m")
        img.line(12, top + 24, 15, top + 32, "k")
        img.line(15, top + 32, 13, top + 40, "m")
    return img.outline("k")


def cannon(form=1, fire=0):
    """The arm cannon, pointing up (the arm aims its up axis at the player)."""
    img = Img(12, 26)
    img.rect(3, 3, 8, 22, "2" if form == 1 else "1")
    img.rect(2, 16, 9, 23, "3" if form == 1 else "2")
    img.rect(4, 0, 7, 3, "1")
    img = shaded(img)
    img.line(5, 5, 5, 14, "u" if form == 1 else "v")
    if fire:
        img.ellipse(5.5, 1, 3, 2, "h" if fire == 1 else "H")
    return img.outline("k")


def sentinel_rise(step):
    """The entrance: the armour stands up, piece by piece, from the heap it lay in."""
    full = sentinel(glow=min(2, step))
    shown = int(SH * (step + 1) / 4)
    img = Img(SW, SH).paste(full.crop(0, 0, SW, shown), 0, SH - shown)
    for i in range(4):
        img.ellipse(5 + i * 8, SH - 3, 3, 2, "2" if i % 2 else "3")
    return img.outline("k")


def sentinel_crumble(step):
    base = sentinel(form=2, crouch=step * 6).recolor({"m": "V", "H": "v", "v": "V"})
    if step == 0:
        return base
    img = base.dissolve(0.24 * step, keep=("k",) if step < 3 else ())
    for i in range(5 + step * 2):
        img.ellipse(4 + (i * 7) % 26, SH - 3, 2.5, 1.8, "3" if i % 2 else "2")
    return img.outline("k")


# ---- the Marrow Heart: the last boss, the heart of the deep ------------------------------------
#
# A giant heart of marrow in a cage of ribs, with one great eye. Second form: the ribs break, the
# eye splits and purple rot spreads through the veins.

MW, MH = 60, 56


def heart(form=1, beat=0, eye=0, ribs=1.0, open_eye=1):
    """beat: 0..2 how swollen; eye: 0 calm, 1 bright, 2 white-hot; ribs: 0..1 how much of the cage
    stands; open_eye: 0 shut, 1 open."""
    img = Img(MW, MH)
    cx, cy = MW / 2, MH / 2 + 2
    r = 17 + beat * 1.5
    flesh, deep = ("r", "R") if form == 1 else ("I", "R")
    vein = "e" if form == 1 else "v"
    # two lobes and the point
    img.ellipse(cx - 7, cy - 5, r * 0.62, r * 0.6, flesh)
    img.ellipse(cx + 7, cy - 5, r * 0.62, r * 0.6, flesh)
    img.ellipse(cx, cy + 3, r * 0.85, r * 0.7, flesh)
    for i in range(8):
        w = int(r * 0.7 * (1 - i / 8))
        img.rect(int(cx) - w, int(cy + 10 + i), int(cx) + w, int(cy + 10 + i), flesh)
    img = shaded(img)
    # the vessels on top
    img.rect(int(cx) - 10, int(cy - r * 0.95), int(cx) - 6, int(cy - r * 0.5), deep)
    img.rect(int(cx) + 4, int(cy - r * 1.05), int(cx) + 8, int(cy - r * 0.55), deep)
    # veins
    for x0, y0, x1, y1 in ((18, 22, 24, 32), (42, 20, 36, 30), (26, 38, 30, 44), (38, 38, 33, 45)):
        img.line(x0, y0, x1, y1, vein)
    if form == 2:
        for x0, y0, x1, y1 in ((14, 28, 20, 40), (46, 28, 40, 40), (30, 14, 30, 22)):
            img.line(x0, y0, x1, y1, "m")
    # the eye
    ey = int(cy - 1)
    if open_eye:
        img.ellipse(cx, ey, 7, 5, "w")
        iris = {1: ("y", "h", "H"), 2: ("v", "m", "H")}[form][eye]
        img.ellipse(cx, ey, 3.5 + eye * 0.5, 3.5 + eye * 0.5, iris)
        img.ellipse(cx, ey, 1.5, 2.5 - eye * 0.5, "k")
        if form == 2:
            img.line(int(cx) - 5, ey - 4, int(cx) + 4, ey + 4, "R")
    else:
        img.rect(int(cx) - 6, ey, int(cx) + 6, ey, "k")
    # the rib cage in front
    n = int(round(5 * ribs))
    for i in range(n):
        x = int(cx) - 20 + i * 10
        if i == 2:
            continue  # the cage is open in front of the eye
        if form == 2 and i % 2 == 1:
            img.line(x, int(cy - 12), x + 1, int(cy - 2), "3")  # broken short
            continue
        img.line(x, int(cy - 14), x + (2 if x < cx else -2), int(cy + 14), "4")
        img.line(x + 1, int(cy - 14), x + 1 + (2 if x < cx else -2), int(cy + 14), "3")
    img.rect(int(cx) - 22, int(cy - 16), int(cx) + 22, int(cy - 15), "3")
    return img.outline("k")


def heart_rise(step, of=6):
    """The entrance: the heart swells up out of a pool of marrow; the eye opens at the end."""
    full = heart(open_eye=step >= of - 1, ribs=min(1.0, step / (of - 1)))
    shown = int(MH * (step + 1) / of)
    img = Img(MW, MH).paste(full.crop(0, 0, MW, shown), 0, MH - shown)
    img.ellipse(MW / 2, MH - 3, 18 + step, 3, "R")
    return img.outline("k")


def heart_wither(step):
    """Death: the heart shrivels, grey, its eye shut."""
    base = heart(form=2, open_eye=step == 0, ribs=max(0.0, 1 - step * 0.3))
    base = base.recolor({"I": "2" if step > 1 else "i", "R": "1" if step > 1 else "R", "m": "3", "v": "2"})
    if step == 0:
        return base
    img = base.dissolve(0.2 * step, keep=("k",) if step < 3 else ())
    img.ellipse(MW / 2, MH - 3, 20, 3, "R")
    return img.outline("k")


def bone_spike():
    img = Img(10, 22)
    for y in range(20):
        w = max(0, int(4 * (y / 20)))
        img.rect(5 - w, y + 1, 5 + w, y + 1, "4")
    img = shaded(img)
    return img.outline("k")


def tinted_ring(radius, thick, c):
    img = Img(48, 48)
    img.ellipse(24, 24, radius, radius * 0.6, c)
    img.ellipse(24, 24, radius - thick, (radius - thick) * 0.6, T)
    return img


def build_more(folder):
    out = []
    g = SpriteFile("cinder_golem", "The Cinder Golem, the wide boss: a stone giant with magma seams and a fist that hunts.", GEN)
    for form, prefix in ((1, "Golem"), (2, "Golem2")):
        g.frame(prefix + "_Idle_0", golem(form), scale=2)
        g.frame(prefix + "_Idle_1", golem(form, bob=1), scale=2)
        g.frame(prefix + "_Move_0", golem(form, bob=1, glow=1), scale=2)
        g.frame(prefix + "_Move_1", golem(form, bob=-1, glow=1), scale=2)
        g.frame(prefix + "_Punch_0", golem(form, glow=1), scale=2)
        g.frame(prefix + "_Punch_1", golem(form, glow=2, bob=-1), scale=2)
        g.frame(prefix + "_Stomp_0", golem(form, bob=-4, arms=1, glow=1), scale=2)
        g.frame(prefix + "_Stomp_1", golem(form, squash=4, glow=2), scale=2)
        g.frame(prefix + "_Rain_0", golem(form, arms=1, glow=1), scale=2)
        g.frame(prefix + "_Rain_1", golem(form, arms=1, glow=2, bob=-1), scale=2)
        g.frame(prefix + "_Fist_0", golem_fist(form), scale=2)
        g.frame(prefix + "_Fist_1", golem_fist(form, glow=2), scale=2)
    for i in range(4):
        g.frame("Golem_Rise_%d" % i, golem_rise(i), scale=2)
    for i in range(3):
        g.frame("Golem_Switch_%d" % i, golem(1 + (i == 2), arms=i % 2, glow=2), scale=2)
    for i in range(4):
        g.frame("Golem_Death_%d" % i, golem_crumble(i), scale=2)
    g.frame("Golem_Shadow", Img(GW, 10).ellipse(GW / 2, 5, 30, 4, "x"), scale=2)
    g.frame("Golem_Rubble", rubble(), scale=2)
    g.frame("Golem_Pillar", pillar(), scale=2)
    for i, (r, t) in enumerate(((9, 3), (16, 3), (23, 2))):
        g.frame("Golem_Wave_%d" % i, tinted_ring(r, t, "o"), scale=2)
    out.append(g.write(folder))

    s = SpriteFile("hollow_sentinel", "The Hollow Sentinel, the tall boss: empty armour with an arm cannon.", GEN)
    for form, prefix in ((1, "Sentinel"), (2, "Sentinel2")):
        s.frame(prefix + "_Idle_0", sentinel(form), scale=2)
        s.frame(prefix + "_Idle_1", sentinel(form, crouch=1), scale=2)
        s.frame(prefix + "_Move_0", sentinel(form, step=1, glow=1), scale=2)
        s.frame(prefix + "_Move_1", sentinel(form, step=-1, glow=1), scale=2)
        s.frame(prefix + "_Leap_0", sentinel(form, crouch=5, glow=1), scale=2)
        s.frame(prefix + "_Leap_1", sentinel(form, lift=0, glow=2), scale=2)
        s.frame(prefix + "_Leap_2", sentinel(form, crouch=3, glow=1), scale=2)
        s.frame(prefix + "_Shoot_0", sentinel(form, glow=2), scale=2)
        s.frame(prefix + "_Charge_0", sentinel(form, glow=1, crouch=1), scale=2)
        s.frame(prefix + "_Charge_1", sentinel(form, glow=2, crouch=2), scale=2)
        s.frame(prefix + "_Cannon_0", cannon(form), scale=2)
        s.frame(prefix + "_Cannon_1", cannon(form, fire=1), scale=2)
        s.frame(prefix + "_Cannon_2", cannon(form, fire=2), scale=2)
    for i in range(4):
        s.frame("Sentinel_Rise_%d" % i, sentinel_rise(i), scale=2)
    for i in range(3):
        s.frame("Sentinel_Switch_%d" % i, sentinel(1 if i < 2 else 2, crouch=2 - i, glow=2), scale=2)
    for i in range(4):
        s.frame("Sentinel_Death_%d" % i, sentinel_crumble(i), scale=2)
    s.frame("Sentinel_Shadow", Img(SW, 8).ellipse(SW / 2, 4, 13, 3, "x"), scale=2)
    for i, (r, t) in enumerate(((8, 3), (14, 3), (20, 2))):
        s.frame("Sentinel_Wave_%d" % i, tinted_ring(r, t, "m"), scale=2)
    out.append(s.write(folder))

    h = SpriteFile("marrow_heart", "The Marrow Heart, the last boss: a heart of marrow in a cage of ribs, with one eye.", GEN)
    for form, prefix in ((1, "Heart"), (2, "Heart2")):
        h.frame(prefix + "_Idle_0", heart(form), scale=2)
        h.frame(prefix + "_Idle_1", heart(form, beat=1), scale=2)
        h.frame(prefix + "_Move_0", heart(form, beat=1, eye=1), scale=2)
        h.frame(prefix + "_Move_1", heart(form, beat=2, eye=1), scale=2)
        h.frame(prefix + "_Beat_0", heart(form, beat=2, eye=1), scale=2)
        h.frame(prefix + "_Beat_1", heart(form, beat=0, eye=2), scale=2)
        h.frame(prefix + "_Gaze_0", heart(form, eye=2), scale=2)
        h.frame(prefix + "_Gaze_1", heart(form, eye=2, beat=1), scale=2)
        h.frame(prefix + "_Blink_0", heart(form, open_eye=0), scale=2)
    for i in range(6):
        h.frame("Heart_Rise_%d" % i, heart_rise(i), scale=2)
    for i in range(3):
        h.frame("Heart_Switch_%d" % i, heart(1 if i < 2 else 2, beat=2 - i, eye=2, ribs=1 - i * 0.3), scale=2)
    for i in range(4):
        h.frame("Heart_Death_%d" % i, heart_wither(i), scale=2)
    h.frame("Heart_Shadow", Img(MW, 10).ellipse(MW / 2, 5, 22, 3.5, "x"), scale=2)
    h.frame("Heart_Spike", bone_spike(), scale=2)
    for i, (r, t) in enumerate(((9, 3), (16, 3), (23, 2))):
        h.frame("Heart_Wave_%d" % i, tinted_ring(r, t, "e"), scale=2)
    out.append(h.write(folder))
    return out

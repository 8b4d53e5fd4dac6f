"""Special enemies: the centipede (a head and a body segment), the wisp and the jelly that float,
the hexer that opens gravity wells, the moth that circles the hero, the spore pod and the rat
gunner; and the things they cast: the well, the hex shards, the wisp's orbs, the spore mark and
its burst.

Clips as for the other enemies: Move (or Idle) 2-4 frames, Attack (2), Hit (1), Death (3).
Everything faces right; pivots are the centre.
"""

import math

from spritekit import Img, SpriteFile, T, outlined, shaded
from enemies import Enemy, bobbing, flash, death

GEN = "specials.py"


# --- Centipede ---------------------------------------------------------------------------------


def centipede_legs(img, cx, cy, step, span=5):
    for i, lx in enumerate((cx - 3, cx, cx + 3)):
        off = 1 if (i + step) % 2 == 0 else -1
        img.line(lx, cy - 3, lx + off, cy - span, "Y")
        img.line(lx, cy + 3, lx - off, cy + span, "Y")


def centipede_head(step, bite=0):
    img = Img(18, 18)
    legs = Img(18, 18)
    centipede_legs(legs, 8, 9, step)
    img.paste(legs.outline("k"), 0, 0)
    body = Img(18, 18)
    body.ellipse(8.5, 9, 5, 4, "o")
    body = shaded(body)
    body.set(6, 7, "p")
    body.set(7, 7, "p")
    img.paste(body.outline("k"), 0, 0)
    # Mandibles towards the right, opening with the bite.
    for sgn in (-1, 1):
        img.line(13, 9 + sgn, 16, 9 + sgn * (1 + bite), "Y")
    img.set(11, 7, "h")
    img.set(11, 11, "h")
    img.set(12, 7, "k")
    img.set(12, 11, "k")
    return img


def centipede_body(step):
    img = Img(16, 16)
    legs = Img(16, 16)
    centipede_legs(legs, 8, 8, step, span=6)
    img.paste(legs.outline("k"), 0, 0)
    body = Img(16, 16)
    body.ellipse(8, 8, 4.5, 3.6, "O")
    body = shaded(body)
    body.line(8, 5, 8, 11, "o")
    body.set(6, 6, "p")
    img.paste(body.outline("k"), 0, 0)
    return img


def build_centipede():
    e = Enemy("Centipede", "Centipede: a crawling chain of armoured segments behind a biting head.")
    head = [centipede_head(0), centipede_head(1)]
    e.clip("Head_Move", head)
    e.clip("Head_Attack", [centipede_head(0, 1), centipede_head(1, 2)])
    e.clip("Head_Hit", [flash(head[0])])
    e.clip("Head_Death", death(head[0]))
    body = [centipede_body(0), centipede_body(1)]
    e.clip("Body_Move", body)
    e.clip("Body_Hit", [flash(body[0])])
    e.clip("Body_Death", death(body[0]))
    return e


# --- Wisp ---------------------------------------------------------------------------------------


def wisp(phase, bright=False):
    img = Img(18, 20)
    flame = Img(18, 20)
    cx, cy = 9, 12
    flame.ellipse(cx, cy, 4.5, 4.5, "u")
    # The tongue of the flame flickers from side to side.
    sway = (0, 1, 0, -1)[phase % 4]
    for k in range(5):
        flame.ellipse(cx + sway * k * 0.4, cy - 4 - k, 3.5 - k * 0.7, 1.2, "u")
    flame = shaded(flame)
    core = "H" if bright else "a"
    flame.ellipse(cx, cy + 0.5, 2.2, 2.2, core)
    flame.set(cx - 1, cy, "k")
    flame.set(cx + 1, cy, "k")
    img.paste(flame.outline("N"), 0, 0)
    return img


def build_wisp():
    e = Enemy("Wisp", "Wisp: a cold flame that floats through dirt and walls and throws spirals.")
    move = [wisp(i) for i in range(4)]
    e.clip("Move", move)
    e.clip("Attack", [wisp(0, True), wisp(2, True)])
    e.standard(move[0])
    return e


# --- Jelly --------------------------------------------------------------------------------------


def jelly(phase, pulse=0):
    img = Img(18, 20)
    bell = Img(18, 20)
    cx, cy = 9, 7
    rx = 5.5 + pulse * 0.5
    bell.ellipse(cx, cy, rx, 4.5 - pulse * 0.5, "i")
    for y in range(int(cy + 2), 20):
        for x in range(18):
            bell.set(x, y, T)
    bell = shaded(bell)
    bell.set(int(cx - 2), int(cy - 2), "w")
    bell.set(int(cx - 1), int(cy - 2), "p")
    img.paste(bell.outline("R"), 0, 0)
    for i, tx in enumerate((5, 8, 11, 13)):
        wave = (phase + i) % 4
        for y in range(int(cy + 3), 18):
            x = tx + (1 if (y + wave) % 4 < 2 else 0)
            img.set(x, y, "I" if y < 14 else "i")
    img.set(int(cx - 1), int(cy), "k")
    img.set(int(cx + 2), int(cy), "k")
    return img


def build_jelly():
    e = Enemy("Jelly", "Jelly: a drifting bell that slips through other enemies but not through dirt.")
    move = [jelly(i, (0, 1, 0, -1)[i] if i % 2 else 0) for i in range(4)]
    e.clip("Move", move)
    e.clip("Attack", [jelly(0, 1), jelly(2, -1)])
    e.standard(move[0])
    return e


# --- Hexer --------------------------------------------------------------------------------------


def hexer(sway=0, cast=0):
    img = Img(20, 22)
    robe = Img(20, 22)
    cx = 10
    for y in range(6, 20):
        half = 2 + (y - 6) * 0.45
        robe.line(int(cx - half + sway * (y > 15)), y, int(cx + half), y, "V")
    robe.ellipse(cx, 6, 3.6, 3.4, "v")
    robe = shaded(robe)
    img.paste(robe.outline("k"), 0, 0)
    # Glowing eyes inside the hood.
    img.set(cx - 1, 6, "h")
    img.set(cx + 1, 6, "h")
    # The staff, its gem brighter as the cast builds.
    img.line(cx + 6, 3, cx + 6, 20, "b")
    gem = ("m", "v", "H")[cast]
    img.ellipse(cx + 6, 3, 1.6, 1.6, gem)
    if cast:
        for ang in range(0, 360, 90):
            a = math.radians(ang + cast * 45)
            img.set(int(cx + 6 + math.cos(a) * 3), int(3 + math.sin(a) * 3), "m")
    return img


def build_hexer():
    e = Enemy("Hexer", "Hexer: a hooded caster that opens wells which drag the hero in.")
    idle = [hexer(0), hexer(1)]
    e.clip("Idle", idle)
    e.clip("Move", idle)
    e.clip("Attack", [hexer(0, 1), hexer(0, 2)])
    e.standard(idle[0])
    return e


# --- Moth ---------------------------------------------------------------------------------------


def moth(flap, dive=0):
    img = Img(22, 18)
    wings = Img(22, 18)
    cx, cy = 11, 9
    spread = (5, 3.5, 2, 3.5)[flap % 4]
    for sgn in (-1, 1):
        wings.ellipse(cx + sgn * 4.5, cy - 1 + dive, spread, 4, "t")
        wings.ellipse(cx + sgn * 4, cy + 3, spread * 0.7, 2.5, "s")
    wings = shaded(wings)
    for sgn in (-1, 1):
        wings.ellipse(cx + sgn * 4.5, cy - 1 + dive, 1.2, 1.2, "R")
    img.paste(wings.outline("k"), 0, 0)
    body = Img(22, 18)
    body.ellipse(cx, cy + 1, 1.6, 4.5, "b")
    img.paste(shaded(body).outline("k"), 0, 0)
    img.line(cx - 1, cy - 4, cx - 3, cy - 7, "b")
    img.line(cx + 1, cy - 4, cx + 3, cy - 7, "b")
    return img


def build_moth():
    e = Enemy("Moth", "Moth: a dusty flier that circles the hero and spits from the wing.")
    move = [moth(i) for i in range(4)]
    e.clip("Move", move)
    e.clip("Attack", [moth(0, 1), moth(2, 2)])
    e.standard(move[0])
    return e


# --- Spore pod ----------------------------------------------------------------------------------


def spore_pod(swell=0, burst=False):
    img = Img(20, 20)
    stalk = Img(20, 20)
    stalk.rect(9, 13, 10, 18, "g")
    stalk.ellipse(6, 17, 3, 1.5, "g")
    stalk.ellipse(14, 17, 3, 1.5, "g")
    img.paste(shaded(stalk).outline("k"), 0, 0)
    pod = Img(20, 20)
    r = 5 + swell * 0.6
    pod.ellipse(10, 9, r, r - 0.5, "l")
    pod = shaded(pod)
    for sx, sy in ((8, 7), (12, 9), (9, 11), (11, 6)):
        pod.set(sx, sy, "L" if not burst else "H")
    img.paste(pod.outline("k"), 0, 0)
    if burst:
        for ang in range(0, 360, 45):
            a = math.radians(ang)
            img.set(int(10 + math.cos(a) * (r + 2)), int(9 + math.sin(a) * (r + 2)), "L")
    return img


def build_spore_pod():
    e = Enemy("SporePod", "Spore pod: a rooted bulb that marks the hero's spot and bursts spores there.")
    idle = [spore_pod(0), spore_pod(1)]
    e.clip("Idle", idle)
    e.clip("Move", idle)
    e.clip("Attack", [spore_pod(2), spore_pod(2, True)])
    e.standard(idle[0])
    return e


# --- Rat gunner ---------------------------------------------------------------------------------


def rat_gunner(step, aim=0):
    img = Img(20, 20)
    legs = Img(20, 20)
    for i, lx in enumerate((7, 12)):
        off = 1 if (i + step) % 2 == 0 else 0
        legs.rect(lx, 15, lx + 1, 17 + off, "2")
    img.paste(legs.outline("k"), 0, 0)
    body = Img(20, 20)
    body.ellipse(10, 11, 5, 5, "3")
    body.ellipse(12, 6, 3.5, 3, "3")
    body = shaded(body)
    # A bandana and a scar.
    body.line(9, 5, 15, 5, "r")
    body.set(14, 7, "k")
    body.set(15, 8, "i")
    img.paste(body.outline("k"), 0, 0)
    img.line(4, 14, 1, 12 + aim, "i")  # tail
    img.set(11, 2, "i")
    img.set(13, 2, "i")
    return img


def rifle():
    img = Img(6, 16)
    img.rect(2, 1, 3, 11, "2")
    img.rect(1, 9, 4, 14, "b")
    img.set(2, 0, "3")
    return img.outline("k")


def build_rat_gunner():
    e = Enemy("RatGunner", "Rat gunner: a bandit with a long rifle that holds fire while a wall blocks its sight.")
    move = bobbing(rat_gunner)
    e.clip("Move", move)
    e.clip("Attack", [rat_gunner(0, 1), rat_gunner(0, -1)])
    e.standard(move[0])
    e.file.frame("RatGunner_Rifle", rifle())
    return e


# --- What they cast -----------------------------------------------------------------------------


def well(phase, r=7.0, closing=False):
    img = Img(24, 24)
    c = 12
    img.ellipse(c, c, r, r, "V")
    img.ellipse(c, c, r * 0.7, r * 0.7, "q")
    img.ellipse(c, c, r * 0.35, r * 0.35, "k")
    for arm in range(3):
        for k in range(10):
            a = phase * 0.6 + arm * 2 * math.pi / 3 + k * 0.35
            rr = r * (1 - k / 11)
            img.set(int(c + math.cos(a) * rr), int(c + math.sin(a) * rr), "m" if not closing else "v")
    return img.outline("k")


def build_casts():
    f = SpriteFile("special_casts", "What the special enemies cast: the hexer's well and shards, "
                   "the wisp's orbs, the spore mark and its burst.", GEN)
    for i in range(4):
        f.frame("HexWell_%d" % i, well(i))
    for i, r in enumerate((5.0, 3.0, 1.2)):
        f.frame("HexWell_Close_%d" % i, well(i, r, True))
    for i in range(2):
        shard = Img(10, 10)
        shard.line(5, 1, 8, 5, "v")
        shard.line(8, 5, 5, 8, "v")
        shard.line(5, 8, 2, 5, "v")
        shard.line(2, 5, 5, 1, "v")
        shard.ellipse(5, 5, 1.5 + i * 0.5, 1.5 + i * 0.5, "m")
        f.frame("HexShard_%d" % i, shard.outline("k"))
    for i in range(2):
        orb = Img(10, 10)
        orb.ellipse(5, 5, 3 + i * 0.5, 3 + i * 0.5, "u")
        orb.ellipse(4.5, 4.5, 1.5, 1.5, "H" if i else "a")
        f.frame("WispOrb_%d" % i, orb.outline("N"))
    for i in range(3):
        mark = Img(24, 16)
        mark.ellipse(12, 8, 10 - i, 6 - i * 0.5, "l", ring=1)
        for k in range(4 + i * 2):
            a = k * 2 * math.pi / (4 + i * 2)
            mark.set(int(12 + math.cos(a) * 5), int(8 + math.sin(a) * 3), "L")
        f.frame("SporeMark_%d" % i, mark)
    for i in range(3):
        b = Img(24, 24)
        for k in range(10):
            a = k * 2 * math.pi / 10 + i * 0.3
            rr = 3 + i * 3.5
            b.ellipse(12 + math.cos(a) * rr, 12 + math.sin(a) * rr, 2.2 - i * 0.5, 2.2 - i * 0.5,
                      ("L", "l", "g")[i])
        f.frame("SporeBurst_%d" % i, b.outline("G") if i < 2 else b)
    return f


BUILDERS = [build_centipede, build_wisp, build_jelly, build_hexer, build_moth, build_spore_pod,
            build_rat_gunner]


def build(folder):
    return [b().file.write(folder) for b in BUILDERS] + [build_casts().write(folder)]

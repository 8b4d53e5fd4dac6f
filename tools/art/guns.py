"""Guns in hand, their pickups, player bullets and muzzle flashes.

Guns point right; the game turns them towards the aim and mirrors them vertically when aiming
left. The pivot is the grip, where the hero's hand sits. Each gun's muzzle (where bullets and the
flash start) is listed in the file header as an offset from the pivot in pixels.

Frames per gun: <Gun> (held), <Gun>_Recoil (the frame after a shot), extra clips where a gun
needs them (Revolver_Still_n idle and Revolver_Fire_n, <Gun>_Charge_n), and <Gun>_Pickup_0/1
(lying on the ground over a pulsing glow).
"""

from spritekit import Img, SpriteFile, T, DARKER, outlined

GEN = "guns.py"


class Gun:
    def __init__(self, name, art, grip, muzzle, extra=None):
        self.name = name
        self.art = Img.parse(art)
        self.grip = grip  # in the art's own pixels
        self.muzzle = muzzle
        self.extra = extra or {}


def held(art):
    """Outlined, on a canvas with room to slide back by two pixels for the recoil frame."""
    img = outlined(art)
    out = Img(img.w + 2, img.h)
    out.paste(img, 2, 0)
    return out


def recoil(art, kick=2, slide=None):
    img = outlined(art)
    out = Img(img.w + 2, img.h)
    out.paste(img, 2 - kick, 0)
    return out


def pivot_of(gun):
    # +1 for the outline margin, +2 for the recoil room.
    return (gun.grip[0] + 3 + 0.5, gun.grip[1] + 1 + 0.5)


def pickup(img, pulse):
    """The gun (already outlined) lying on the ground over the common glow; it bobs a pixel."""
    w, h = img.w + 6, img.h + 6
    out = rarity_glow("j", "h", pulse, w, h)
    out.paste(img, 3, 3 - (1 if pulse else 0))
    return out


GUNS = [
    Gun("Pistol", """
        44444444444
        33333333333
        22222222222
        .nn2.2.....
        .snn22.....
        snnb.......
        snb........
    """, grip=(2, 4), muzzle=(11, 1)),
    Gun("Revolver", """
        ....333....2.
        4444q4q444444
        3333q3q333333
        222233322222.
        .nn2.2.......
        .snn22.......
        snnb.........
        snb..........
    """, grip=(2, 5), muzzle=(13, 2)),
    Gun("Rifle", """
        ........1.....1.....
        nn..44444444........
        snnn33333333333333333
        snnn22222222222222222
        .snn22.2.111........
        ...n.22..111........
        ..........11........
    """, grip=(5, 4), muzzle=(21, 2)),
    Gun("BurstRifle", """
        ....1111111.........
        nn..4444444444......
        snnnuuuu333333333aa
        snnn22222222222222a
        .snn22.2.BB........
        ...n.22..BB........
        .........BB........
    """, grip=(5, 4), muzzle=(19, 2)),
    Gun("Shotgun", """
        nn.4444444444444444444
        snnn333333333333333333
        snnn2222sssssss2222222
        .snnn.2.nnnnnnn.......
        ...nnn2...............
        ....nn................
    """, grip=(5, 3), muzzle=(22, 1)),
    Gun("ChargeCannon", """
        ...44444444......
        .4433333333444...
        4433mmmmmmV33332
        332vmmmmmmmv33331
        22222vvvvvv22221
        .22.2222222222..
        ..2.22..........
        ..122...........
    """, grip=(3, 6), muzzle=(16, 3)),
    Gun("RapidCharger", """
        ..44444444.....
        33333333333332
        2y2y2y222222221
        .Y.Y.Y2.2......
        ......22.......
        ......n2.......
    """, grip=(7, 4), muzzle=(15, 1)),
    Gun("LaserGun", """
        ...wwwwwwww...
        .ww44444444ww..
        44444444444443e
        33333222222233e
        .33.3.........
        .333..........
        .233..........
    """, grip=(2, 5), muzzle=(15, 2)),
    Gun("RocketLauncher", """
        ......33...........
        LLLLLLLLLLLLLLLLLL.
        lllllllllllllllllrr
        lggggggggggggggglre
        gggg2.2ggggggggggg.
        ...222.............
        ....22.............
    """, grip=(5, 5), muzzle=(19, 2)),
    Gun("BoomerangLauncher", """
        .....yyy.......
        .....yhhy......
        .......yhy.....
        ssssssssssss433
        nnnnnnnnnnnn322
        bnnnn.nbbbbb22.
        ...nn.n........
        ...bnn.........
    """, grip=(4, 6), muzzle=(15, 4)),
    Gun("Flamethrower", """
        .......444.........
        44444444333444444..
        3333333322233333322h
        2222222222222222221H
        .rer.2.2.........h
        .rrer.22..........
        .Rrr..............
    """, grip=(6, 5), muzzle=(19, 3)),
    Gun("IceGun", """
        ....aaa.......
        .aaaaaaaaa..a.
        auuuuuuuuuaaaw
        BBBBBBBBBBBuaa
        .BB.B.....a...
        .BBB..........
        .NBB..........
    """, grip=(2, 5), muzzle=(14, 2)),
    Gun("SMG", """
        .444444444...
        3333333333333
        2222222222222
        .2.2.11......
        .222.11......
        .n2..11......
        .....11......
    """, grip=(2, 4), muzzle=(13, 1)),
]


def twin_pistols():
    """Two pistols, the far one a step up and back and in shade."""
    pistol = GUNS[0].art
    far = pistol.recolor({c: DARKER[c] for c in "34snb2" if c in DARKER})
    img = Img(pistol.w + 3, pistol.h + 3)
    img.paste(outlined(far), 0, 0)
    img.paste(outlined(pistol), 2, 3)
    return img


def gun_frames(gun):
    art = gun.art
    pv = pivot_of(gun)
    frames = []
    if gun.name == "Revolver":
        glint = art.copy()
        for x in range(art.w):
            if glint.get(x, 3) == "1":
                glint.set(x, 3, "3")
                break
        frames += [("Revolver_Still_0", held(art), pv), ("Revolver_Still_1", held(glint), pv),
                   ("Revolver_Fire_0", recoil(art, 2), pv), ("Revolver_Fire_1", recoil(glint, 1), pv)]
    else:
        frames += [(gun.name, held(art), pv), (gun.name + "_Recoil", recoil(art, 2), pv)]
    if gun.name in ("ChargeCannon", "RapidCharger", "LaserGun"):
        glow_steps = {
            "ChargeCannon": [{"m": "m", "v": "v"}, {"m": "a", "v": "m"}, {"m": "w", "v": "a"}],
            "RapidCharger": [{"y": "h", "Y": "y"}, {"y": "H", "Y": "h"}],
            "LaserGun": [{"e": "e", "3": "e"}, {"e": "w", "3": "e"}],
        }[gun.name]
        for i, m in enumerate(glow_steps):
            frames.append(("%s_Charge_%d" % (gun.name, i), held(art.recolor(m)), pv))
    if gun.name == "Shotgun":
        pumped = art.copy()
        pumped = pumped.crop(0, 0, art.w, art.h)
        row = [pumped.get(x, 2) for x in range(art.w)]
        row3 = [pumped.get(x, 3) for x in range(art.w)]
        for x in range(art.w):
            pumped.set(x, 2, row[x + 2] if 9 <= x + 2 < 15 and row[x + 2] == "s" else
                       ("2" if row[x] == "s" else row[x]))
            pumped.set(x, 3, row3[x + 2] if 9 <= x + 2 < 15 and row3[x + 2] == "n" else
                       (T if row3[x] == "n" and x >= 9 else row3[x]))
        frames.append(("Shotgun_Pump", held(pumped), pv))
    if gun.name == "BoomerangLauncher":
        empty = art.copy()
        for y in range(3):
            for x in range(art.w):
                if empty.get(x, y) in ("y", "h"):
                    empty.set(x, y, T)
        frames.append(("BoomerangLauncher_Empty", held(empty), pv))
    for i in range(2):
        frames.append(("%s_Pickup_%d" % (gun.name, i),
                       pickup(outlined(art), i), None))
    return frames


# --- bullets ----------------------------------------------------------------------------------


def bullet(art, outline="k"):
    img = Img.parse(art)
    return outlined(img, outline) if outline else pad_img(img)


def pad_img(img):
    return Img(img.w + 2, img.h + 2).paste(img, 1, 1)


def orb(r, core, mid, rim, W=None):
    W = W or int(r * 2 + 3)
    img = Img(W, W)
    img.ellipse(W / 2, W / 2, r, r, rim)
    img.ellipse(W / 2, W / 2, r - 1, r - 1, mid)
    img.ellipse(W / 2 - 0.5, W / 2 - 0.5, max(0.8, r - 2.2), max(0.8, r - 2.2), core)
    return img


def boomerang(turn):
    art = Img.parse("""
        yy....
        yhy...
        .yhy..
        ..yhy.
        ..yhy.
        .yhy..
        yhy...
        yy....
    """)
    img = Img(8, 8).paste(art, 1, 0)
    for _ in range(turn):
        img = img.rot90()
    return outlined(img)


def flame(step):
    sizes = [(2.2, "H", "h"), (3, "h", "e"), (3.4, "e", "r")]
    r, core, rim = sizes[step]
    img = Img(9, 9)
    img.ellipse(4.5, 4.5, r, r * 0.9, rim)
    img.ellipse(4, 4.5, r - 1.2, r * 0.9 - 1.2, core)
    if step == 2:
        img = img.dissolve(0.3)
    return img


def bullets():
    f = SpriteFile("bullets", "The player's bullets, pointing right (the game turns them along their\n"
                   "flight). Bright and outlined so they read over any floor.", GEN)
    f.frame("Bullet_Round", bullet("""
        .hh.
        hHHh
        hHHh
        .hh.
    """))
    f.frame("Bullet_Tracer", bullet("""
        yyhhHH.
        yhhHHHH
        yyhhHH.
    """))
    f.frame("Bullet_Pellet", bullet("""
        .h.
        hHh
        .h.
    """))
    f.frame("Bullet_Burst", bullet("""
        uuaaw.
        uaawww
        uuaaw.
    """, outline="N"))
    for i in range(2):
        f.frame("Bullet_Energy_%d" % i, outlined(orb(2.6 - 0.4 * i, "w", "a", "u", W=8), "N"))
    for i in range(2):
        f.frame("Bullet_Charge_%d" % i, outlined(orb(4.6 - 0.6 * i, "w", "m", "v", W=12), "V"))
    f.frame("Bullet_Rapid", bullet("""
        ooyhH.
        oyhHHH
        ooyhH.
    """, outline="O"))
    for i in range(2):
        beam = Img(8, 5)
        beam.rect(0, 0, 7, 4, "r")
        beam.rect(0, 1, 7, 3, "e")
        beam.rect(0, 2, 7, 2, "w" if i == 0 else "H")
        f.frame("Bullet_Laser_%d" % i, beam)
    f.frame("Bullet_Laser_End", bullet("""
        rr..
        eerr
        wwee
        eerr
        rr..
    """, outline=None))
    for i in range(2):
        rocket = Img.parse("""
            ...22rr.
            hy23344r
            Hh3334rr
            hy222111
            ...22...
        """)
        if i:
            rocket = rocket.recolor({"H": "h", "h": "e", "y": "e"})
            rocket.set(0, 2, "h")
        f.frame("Bullet_Rocket_%d" % i, outlined(rocket))
    for i in range(4):
        f.frame("Bullet_Boomerang_%d" % i, boomerang(i))
    for i in range(3):
        f.frame("Bullet_Flame_%d" % i, flame(i))
    f.frame("Bullet_Ice", bullet("""
        ..aa..
        uaawww
        Baaaww
        ..uu..
    """, outline="N"))
    return f


# --- muzzle flashes ---------------------------------------------------------------------------

FLASHES = {
    "Muzzle": ("H", "h", "y"),
    "MuzzleEnergy": ("w", "a", "u"),
    "MuzzleFire": ("H", "e", "r"),
}


MUZZLE = [
    """
    ....y..y..
    ..y.hy.hy.
    .yhhHhhh..
    yhHHHHHHhy
    .yhhHhhh..
    ..y.hy.hy.
    ....y..y..
    """,
    """
    ..........
    ...y..y...
    ..yhhhh...
    yhHHHHhy..
    ..yhhhh...
    ...y..y...
    ..........
    """,
    """
    ..........
    ..........
    ..yyy.....
    yhHhy.....
    ..yyy.....
    ..........
    ..........
    """,
]


def muzzle(step, core, mid, rim, big=False):
    """A burst pointing right; the pivot is its base (at the gun's muzzle)."""
    img = Img.parse(MUZZLE[step]).recolor({"H": core, "h": mid, "y": rim})
    if big:
        img = img.resample(14, 9)
    return img


def flashes():
    f = SpriteFile("muzzle_flashes", "Muzzle flashes: three frames each, pointing right, the pivot at\n"
                   "the base of the burst (put it on the gun's muzzle).", GEN)
    for name, (core, mid, rim) in FLASHES.items():
        for i in range(3):
            img = muzzle(i, core, mid, rim)
            f.frame("%s_%d" % (name, i), img, pivot=(0, img.h / 2))
    for i in range(3):
        img = muzzle(i, "H", "h", "y", big=True)
        f.frame("MuzzleBig_%d" % i, img, pivot=(0, img.h / 2))
    return f


RARITY_GLOWS = (("Common", "j", "h"), ("Uncommon", "F", "L"), ("Rare", "A", "a"),
                ("Legend", "M", "m"))


def rarity_glow(soft, bright, pulse, w=28, h=14):
    """A soft pool with a turning dashed rim, drawn under a gun on the ground."""
    img = Img(w, h)
    img.ellipse(w / 2, h / 2, w / 2 - 0.5 - pulse, h / 2 - 0.5 - pulse * 0.5, soft)
    ring = Img(w, h)
    ring.ellipse(w / 2, h / 2, w / 2 - 0.5 - pulse, h / 2 - 0.5 - pulse * 0.5, bright, ring=1)
    for y in range(h):
        for x in range(w):
            # Dashes that shift each frame, so the ring seems to turn.
            if ring.get(x, y) != T and (x + pulse * 2) % 6 < 3:
                img.set(x, y, bright)
    return img


def build(folder):
    f = SpriteFile("guns", __doc__.strip().split("\n\n")[0] + "\n\nMuzzle offsets from the pivot (x y):\n" +
                   "\n".join("  %-18s %s" % (g.name, "%g %g" % (g.muzzle[0] + 3 - pivot_of(g)[0],
                                                                 g.muzzle[1] + 1.5 - pivot_of(g)[1]))
                             for g in GUNS), GEN)
    for gun in GUNS:
        for name, img, pv in gun_frames(gun):
            f.frame(name, img, pivot=pv)
        if gun.name == "Pistol":
            twin = twin_pistols()
            tp = (pivot_of(gun)[0] - 1 + 2, pivot_of(gun)[1] + 3)
            f.frame("TwinPistols", twin, pivot=tp)
            f.frame("TwinPistols_Recoil", twin.shifted(-1, 0), pivot=tp)
            for i in range(2):
                f.frame("TwinPistols_Pickup_%d" % i, pickup(twin, i))
    for name, soft, bright in RARITY_GLOWS:
        for i in range(2):
            f.frame("PickupGlow_%s_%d" % (name, i), rarity_glow(soft, bright, i))
    return [f.write(folder), bullets().write(folder), flashes().write(folder)]

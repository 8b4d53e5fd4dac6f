"""Enemies: twelve kinds, each in its own file.

Clips: Move (or Idle for the ones that stay put) 2-4 frames, Attack (2), Hit (1), Death (3).
Hit is a white flash of the first frame; Death squashes the body, breaks it apart and lets it
fade, so every enemy dies the same readable way. Everything faces right; pivots are the centre.
"""

import math

from spritekit import Img, SpriteFile, T, DARKER, outlined, shaded
import characters

GEN = "enemies.py"


def flash(img):
    return img.silhouette("w", keep=("k",))


def main_colour(img):
    counts = {}
    for row in img.px:
        for c in row:
            if c not in (T, "k", "w", "q"):
                counts[c] = counts.get(c, 0) + 1
    return max(counts, key=counts.get) if counts else "4"


def puff(w, h, cx, cy, r, size):
    """A ring of smoke puffs around (cx, cy); size is each puff's radius."""
    img = Img(w, h)
    spots = []
    for i in range(8):
        ang = i * math.pi / 4 + 0.3
        spots.append((cx + math.cos(ang) * r, cy + math.sin(ang) * r * 0.75))
    for px, py in spots:
        img.ellipse(px, py, size, size * 0.9, "4")
    img = img.edge_shade(0, 1, skip=())
    if size >= 1.5:
        for px, py in spots:
            img.set(int(px - 0.5), int(py - 0.7), "w")
    return img


def death(img):
    """Three frames from the enemy's first frame: squashed, bursting into smoke, a stain left."""
    x0, y0, x1, y1 = img.bbox()
    body = img.crop(x0, y0, x1 - x0, y1 - y0)
    w, h = body.w, body.h
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    sw, sh = min(img.w, w + max(2, w // 6)), max(3, h * 3 // 4)
    d0 = Img(img.w, img.h).paste(body.resample(sw, sh), (img.w - sw) // 2, y1 - sh)
    fw, fh = min(img.w, w + w // 3), max(3, h // 2)
    d1 = Img(img.w, img.h).paste(body.resample(fw, fh).dissolve(0.3), (img.w - fw) // 2, y1 - fh)
    d1.paste(puff(img.w, img.h, cx, cy + h * 0.15, min(w, h) * 0.45, 2.0))
    stain_c = DARKER.get(main_colour(img), "q")
    d2 = Img(img.w, img.h)
    d2.ellipse(cx, y1 - 2, max(2.5, w * 0.38), 1.6, stain_c)
    d2 = d2.dissolve(0.2)
    for dx, dy in ((-0.4, -0.2), (0.35, -0.35), (0.15, 0.1)):
        d2.set(int(cx + dx * w), int(y1 - 3 + dy * h * 0.5), stain_c)
    d2.paste(puff(img.w, img.h, cx, cy, min(w, h) * 0.62, 1.0))
    return [d0, d1, d2]


class Enemy:
    def __init__(self, name, comment):
        self.name = name
        self.file = SpriteFile(name.lower(), comment, GEN)

    def clip(self, clip, frames):
        for i, img in enumerate(frames):
            self.file.frame("%s_%s_%d" % (self.name, clip, i), img)

    def standard(self, first):
        """Hit and death from the first frame."""
        self.clip("Hit", [flash(first)])
        self.clip("Death", death(first))


def bobbing(draw):
    """Four walking frames from two leg poses: the second pair a pixel lower."""
    return [draw(0), draw(1), draw(0).shifted(0, 1), draw(1).shifted(0, 1)]


# --- Slime ------------------------------------------------------------------------------------


def slime(rx, ry, lift=0, mouth=False, W=20, H=18):
    body = Img(W, H)
    cx, base = W / 2, H - 3 - lift
    cy = base - ry + 1
    body.ellipse(cx, cy + ry * 0.35, rx, ry * 1.35, "l")
    for y in range(int(base) + 1, H):
        for x in range(W):
            body.set(x, y, T)
    body = shaded(body, right=True)
    body = body.edge_shade(0, 1).recolor({"g": "g"})
    # A glossy highlight towards the light.
    hx, hy = int(cx - rx * 0.5), int(cy - ry * 0.45)
    body.set(hx, hy, "w")
    body.set(hx + 1, hy, "L")
    body.set(hx, hy + 1, "L")
    ey = int(cy + ry * 0.1)
    for ex in (int(cx - 1), int(cx + 2)):
        body.set(ex, ey, "k")
        body.set(ex, ey + 1, "k")
    if mouth:
        body.rect(int(cx), ey + 2, int(cx + 1), ey + 3, "R")
        body.set(int(cx), ey + 2, "k")
    return pad_out(body)


def pad_out(img):
    """Outline in place (the art leaves a free border for it)."""
    return img.outline("k")


def build_slime():
    e = Enemy("Slime", "Slime: a hopping green blob.")
    move = [slime(6.5, 5), slime(7.5, 4), slime(6.5, 5), slime(5.5, 6)]
    e.clip("Move", move)
    e.clip("Attack", [slime(8.5, 3.5), slime(5, 6.5, lift=2, mouth=True)])
    e.standard(move[0])
    return e


# --- Bat --------------------------------------------------------------------------------------

BAT_BODY = """
    V....V
    VV..VV
    vvvvvv
    vkvvkv
    veVVev
    vvwwvv
    .vvvv.
    ..VV..
"""
BAT_WINGS = [
    """
    V......
    VV.....
    VvV....
    vvvV...
    .vvvVV.
    ..vvvvv
    ...vvvv
    """,
    """
    .......
    .......
    VV.....
    vvVV...
    vvvvVVV
    .vvvvvv
    ..v.vvv
    """,
    """
    .......
    .......
    .......
    ....VVV
    ..VVvvv
    .Vvvvvv
    Vvv.vv.
    vv..v..
    """,
]


def bat(wing, attack=0):
    img = Img(22, 16)
    wing_img = Img.parse(BAT_WINGS[wing])
    body = Img.parse(BAT_BODY)
    if attack:
        body = body.recolor({"w": "w"})
        body.set(2, 6, "w")
        body.set(3, 6, "R")
        body.set(4, 6, "w")
        body.set(2, 5, "w")
        body.set(3, 5, "R")
        body.set(4, 5, "w")
    dy = 1 if wing == 2 else 0
    img.paste(outlined(shaded(wing_img, right=False)), 1, 2 + dy)
    img.paste(outlined(shaded(wing_img.flipx(), right=False)), 12, 2 + dy)
    img.paste(outlined(shaded(body, right=False)), 7, 3 + dy + attack)
    return img


def build_bat():
    e = Enemy("Bat", "Bat: flutters in and bites.")
    move = [bat(0), bat(1), bat(2), bat(1)]
    e.clip("Move", move)
    e.clip("Attack", [bat(0, attack=1), bat(2, attack=1)])
    e.standard(move[1])
    return e


# --- Worm (three kinds of segment) -------------------------------------------------------------


def ball(r, fill="i", W=16, H=16):
    img = Img(W, H)
    img.ellipse(W / 2, H / 2, r, r, fill)
    img = shaded(img)
    hx, hy = int(W / 2 - r * 0.45), int(H / 2 - r * 0.5)
    img.set(hx, hy, "w")
    img.set(hx + 1, hy, "c")
    return img


def worm_head(r, mouth=0):
    img = ball(r)
    c = 8
    for ex, ey in ((c + 1, c - 4), (c + 1, c + 2)):
        img.rect(ex, ey, ex + 1, ey + 1, "w")
        img.set(ex + 1, ey + (1 if ey < c else 0), "k")
    if mouth:
        m = 1 + mouth
        img.rect(c + 5 - m, c - m, c + 6, c + m - 1, "R")
        for y in range(c - m, c + m):
            img.set(c + 5 - m, y, "w" if y % 2 == 0 else "R")
        img.set(c + 6, c - m, T)
        img.set(c + 6, c + m - 1, T)
    else:
        img.set(c + 5, c - 1, "k")
        img.set(c + 5, c, "k")
    return img.outline("k")


def worm_body(r, tail=False):
    img = ball(r)
    c = 8
    # Ring band across the segment.
    for y in range(16):
        for x in (c - 1, c):
            if img.get(x, y) not in (T,):
                img.set(x, y, "I" if x == c else DARKER[img.get(x, y)] if img.get(x, y) == "i"
                        else img.get(x, y))
    if tail:
        img.set(c - int(r) - 1, c, "I")
        img.set(c - int(r) - 2, c, "I")
    return img.outline("k")


def build_worm():
    e = Enemy("Worm", "Worm: a burrowing chain of segments (head, body and tail pieces).")
    head = [worm_head(6), worm_head(5.6)]
    e.clip("Head_Move", head)
    e.clip("Head_Attack", [worm_head(6, mouth=1), worm_head(6.4, mouth=2)])
    e.clip("Head_Hit", [flash(head[0])])
    e.clip("Head_Death", death(head[0]))
    body = [worm_body(5), worm_body(4.6)]
    e.clip("Body_Move", body)
    e.clip("Body_Hit", [flash(body[0])])
    e.clip("Body_Death", death(body[0]))
    tail = [worm_body(3.8, tail=True), worm_body(3.4, tail=True)]
    e.clip("Tail_Move", tail)
    e.clip("Tail_Hit", [flash(tail[0])])
    e.clip("Tail_Death", death(tail[0]))
    return e


# --- Beetle -----------------------------------------------------------------------------------

BEETLE_SHELL = """
    ..BBBBBB...
    .BuauBBBB..
    BuauBBBBBB.
    BuuBBBBBBBB
    NNNNNNNNNNN
    BBBBBBBBBBB
    BBBBBBBBBBB
    .BBBBBBBBB.
    ..BBBBBBB..
"""


def beetle(step, jaws=0, lunge=0):
    img = Img(22, 18)
    x0, y0 = 4 + lunge, 4
    legs = Img(22, 18)
    for i, lx in enumerate((2, 5, 8)):
        off = (1 if (i + step) % 2 == 0 else -1)
        legs.line(x0 + lx, y0 - 1, x0 + lx + off, y0 - 3, "q")
        legs.line(x0 + lx, y0 + 9, x0 + lx - off, y0 + 11, "q")
    img.paste(legs.outline("k"), 0, 0)
    head = Img.parse("""
        .qqq.
        qqqqq
        qqqqq
        qqqqq
        .qqq.
    """)
    head.set(2, 1, "e")
    head.set(2, 3, "e")
    img.paste(outlined(head), x0 + 9, y0 + 1)
    # Mandibles.
    spread = 1 + jaws
    mand = Img(22, 18)
    mand.line(x0 + 14, y0 + 3 - spread, x0 + 16, y0 + 4 - spread + (1 if jaws else 0), "3")
    mand.line(x0 + 14, y0 + 5 + spread, x0 + 16, y0 + 4 + spread - (1 if jaws else 0), "3")
    img.paste(mand.outline("k"), 0, 0, under=True)
    img.paste(mand, 0, 0)
    shell = shaded(Img.parse(BEETLE_SHELL), right=True)
    img.paste(outlined(shell), x0 - 1, y0 - 1)
    return img


def build_beetle():
    e = Enemy("Beetle", "Beetle: an armoured crawler that rams with its mandibles.")
    e.clip("Move", [beetle(0), beetle(1)])
    e.clip("Attack", [beetle(0, jaws=1), beetle(1, jaws=0, lunge=2)])
    e.standard(beetle(0))
    return e


# --- Skeleton gunner (built on the heroes' body plan) ----------------------------------------

SKELETON = characters.Hero(
    "Skeleton",
    head="""
        ..44444444..
        .4444444444.
        444444444444
        444qqE4qqE44
        444qqE4qqE44
        4444444444k4
        .4w4w4w4w4.
        ..4k4k4k4...
    """,
    body="""
        .44444444.
        4q4q4q4q44
        4444444444
        4q4q4q4q44
        .4444q444.
    """,
    fur="4", foot="4", hand="4", eye="e", eye_skin="q", head_x=6, head_y=8,
)

MUSKET = Img.parse("""
    .......kk
    222222222
    nnnn21...
    nnb......
""")


def skeleton(step=0, bob=0, aim=0, flash_=False, lean=0):
    img = characters.compose(SKELETON, head_dy=bob, body_dy=bob, step=step, lean=lean)
    gun = outlined(shaded(MUSKET, right=False))
    img.paste(gun, 12 + lean, 15 - aim + bob)
    if flash_:
        f = Img.parse("""
            .h.
            hHh
            .h.
        """)
        img.paste(f, 21 + lean, 15 - aim + bob)
    return img


def build_skeleton():
    e = Enemy("Skeleton", "Skeleton gunner: walks, stops, aims its musket and fires.")
    move = [skeleton(1), skeleton(2, 1), skeleton(3), skeleton(4, 1)]
    e.clip("Move", move)
    e.clip("Attack", [skeleton(0, aim=1), skeleton(0, aim=1, flash_=True, lean=-1)])
    e.standard(skeleton(0))
    return e


# --- Mole rat ---------------------------------------------------------------------------------

def molerat(step, bite=0, lunge=0):
    img = Img(24, 16)
    x0 = 2 + lunge
    legs = Img(24, 16)
    for lx, phase in ((3, 0), (6, 1), (10, 0), (13, 1)):
        dx = (1 if (phase + step) % 2 == 0 else -1)
        legs.rect(x0 + lx + dx, 11, x0 + lx + dx + 1, 12, "I")
    img.paste(legs.outline("k"), 0, 0)
    tail = Img(24, 16)
    tail.line(x0 + 1, 8, x0 - 1, 10, "I")
    img.paste(tail.outline("k"), 0, 0, under=True)
    img.paste(tail, 0, 0)
    body = Img(24, 16)
    body.ellipse(x0 + 7.5, 8, 7, 4, "i")
    body = shaded(body)
    for wx, wy in ((x0 + 5, 6), (x0 + 8, 7), (x0 + 4, 9), (x0 + 10, 9)):
        body.set(wx, wy, "I")
        body.set(wx + 1, wy - 1, "I")
    img.paste(body.outline("k"), 0, 0)
    hy = 7 - (1 if bite == 2 else 0)
    head = Img(24, 16)
    hx = x0 + 15.5
    head.ellipse(hx, hy, 4, 3.4, "i")
    head = shaded(head)
    head.set(int(hx) + 3, hy - 1, "I")  # nose
    head.set(int(hx), hy - 2, "k")  # eye
    head.set(int(hx) - 2, hy - 3, "I")  # ear
    img.paste(head.outline("k"), 0, 0)
    # Buck teeth below the nose; a biting rat shows its red mouth too.
    tx = int(hx) + 2
    if bite:
        img.set(tx, hy + 1, "R")
        img.set(tx + 1, hy + 1, "R")
        img.set(tx + 2, hy + 1, "w")
        img.set(tx + 2, hy + 2, "w")
        img.set(tx + 2, hy + 3, "k")
        img.set(tx + 3, hy + 2, "k")
    else:
        img.set(tx, hy + 2, "w")
        img.set(tx + 1, hy + 2, "w")
        img.set(tx, hy + 3, "k")
        img.set(tx + 1, hy + 3, "k")
    return img


def build_molerat():
    e = Enemy("MoleRat", "Mole rat: a fast pink burrower with big teeth.")
    e.clip("Move", bobbing(molerat))
    e.clip("Attack", [molerat(0, bite=1), molerat(1, bite=2, lunge=2)])
    e.standard(molerat(0))
    return e


# --- Spitter plant ----------------------------------------------------------------------------


def spitter(sway=0, swell=0, spit=False):
    img = Img(20, 22)
    # Leaves at the base and a stem.
    leaves = Img.parse("""
        ll........ll
        lLll....llLl
        .llll..llll.
        ..llllllll..
    """)
    stem = Img(20, 22)
    stem.line(10, 17, 10 + sway, 10, "g")
    stem.line(11, 17, 11 + sway, 10, "g")
    img.paste(stem.outline("k"), 0, 0)
    img.paste(stem, 0, 0)
    img.paste(outlined(shaded(leaves, right=False)), 3, 15)
    r = 4.5 + swell * 0.6
    bulb = Img(20, 22)
    cx, cy = 10.5 + sway, 8
    bulb.ellipse(cx, cy, r + 0.6, r, "r")
    bulb = shaded(bulb)
    bulb.set(int(cx - r * 0.5), int(cy - r * 0.5), "e")
    bulb.set(int(cx - r * 0.5) + 1, int(cy - r * 0.5), "e")
    # Spots and a mouth that opens to the right.
    bulb.set(int(cx - 2), int(cy + 1), "i")
    bulb.set(int(cx + 1), int(cy - 2), "i")
    mx = int(cx + r - 1)
    if spit:
        bulb.rect(mx - 2, int(cy) - 1, mx + 1, int(cy) + 1, "R")
        bulb.set(mx - 2, int(cy) - 1, "w")
        bulb.set(mx - 2, int(cy) + 1, "w")
    else:
        bulb.line(mx - 2, int(cy), mx, int(cy), "R")
    bulb.set(int(cx - 1), int(cy - 1), "k")
    img.paste(bulb.outline("k"), 0, 0)
    if spit:
        glob = Img(20, 22)
        glob.rect(17, 7, 18, 8, "L")
        glob.set(18, 8, "l")
        img.paste(glob.outline("k"), 0, 0, under=True)
        img.paste(glob, 0, 0)
    return img


def build_spitter():
    e = Enemy("Spitter", "Spitter plant: rooted; swells up and spits acid globs.")
    e.clip("Idle", [spitter(0), spitter(-1)])
    e.clip("Attack", [spitter(-1, swell=2), spitter(1, swell=1, spit=True)])
    e.standard(spitter(0))
    return e


# --- Powder barrel ----------------------------------------------------------------------------

BARREL = """
    ..nnnnnnnn..
    .3333333333.
    nnsnnnnnnnnn
    nsnnnnnnnnnn
    nsnkknnkknnn
    nsnnnnnnnnnn
    3333333333333
    nsnnnnnnnnnn
    nsnnnnnnnnnn
    .3333333333.
    ..nnnnnnnn..
"""


def barrel(step=0, hot=False, spark=0):
    img = Img(18, 22)
    body = Img.parse(BARREL)
    body = Img(13, 11).paste(body, 0, 0)
    if hot:
        body = body.recolor({"3": "e", "n": "O", "s": "o"})
    body = shaded(body)
    # Angry brows.
    body.set(3, 3, "k")
    body.set(8, 3, "k")
    hop = 1 if step == 1 else 0
    feet = Img(18, 22)
    feet.rect(5, 18, 6, 19 - hop, "b")
    feet.rect(11, 18 - hop, 12, 19 - hop, "b")
    img.paste(feet.outline("k"), 0, 0)
    img.paste(outlined(body), 2, 7 - hop)
    fuse = Img(18, 22)
    fuse.line(9, 7 - hop, 10, 4 - hop, "t")
    img.paste(fuse.outline("k"), 0, 0, under=True)
    img.paste(fuse, 0, 0)
    sp = [(10, 3), (11, 2), (9, 2), (10, 1)][: 1 + spark]
    for i, (x, y) in enumerate(sp):
        img.set(x, y - hop, "H" if i == 0 else ("h" if i % 2 else "e"))
    return img


def build_barrel():
    e = Enemy("Barrel", "Powder barrel: waddles close with its fuse lit, then blows up.")
    e.clip("Move", [barrel(0, spark=1), barrel(1, spark=0)])
    e.clip("Attack", [barrel(0, hot=True, spark=2), barrel(0, hot=False, spark=3)])
    e.standard(barrel(0))
    return e


# --- Mimic ------------------------------------------------------------------------------------

CHEST_LID = """
    .nnnnnnnnnnnnn.
    nssssssssssssnn
    nsnnnnnnnnnnnnn
    yyyyyyyhyyyyyyy
"""
CHEST_BASE = """
    yyyyyyykyyyyyyy
    nnnnnnnknnnnnnn
    nnnnnnnnnnnnnnn
    ynnnnnnnnnnnnny
    bbbbbbbbbbbbbbb
"""


def mimic(open_=0, hop=0, peek=False):
    """open_ 0 shut, 1 and 2 wider bites; peek lifts the lid a crack to show its eyes."""
    img = Img(20, 22)
    base = shaded(Img.parse(CHEST_BASE), right=False)
    lid = shaded(Img.parse(CHEST_LID), right=False)
    by = 13 - hop
    lift = [0, 4, 7][open_] if not peek else 3
    ly = by - 4 - lift
    # The gap between the lid's outline (row ly + 4) and the base's (row by - 1).
    g0, g1 = ly + 5, by - 2
    if g1 >= g0:
        inside = Img(20, 22)
        inside.rect(3, g0, 16, g1, "q" if peek else "R")
        if peek:
            inside.set(7, g0, "e")
            inside.set(12, g0, "e")
        else:
            for x in range(3, 17):
                if x % 2 == 1:
                    inside.set(x, g0, "w")
                    inside.set(x + 1, g1, "w")
            inside.rect(8, g1 - 1, 11, g1, "i") if g1 - g0 >= 3 else None
        img.paste(inside.outline("k"), 0, 0)
    img.paste(outlined(base), 2, by - 1)
    img.paste(outlined(lid), 2, ly - 1)
    return img


def build_mimic():
    e = Enemy("Mimic", "Mimic: a treasure chest that bites; sits still until the player is near.")
    e.clip("Idle", [mimic(), mimic(peek=True)])
    e.clip("Move", [mimic(open_=0, hop=2), mimic(open_=0, hop=0)])
    e.clip("Attack", [mimic(open_=1), mimic(open_=2)])
    e.standard(mimic())
    return e


# --- Ghost ------------------------------------------------------------------------------------

GHOST_TOP = """
    ....wwwww....
    ..wwwwwwwww..
    .wwwwwwwwwwa.
    .wwwwwwwwwwwa
    wwwwwwwwwwwwa
    wwwwwwwwwwwwa
    wwwwwwwwwwwaa
    wwwwwwwwwwwaa
    wwwwwwwwwwaaa
"""
GHOST_TAILS = [
    """
    wwwwwwwwwaaaa
    .wwwwaawwaaa.
    ..ww..aa..aa.
    """,
    """
    wwwwwwwwwwaaa
    wwwaawwwaaaa.
    .aa..ww...a..
    """,
]


def ghost(tail, bob=0, angry=False):
    img = Img(18, 20)
    body = Img.parse(GHOST_TOP)
    t = Img.parse(GHOST_TAILS[tail])
    g = Img(13, 12).paste(body, 0, 0).paste(t, 0, 9)
    eye = "e" if angry else "k"
    for ex in (6, 9):
        g.set(ex, 4, eye)
        g.set(ex, 5, eye)
    if angry:
        g.rect(7, 7, 8, 8, "k")
        g.set(5, 3, "k")
        g.set(10, 3, "k")
    else:
        g.set(8, 7, "k")
    g.set(3, 2, "4")
    img.paste(outlined(g).recolor({"k": "V"}), 2, 3 + bob)
    return img


def build_ghost():
    e = Enemy("Ghost", "Ghost: drifts through dirt and walls and shrieks.")
    move = [ghost(0), ghost(1, 1), ghost(0, 2), ghost(1, 1)]
    e.clip("Move", move)
    e.clip("Attack", [ghost(0, angry=True), ghost(1, bob=-1, angry=True)])
    e.standard(move[0])
    return e


# --- Crab -------------------------------------------------------------------------------------

CRAB_BODY = """
    ..rrrrrrrr..
    .reerrrrrrr.
    rerrrrrrrrrr
    rrrrrrrrrrrr
    .rrrrrrrrrr.
    ..RRRRRRRR..
"""
CLAW_OPEN = """
    ee...
    re..e
    rr.er
    rrrrr
    .rrr.
"""
CLAW_SHUT = """
    .eee.
    erree
    rrrrr
    rrrrr
    .rrr.
"""


def crab(step, snap=None):
    img = Img(24, 18)
    legs = Img(24, 18)
    for i, lx in enumerate((7, 10, 13, 16)):
        off = 1 if (i + step) % 2 == 0 else 0
        side = -1 if lx < 12 else 1
        legs.line(lx, 12, lx + side, 14 + off, "R")
    img.paste(legs.outline("k"), 0, 0)
    body = shaded(Img.parse(CRAB_BODY))
    img.paste(outlined(body), 5, 6)
    # Eyes on stalks.
    for ex in (9, 14):
        img.set(ex, 5, "k")
        img.set(ex, 4, "w")
        img.set(ex, 3, "k")
    claw = Img.parse(CLAW_SHUT if snap == "shut" else CLAW_OPEN)
    up = 1 if snap else 0
    img.paste(outlined(shaded(claw)), 0, 3 - up)
    img.paste(outlined(shaded(claw.flipx())), 17, 3 - up)
    return img


def build_crab():
    e = Enemy("Crab", "Crab: scuttles sideways and snaps its claws.")
    e.clip("Move", bobbing(crab))
    e.clip("Attack", [crab(0, snap="open"), crab(0, snap="shut")])
    e.standard(crab(0))
    return e


# --- Spider -----------------------------------------------------------------------------------


def spider(step, rear=0):
    img = Img(22, 18)
    legs = Img(22, 18)
    cx, cy = 11, 9 - rear
    for i, (ax, ay) in enumerate(((-2, -2), (-1, -1), (0, 1), (1, 2))):
        off = 1 if (i + step) % 2 == 0 else -1
        for side in (-1, 1):
            sx = cx + side * 3
            kx, ky = cx + side * 6, cy + ay * 2 - 1 + off * side
            fx, fy = cx + side * 8, cy + ay * 2 + 2 + off * side
            legs.line(sx, cy + ay, kx, ky, "2")
            legs.line(kx, ky, fx, fy, "2")
    img.paste(legs.outline("k"), 0, 0)
    img.paste(legs, 0, 0)
    abdomen = Img(22, 18)
    abdomen.ellipse(cx - 0.5, cy + 3.5, 4.5, 4, "V")
    abdomen = shaded(abdomen)
    abdomen.set(cx - 1, cy + 3, "r")
    abdomen.set(cx, cy + 3, "r")
    abdomen.set(cx - 1, cy + 4, "r")
    abdomen.set(cx - 2, cy + 1, "v")
    img.paste(abdomen.outline("k"), 0, 0)
    head = Img(22, 18)
    head.ellipse(cx - 0.5, cy - 1.5, 3, 2.5, "V")
    head = shaded(head)
    for ex in (cx - 2, cx + 1):
        head.set(ex, cy - 2, "e")
    head.set(cx - 1, cy - 3, "e")
    head.set(cx, cy - 3, "e")
    img.paste(head.outline("k"), 0, 0)
    if rear:
        img.set(cx - 1, cy + 1, "w")
        img.set(cx, cy + 1, "w")
    return img


def build_spider():
    e = Enemy("Spider", "Spider: skitters fast, rears up and bites.")
    e.clip("Move", bobbing(spider))
    e.clip("Attack", [spider(0, rear=1), spider(1, rear=2)])
    e.standard(spider(0))
    return e


BUILDERS = [build_slime, build_bat, build_worm, build_beetle, build_skeleton, build_molerat,
            build_spitter, build_barrel, build_mimic, build_ghost, build_crab, build_spider]


def build(folder):
    return [b().file.write(folder) for b in BUILDERS]

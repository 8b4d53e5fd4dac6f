"""The five heroes: Bunny, Mole, Raccoon, Captain (a sea dog) and Fox, plus their shadow.

Every hero is built from the same parts (tail, ears, body, feet, head, hat) on a 24x24 canvas,
facing right (the game mirrors them to face left), feet on rows 20-21. The pivot (12, 15) is the
middle of the body, where the collider sits; the feet are 6 px below it.
Each part is outlined on its own before it is stacked, so parts keep a dark seam between them.
Light comes from the top left: parts get a darker rim along their bottom and right edges.

Clips: Idle (2), Walk (4), Dash (2), Hit (1), Death (3).
"""

import copy

from spritekit import Img, SpriteFile, DARKER, T

W, H = 24, 24
PIVOT = (12, 15)
FEET_Y = 20  # top row of the feet


def shade(part, bottom=True, right=True):
    out = part
    if bottom:
        out = out.edge_shade(0, 1)
    if right:
        out = out.edge_shade(1, 0)
    return out


def finish(part):
    """Outlined on a one-pixel margin: paste the result one pixel up and left of the part."""
    padded = Img(part.w + 2, part.h + 2).paste(part, 1, 1)
    return padded.outline("k")


class Hero:
    def __init__(self, name, head, body, fur, foot, hand, ears=None, ears_back=None, tail=None,
                 hat=None, eye="k", eye_skin=None, head_x=6, head_y=7, ears_x=6, ears_y=0,
                 tail_xy=(1, 12), hat_xy=(5, 3), ears_back_xy=(1, 5)):
        self.name = name
        self.head = Img.parse(head)
        self.body = Img.parse(body)
        self.fur = fur
        self.foot = foot
        self.hand = hand
        self.ears = Img.parse(ears) if ears else None
        self.ears_back = Img.parse(ears_back) if ears_back else None
        self.tail = Img.parse(tail) if tail else None
        self.hat = Img.parse(hat) if hat else None
        self.eye = eye
        self.eye_skin = eye_skin or fur  # what is around the eyes (a raccoon's mask)
        self.head_x, self.head_y = head_x, head_y
        self.ears_x, self.ears_y = ears_x, ears_y
        self.tail_x, self.tail_y = tail_xy
        self.hat_x, self.hat_y = hat_xy
        self.ears_back_xy = ears_back_xy


def eyes(head, hero, mode):
    """Heads mark their eyes with 'E' (two pixels tall). mode: open, shut, dead."""
    img = head.copy()
    spots = [(x, y) for y in range(img.h) for x in range(img.w) if img.px[y][x] == "E"]
    tops = [(x, y) for (x, y) in spots if (x, y - 1) not in spots]
    for x, y in spots:
        img.px[y][x] = hero.eye if mode == "open" else hero.eye_skin
    if mode == "open":
        # A glint in the upper pixel keeps the eyes lively at 3x.
        # (Pale fur has no room for a glint: the eye would shrink to one pixel.)
        glint = "w" if hero.fur not in ("w", "4", "c") else "k"
        for x, y in tops:
            img.px[y][x] = glint
            img.px[y + 1][x] = "k"
    elif mode == "shut":
        for x, y in tops:
            img.set(x - 1, y + 1, "k")
            img.set(x, y + 1, "k")
            img.set(x + 1, y, "k")
    elif mode == "dead":
        for x, y in tops:
            for d in (-1, 0, 1):
                img.set(x + d, y + d, "k")
                img.set(x - d, y + d, "k")
    return img


def feet(hero, step):
    """Two feet, each 3x2; step moves them: 0 standing, 1/3 passing, 2/4 stride."""
    img = Img(W, 4)
    left, right = 8, 13
    dy_l = dy_r = 0
    dx_l = dx_r = 0
    if step == 1:
        dx_l, dx_r, dy_r = -1, 1, -1
    elif step == 2:
        dy_l = -1
    elif step == 3:
        dx_l, dx_r, dy_l = 1, -1, -1
    elif step == 4:
        dy_r = -1
    elif step == "dash":
        dx_l, dx_r, dy_l = -3, 1, -1
    elif step == "splay":
        dx_l, dx_r = -2, 2
    for fx, fdx, fdy in ((left, dx_l, dy_l), (right, dx_r, dy_r)):
        foot = Img(3, 2, hero.foot)
        foot.set(2, 1, DARKER.get(hero.foot, hero.foot))
        foot.set(1, 1, DARKER.get(hero.foot, hero.foot))
        img.paste(finish(foot), fx + fdx - 2, fdy)
    return img


def compose(hero, head_dy=0, body_dy=0, lean=0, step=0, eye_mode="open", ears="up",
            tail_dy=0, squash=0):
    img = Img(W, H)
    by = 15 + body_dy + squash
    # Feet first: the body overlaps their tops.
    img.paste(feet(hero, step), 0, FEET_Y - 1)
    if hero.tail:
        img.paste(finish(shade(hero.tail)), hero.tail_x - lean - 1,
                  hero.tail_y + tail_dy + squash - 1)
    body = finish(shade(hero.body))
    img.paste(body, (W - body.w) // 2 + lean // 2, by - 2)
    hy = hero.head_y + head_dy + squash
    hx = hero.head_x + lean
    ear_img = hero.ears_back if (ears == "back" and hero.ears_back) else hero.ears
    if ear_img is not None:
        ex, ey = hero.ears_x, hero.ears_y
        if ear_img is hero.ears_back:
            ex, ey = hero.ears_back_xy
        img.paste(finish(shade(ear_img, bottom=False)), ex + lean - 1, ey + head_dy + squash - 1)
    head = eyes(shade(hero.head), hero, eye_mode)
    img.paste(finish(head), hx - 1, hy - 2)
    if hero.hat:
        img.paste(finish(shade(hero.hat)), hero.hat_x + lean - 1,
                  hero.hat_y + head_dy + squash - 1)
    return img


def lying(img):
    """The hero knocked flat: a quarter turn, resting on the ground line."""
    turned = img.rot90().crop(0, 0, W, H)
    x0, y0, x1, y1 = turned.bbox()
    out = Img(W, H)
    out.paste(turned.crop(x0, y0, x1 - x0, y1 - y0), (W - (x1 - x0)) // 2, FEET_Y + 2 - (y1 - y0))
    return out


def streaks(img, y_rows, x_end, c="4"):
    out = img.copy()
    for y, length in y_rows:
        for x in range(x_end - length, x_end):
            if out.get(x, y) == T:
                out.set(x, y, c)
    return out


def clips(hero):
    n = hero.name
    yield n + "_Idle_0", compose(hero)
    yield n + "_Idle_1", compose(hero, head_dy=1, tail_dy=1)
    for i, (step, bob) in enumerate([(1, 0), (2, 1), (3, 0), (4, 1)]):
        yield "%s_Walk_%d" % (n, i), compose(hero, head_dy=bob, body_dy=bob, step=step,
                                              tail_dy=-bob)
    yield n + "_Dash_0", compose(hero, lean=1, head_dy=1, step="dash", ears="back", tail_dy=-1)
    yield n + "_Dash_1", streaks(compose(hero, lean=2, step="dash", ears="back", tail_dy=-2),
                                 [(10, 4), (14, 5), (18, 3)], 6)
    yield n + "_Hit_0", compose(hero, lean=-1, head_dy=0, eye_mode="shut", step="splay")
    yield n + "_Death_0", compose(hero, lean=-1, eye_mode="dead", step="splay")
    yield n + "_Death_1", compose(hero, squash=3, eye_mode="dead", step="splay", ears="back")
    yield n + "_Death_2", lying(compose(hero, eye_mode="dead", ears="back"))


# --- the heroes --------------------------------------------------------------------------------

BUNNY = Hero(
    "Bunny",
    head="""
        ..wwwwwwww..
        .wwwwwwwwwww.
        wwwwwwwwwwwww
        wwwwwEwwwEwwc
        wwwwwEwwwEwci
        wwiwwwwwwwiwc
        wwwwwwwwwwwww
        .wwwwwwwwwww.
    """,
    body="""
        .rrrrrrrr.
        ruurrrrrrr
        uuuuuyuuuu
        uuuuuuuuuu
        .uuuuuuuu.
    """,
    ears="""
        .ww..ww
        wiiw.wiw
        wiiw.wiw
        wiiw.wiw
        wiiw.wiw
        .wiw.wiw
        .www.ww.
    """,
    ears_back="""
        wwwww.......
        wiiiiwww....
        .wwwwiiiww..
        ....wwwwwww.
        ......wiiiww
        ........wwww
    """,
    fur="w", foot="w", hand="w", head_x=5, head_y=7, ears_x=8, ears_y=0, ears_back_xy=(1, 3),
)

MOLE = Hero(
    "Mole",
    head="""
        ..2222222222..
        .222222222222.
        22222222222222
        222222E222E222
        222222E222E2ii
        222222222222ii
        .22222222222i.
        ..222222222...
    """,
    body="""
        .nnnnnnnn.
        nsnnnnnnnn
        nnnyyyynnn
        innnnnnnni
        .nnnnnnnn.
    """,
    hat="""
        ...yyyyyy...
        ..yhhyyyyyy.
        .yhyyyyyHHy.
        yyyyyyyyHHyy
        YYYYYYYYYYYY
    """,
    fur="2", foot="i", hand="i", head_x=5, head_y=8, hat_xy=(5, 4),
)

RACCOON = Hero(
    "Raccoon",
    head="""
        ..33333333..
        .3333333333.
        333333333333
        331111E111E1
        311111E111E1
        33333333344k
        .33333334444.
        ..33333344..
    """,
    body="""
        .gggggggg.
        glllgggggg
        ggggg4gggg
        gggggggggg
        .gggggggg.
    """,
    ears="""
        .33.....33.
        3113...3113
        3333...3333
    """,
    tail="""
        .11....
        1111...
        3333...
        .1111..
        .33333.
        ..11111
        ...3333
    """,
    fur="3", foot="2", hand="1", head_x=6, head_y=8, ears_x=6, ears_y=5, tail_xy=(1, 9),
)

CAPTAIN = Hero(
    "Captain",
    head="""
        ..ssssssssss.
        .ssssssssssss.
        ssssssssssssss
        sssssssEsssEss
        sssssssEsssEcc
        ssssssssscccck
        .sssssssscccc.
        ..sssssssss...
    """,
    body="""
        .BBBBBBBB.
        BuuBBBBBBB
        BBBByByBBB
        BBBBNBNBBB
        .BBBBBBBB.
    """,
    ears="""
        nn.........
        nnn........
        nnn........
        .nn........
    """,
    hat="""
        ....wwwwww...
        ..wwwwwwwwww.
        .wwwwwyhwwwww
        .4444yyy44444
        kkkkkkkkkkkkk.
    """,
    fur="s", foot="b", hand="w", head_x=5, head_y=8, ears_x=4, ears_y=10, hat_xy=(5, 3),
)

FOX = Hero(
    "Fox",
    head="""
        ..oooooooo...
        .oooooooooo..
        ooooooooooooo
        ooooooEoooEoo
        oooocoEoooEcc
        oooccccccccck
        .occcccccccc.
        ..cccccccc...
    """,
    body="""
        .vvvvvvvv.
        vmmvvvvvvv
        vvvvcccvvv
        vvvvvcvvvv
        .vvvvvvvv.
    """,
    ears="""
        .o.......o..
        ooo.....ooo.
        opo....opoo.
        oppo...oppo.
    """,
    tail="""
        cc.....
        ccoo...
        .ooooo.
        .oooooo
        ..ooooo
        ...oooo
    """,
    fur="o", foot="1", hand="1", head_x=5, head_y=8, ears_x=5, ears_y=4, tail_xy=(1, 9),
)

HEROES = [BUNNY, MOLE, RACCOON, CAPTAIN, FOX]


# --- skins -------------------------------------------------------------------------------------
# Each of the four main heroes has four looks to buy with gems besides its own: the same figure
# in other colours. A skin maps palette letters of the hero's parts to others; letters it does not
# name (the ink, the eyes) stay as they are. Skin n's frames are the hero's clips named
# "<Hero>_Skin<n>_<clip>_<i>".

SKINS = {
    "Bunny": [
        ("Night", {"w": "3", "i": "v", "r": "V", "u": "N", "y": "h"}),
        ("Honey", {"w": "H", "i": "y", "r": "g", "u": "l", "y": "R"}),
        ("Cocoa", {"w": "n", "i": "p", "r": "B", "u": "a", "y": "w"}),
        ("Blossom", {"w": "c", "i": "I", "r": "v", "u": "i", "y": "h"}),
    ],
    "Mole": [
        ("Coal", {"2": "q", "i": "e", "n": "1", "s": "2", "y": "r", "h": "e", "H": "p", "Y": "R"}),
        ("Moss", {"2": "G", "i": "L", "n": "g", "s": "l", "y": "u", "h": "a", "H": "w", "Y": "N"}),
        ("Ember", {"2": "O", "i": "p", "n": "R", "s": "r", "y": "3", "h": "4", "H": "w", "Y": "1"}),
        ("Frost", {"2": "4", "i": "a", "n": "B", "s": "u", "y": "w", "h": "a", "H": "w", "Y": "3"}),
    ],
    "Raccoon": [
        ("Arctic", {"3": "4", "1": "2", "g": "B", "l": "u", "4": "w"}),
        ("Rust", {"3": "o", "1": "O", "g": "b", "l": "n", "4": "p"}),
        ("Bandit", {"3": "2", "1": "k", "g": "R", "l": "r", "4": "3"}),
        ("Jade", {"3": "l", "1": "G", "g": "V", "l": "v", "4": "L"}),
    ],
    "Captain": [
        ("Admiral", {"B": "k", "u": "q", "w": "w", "4": "y", "N": "y"}),
        ("Corsair", {"B": "R", "u": "r", "w": "1", "4": "r", "N": "h", "y": "h"}),
        ("Reef", {"B": "g", "u": "l", "w": "a", "4": "u", "N": "w"}),
        ("Sunset", {"B": "O", "u": "o", "w": "c", "4": "V", "N": "h", "s": "p"}),
    ],
}


def _mapped(img, mapping):
    out = img.copy()
    out.px = [[mapping.get(c, c) for c in row] for row in img.px]
    return out


def skinned(hero, number, mapping):
    """The hero in skin `number`: the same parts with the skin's colours."""
    skin = copy.copy(hero)
    skin.name = "%s_Skin%d" % (hero.name, number)
    for k in ("head", "body", "ears", "ears_back", "tail", "hat"):
        part = getattr(hero, k)
        setattr(skin, k, _mapped(part, mapping) if part is not None else None)
    for k in ("fur", "foot", "hand", "eye_skin"):
        setattr(skin, k, mapping.get(getattr(hero, k), getattr(hero, k)))
    return skin


def hand(hero):
    """The hand that holds the gun, drawn by the game at the gun's grip."""
    img = Img(2, 2, hero.hand)
    img.set(1, 1, DARKER.get(hero.hand, hero.hand))
    return finish(img)


def shadow():
    img = Img(16, 6)
    img.ellipse(8, 3, 7, 2.6, "x")
    return img


def build(folder):
    paths = []
    for hero in HEROES:
        f = SpriteFile(hero.name.lower(), "%s, a playable hero: idle, walk, dash, hit and death.\n"
                       "Faces right; the pivot is the middle of the body (the feet are 6 px below)."
                       % hero.name,
                       "characters.py")
        for name, img in clips(hero):
            f.frame(name, img, pivot=PIVOT)
        f.frame(hero.name + "_Hand", hand(hero))
        paths.append(f.write(folder))
    for hero in HEROES:
        if hero.name not in SKINS:
            continue
        f = SpriteFile(hero.name.lower() + "_skins",
                       "%s's skins, bought with gems in the camp: %s.\n"
                       "The hero's clips in each skin's colours; same pivot as the hero."
                       % (hero.name, ", ".join("%d %s" % (n, t) for n, (t, _) in
                                               enumerate(SKINS[hero.name], 1))),
                       "characters.py")
        for n, (_, mapping) in enumerate(SKINS[hero.name], 1):
            for name, img in clips(skinned(hero, n, mapping)):
                f.frame(name, img, pivot=PIVOT)
        paths.append(f.write(folder))
    f = SpriteFile("hero_shadow", "The soft ground shadow drawn under every hero and companion.",
                   "characters.py")
    f.frame("Hero_Shadow", shadow())
    paths.append(f.write(folder))
    return paths

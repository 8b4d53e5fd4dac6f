"""Companions: the allies hired at stands, met in the levels or summoned, each an animal of its
own built from the heroes' parts (characters.py) so that they read as the hero's kin, but a
size smaller and with a mark of their trade: a scout's scarf, a gunner's helmet, a brawler's
tusks, a hedgehog's spines, a frog's wide mouth, and a wisp of blue light.

Clips as the heroes': Idle (2), Walk (4), Dash (2, the jump), Hit (1), Death (3); the skill user
adds Skill (2). A detection ring and a skill burst are shared. Everything faces right; the pivot
is the middle of the body.
"""

from spritekit import Img, SpriteFile
import characters
from characters import Hero, compose

GEN = "companions.py"

PUP = Hero(
    "Pup",
    head="""
        ..bbbbbbbb..
        .bbbbbbbbbb.
        bbbbbbbbbbbb
        bbbbbEbbbEbb
        bbbbbEbbbEcc
        bbbbbbbbccck
        .bbbbbbbccc.
        ..bbbbbbb...
    """,
    body="""
        .eeeeeeee.
        errrrrrrre
        .bbbbbbbb.
        bbbbbbbbbb
        .bbbbbbbb.
    """,
    ears="""
        dd.....dd
        ddd...ddd
        ddd...ddd
        .dd....dd
    """,
    tail="""
        ..bb
        .bb.
        bb..
    """,
    fur="b", foot="d", hand="b", head_x=6, head_y=8, ears_x=5, ears_y=7, tail_xy=(2, 12),
)

OTTER = Hero(
    "Otter",
    head="""
        ..nnnnnnnn..
        .nnnnnnnnnn.
        nnnnnnnnnnnn
        nnnnnEnnnEnn
        nnnnnEnnnEtt
        nnnnnnnntttk
        .nnnnnnttt..
        ..nnnnnn....
    """,
    body="""
        .GGGGGGGG.
        GllGGGGGGG
        GGGGyGGGGG
        GGGGGGGGGG
        .GGGGGGGG.
    """,
    hat="""
        ...gggggg...
        ..glllgggg..
        .gggggggggg.
        GGGGGGGGGGGG
    """,
    fur="n", foot="b", hand="n", head_x=6, head_y=8, hat_xy=(6, 5),
)

BADGER = Hero(
    "Badger",
    head="""
        ..2ww222ww2.
        .22ww222ww22
        222ww222ww22
        2222wE22wE22
        222wwE2wwEww
        22wwwwwwwwwk
        .22wwwwwww..
        ..222222....
    """,
    body="""
        .11111111.
        1221111111
        11111y1111
        1111111111
        .11111111.
    """,
    ears="""
        .22......22.
        2222....2222
    """,
    fur="2", foot="q", hand="2", head_x=6, head_y=8, ears_x=6, ears_y=6,
)

BOAR = Hero(
    "Boar",
    head="""
        ..dddddddd...
        .dddddddddd..
        ddddddddddddd
        ddddddEdddEdd
        ddddddEdddEss
        dddddddddssws
        .ddddddddssw.
        ..dddddddd...
    """,
    body="""
        .zzzzzzzzz.
        zdddzzzzzzz
        zzzzzzzzzzz
        zzRRRRRRRzz
        .zzzzzzzzz.
    """,
    ears="""
        d.......d.
        dd.....dd.
        ddd...ddd.
    """,
    fur="d", foot="z", hand="d", head_x=5, head_y=8, ears_x=5, ears_y=6,
)

HEDGEHOG = Hero(
    "Hedgehog",
    head="""
        ..tttttttt..
        .tttttttttt.
        ttttttttttti
        tttttEtttEtt
        tttttEtttEti
        tttttttttttk
        .tttttttttt.
        ..tttttttt..
    """,
    body="""
        .cccccccc.
        cttccccccc
        cccccccccc
        cccccccccc
        .cccccccc.
    """,
    ears="""
        .b.b.b.b.b.b..
        bzbzbzbzbzbzb.
        zzzzzzzzzzzzzb
        zzzzzzzzzzzzzz
        zzzzzzzzzzzzzz
        zzzzzzzzzzzzz.
    """,
    fur="t", foot="b", hand="t", head_x=7, head_y=9, ears_x=1, ears_y=5,
)

FROG = Hero(
    "Frog",
    head="""
        .ll......ll..
        lLLl....lLLl.
        lEEllllllEEl.
        lEElllllllEEl
        lllllllllllll
        llkkkkkkkkkll
        .lllllllllll.
        ..lllllllll..
    """,
    body="""
        .llllllll.
        lLLlllllll
        lllLLLLlll
        llLLLLLLll
        .llllllll.
    """,
    fur="l", foot="g", hand="l", eye="k", head_x=5, head_y=8,
)

WISP = Hero(
    "Glim",
    head="""
        ....aaaa....
        ..aaaaaaaa..
        .aaaaaaaaaa.
        aaaaEaaaEaaa
        aaaaEaaaEaaa
        aaaaaaaaaaaa
        .aaaaaaaaaa.
        ..aaaaaaaa..
    """,
    body="""
        .uuuuuuuu.
        uaauuuuuuu
        .uuuuuuuu.
        ..uuuuuu..
        ...uuuu...
    """,
    tail="""
        ....uu
        ..uuu.
        uuu...
    """,
    fur="a", foot="a", hand="a", eye="B", head_x=6, head_y=7, tail_xy=(1, 15),
)

COMPANIONS = [
    (PUP, "Pup: a scout dog in a red scarf that trots after the player and snaps at enemies."),
    (OTTER, "Otter: a hired gunner in a green helmet."),
    (BADGER, "Badger: a mercenary with two pistols who lets both go at once."),
    (BOAR, "Boar: a tusked brawler with a shotgun who fights up close."),
    (HEDGEHOG, "Hedgehog: a melee unit that rolls into enemies on its spines."),
    (FROG, "Frog: a jumper whose croak is a shock ring."),
    (WISP, "Glim: a spirit of blue light the player calls up; it follows even into boss lairs."),
]


def skill_frames(hero):
    """The skill pose: puffed up, then the mouth wide open."""
    yield hero.name + "_Skill_0", compose(hero, squash=1, head_dy=-1)
    yield hero.name + "_Skill_1", compose(hero, head_dy=-2, lean=1, eye_mode="shut")


def ring(r):
    """A ring of green light, bright inside a darker rim."""
    img = Img(32, 32)
    img.ellipse(16, 16, r, r, "g", ring=2)
    img.ellipse(16, 16, r - 0.7, r - 0.7, "L", ring=1)
    return img


def build(folder):
    paths = []
    for hero, comment in COMPANIONS:
        f = SpriteFile("companion_" + hero.name.lower(),
                       comment + "\nIdle, walk, dash (the jump), hit and death; faces right.", GEN)
        for name, img in characters.clips(hero):
            f.frame(name, img, pivot=characters.PIVOT)
        if hero is FROG:
            for name, img in skill_frames(hero):
                f.frame(name, img, pivot=characters.PIVOT)
        paths.append(f.write(folder))
    f = SpriteFile("companion_effects", "The companions' shared marks: the croak's shock ring.", GEN)
    for i, r in enumerate((5, 9, 13, 15)):
        f.frame("Croak_%d" % i, ring(r))
    paths.append(f.write(folder))
    return paths

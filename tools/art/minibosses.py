"""Mini bosses: four guardians, each in its own file, drawn at twice the pixel size of the
ordinary enemies so that they read as the big one in a cave at a glance.

Each is the enemy kind it leads, grown and dressed up: a crowned violet slime, a red brood
spider with a crest of eyes, a skeleton captain in a tricorn with a long gun held apart (it
turns towards the player on its own arm), and a gilded mimic.

Clips: Move (4, or 2), Dash (2: the body stretched along the way it leaps), Attack (2), Hit (1),
Death (3). Everything faces right; pivots are the centre.
"""

from spritekit import Img, SpriteFile, outlined, shaded
import characters
import enemies

GEN = "minibosses.py"
SCALE = 2  # every frame is drawn at twice the world size of its pixels

CROWN = """
    h.h.h.h
    hhHhHhh
    hyhyhyh
"""
TRICORN = """
    ...1111...
    .11q11q11.
    1111111111
    .1hh11hh1.
"""


class MiniBoss:
    def __init__(self, name, comment):
        self.name = name
        self.file = SpriteFile("miniboss_" + name.lower(), comment, GEN)

    def clip(self, clip, frames):
        for i, img in enumerate(frames):
            self.file.frame("%s_%s_%d" % (self.name, clip, i), img, scale=SCALE)

    def standard(self, first):
        self.clip("Hit", [enemies.flash(first)])
        self.clip("Death", enemies.death(first))


def stretched(img, along=1.3):
    """The dash pose: the body drawn longer and flatter, as if caught mid-leap."""
    x0, y0, x1, y1 = img.bbox()
    body = img.crop(x0, y0, x1 - x0, y1 - y0)
    w, h = min(img.w, int(body.w * along)), max(3, int(body.h / along))
    return Img(img.w, img.h).paste(body.resample(w, h), (img.w - w) // 2, y1 - h)


def crowned(img, dx=0, dy=0):
    x0, y0, x1, _ = img.bbox()
    crown = outlined(shaded(Img.parse(CROWN), right=False))
    return img.copy().paste(crown, (x0 + x1) // 2 - 4 + dx, max(0, y0 - 3 + dy))


# --- Slime King: wanders, dashes, and leaves a trail ------------------------------------------

VIOLET = {"l": "v", "L": "m", "g": "V", "G": "q"}


def king(rx, ry, lift=0, mouth=False):
    body = enemies.slime(rx, ry, lift, mouth, W=22, H=24).recolor(VIOLET)
    return crowned(body)


def build_slime_king():
    e = MiniBoss("SlimeKing", "Slime King: a crowned violet slime that lunges across its hall.")
    move = [king(7.5, 6), king(8.5, 5), king(7.5, 6), king(6.5, 7)]
    e.clip("Move", move)
    e.clip("Dash", [stretched(move[1]), stretched(move[1], 1.45)])
    e.clip("Attack", [king(9.5, 4.5), king(6, 7.5, lift=2, mouth=True)])
    e.standard(move[0])
    return e


# --- Broodmother: a fire-all spider ------------------------------------------------------------

BLOOD = {"V": "R", "v": "r", "2": "d", "r": "h"}


def brood(step, rear=0):
    img = enemies.spider(step, rear).recolor(BLOOD)
    # A crest of small eyes over the head.
    for x in (9, 11, 13):
        img.set(x, 4 - rear, "e")
    return img


def build_broodmother():
    e = MiniBoss("Broodmother", "Broodmother: a blood-red spider that spits a ring of venom.")
    e.clip("Move", enemies.bobbing(brood))
    e.clip("Dash", [stretched(brood(0)), stretched(brood(1), 1.45)])
    e.clip("Attack", [brood(0, rear=1), brood(1, rear=2)])
    e.standard(brood(0))
    return e


# --- Bone Captain: a gunner whose gun turns on its own arm -------------------------------------

LONG_GUN = Img.parse("""
    ..........kk
    222222222222
    nnnnn21.....
    nnb.........
""")


def captain(step=0, bob=0, lean=0):
    img = characters.compose(enemies.SKELETON, head_dy=bob, body_dy=bob, step=step, lean=lean)
    hat = outlined(shaded(Img.parse(TRICORN), right=False))
    return img.paste(hat, 6 + lean, 3 + bob)


def build_bone_captain():
    e = MiniBoss("BoneCaptain", "Bone Captain: a skeleton officer in a tricorn with a long gun.")
    move = [captain(1), captain(2, 1), captain(3), captain(4, 1)]
    e.clip("Move", move)
    e.clip("Dash", [stretched(captain(0)), stretched(captain(2), 1.45)])
    e.clip("Attack", [captain(0, lean=-1), captain(0)])
    e.standard(captain(0))
    gun = outlined(shaded(LONG_GUN, right=False))
    # The gun lies along its arm's up axis: drawn pointing up, with its grip at the pivot.
    e.file.frame("BoneCaptain_Gun", gun.rot270(), pivot=(3, 12), scale=SCALE)
    flash = Img.parse("""
        .h.
        hHh
        .h.
    """)
    e.file.frame("BoneCaptain_Flash", outlined(flash, "y"), scale=SCALE)
    return e


# --- Hoard Mimic: flees and bites back ---------------------------------------------------------

GILDED = {"n": "y", "s": "h", "b": "Y", "y": "n"}


def hoard(open_=0, hop=0, peek=False):
    return enemies.mimic(open_, hop, peek).recolor(GILDED)


def build_hoard_mimic():
    e = MiniBoss("HoardMimic", "Hoard Mimic: a gilded chest that runs off with the loot.")
    e.clip("Move", [hoard(hop=2), hoard(), hoard(hop=1, peek=True), hoard()])
    e.clip("Dash", [stretched(hoard(hop=2)), stretched(hoard(open_=1), 1.45)])
    e.clip("Attack", [hoard(open_=1), hoard(open_=2)])
    e.standard(hoard())
    return e


BUILDERS = [build_slime_king, build_broodmother, build_bone_captain, build_hoard_mimic]


def build(folder):
    return [b().file.write(folder) for b in BUILDERS]

#!/usr/bin/env python3
"""Writes every generated .sprite file into assets/sprites/.

    python3 tools/art/make_sprites.py            all groups
    python3 tools/art/make_sprites.py heroes     only the named groups
    python3 tools/art/make_sprites.py --check    fail, naming them, when files are out of date
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import generated  # noqa: E402

import abilities  # noqa: E402
import bosses  # noqa: E402
import characters  # noqa: E402
import companions  # noqa: E402
import effects  # noqa: E402
import enemies  # noqa: E402
import guns  # noqa: E402
import hud  # noqa: E402
import minibosses  # noqa: E402
import specials  # noqa: E402
import tiles  # noqa: E402
from spritekit import SPRITES  # noqa: E402

GROUPS = {
    "heroes": characters.build,
    "enemies": enemies.build,
    "minibosses": minibosses.build,
    "guns": guns.build,
    "effects": effects.build,
    "tiles": tiles.build,
    "hud": hud.build,
    "bosses": bosses.build,
    "abilities": abilities.build,
    "specials": specials.build,
    "companions": companions.build,
}


def main(argv):
    generated.start("tools/art/make_sprites.py", argv[1:])
    names = [a for a in argv[1:] if a != "--check"] or list(GROUPS)
    for name in names:
        if name not in GROUPS:
            sys.exit("unknown group %s (have: %s)" % (name, ", ".join(GROUPS)))
        GROUPS[name](SPRITES)
    return generated.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Writes every generated .sprite file into assets/sprites/.

    python3 tools/art/make_sprites.py            all groups
    python3 tools/art/make_sprites.py heroes     only the named groups
"""

import sys

sys.dont_write_bytecode = True

import characters  # noqa: E402
import effects  # noqa: E402
import enemies  # noqa: E402
import guns  # noqa: E402
import hud  # noqa: E402
import tiles  # noqa: E402
from spritekit import SPRITES  # noqa: E402

GROUPS = {
    "heroes": characters.build,
    "enemies": enemies.build,
    "guns": guns.build,
    "effects": effects.build,
    "tiles": tiles.build,
    "hud": hud.build,
}


def main(argv):
    names = argv[1:] or list(GROUPS)
    for name in names:
        if name not in GROUPS:
            sys.exit("unknown group %s (have: %s)" % (name, ", ".join(GROUPS)))
        for path in GROUPS[name](SPRITES):
            print(path)


if __name__ == "__main__":
    main(sys.argv)

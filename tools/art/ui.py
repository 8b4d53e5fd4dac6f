#!/usr/bin/env python3
"""Writes assets/sprites/ui.sprite: the on-screen controls (stick base and handle, round buttons,
icons) drawn from circles and a few hand-placed pixels. Standard library only.

    python3 tools/art/ui.py
"""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "sprites", "ui.sprite")

PALETTE = """\
palette
  . transparent
  W #f5f1e6
  w #f5f1e6c0
  g #c3c2cf90
  s #3d3a4f70
  d #1a142390
  k #1a1423
  r #f0644d
  R #c22f3e
  y #ffe066
  b #97daf5
"""


def disc(size, radius, inner=None):
    """Cells inside a circle (and outside an inner one) on a size x size grid."""
    c = (size - 1) / 2.0
    cells = set()
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c)
            if d <= radius and (inner is None or d > inner):
                cells.add((x, y))
    return cells


def grid(size, layers):
    rows = [["."] * size for _ in range(size)]
    for char, cells in layers:
        for x, y in cells:
            rows[y][x] = char
    return ["".join(r) for r in rows]


def frame(name, rows):
    return "frame %s\n%s\nend\n" % (name, "\n".join("  " + r for r in rows))


def stick_base():
    n = 48
    return grid(n, [
        ("d", disc(n, 23.5)),           # dark glass
        ("s", disc(n, 21.5)),
        ("g", disc(n, 23.5, 21.5)),     # rim
        ("w", disc(n, 23.5, 22.6)),
        ("g", disc(n, 9.5, 8.5)),       # centre mark
    ])


def stick_handle():
    n = 24
    hl = {(x, y) for (x, y) in disc(n, 6.5) if True}
    hl = {(x - 3, y - 3) for (x, y) in hl if 0 <= x - 3 < n and 0 <= y - 3 < n}
    return grid(n, [
        ("k", disc(n, 11.6)),
        ("g", disc(n, 10.5)),
        ("w", disc(n, 9.5)),
        ("W", hl & disc(n, 9.5)),
    ])


def round_button(fill):
    n = 32
    return grid(n, [
        ("k", disc(n, 15.6)),
        (fill, disc(n, 14.5)),
        ("s", {(x, y) for (x, y) in disc(n, 14.5) if y > 22}),
        ("w", disc(n, 15.6, 14.6)),
    ])


ICON_DASH = """
................
................
....W....W......
....WW...WW.....
....WWW..WWW....
.....WWW..WWW...
......WWW..WWW..
.......WWW..WWW.
.......WWW..WWW.
......WWW..WWW..
.....WWW..WWW...
....WWW..WWW....
....WW...WW.....
....W....W......
................
................
"""

ICON_PAUSE = """
................
................
................
....WWW..WWW....
....WWW..WWW....
....WWW..WWW....
....WWW..WWW....
....WWW..WWW....
....WWW..WWW....
....WWW..WWW....
....WWW..WWW....
....WWW..WWW....
....WWW..WWW....
................
................
................
"""

ICON_FIRE = """
................
.......WW.......
.......WW.......
....WWWWWWWW....
...WW..WW..WW...
..WW...WW...WW..
..W..........W..
WWWWW..WW..WWWWW
WWWWW..WW..WWWWW
..W..........W..
..WW...WW...WW..
...WW..WW..WW...
....WWWWWWWW....
.......WW.......
.......WW.......
................
"""


def icon(text):
    return [l for l in text.strip("\n").split("\n")]


def main():
    parts = [
        "# On-screen controls: stick base and handle, round buttons and their icons.\n"
        "# Written by tools/art/ui.py; change the drawing there and run it again.\n",
        PALETTE,
        frame("Stick_Base", stick_base()),
        frame("Stick_Handle", stick_handle()),
        frame("Button_Round", round_button("g")),
        frame("Button_Round_Red", round_button("R")),
        frame("Icon_Dash", icon(ICON_DASH)),
        frame("Icon_Pause", icon(ICON_PAUSE)),
        frame("Icon_Fire", icon(ICON_FIRE)),
    ]
    with open(OUT, "w") as f:
        f.write("\n".join(parts))
    print(os.path.relpath(OUT))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws a whole level from a state dump as a small map picture, to look at a generated level at
once instead of walking it (Python 3 standard library only).

    build/marrowdeep --scene "Endless 1" --seed 4 --headless --frames 3 --dump-state e1.json
    python3 tools/levels/overview.py e1.json e1.png [pixels-per-unit]

Walls are grey, floor dark brown, dirt brown, ores yellow, pits black, puddles blue, enemies red,
pickups and artefacts green, the exit cyan, shops magenta, the player white.
"""
import json
import struct
import sys
import zlib

COLOURS = [  # (test on the object, colour), first match wins; later rows draw over earlier ones
    ("floor", (46, 30, 26)),
    ("wall", (120, 118, 140)),
    ("dirt", (138, 90, 58)),
    ("ore", (224, 163, 38)),
    ("pit", (10, 8, 14)),
    ("puddle", (77, 149, 227)),
    ("prop", (179, 130, 83)),
    ("pickup", (91, 168, 69)),
    ("enemy", (220, 50, 60)),
    ("shop", (207, 80, 244)),
    ("exit", (120, 240, 255)),
    ("player", (255, 255, 255)),
]
ORDER = {name: n for n, (name, _) in enumerate(COLOURS)}


def kind(o):
    name, tag = o.get("path", "").rsplit("/", 1)[-1], o.get("tag", "")
    types = {c.get("type") for c in o.get("components", [])}
    if not types:
        return None  # a group
    if "PlayerController" in types:
        return "player"
    if "LevelExit" in types:
        return "exit"
    if tag == "Enemy" and "EnemyController" in types:
        return "enemy"
    if "PuddleScript" in types:
        return "puddle"
    if name in ("Vendor", "Special Shop") or name.startswith("Display"):
        return "shop"
    if tag == "Pickups" or name in ("Artifact",) or "ArtifactPickup" in types:
        return "pickup"
    if name.startswith("Floor"):
        return "floor"
    if name.startswith("Wall"):
        return "wall"
    if "Ore" in name:
        return "ore"
    if name.startswith("Pit"):
        return "pit"
    if tag == "Dirt" or name == "Dirt Loot":
        return "dirt"
    if name in ("Crate", "Pot", "Boulder", "Stalagmite", "Spike Trap"):
        return "prop"
    return None


def png(width, height, rows):
    def chunk(tag, data):
        c = tag + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    scale = int(argv[3]) if len(argv) > 3 else 4
    dump = json.load(open(argv[1], encoding="utf-8"))
    # Rooms far from the player are switched off, but belong to the level all the same; only the
    # maps a room did not pick are left out.
    unpicked = [o["path"] + "/" for o in dump["objects"]
                if o["path"].rsplit("/", 1)[-1].startswith("Map ") and not o.get("activeSelf", True)]
    marks = []
    for o in dump["objects"]:
        if any(o["path"].startswith(p) for p in unpicked):
            continue
        k = kind(o)
        if k:
            marks.append((ORDER[k], o["position"][0], o["position"][1], dict(COLOURS)[k]))
    if not marks:
        print("nothing to draw")
        return 1
    xs, ys = [m[1] for m in marks], [m[2] for m in marks]
    x0, y1 = min(xs) - 1, max(ys) + 1
    w, h = int((max(xs) + 1 - x0) * scale) + 1, int((y1 - min(ys) + 1) * scale) + 1
    rows = [bytearray(w * 3) for _ in range(h)]
    for _, x, y, c in sorted(marks):
        px, py = int((x - 0.5 - x0) * scale), int((y1 - y - 0.5) * scale)
        for yy in range(max(0, py), min(h, py + scale)):
            for xx in range(max(0, px), min(w, px + scale)):
                rows[yy][xx * 3:xx * 3 + 3] = bytes(c)
    with open(argv[2], "wb") as f:
        f.write(png(w, h, rows))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Puts the skins on the four main heroes' avatars (Python 3 standard library only).

    python3 tools/player/make_skins.py [--check]

The avatar templates (assets/templates/prefabs/Player/<Hero>.json) are written by hand; this
script keeps their skins in step with the skins drawn in tools/art/characters.py (SKINS): after
its "Body" each avatar gets one inactive look per skin ("Skin 1" ...), a copy of the body drawn
with the skin's idle frame, and a SkinManager naming the default look, the skins and their death
frames. The body's animation stays as it is: the worn look follows the body's frame and pose
(SkinManager). Running it again gives the same files: what it added before is replaced.
"""
import json
import os
import sys

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))

import characters  # noqa: E402

# The files are hand-written, so they keep their own opening comments and no generated-by line;
# --check compares as the other generators do and names what is out of step.
CHECK = "--check" in sys.argv[1:]
stale = []

FLAGS = {"Bunny": "isBunny", "Mole": "isMole", "Raccoon": "isRaccoon", "Captain": "isCaptain"}
SKIN_CLIPS = {name for hero in characters.HEROES if hero.name in characters.SKINS
              for name, _ in characters.clips(hero)}


def read(path):
    with open(path) as f:
        text = f.read()
    lines = text.split("\n")
    head = []
    while lines and lines[0].lstrip().startswith("//"):
        head.append(lines.pop(0))
    return head, json.loads("\n".join(lines))


def write(path, head, data):
    text = "\n".join(head + [json.dumps(data, indent=1, ensure_ascii=False)]) + "\n"
    with open(path) as f:
        if f.read() == text:
            return
    rel = os.path.relpath(path, ROOT)
    if CHECK:
        stale.append(rel)
        return
    with open(path, "w") as f:
        f.write(text)
    print("wrote", rel)


def skin_frame(frame, hero, n):
    if isinstance(frame, str) and frame in SKIN_CLIPS and frame.startswith(hero + "_"):
        return "%s_Skin%d_%s" % (hero, n, frame[len(hero) + 1:])
    return frame


def avatar(hero, count):
    path = os.path.join(ROOT, "assets/templates/prefabs/Player/%s.json" % hero)
    head, data = read(path)
    kids = [c for c in data["children"] if not c["name"].startswith("Skin ")]
    at = next(i for i, c in enumerate(kids) if c["name"] == "Body")
    body = kids[at]
    looks = []
    for n in range(1, count + 1):
        look = json.loads(json.dumps(body))
        look["name"] = "Skin %d" % n
        look["active"] = False
        for c in look["components"]:
            if c["type"] == "SpriteRenderer":
                c["sprite"] = "%s_Skin%d_Idle_0" % (hero, n)
        looks.append(look)
    data["children"] = kids[:at + 1] + looks + kids[at + 1:]
    comps = [c for c in data["components"] if c["type"] != "SkinManager"]
    pc = next(c for c in comps if c["type"] == "PlayerController")
    death = pc.get("deathSprite", hero + "_Death_2")
    comps.append({"type": "SkinManager", FLAGS[hero]: True, "defaultSkin": "Body",
                  "defaultDeathSkin": death,
                  "skins": [None] + ["Skin %d" % n for n in range(1, count + 1)],
                  "deathSkins": [""] + [skin_frame(death, hero, n) for n in range(1, count + 1)]})
    data["components"] = comps
    write(path, head, data)


def main():
    for hero, skins in characters.SKINS.items():
        avatar(hero, len(skins))


main()
if stale:
    print("out of date (run tools/player/make_skins.py):", *stale, sep="\n  ")
sys.exit(1 if stale else 0)

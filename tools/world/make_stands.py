#!/usr/bin/env python3
"""Writes the camp's stands (Python 3 standard library only).

    python3 tools/world/make_stands.py [--check]

- prefabs/Stands/<Hero>: a hero's stand. Unlocked, standing at it shows "Play as" and the hero's
  name, and the interact button swaps the hero in play for this one, guns and all. Found but
  locked, the hero stands there in shadow and says one of its lines, at random, to a player who
  walks up.
- prefabs/Stands/Signpost: the camp's notice board; each visit reads the next of its tips.
"""
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import generated  # noqa: E402

generated.start("tools/world/make_stands.py")
ROOT = os.path.join(generated.ROOT, "assets", "templates", "prefabs", "Stands")

HEROES = ["Bunny", "Mole", "Raccoon", "Captain", "Fox"]
LOCKED_LINES = 4  # stand.<hero>.locked.1 .. 4
TIPS = 3          # sign.tip.1 .. 3


def floating_label(name, key, y, size=20, color="#f5f1e6", width=260, active=False):
    return {"name": name, "active": active, "transform": {"position": [0, y]},
            "components": [{"type": "FloatingLabel", "riseSpeed": 0, "fadeTime": 0}],
            "children": [{"name": "Canvas", "components": [
                {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1,
                 "sortingOrder": 4}],
                "children": [{"name": "Label", "components": [
                    {"type": "RectTransform", "sizeDelta": [width, 40]},
                    {"type": "Text", "font": "Bold", "fontSize": size, "alignment": "MiddleCenter",
                     "horizontalOverflow": "Overflow", "color": color},
                    {"type": "LocalizedText", "key": key}]}]}]}


def hero_stand(hero):
    h = hero.lower()
    lines = [floating_label("Line %d" % n, "stand.%s.locked.%d" % (h, n), 0.9, size=18,
                            color="#ffd27a", width=420) for n in range(1, LOCKED_LINES + 1)]
    return {
        "name": hero + " Stand",
        "components": [
            {"type": "SpriteRenderer", "sprite": hero + "_Idle_0", "sortingLayer": "Objects"},
            {"type": "CircleCollider2D", "radius": 0.35},
            # The walk-up zone of a locked hero's lines; the change itself goes by distance.
            {"type": "CircleCollider2D", "isTrigger": True, "radius": 1.4},
            {"type": "CharacterSelector", "playerToSpawn": {"template": "prefabs/Player/" + hero},
             "message4": "Prompt", "switchText": "Name",
             "messages": ["Line %d" % n for n in range(1, LOCKED_LINES + 1)]},
        ],
        "children": [
            {"name": "Shadow", "transform": {"position": [0, -0.36]},
             "components": [{"type": "SpriteRenderer", "sprite": "Hero_Shadow",
                             "color": [1, 1, 1, 0.55], "sortingLayer": "Objects", "sortingOrder": -1}]},
            floating_label("Prompt", "stand.prompt", 1.05, size=18),
            floating_label("Name", "character." + h, 0.7, size=22, color="#ffe45c"),
        ] + lines,
    }


def signpost():
    tips = [floating_label("Tip %d" % n, "sign.tip.%d" % n, 1.6, size=18, width=520)
            for n in range(1, TIPS + 1)]
    return {
        "name": "Signpost",
        "components": [
            {"type": "SpriteRenderer", "sprite": "Signpost", "sortingLayer": "Objects"},
            {"type": "BoxCollider2D", "size": [0.3, 0.3], "offset": [0, -0.3]},
            {"type": "CircleCollider2D", "isTrigger": True, "radius": 1.3},
            {"type": "CharacterSelector", "orderedText": True,
             "messages": ["Tip %d" % n for n in range(1, TIPS + 1)]},
        ],
        "children": tips,
    }


def write(name, data, what):
    text = generated.header() + "\n// " + what + "\n" + json.dumps(data, indent=1) + "\n"
    generated.emit(os.path.join(ROOT, name + ".json"), text)


for hero in HEROES:
    write(hero, hero_stand(hero), hero + "'s stand in the camp.")
write("Signpost", signpost(), "The camp's notice board: its tips in turn, one per visit.")
sys.exit(generated.finish())

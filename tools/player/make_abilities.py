#!/usr/bin/env python3
"""Writes the templates and animator controllers of the heroes' abilities and of the grenades.

    python3 tools/player/make_abilities.py            write what changed
    python3 tools/player/make_abilities.py --check    fail, naming them, when files are out of date

Every hero's ultimate opens with a shock ring and a ground crack and wears an aura while it lasts,
all tinted in the hero's colour; the Mole adds its earthquake pulses and the eruption that ends a
burrow, the Raccoon its decoys and the stand-ins its ultimate throws out, the Bunny the words of its
buff. The grenades are the three kinds the pickups choose between (frag, bomb, stun). The avatar
templates (assets/templates/prefabs/Player/*.json) are written by hand and point at these.
"""
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import generated  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
ABILITIES = "prefabs/Abilities/"
GRENADES = "prefabs/Items/Grenades/"
SOUNDS = "prefabs/Sounds/"

# Player areas sit on the player bullets' layer: they meet enemies and dirt, never the player.
PLAYER_AREA_LAYER = 12

HEROES = {
    # name: (tint, shock damage, crack damage)
    "Bunny": ([1, 0.62, 0.78, 1], 40, 20),
    "Mole": ([1, 0.72, 0.32, 1], 50, 35),
    "Raccoon": ([0.76, 0.58, 1, 1], 40, 20),
    "Captain": ([0.5, 0.78, 1, 1], 45, 25),
    "Fox": ([1, 0.52, 0.26, 1], 45, 25),
}


def write(path, data, comment):
    # Templates are named by resource path; animator controllers by their file.
    if path.startswith("prefabs/"):
        path = "templates/" + path
    generated.emit(os.path.join(ROOT, path), generated.header() + "\n// " + comment + "\n"
                   + json.dumps(data, indent=1) + "\n")


def T(path, **extra):
    return dict({"template": path}, **extra)


def controller(name, frames, rate, loop=False, extra_tracks=()):
    clip = {"sampleRate": rate, "tracks": [{"property": "sprite", "frames": frames}] + list(extra_tracks)}
    if loop:
        clip["loop"] = True
    return {"states": [{"name": name, "clip": clip}]}


def area(name, radius, damage, comment_children=(), **flags):
    """A burst of the player's: a trigger circle on a body of its own, so it meets static dirt."""
    fields = {"type": "DamageArea", "areaDmg": damage, "isPlayer": True}
    fields.update(flags)
    return {
        "name": name,
        "layer": PLAYER_AREA_LAYER,
        "components": [
            {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0, "freezeRotation": True},
            {"type": "CircleCollider2D", "radius": radius, "isTrigger": True},
            fields,
        ],
        "children": list(comment_children),
    }


def visual(name, sprite, ctrl, life, color=None, scale=None, layer="Effects", order=5):
    renderer = {"type": "SpriteRenderer", "sprite": sprite, "sortingLayer": layer, "sortingOrder": order}
    if color:
        renderer["color"] = color
    o = {"name": name, "components": [renderer, {"type": "Animator", "controller": ctrl},
                                      {"type": "DestroyAfter", "seconds": life}]}
    if scale:
        o["transform"] = {"scale": scale}
    return o


def fade(color, hold, out):
    clear = color[:3] + [0]
    return {"property": "color", "keys": [[0, color], [hold, color], [hold + out, clear]]}


def controllers():
    write("animations/Abilities/Aura.controller.json",
          controller("Aura", ["Aura_0", "Aura_1", "Aura_2", "Aura_1"], 8, loop=True),
          "The ultimate's aura, breathing round the hero's feet while it lasts.")
    write("animations/Abilities/Shockwave.controller.json",
          controller("Shockwave", ["Shockwave_0", "Shockwave_1", "Shockwave_2", "Shockwave_3"], 14),
          "The shock ring opening from the hero, played once.")
    write("animations/Abilities/Quake.controller.json",
          controller("Quake", ["Quake_0", "Quake_1", "Quake_2"], 10),
          "One earthquake pulse: dust and stones thrown out in a widening ring.")
    for hero, (tint, _, _) in HEROES.items():
        write("animations/Abilities/%s Crack.controller.json" % hero,
              controller("Crack", ["Crack_0", "Crack_1", "Crack_2"], 14,
                         extra_tracks=[fade([1, 1, 1, 1], 1.8, 0.8)]),
              "The ground crack splitting open, staying a moment and fading.")


def ultimates():
    for hero, (tint, shock, crack) in HEROES.items():
        write(ABILITIES + hero + "/Shockwave.json",
              area("Shockwave", 2.2, shock, [
                  visual("Ring", "Shockwave_0", "Abilities/Shockwave", 0.4, tint, [1.6, 1.6]),
                  T(SOUNDS + "Ultimate")],
                  isUlt=True, knockbackForce=40, knockbackDuration=0.12, stunDuration=0.8,
                  isShake2=True),
              "%s's shock ring: it throws back, stuns and hurts what stands round the hero and "
              "breaks the dirt it touches." % hero)
        write(ABILITIES + hero + "/Ground Crack.json",
              area("Ground Crack", 1.3, crack, [
                  visual("Crack", "Crack_0", "Abilities/%s Crack" % hero, 2.6, None, [1.2, 1.2],
                         layer="Objects", order=-3),
                  T(SOUNDS + "Ground Crack")],
                  isUlt=hero != "Mole", isSkill=hero == "Mole", stunDuration=0.5, isShake3=True),
              "%s's ground crack: the floor splits under the hero, hurting and stunning what "
              "stands on it." % hero)


def mole():
    tint = HEROES["Mole"][0]
    write(ABILITIES + "Mole/Earthquake.json",
          area("Earthquake", 2.6, 25, [
              visual("Pulse", "Quake_0", "Abilities/Quake", 0.35, None, [1.4, 1.4], layer="Objects",
                     order=-2),
              T(SOUNDS + "Ground Crack")],
              isUlt=True, stunDuration=0.6, knockbackForce=20, knockbackDuration=0.08,
              isShake3=True),
          "One pulse of the Mole's earthquake: the ground heaves round it, hurting and stunning.")
    write(ABILITIES + "Mole/Eruption.json",
          area("Eruption", 1.1, 30, [
              visual("Spray", "Quake_0", "Abilities/Quake", 0.35, tint, [0.7, 0.7])],
              isSkill=True, knockbackForce=30, knockbackDuration=0.1, stunDuration=0.4),
          "The Mole bursting out of the ground at the end of a burrow.")
    write(ABILITIES + "Mole/Emerge.json",
          {"name": "Emerge", "components": [{"type": "DestroyAfter", "seconds": 0.8}],
           "children": [T("prefabs/Enemies/Shared/Smoke"), T(SOUNDS + "Ground Crack")]},
          "Dust and the crunch of earth where the Mole comes up.")


def raccoon():
    tint = HEROES["Raccoon"][0]
    write(ABILITIES + "Raccoon/Decoy Poof.json",
          {"name": "Decoy Poof", "components": [{"type": "DestroyAfter", "seconds": 0.5}],
           "children": [T("prefabs/Enemies/Shared/Smoke"), T(SOUNDS + "Decoy Pop")]},
          "A decoy going up in smoke when its time is out.")
    write(ABILITIES + "Raccoon/Decoy Teleport.json",
          {"name": "Decoy Teleport", "components": [{"type": "DestroyAfter", "seconds": 0.5}],
           "children": [visual("Flash", "Shockwave_0", "Abilities/Shockwave", 0.3, tint, [0.6, 0.6]),
                        T(SOUNDS + "Decoy Pop")]},
          "The second skin's decoy blinking away when its time is out.")
    write(ABILITIES + "Raccoon/Decoy Blast.json",
          area("Decoy Blast", 1.8, 70, [
              T("prefabs/Enemies/Shared/Explosion", transform={"scale": [1.6, 1.6]}),
              T(SOUNDS + "Boom")],
              explosiveRadius=1.8, knockbackForce=40, knockbackDuration=0.12, isShake2=True),
          "The upgraded decoy's powder barrel going off when its time is out.")
    write(ABILITIES + "Raccoon/Stun Ring.json",
          area("Stun Ring", 3, 15, [
              visual("Ring", "Shockwave_0", "Abilities/Shockwave", 0.4, tint, [2.2, 2.2]),
              T(SOUNDS + "Decoy Pop")],
              isUlt=True, stunDuration=2.5),
          "A ring the Raccoon's ultimate lets off with its last trait: everything round it stands "
          "dazed.")
    for big in (False, True):
        for side in ("Right", "Left"):
            look, look1 = ("Raccoon_DecoyBig", "Raccoon_DecoyBig_Skin1") if big else \
                ("Raccoon_Decoy", "Raccoon_Decoy_Skin1")
            name = ("Big Decoy " if big else "Decoy ") + side
            decoy = {
                "name": name,
                "layer": PLAYER_AREA_LAYER,
                "components": [
                    {"type": "SpriteRenderer", "sprite": "Shadow_Medium", "sortingLayer": "Objects",
                     "sortingOrder": -1},
                    # The lure: enemies that come this close turn on the decoy.
                    {"type": "CircleCollider2D", "radius": 4, "isTrigger": True},
                    {"type": "DecoyController", "isRaccoon": True, "explosion": big,
                     "RaccoonSkin0": "Look", "RacconSkin1": "Look 1",
                     "teleport1": T(ABILITIES + "Raccoon/Decoy Teleport")},
                    {"type": "DestroyOnTime", "countDown": 5 if big else 4,
                     "Effect": T(ABILITIES + ("Raccoon/Decoy Blast" if big else "Raccoon/Decoy Poof"))},
                ],
                "children": [
                    {"name": "Look", "transform": {"position": [0, 0.4], "scale": [1 if side == "Right" else -1, 1]},
                     "components": [{"type": "SpriteRenderer", "sprite": look, "sortingLayer": "Objects"}]},
                    {"name": "Look 1", "active": False,
                     "transform": {"position": [0, 0.4], "scale": [1 if side == "Right" else -1, 1]},
                     "components": [{"type": "SpriteRenderer", "sprite": look1, "sortingLayer": "Objects"}]},
                    T(SOUNDS + "Decoy Pop"),
                ],
            }
            write(ABILITIES + "Raccoon/" + name + ".json", decoy,
                  "The Raccoon's %sdecoy, left behind a spin while aiming %s: enemies aim at it "
                  "while it stands%s." % ("upgraded " if big else "", side.lower(),
                                          ", and it bursts when its time is out" if big else ""))


def bunny():
    for name, key, color, y in (("Crit Up", "hud.critUp", "#ff9ec4", 1.5),
                                ("Speed Up", "hud.speedUp", "#ffe45c", 1.05)):
        label = {"name": "Label", "components": [
            {"type": "RectTransform", "sizeDelta": [200, 40]},
            {"type": "Text", "font": "Bold", "fontSize": 22, "alignment": "MiddleCenter",
             "horizontalOverflow": "Overflow", "color": color},
            {"type": "LocalizedText", "key": key}]}
        # The two words float from different heights over the hero, so they never cover each other.
        write(ABILITIES + "Bunny/" + name + ".json",
              {"name": name, "components": [{"type": "DestroyAfter", "seconds": 1.2}],
               "children": [{"name": "Float", "transform": {"position": [0, y]}, "components": [
                   {"type": "FloatingLabel", "riseSpeed": 1.4, "fadeTime": 1.2}],
                   "children": [{"name": "Canvas", "components": [
                       {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1,
                        "sortingOrder": 5}], "children": [label]}]}]},
              "The words over the Bunny as its ultimate starts.")


def grenades():
    kinds = {
        # name: (sprite, blast radius, damage, flags, blast look)
        "Frag": ("Grenade_Frag", 1.6, 60, dict(explosiveRadius=1.6, knockbackForce=30,
                                               knockbackDuration=0.1, isShake2=True), "fire"),
        "Bomb": ("Grenade_Bomb", 2.4, 110, dict(explosiveRadius=2.4, knockbackForce=50,
                                                knockbackDuration=0.15, isShake=True), "fire"),
        "Stun": ("Grenade_Stun", 2.2, 20, dict(stunDuration=2.5, isShake3=True), "ring"),
    }
    for name, (sprite, radius, damage, flags, look) in kinds.items():
        if look == "fire":
            children = [T("prefabs/Enemies/Shared/Explosion", transform={"scale": [radius, radius]}),
                        T(SOUNDS + "Boom")]
        else:
            children = [visual("Ring", "Shockwave_0", "Abilities/Shockwave", 0.4, [0.6, 0.85, 1, 1],
                               [radius * 0.75, radius * 0.75]), T(SOUNDS + "Ground Crack")]
        write(GRENADES + name + " Blast.json", area(name + " Blast", radius, damage, children, **flags),
              "The %s grenade going off." % name.lower())
        write(GRENADES + name + ".json", {
            "name": name + " Grenade",
            "layer": PLAYER_AREA_LAYER,
            "components": [
                {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0, "drag": 1.6,
                 "freezeRotation": True},
                {"type": "CircleCollider2D", "radius": 0.12},
                {"type": "Grenade", "throwSpeed": 7, "fuse": 1.4 if name == "Bomb" else 1.1,
                 "bounce": 0.55, "blast": T(GRENADES + name + " Blast"), "theBody": "Body"},
            ],
            "children": [
                {"name": "Shadow", "transform": {"position": [0, -0.12]}, "components": [
                    {"type": "SpriteRenderer", "sprite": "Shadow_Small", "sortingLayer": "Objects",
                     "sortingOrder": 3}]},
                {"name": "Body", "components": [
                    {"type": "SpriteRenderer", "sprite": sprite, "sortingLayer": "Objects",
                     "sortingOrder": 4}]},
            ],
        }, "A thrown %s grenade: it rolls, bounces off what it meets and goes off when its fuse "
           "has burnt down." % name.lower())
    write(GRENADES + "Pin.json", {
        "name": "Grenade Pin",
        "components": [
            {"type": "SpriteRenderer", "sprite": "Grenade_Pin", "sortingLayer": "Effects"},
            {"type": "DestroyAfter", "seconds": 0.4},
        ],
        "children": [T(SOUNDS + "Empty Click")],
    }, "The pin pulled from a grenade as it leaves the hand, with its click.")


def main(argv):
    generated.start("tools/player/make_abilities.py", argv[1:])
    controllers()
    ultimates()
    mole()
    raccoon()
    bunny()
    grenades()
    return generated.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv))

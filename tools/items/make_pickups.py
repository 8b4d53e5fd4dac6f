#!/usr/bin/env python3
"""Writes the pickup templates: the currency drops (coin, gem, key, parts), the item pickups
(heart, ammunition box) and one gun pickup per gun template, named after the gun, under
"prefabs/Items/Weapon Pickups/". Run from anywhere after tools/weapons/make_guns.py; the output
is committed."""
import json
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import generated  # noqa: E402

generated.start("tools/items/make_pickups.py")

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
A = os.path.join(ROOT, "assets")
PICKUP_LAYER = 14  # meets only the player (rules::kPickupLayer): bullets fly over pickups


def write(path, data, comment):
    generated.emit(os.path.join(A, path),
                   generated.header() + "\n// " + comment + "\n" + json.dumps(data, indent=1) + "\n")


def T(path):
    return {"template": path}


def loop_controller(name, frames, rate):
    write(f"animations/Items/{name}.controller.json",
          {"states": [{"name": name, "clip": {"loop": True, "sampleRate": rate, "tracks": [
              {"property": "sprite", "frames": frames}]}}]},
          f"The {name} pickup's idle loop.")


def collect_effect(name, clip, comment):
    """A sparkle with a sound where a pickup is taken; it removes itself."""
    write(f"templates/prefabs/Items/Effects/{name}.json", {
        "name": name,
        "components": [
            {"type": "SpriteRenderer", "sprite": "Sparkle_0", "sortingLayer": "Objects", "sortingOrder": 6},
            {"type": "Animator", "controller": "Effects/CritHit"},
            {"type": "AudioSource", "clip": clip},
            {"type": "DestroyOnTime", "countDown": 1.0},
        ]}, comment)


def shadow():
    return {"name": "Shadow", "transform": {"position": [0, -0.28]}, "components": [
        {"type": "SpriteRenderer", "sprite": "Shadow_Small", "sortingLayer": "Objects", "sortingOrder": -1}]}


# ---- currency drops ----

collect_effect("Coin Collect", "coin", "Where a coin is picked up.")
collect_effect("Gem Collect", "gem", "Where a gem is picked up.")
collect_effect("Parts Collect", "parts", "Where parts are picked up.")
collect_effect("Ammo Collect", "ammo", "Where an ammunition box is picked up.")

CURRENCY = {
    # name: (frames, rate, kind flag, values, effect, magnet, comment)
    "Coin": (["Coin_0", "Coin_1", "Coin_2", "Coin_3"], 8, None, {"coinValue": 1}, "Coin Collect",
             True, "A coin: worth one coin for this run; drifts to a player close by."),
    "Gem": (["Gem_0", "Gem_1"], 3, "isGem", {"gemValue": 1}, "Gem Collect", True,
            "A gem: kept in the profile; drifts to a player close by."),
    "Key": (["Key_0", "Key_1"], 3, "isKey", {}, None, True,
            "A key for the level's locked door; drifts to a player close by."),
    "Parts": (["Parts_0", "Parts_1"], 3, "isParts", {"partsValue": 1}, "Parts Collect", False,
              "Parts for crafting, kept in the profile; they lie where they fell."),
}
for name, (frames, rate, flag, values, effect, magnet, comment) in CURRENCY.items():
    loop_controller(name, frames, rate)
    pickup = {"type": "CoinPickup", "theRB": ".", "theBody": ".", "waitToBeCollected": 0.3,
              "rangeToChasePlayer": 2.5 if magnet else 0, "moveSpeed": 7 if magnet else 0}
    pickup.update(values)
    if flag:
        pickup[flag] = True
    if effect:
        pickup["impactEffect"] = T(f"prefabs/Items/Effects/{effect}")
    write(f"templates/prefabs/Items/Pickups/{name}.json", {
        "name": name, "tag": "Pickups", "layer": PICKUP_LAYER,
        "components": [
            {"type": "SpriteRenderer", "sprite": frames[0], "sortingLayer": "Objects", "sortingOrder": 3},
            {"type": "Animator", "controller": f"Items/{name}"},
            {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0, "freezeRotation": True},
            {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.3},
            pickup,
        ],
        "children": [shadow()]}, comment)

# ---- item pickups ----

loop_controller("Heart", ["Heart_0", "Heart_1"], 3)
write("templates/prefabs/Items/Pickups/Heart.json", {
    "name": "Heart", "tag": "Pickups", "layer": PICKUP_LAYER,
    "components": [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [0.6, 0.6]},
        {"type": "Pickups", "isHealth": True, "healAmount": 1, "theBody": "Body",
         "healthEffect": "Heal Effect"},
    ],
    "children": [
        {"name": "Body", "components": [
            {"type": "SpriteRenderer", "sprite": "Heart_0", "sortingLayer": "Objects", "sortingOrder": 3},
            {"type": "Animator", "controller": "Items/Heart"}]},
        shadow(),
        {"name": "Heal Effect", "active": False, "components": [
            {"type": "SpriteRenderer", "sprite": "Sparkle_0", "sortingLayer": "Player", "sortingOrder": 8},
            {"type": "Animator", "controller": "Effects/CritHit"},
            {"type": "AudioSource", "clip": "heart"}]},
    ]}, "A heart: heals one point of health.")

write("templates/prefabs/Items/Pickups/Ammo Box.json", {
    "name": "Ammo Box", "tag": "Pickups", "layer": PICKUP_LAYER,
    "components": [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [0.7, 0.6]},
        {"type": "Pickups", "isAmmo": True, "ammoCount": 150, "bombCount": 2, "theBody": "Body",
         "ammoPickup": T("prefabs/Items/Effects/Ammo Collect")},
    ],
    "children": [
        {"name": "Body", "components": [
            {"type": "SpriteRenderer", "sprite": "AmmoBox", "sortingLayer": "Objects", "sortingOrder": 3}]},
        shadow(),
    ]}, "An ammunition box: 150 rounds for every gun and two grenades.")


# Grenade pickups: each changes the kind of grenade the grenade button throws from now on (the
# pickup's code picks from its list: 1 frag, 2 bomb, 3 stun).
GRENADE_KINDS = ["Frag", "Bomb", "Stun"]
for code, kind in enumerate(GRENADE_KINDS, start=1):
    write(f"templates/prefabs/Items/Pickups/{kind} Grenades.json", {
        "name": f"{kind} Grenades", "tag": "Pickups", "layer": PICKUP_LAYER,
        "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [0.6, 0.6]},
            {"type": "Pickups", "isBomb": True, "bombCode": code, "theBody": "Body",
             "bombs": [T(f"prefabs/Items/Grenades/{k}") for k in GRENADE_KINDS],
             "ammoPickup": T("prefabs/Items/Effects/Ammo Collect")},
        ],
        "children": [
            {"name": "Body", "transform": {"scale": [1.4, 1.4]}, "components": [
                {"type": "SpriteRenderer", "sprite": f"Grenade_{kind}", "sortingLayer": "Objects",
                 "sortingOrder": 3}]},
            shadow(),
        ]}, f"A crate of {kind.lower()} grenades: the grenade button throws these from now on.")


def upgrade_pickup(path, name, sprite, fields, comment, color=None, glow=None):
    """An item pickup whose sparkle follows the player for a moment after it is taken."""
    body = {"type": "SpriteRenderer", "sprite": sprite, "sortingLayer": "Objects", "sortingOrder": 3}
    if color:
        body["color"] = color
    comps = [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [0.7, 0.7]},
        dict({"type": "Pickups", "theBody": "Body", "upgradeEffect": "Upgrade Effect"}, **fields),
    ]
    if glow:
        comps.append({"type": "Light2D", "color": glow, "intensity": 1.2, "pointLightInnerRadius": 0.2,
                      "pointLightOuterRadius": 2.2})
    write(f"templates/prefabs/Items/{path}/{name}.json", {
        "name": name, "tag": "Pickups", "layer": PICKUP_LAYER, "components": comps,
        "children": [
            {"name": "Body", "components": [body]},
            shadow(),
            {"name": "Upgrade Effect", "active": False, "components": [
                {"type": "SpriteRenderer", "sprite": "LevelUp_0", "sortingLayer": "Effects", "sortingOrder": 4},
                {"type": "Animator", "controller": "Items/Upgrade"},
                {"type": "AudioSource", "clip": "parts"}]},
        ]}, comment)


loop_controller("Upgrade", ["LevelUp_0", "LevelUp_1", "LevelUp_2", "LevelUp_3"], 10)
upgrade_pickup("Pickups", "Shield", "Icon_Shield", {"isShield": True, "shieldCount": 3},
               "A shield: three hits taken off the shield instead of the health.")
upgrade_pickup("Pickups", "Exp Bonus", "Icon_Exp", {"isExp": True},
               "The experience bonus for the rest of the run.")
upgrade_pickup("Pickups", "Parts Bonus", "Icon_Parts", {"isPartsBuff": True},
               "The parts bonus for the rest of the run: parts are worth half as much again.")
ARTIFACTS = {
    # name: (kind flag, tint, what it does)
    "Bandolier": ("isMag", [0.75, 0.5, 0.3, 1], "every gun holds 1500 rounds instead of 1000"),
    "Gun Strap": ("isMaxGun", [0.6, 0.45, 0.3, 1], "one more gun slot"),
    "Ultimate Charm": ("isUltCD", [0.55, 0.8, 1, 1], "the ultimate recovers two seconds sooner"),
    "Sneakers": ("isSpeed", [1, 0.55, 0.45, 1], "faster on foot"),
    "Silver Bullet": ("isCrit", [0.85, 0.9, 1, 1], "five points more critical rate"),
    "Critical Charm": ("isCritDmg", [1, 0.8, 0.3, 1], "critical hits hit harder"),
    "Damage Charm": ("isDmg", [1, 0.35, 0.35, 1], "bullets deal 15 % more"),
    "Drill": ("isDrill", [0.7, 0.7, 0.75, 1], "dig dirt by walking into it"),
}
for name, (flag, tint, what) in ARTIFACTS.items():
    upgrade_pickup("Artifacts", name, "Gem_1", {flag: True},
                   f"The {name.lower()} artifact for the run: {what}. Refused while the run holds one.",
                   color=tint, glow=tint[:3])

# ---- gun pickups ----
# gun code (the gun's place in the profile's list of found guns) and rarity. The pistol is the
# default gun everyone holds; the others are found by taking them the first time.
GUN_DATA = {
    "Pistol": (0, None), "SMG": (1, None), "Shotgun": (2, None), "Revolver": (3, None),
    "Rifle": (4, "Uncommon"), "BurstRifle": (5, "Uncommon"), "TwinPistols": (6, "Uncommon"),
    "IceGun": (7, "Uncommon"), "ChargeCannon": (8, "Rare"), "Flamethrower": (9, "Rare"),
    "RapidCharger": (10, "Rare"), "BoomerangLauncher": (11, "Rare"), "LaserGun": (12, "Legend"),
    "RocketLauncher": (13, "Legend"),
    "RicochetGun": (14, "Uncommon"), "SeekerGun": (15, "Rare"), "EmberLauncher": (16, "Rare"),
}


def read_template(path):
    with open(path) as f:
        return json.loads(re.sub(r"^//.*$", "", f.read(), flags=re.M))


guns_dir = os.path.join(A, "templates", "prefabs", "Guns")
found = sorted(f[:-5] for f in os.listdir(guns_dir) if f.endswith(".json"))
missing = set(found) ^ set(GUN_DATA)
if missing:
    raise SystemExit(f"gun list out of step with prefabs/Guns: {sorted(missing)}")
for file_name in found:
    gun = read_template(os.path.join(guns_dir, file_name + ".json"))
    g = next(c for c in gun["components"] if c["type"] == "Gun")
    name = g["weaponName"]
    sprite = next(c for c in gun["components"] if c["type"] == "SpriteRenderer")["sprite"] \
        if any(c["type"] == "SpriteRenderer" for c in gun["components"]) else g["gunUI"]
    code, rarity = GUN_DATA[file_name]
    pickup = {"type": "GunPickup", "theGun": T(f"prefabs/Guns/{file_name}"), "Message": "Prompt",
              "gunCode": code, "isLocked": name != "Pistol", "waitToBeCollected": 0.1}
    if rarity:
        pickup[rarity] = True
    write(f"templates/prefabs/Items/Weapon Pickups/{name}.json", {
        "name": name, "tag": "Pickups", "layer": PICKUP_LAYER,
        "components": [
            {"type": "SpriteRenderer", "sprite": sprite, "sortingLayer": "Objects", "sortingOrder": 3},
            {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.45},
            pickup,
        ],
        "children": [
            shadow(),
            {"name": "Prompt", "transform": {"position": [0, 1.75], "scale": [0.3, 0.3]}, "components": [
                {"type": "SpriteRenderer", "sprite": "Button_Interact", "sortingLayer": "Effects",
                 "sortingOrder": 9}]},
        ]}, f"The {name} lying in the world: stand on it and press interact to take it.")

# ---- the pickup arena (assets/scenes/test/Pickups.json) ----
# The player starts in the middle: gem and gold ores to the east, guns lying to the south, a row
# of drops to the north and a heart and an ammunition box to the west.


def scene_object(name, at, components=None, template=None, **extra):
    o = {"name": name, "transform": {"position": list(at)}}
    if template:
        o["template"] = template
    if components:
        o["components"] = components
    o.update(extra)
    return o


arena = [
    # The player starts where it is spawned.
    {"name": "Level Manager", "components": [{"type": "LevelManager", "tutorialCode": 1,
                                              "startPoint": "/Player Spawn"}]},
    {"name": "Pickup Manager", "components": [{"type": "PickupManager"}]},
    {"name": "Player Spawn", "transform": {"position": [0, 0]}, "components": [
        {"type": "PlayerSpawn", "player": T("prefabs/Player/Bunny"), "profile": T("prefabs/Profile")}]},
    {"template": "prefabs/UI/HUD"},
    {"name": "Ambient", "components": [{"type": "Light2D", "lightType": "Global", "color": [0.85, 0.8, 0.9],
                                         "intensity": 1.0}]},
]
floor = {"name": "Floor", "children": [
    {"template": "prefabs/Tiles/Floor", "transform": {"position": [x + 0.5, y + 0.5]},
     "components": [{"type": "SpriteRenderer", "sprite": f"Floor_Cave_{(x * 7 + y * 3) % 5 % 3}"}]}
    for x in range(-14, 14) for y in range(-9, 9)]}
arena.append(floor)
for i, (ore, y) in enumerate((("Gem Ore", 0.5), ("Gem Ore", -0.5), ("Gold Ore", 1.5), ("Gold Ore", -1.5))):
    arena.append(scene_object(f"{ore} {i}", (4.5, y), template=f"prefabs/Breakable/Ores/{ore}"))
for i, y in enumerate((2.5, -2.5)):
    arena.append(scene_object(f"Dirt {i}", (4.5, y), template="prefabs/Tiles/Dirt"))
for i, gun in enumerate(("SMG", "Shotgun", "LaserGun")):
    arena.append(scene_object(gun, (-1.5 + 1.5 * i, -3), template=f"prefabs/Items/Weapon Pickups/{gun}"))
for i, drop in enumerate(("Coin", "Coin", "Gem", "Parts", "Key")):
    arena.append(scene_object(f"{drop} {i}", (-2 + i, 3.5), template=f"prefabs/Items/Pickups/{drop}"))
arena.append(scene_object("Heart", (-4, 0), template="prefabs/Items/Pickups/Heart"))
arena.append(scene_object("Ammo Box", (-4, -1.2), template="prefabs/Items/Pickups/Ammo Box"))
for i, kind in enumerate(GRENADE_KINDS):
    arena.append(scene_object(f"{kind} Grenades", (-2.2 - 0.9 * i, 1.8), template=f"prefabs/Items/Pickups/{kind} Grenades"))
for i, item in enumerate(("Pickups/Shield", "Pickups/Exp Bonus", "Pickups/Parts Bonus")):
    arena.append(scene_object(item.split("/")[1], (-6, 1.5 - 1.5 * i), template=f"prefabs/Items/{item}"))
for i, name in enumerate(ARTIFACTS):
    arena.append(scene_object(name, (7 + 1.5 * (i % 4), 3.5 - 1.5 * (i // 4)),
                              template=f"prefabs/Items/Artifacts/{name}"))
write("scenes/test/Pickups.json", {"objects": arena},
      "The pickup arena: ores to break, guns to take, drops to walk over.")
sys.exit(generated.finish())

#!/usr/bin/env python3
"""Writes the companions: their templates under prefabs/Companions/, their animator controllers,
their bullets, the croak of the frog and the remains and sounds they leave. Run from anywhere;
edit here and run again rather than editing the JSON by hand.

    python3 tools/allies/make_companions.py            write the files
    python3 tools/allies/make_companions.py --check    fail when a file is out of date

Every companion is one CompanionController whose flags pick its kind. It walks on its own
physics layer (18); a child "Detect" on the sensing layer (21) is the detection circle, switched
off for a moment by its "reset" animation so that whoever is still inside is found again.
"""
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import generated  # noqa: E402

generated.start("tools/allies/make_companions.py")
R = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
T = lambda p: {"template": p}
C = "prefabs/Companions/"
SHARED = "prefabs/Enemies/Shared/"
COMPANION_LAYER, SENSE_LAYER, PLAYER_BULLET_LAYER = 18, 21, 12


def w(path, obj, comment):
    generated.emit(path, generated.header() + "\n// " + comment + "\n" + json.dumps(obj, indent=1) + "\n")


def sound(name, clip, volume, life, comment):
    w(f"{R}/templates/{C}Sounds/{name}.json", {"name": name, "components": [
        {"type": "AudioSource", "clip": clip, "volume": volume}, {"type": "DestroyAfter", "seconds": life}]},
      comment)


sound("Hurt", "companion_hurt", 0.6, 0.4, "A companion's yelp when it is hit.")
sound("Jump", "companion_jump", 0.45, 0.4, "A companion's leap.")
sound("Bark", "companion_bark", 0.6, 0.3, "A companion calling out as it joins.")
sound("Croak", "companion_croak", 0.7, 0.7, "The frog's croak.")

# What a hit leaves: red blood with the yelp; what a fall leaves: the death frames with a whine.
w(f"{R}/templates/{C}Effects/Hurt.json", {"name": "Companion Hurt", "components": [
    {"type": "DestroyAfter", "seconds": 0.5}], "children": [T(SHARED + "BloodRed"), T(C + "Sounds/Hurt")]},
  "The blood and yelp of a companion's hit.")

# The frog's croak: a ring of green light that stuns and hurts the enemies round it.
w(f"{R}/animations/Companions/Croak.controller.json", {"states": [{"name": "Croak", "clip": {
    "sampleRate": 16, "tracks": [{"property": "sprite", "frames": [f"Croak_{i}" for i in range(4)]}]}}]},
  "The croak's ring spreading out.")
w(f"{R}/templates/{C}Effects/Croak.json", {"name": "Croak", "layer": PLAYER_BULLET_LAYER, "components": [
    {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0, "freezeRotation": True},
    {"type": "CircleCollider2D", "radius": 2.2, "isTrigger": True},
    {"type": "DamageArea", "areaDmg": 40, "isPlayer": True, "isSkill": True, "stunDuration": 1.2}],
    "children": [{"name": "Ring", "transform": {"scale": [2.2, 2.2]}, "components": [
        {"type": "SpriteRenderer", "sprite": "Croak_0", "sortingLayer": "Effects", "sortingOrder": 5},
        {"type": "Animator", "controller": "Companions/Croak"}, {"type": "DestroyAfter", "seconds": 0.3}]},
        T(C + "Sounds/Croak")]},
  "The frog's skill: a croak that hurts and stuns the enemies round it.")

# The detection circle's reset: off for a twentieth of a second, then on, so every enemy inside
# enters it again.
w(f"{R}/animations/Companions/Detect.controller.json", {"parameters": {"reset": "trigger"}, "defaultState": "Sense",
  "states": [{"name": "Sense", "clip": {"loop": True, "tracks": []}},
             {"name": "Reset", "clip": {"sampleRate": 20, "tracks": [
                 {"property": "enabled", "component": "CircleCollider2D", "keys": [[0, False], [0.05, True]]}]},
              "transitions": [{"to": "Sense", "exitTime": 1}]}],
  "anyState": [{"to": "Reset", "conditions": [{"param": "reset"}]}]},
  "A companion's detection circle: \"reset\" switches it off and on again.")


def bullet(name, sprite, damage, speed, life, comment, radius=0.08):
    w(f"{R}/templates/{C}Bullets/{name}.json", {"name": name, "tag": "Bullets", "layer": PLAYER_BULLET_LAYER,
      "components": [
        {"type": "SpriteRenderer", "sprite": sprite, "sortingLayer": "Effects", "sortingOrder": 2},
        {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0, "freezeRotation": True, "projectile": True},
        {"type": "CircleCollider2D", "radius": radius},
        {"type": "PlayerBullet", "theRB": ".", "impactEffect": T("prefabs/Effects/BulletImpact"),
         "impactDirtEffect": T("prefabs/Effects/DirtImpact"), "bulletDamage": damage, "speed": speed},
        {"type": "DestroyAfter", "seconds": life}]}, comment)


bullet("Pea", "Bullet_Pellet", 18, 10, 0.9, "The otter's pistol shot: light and quick.")
bullet("Twin", "Bullet_Pellet", 14, 11, 0.8, "One of the badger's two pistol shots.")
bullet("Slug", "Bullet_Pellet", 30, 9, 0.35, "The boar's shotgun slug: heavy, and spent within a few steps.", radius=0.12)
bullet("Spark", "Bullet_Pellet", 12, 9, 1.0, "The glim's spark of light.")

# name: (sprite prefix, gun sprite or None, health, bullet, comment, flags)
KINDS = {
    "Pup": (None, 4, None, "A scout dog: follows the player, wanders at its side and bites the enemies it runs into.",
            dict(shouldChasePlayer=True, shouldWander=True, moveSpeed=3.2, rangeToChasePlayer=30, playerGapRange=3,
                 wanderLength=0.8, pauseLength=1.2)),
    "Otter": ("Pistol", 4, "Pea", "A hired gunner: targets what enters its circle and fires while it pauses.",
              dict(shouldChasePlayer=True, shouldWander=True, hasGun=True, isMerc=True, turnFirepoint=True, moveSpeed=3,
                   rangeToChasePlayer=30, playerGapRange=3.5, wanderLength=0.6, pauseLength=1.4, rangeToShootEnemy=8,
                   timeBetweenShots=0.45)),
    "Badger": ("TwinPistols", 5, "Twin", "A mercenary with two pistols: both go off together, in one volley per pause, "
               "and the guns are put away while it walks.",
               dict(shouldChasePlayer=True, shouldWander=True, hasGun=True, isMerc=True, isDual=True, isFireAll=True,
                    noGunMoving=True, moveSpeed=2.8, rangeToChasePlayer=30, playerGapRange=3.5, wanderLength=0.7,
                    pauseLength=0.9, rangeToShootEnemy=7, timeBetweenShots=0.05)),
    "Boar": ("Shotgun", 6, "Slug", "A brawler: holds its ground with a shotgun, takes aim at once, and only moves, "
             "backing off, when an enemy is at its tusks; touching enemies hurts it.",
             dict(shouldChasePlayer=True, shouldWander=True, hasGun=True, isMerc=True, isCollide=True, isCloseCombat=True,
                  moveSpeed=2.5, rangeToChasePlayer=30, playerGapRange=4, wanderLength=0.6, pauseLength=1.0,
                  rangeToShootEnemy=5, timeBetweenShots=0.7)),
    "Hedgehog": (None, 4, None, "A melee unit of the level it is met in: rolls about near the player and hurts the "
                 "enemies it runs into with its spines, taking their blows as it does.",
                 dict(shouldChasePlayer=True, shouldWander=True, isCollide=True, isUnit=True, moveSpeed=3,
                      rangeToChasePlayer=30, playerGapRange=3, wanderLength=0.9, pauseLength=0.8)),
    "Frog": ("Pistol", 4, "Pea", "A jumper: leaps about as it wanders, over shots and enemies, and croaks a shock "
             "ring at the enemy it has in sight, seven times in ten.",
             dict(shouldChasePlayer=True, shouldWander=True, shouldJump=True, hasGun=True, isMerc=True, isSkill=True,
                  turnFirepoint=True, moveSpeed=2.6, dashSpeed=7, dashCooldown=1.2, dashInvinc=0.4, rangeToChasePlayer=30,
                  playerGapRange=3.5, wanderLength=0.45, pauseLength=1.0, rangeToShootEnemy=6, timeBetweenShots=0.8,
                  skillLength=0.6, skillCooldown=4, skillChance=6)),
    "Glim": (None, 3, "Spark", "A spirit the player calls up: it follows into boss lairs, where the others stay behind, "
             "and throws sparks at what it sees.",
             dict(shouldChasePlayer=True, shouldWander=True, hasGun=True, isMerc=True, playerSummon=True, moveSpeed=3.4,
                  rangeToChasePlayer=30, playerGapRange=3, wanderLength=0.6, pauseLength=1.1, rangeToShootEnemy=7,
                  timeBetweenShots=0.6)),
}


def frames(name, clip, n):
    return [f"{name}_{clip}_{i}" for i in range(n)]


for name, (gun, health, shot, comment, flags) in KINDS.items():
    jump_sound = [{"property": "active", "path": "Jump Sound", "keys": [[0, True]]}]
    quiet = [{"property": "active", "path": "Jump Sound", "keys": [[0, False]]}]
    states = [
        {"name": "Idle", "clip": {"sampleRate": 3, "loop": True, "tracks": [
            {"property": "sprite", "path": "Body", "frames": frames(name, "Idle", 2)}] + quiet},
         "transitions": [{"to": "Walk", "conditions": [{"param": "isMoving", "is": True}]}]},
        {"name": "Walk", "clip": {"sampleRate": 9, "loop": True, "tracks": [
            {"property": "sprite", "path": "Body", "frames": frames(name, "Walk", 4)}] + quiet},
         "transitions": [{"to": "Idle", "conditions": [{"param": "isMoving", "is": False}]}]},
        # the two jumps are one leap seen from either side: towards the player, or away
        {"name": "Jump", "clip": {"sampleRate": 6, "tracks": [
            {"property": "sprite", "path": "Body", "frames": frames(name, "Dash", 2)}] + jump_sound},
         "transitions": [{"to": "Walk", "exitTime": 1}]},
        {"name": "Jump2", "clip": {"sampleRate": 6, "tracks": [
            {"property": "sprite", "path": "Body", "frames": frames(name, "Dash", 2)[::-1]}] + jump_sound},
         "transitions": [{"to": "Walk", "exitTime": 1}]},
    ]
    any_state = [{"to": "Jump", "conditions": [{"param": "dash"}]}, {"to": "Jump2", "conditions": [{"param": "dash2"}]}]
    if flags.get("isSkill"):
        states.append({"name": "Skill", "clip": {"sampleRate": 5, "tracks": [
            {"property": "sprite", "path": "Body", "frames": frames(name, "Skill", 2) + [f"{name}_Idle_0"]}],
            "events": [{"time": 0.2, "function": "SkillAtk"}]},
            "transitions": [{"to": "Idle", "exitTime": 1}]})
        any_state.append({"to": "Skill", "conditions": [{"param": "Skill"}]})
    w(f"{R}/animations/Companions/{name}.controller.json",
      {"parameters": {"isMoving": "bool", "dash": "trigger", "dash2": "trigger", "Skill": "trigger"},
       "defaultState": "Idle", "states": states, "anyState": any_state}, f"The {name}'s walk, jumps and skill.")
    w(f"{R}/animations/Companions/{name} Death.controller.json", {"states": [{"name": "Death", "clip": {
        "sampleRate": 6, "tracks": [{"property": "sprite", "frames": [f"{name}_Hit_0"] + frames(name, "Death", 3)}]}}]},
      f"The {name} falling.")
    w(f"{R}/templates/{C}Remains/{name}.json", {"name": f"{name} Remains", "components": [
        {"type": "SpriteRenderer", "sprite": f"{name}_Death_0", "sortingLayer": "Ground"},
        {"type": "Animator", "controller": f"Companions/{name} Death"}, {"type": "DestroyAfter", "seconds": 6}],
        "children": [{"name": "Whine", "components": [{"type": "AudioSource", "clip": "companion_death", "volume": 0.6}]}]},
      f"What the {name} leaves when it falls.")

    children = [
        {"name": "Body", "components": [{"type": "SpriteRenderer", "sprite": f"{name}_Idle_0", "sortingLayer": "Player",
                                         "sortingOrder": -1}]},
        {"name": "Shadow", "transform": {"position": [0, -0.3], "scale": [0.8, 0.8]}, "components": [
            {"type": "SpriteRenderer", "sprite": "Hero_Shadow", "sortingLayer": "Ground"}]},
        {"name": "Skill Point", "transform": {"position": [0, -0.1]}},
        {"name": "Crit", "transform": {"position": [0, 0.4]}},
        {"name": "Jump Sound", "active": False, "components": [{"type": "AudioSource", "clip": "companion_jump", "volume": 0.45}]},
        {"name": "Join Sound", "components": [{"type": "AudioSource", "clip": "companion_bark", "volume": 0.55}]},
    ]
    if flags.get("isMerc"):
        # only a mercenary looks for targets; the circle reaches a little past its range
        children.append({"name": "Detect", "layer": SENSE_LAYER, "components": [
            {"type": "CircleCollider2D", "radius": flags["rangeToShootEnemy"] + 1, "isTrigger": True},
            {"type": "Animator", "controller": "Companions/Detect"}]})
    cc = {"type": "CompanionController", "theRB": ".", "anim": ".", "theBody": "Body",
          "critPoint": "Crit", "skillPoint": "Skill Point", "health": health, "flashTime": 0.12,
          "bloodEffect": T(C + "Effects/Hurt"), "deathSplatters": [T(C + f"Remains/{name}")]}
    if shot:
        cc["bulletFire"] = T(C + f"Bullets/{shot}")
        cc["muzzleFlash"] = T("prefabs/Effects/Muzzle")
    if gun:
        # The arm turns round the shoulder; the gun sits ahead of it and the fire point at its muzzle.
        arm = {"name": "Arm", "transform": {"position": [0.05, -0.12]}, "children": [
            {"name": "Gun", "transform": {"position": [0.3, 0]}, "components": [
                {"type": "SpriteRenderer", "sprite": gun, "sortingLayer": "Player", "sortingOrder": 1},
                {"type": "LineOfSight", "canSee": True}]},
            {"name": "FirePoint", "transform": {"position": [0.6, 0.03]}},
            {"name": "Muzzle", "transform": {"position": [0.6, 0.03]}}]}
        if flags.get("isDual"):
            arm["children"] += [
                {"name": "Gun2", "transform": {"position": [0.25, -0.12]}, "components": [
                    {"type": "SpriteRenderer", "sprite": gun, "sortingLayer": "Player", "sortingOrder": 0}]},
                {"name": "FirePoint2", "transform": {"position": [0.55, -0.1]}},
                {"name": "Muzzle2", "transform": {"position": [0.55, -0.1]}}]
            cc.update(firePoint2="Arm/FirePoint2", muzzlePoint2="Arm/Muzzle2")
        children.append(arm)
        cc.update(gunArm="Arm", firePoint="Arm/FirePoint", muzzlePoint="Arm/Muzzle", LOS="Arm/Gun")
        if flags.get("turnFirepoint"):
            cc["gunArmSub"] = "Arm/Gun"
    elif shot:
        # a gun of light: the glim throws its sparks from its hands
        children.append({"name": "Arm", "children": [{"name": "FirePoint", "transform": {"position": [0.4, 0]}},
                                                     {"name": "Muzzle", "transform": {"position": [0.4, 0]}}]})
        cc.update(gunArm="Arm", firePoint="Arm/FirePoint", muzzlePoint="Arm/Muzzle")
    if flags.get("isSkill"):
        cc["specialAtk"] = T(C + "Effects/Croak")
    if flags.get("isMerc"):
        cc["detectCircle"] = "Detect"
    cc.update(flags)
    comps = [{"type": "Rigidbody2D", "gravityScale": 0, "freezeRotation": True, "simulated": True, "mass": 0.6},
             {"type": "CircleCollider2D", "radius": 0.3},
             {"type": "Animator", "controller": f"Companions/{name}"}, cc]
    # A bite or the spines: every fresh touch with an enemy hurts it (a damage zone that ticks on
    # contacts only, with no interval between them, so it never runs a routine of its own).
    if name == "Pup":
        comps.append({"type": "TriggerCC", "isDot": True, "ccDmg": 8, "dmgDuration": 0, "Duration": 100000000})
    if name == "Hedgehog":
        comps.append({"type": "TriggerCC", "isDot": True, "ccDmg": 15, "dmgDuration": 0, "Duration": 100000000})
    if name == "Glim":
        children[0]["components"].append({"type": "Light2D", "color": [0.55, 0.7, 1], "intensity": 1.2,
                                          "pointLightOuterRadius": 2.5})
    w(f"{R}/templates/{C}{name}.json", {"name": name, "tag": "Companion", "layer": COMPANION_LAYER,
                                        "transform": {"scale": [1, 1]}, "components": comps, "children": children},
      f"Companion: the {name}. {comment}")

# ---- stands ----
# A companion stand in a level: the companion waits on it, and the interact button within reach
# calls it out (CharacterSelector with isCompanion); the stand goes once it has.


def label(name, key, y, size, colour):
    return {"name": name, "active": False, "transform": {"position": [0, y]},
            "components": [{"type": "FloatingLabel", "riseSpeed": 0, "fadeTime": 0}],
            "children": [{"name": "Canvas", "components": [
                {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "sortingOrder": 4}],
                "children": [{"name": "Label", "components": [
                    {"type": "RectTransform", "sizeDelta": [220, 40]},
                    {"type": "Text", "font": "Bold", "fontSize": size, "alignment": "MiddleCenter",
                     "horizontalOverflow": "Overflow", "color": colour},
                    {"type": "LocalizedText", "key": key}]}]}]}


for name in KINDS:
    w(f"{R}/templates/{C}Stands/{name}.json", {"name": f"{name} Stand", "components": [
        {"type": "CharacterSelector", "isCompanion": True, "companionToSpawn": T(C + name),
         "message4": "Prompt", "switchText": "Hint"}],
        "children": [
            {"name": "Plinth", "transform": {"position": [0, -0.45], "scale": [1.1, 1.1]}, "components": [
                {"type": "SpriteRenderer", "sprite": "Hero_Shadow", "sortingLayer": "Ground", "sortingOrder": 1,
                 "color": [1, 0.85, 0.4, 1]}]},
            {"name": "Waiting", "components": [
                {"type": "SpriteRenderer", "sprite": f"{name}_Idle_0", "sortingLayer": "Objects"}]},
            label("Prompt", "companion.prompt", 1.0, 20, "#f5f1e6"),
            label("Hint", "companion.call", 0.7, 16, "#ffe45c")]},
      f"A stand where the {name} waits to be called along.")

# ---- arena ----
# Every companion round the player in a walled cave, with a few enemies across it: for watching
# them follow, fight and take hits (`--scene "test/Companions"`).
W, H = 26, 16
floor, walls = [], []
for y in range(H):
    for x in range(W):
        at = [x - W / 2 + 0.5, y - H / 2 + 0.5]
        edge = x in (0, W - 1) or y in (0, H - 1)
        floor.append({"template": "prefabs/Tiles/Floor", "transform": {"position": at},
                      "components": [{"type": "SpriteRenderer", "sprite": f"Floor_Cave_{(x * 7 + y * 3) % 3}"}]})
        if edge:
            top = y == H - 1 or (y == 0)
            walls.append({"template": "prefabs/Tiles/Wall Top" if top else "prefabs/Tiles/Wall", "transform": {"position": at},
                          "components": [{"type": "SpriteRenderer", "sprite": "Wall_Top_0" if top else "Wall_Face_0"}]})
objects = [
    {"name": "Level Manager", "components": [{"type": "LevelManager", "nextLevel": "1", "startPoint": "/Points/Start",
                                              "Pathfinder": "/Pathfinder", "tutorialCode": 1}]},
    {"name": "Timer", "components": [{"type": "TimerController"}]},
    {"name": "Pickup Manager", "components": [{"type": "PickupManager"}]},
    {"name": "Exp Manager", "components": [{"type": "ExpManager", "maxLvl": 30}]},
    {"name": "Player Spawn", "transform": {"position": [-8, 0]}, "components": [{"type": "PlayerSpawn",
        "player": T("prefabs/Player/Bunny"), "profile": T("prefabs/Profile")}]},
    T("prefabs/UI/HUD"),
    {"name": "Ambient", "components": [{"type": "Light2D", "lightType": "Global", "color": [1, 0.9, 0.8], "intensity": 0.9}]},
    {"name": "Pathfinder", "components": [{"type": "PathGrid", "width": W * 2, "depth": H * 2, "nodeSize": 0.5,
                                           "obstacleLayers": [0, 3, 12, 20]}]},
    {"name": "Points", "children": [{"name": "Start", "transform": {"position": [-8, 0]}}]},
    {"name": "Floor", "children": floor}, {"name": "Walls", "children": walls},
]
spots = [(-10, 2), (-10, -2), (-7, 3), (-7, -3), (-9.5, 0), (-6, 1.5), (-6, -1.5)]
objects.append({"name": "Companions", "children": [
    {"template": C + name, "name": name, "transform": {"position": list(spot)}} for name, spot in zip(KINDS, spots)]})
foes = [("Slime", -1, 2), ("Slime", 0, -2.5), ("Skeleton", 4, 0), ("Bat", 2, 4), ("MoleRat", 2, -4), ("Slime", 5, 3), ("Skeleton", 7, -3), ("Beetle", 3, -1)]
objects.append({"name": "Enemies", "children": [
    {"template": f"prefabs/Enemies/{kind}", "name": f"{kind} {i + 1}", "transform": {"position": [x, y]}}
    for i, (kind, x, y) in enumerate(foes)]})
w(f"{R}/scenes/test/Companions.json", {"objects": objects},
  "Every companion round the player, and a few enemies across the cave.")

sys.exit(generated.finish())

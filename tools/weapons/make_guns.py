#!/usr/bin/env python3
"""Writes the gun and player-bullet templates, their animator controllers, the muzzle and impact
effects, and the gun arena scene. Run from the repository root; the output is committed."""
import json
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import generated  # noqa: E402

generated.start("tools/weapons/make_guns.py")

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
A = os.path.join(ROOT, "assets")
PX = 1 / 16  # world units per sprite pixel

BULLET_LAYER = 12


def write(path, data, comment):
    generated.emit(os.path.join(A, path),
                   generated.header() + "\n// " + comment + "\n" + json.dumps(data, indent=1) + "\n")


def tmpl(path):
    return {"template": path}


# ---- effects ----

def one_shot_controller(name, frames, rate):
    return {"states": [{"name": name, "clip": {"sampleRate": rate, "tracks": [
        {"property": "sprite", "frames": frames}]}}]}


def effect(name, frames, rate, seconds, layer="Effects"):
    write(f"animations/Effects/{name}.controller.json", one_shot_controller(name, frames, rate),
          f"The {name} effect, played once.")
    write(f"templates/prefabs/Effects/{name}.json", {
        "name": name,
        "components": [
            {"type": "SpriteRenderer", "sprite": frames[0], "sortingLayer": layer, "sortingOrder": 5},
            {"type": "Animator", "controller": f"Effects/{name}"},
            {"type": "DestroyAfter", "seconds": seconds},
        ]}, f"{name}: a short effect that removes itself.")


for flash in ["Muzzle", "MuzzleEnergy", "MuzzleFire", "MuzzleBig"]:
    effect(flash, [f"{flash}_0", f"{flash}_1", f"{flash}_2"], 30, 0.1)
# Shown on the hero: the ring of a gun switch, and the circling stars of a stun (looped while the
# avatar's "Dizzy" child is active).
effect("GunSwitch", ["GunSwitch_0", "GunSwitch_1", "GunSwitch_2"], 20, 0.15)
write("animations/Effects/Dizzy.controller.json", {"states": [{"name": "Dizzy", "clip": {
    "sampleRate": 8, "loop": True, "tracks": [{"property": "sprite", "frames": [f"Dizzy_{i}" for i in range(4)]}]}}]},
      "The stunned hero's circling stars, looped.")
# A dash's afterimages: the hero's dash frame in a cold tint, fading out as it is left behind. The
# avatar's "Trail" drops one every few hundredths of a second while its dash clip runs. They lie
# on the layer under the standing things, so a trail left below a hero dashing upwards stays
# behind him.
write("animations/Effects/Afterimage.controller.json", {"states": [{"name": "Afterimage", "clip": {
    "tracks": [{"property": "color", "keys": [[0, [0.6, 0.85, 1, 0.5]], [0.2, [0.6, 0.85, 1, 0]]]}]}}]},
      "An afterimage fading out over 0.2 s.")
for hero in ("Bunny", "Mole", "Raccoon", "Captain", "Fox"):
    write(f"templates/prefabs/Player/Afterimage/{hero}.json", {"name": f"{hero} Afterimage", "components": [
        {"type": "SpriteRenderer", "sprite": f"{hero}_Dash_0", "sortingLayer": "Default", "sortingOrder": -2,
         "color": [0.6, 0.85, 1, 0.5]},
        {"type": "Animator", "controller": "Effects/Afterimage"},
        {"type": "DestroyAfter", "seconds": 0.2}]}, f"{hero}'s dash afterimage: fades and goes.")
effect("DirtHit", ["DirtCrumble_0", "DirtCrumble_1", "DirtCrumble_2"], 20, 0.15)
effect("BulletHit", ["Spark_0", "Spark_1", "Spark_2"], 24, 0.13)
effect("CritHit", ["Sparkle_0", "Sparkle_1", "Sparkle_2", "Sparkle_3"], 20, 0.2)
effect("Blast", ["Explosion_0", "Explosion_1", "Explosion_2", "Explosion_3", "Explosion_4",
                 "Explosion_5"], 18, 0.33)
SMOKE = tmpl("prefabs/Enemies/Shared/Smoke")


# Effects that are heard: the picture and a sound carrier of prefabs/Sounds/ under one parent that
# lasts as long as the longer of the two.
def voiced(path, name, visual, sound, seconds, comment):
    write(f"templates/prefabs/Effects/{path}.json", {
        "name": name, "components": [{"type": "DestroyAfter", "seconds": seconds}],
        "children": [tmpl(f"prefabs/Effects/{visual}"), tmpl(f"prefabs/Sounds/{sound}")]}, comment)


voiced("BulletImpact", "BulletImpact", "BulletHit", "Hit Wall", 0.3,
       "A bullet's spark where it hits, with a tick.")
voiced("DirtImpact", "DirtImpact", "DirtHit", "Hit Dirt", 0.3, "Crumbs of dirt knocked off by a bullet, with a thud.")
voiced("BlastBoom", "BlastBoom", "Blast", "Boom", 1.2, "An explosion and its boom.")

# The shot of each gun family: its muzzle flash and its sound.
SHOTS = {"Pistol": ("Muzzle", "Shot Pistol"), "Revolver": ("Muzzle", "Shot Revolver"),
         "Rifle": ("Muzzle", "Shot Rifle"), "SMG": ("Muzzle", "Shot SMG"),
         "Burst": ("MuzzleEnergy", "Shot Burst"), "RapidCharger": ("MuzzleFire", "Shot Burst"),
         "Shotgun": ("MuzzleBig", "Shot Shotgun"), "Charged": ("MuzzleEnergy", "Shot Charged"),
         "Rocket": ("MuzzleBig", "Shot Rocket"), "Ice": ("MuzzleEnergy", "Shot Ice"),
         "Boomerang": ("Muzzle", "Shot Boomerang"), "Flame": ("MuzzleFire", "Shot Flame")}
for family, (visual, sound) in SHOTS.items():
    voiced(f"Shots/{family}", f"Muzzle {family}", visual, sound, 1.0,
           f"The {family} family's shot: its muzzle flash and its sound.")


def shot(family):
    return tmpl(f"prefabs/Effects/Shots/{family}")

# ---- bullets ----
# kind: "solid" (collision enter), "trigger" (trigger enter; collider joins after 0.1 s),
# "stay" (a damage-over-time beam), "particle" (particle contacts)


def bullet(name, sprite, kind, fields, comment, frames=None, radius=0.12, anim_rate=10,
           life=None, scale=None, position=None, loop_sound=None):
    comps = [{"type": "SpriteRenderer", "sprite": sprite, "sortingLayer": "Effects", "sortingOrder": 2}]
    if frames:
        write(f"animations/Bullets/{name}.controller.json", {"states": [{"name": name, "clip": {
            "loop": True, "sampleRate": anim_rate, "tracks": [{"property": "sprite", "frames": frames}]}}]},
            f"The {name} bullet's loop.")
        comps.append({"type": "Animator", "controller": f"Bullets/{name}"})
    # A beam hits again on every physics step it touches: its impacts are seen, not heard.
    quiet = kind == "stay"
    pb = {"type": "PlayerBullet", "theRB": ".",
          "impactEffect": tmpl("prefabs/Effects/BulletHit" if quiet else "prefabs/Effects/BulletImpact"),
          "critEffect": tmpl("prefabs/Effects/CritHit"),
          "impactDirtEffect": tmpl("prefabs/Effects/DirtHit" if quiet else "prefabs/Effects/DirtImpact"),
          "critChance": 1, "gunCritRate": 0.05}
    if kind in ("solid", "trigger"):
        comps.append({"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0,
                      "freezeRotation": True, "projectile": True})
    if kind == "solid":
        comps.append({"type": "CircleCollider2D", "radius": radius})
    elif kind == "trigger":
        comps.append({"type": "BoxCollider2D", "size": [radius * 2, radius * 2], "isTrigger": True,
                      "enabled": False})
        pb["isTrigger"] = True
    elif kind == "stay":
        comps.append({"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0})
        comps.append({"type": "BoxCollider2D", "size": [0.5, 0.2], "isTrigger": True})
        pb["dotDmg"] = True
        pb["speed"] = 0
        pb["theRB"] = None
    pb.update(fields)
    if pb.get("theRB") is None:
        pb.pop("theRB")
    comps.append(pb)
    if life:
        comps.append({"type": "DestroyAfter", "seconds": life})
    if loop_sound:
        comps.append({"type": "AudioSource", "clip": loop_sound[0], "volume": loop_sound[1], "loop": True})
    obj = {"name": name, "tag": "Bullets", "layer": BULLET_LAYER, "components": comps}
    tr = {}
    if position:
        tr["position"] = position
    if scale:
        tr["scale"] = scale
    if tr:
        obj["transform"] = tr
    write(f"templates/prefabs/Bullets/{name}.json", obj, comment)


bullet("Round", "Bullet_Round", "solid", {"bulletDamage": 50, "speed": 11},
       "The pistol's round: a solid bullet that stops at what it hits.", radius=0.1, life=3)
bullet("Heavy", "Bullet_Round", "solid", {"bulletDamage": 90, "speed": 13, "gunCritRate": 0.2,
       "knockbackForce": 40, "knockbackDuration": 0.05},
       "The revolver's round: heavy, often critical, and it pushes.", radius=0.1, life=3)
bullet("Pellet", "Bullet_Pellet", "solid", {"bulletDamage": 30, "speed": 10},
       "A shotgun pellet.", radius=0.08, life=1.2)
bullet("Burst", "Bullet_Burst", "solid", {"bulletDamage": 40, "speed": 14},
       "A burst rifle's round.", radius=0.08, life=3)
bullet("Rapid", "Bullet_Rapid", "solid", {"bulletDamage": 25, "speed": 13},
       "A quick, light round for the SMG and the rapid charger.", radius=0.08, life=3)
bullet("Tracer", "Bullet_Tracer", "trigger", {"bulletDamage": 60, "speed": 15, "isPenetrate": True,
       "halfPen": True, "gunCritRate": 0.1},
       "The rifle's tracer: a trigger bullet that pierces enemies and dirt while the gun's pierce "
       "budget lasts; walls stop it.", radius=0.1, life=3)
bullet("Energy", "Bullet_Energy_0", "trigger", {"bulletDamage": 150, "speed": 12, "isPenetrate": True,
       "gunCritRate": 0.5, "triggerOnCrit": True, "onCritEffect": tmpl("prefabs/Effects/Blast")},
       "The rifle's special bullet, every few shots: pierces and bursts on critical hits.",
       frames=["Bullet_Energy_0", "Bullet_Energy_1"], radius=0.18, life=3)
bullet("Boomerang", "Bullet_Boomerang_0", "trigger", {"bulletDamage": 45, "speed": 8, "isReturn": True,
       "length": 0.45, "isShockwave": True, "stunDuration": 0.4},
       "A boomerang: flies out, turns back to the player, stuns what it passes.",
       frames=["Bullet_Boomerang_0", "Bullet_Boomerang_1", "Bullet_Boomerang_2", "Bullet_Boomerang_3"],
       anim_rate=16, radius=0.2, life=4)
bullet("Ice", "Bullet_Ice", "solid", {"bulletDamage": 35, "speed": 10, "isIce": True, "stunDuration": 0.3,
       "impactEffect": tmpl("prefabs/Effects/Frost Field")},
       "An ice shard: freezes the enemy it hits (unless it burns) and leaves a frost field where it lands.",
       radius=0.1, life=3)
bullet("Rocket", "Bullet_Rocket_0", "solid", {"bulletDamage": 120, "speed": 9, "isExplode": True,
       "isSplash": True, "explosiveRadius": 1.4, "impactEffect": tmpl("prefabs/Effects/BlastBoom")},
       "A rocket: on contact it shakes the camera and hits everything within its radius.",
       frames=["Bullet_Rocket_0", "Bullet_Rocket_1"], radius=0.14, life=4)
bullet("Charge", "Bullet_Charge_0", "solid", {"bulletDamage": 200, "speed": 8, "isExplodePlus": True,
       "isSplash": True, "explosiveRadius": 1.1, "rangeToBlow": 30, "gunCritRate": 0.15,
       "impactEffect": tmpl("prefabs/Effects/BlastBoom"), "invisBlock": tmpl("prefabs/Effects/Blast")},
       "The charge cannon's orb: its first contact is an area hit, and it flies on through what it "
       "kills.", frames=["Bullet_Charge_0", "Bullet_Charge_1"], radius=0.22, life=4)
# The laser's beam rides on the gun's fire point: a line from there to whatever the beam meets
# first, with the damage-over-time bullet's box fitted along it, so it hurts just what it crosses.
write("templates/prefabs/Bullets/Laser.json", {
    "name": "Laser", "tag": "Bullets", "layer": BULLET_LAYER,
    "components": [
        {"type": "LineRenderer", "startWidth": 0.16, "endWidth": 0.12, "startColor": [1, 0.55, 0.95, 0.95],
         "endColor": [0.8, 0.4, 1, 0.8], "material": "Additive", "sortingLayer": "Effects", "sortingOrder": 4},
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
        {"type": "BoxCollider2D", "size": [0.1, 0.16], "isTrigger": True},
        {"type": "LaserController", "firePoint": ".", "m_lineRenderer": "."},
        {"type": "PlayerBullet", "dotDmg": True, "speed": 0, "bulletDamage": 4, "gunCritRate": 0.02,
         "isShockwave": True, "critChance": 1, "impactEffect": tmpl("prefabs/Effects/BulletHit"),
         "critEffect": tmpl("prefabs/Effects/CritHit"), "impactDirtEffect": tmpl("prefabs/Effects/DirtHit")},
        {"type": "DestroyAfter", "seconds": 0.32},
        {"type": "AudioSource", "clip": "laser", "volume": 0.3, "loop": True}]},
    "A laser beam from the gun's fire point to what it meets first (100 units when nothing): hits "
    "again on every physics step it touches.")

# Burning patches and frost fields: lasting areas of the player's that fire and ice shots leave
# where they land.
write("animations/Effects/Fire Patch.controller.json", {"states": [{"name": "Fire Patch", "clip": {
    "loop": True, "sampleRate": 10, "tracks": [{"property": "sprite", "frames": [
        "Bullet_Flame_0", "Bullet_Flame_1", "Bullet_Flame_2", "Bullet_Flame_1"]}]}}]},
      "A burning patch's flicker, looped.")


def lasting_area(name, comment, fields, look, radius, life=None):
    comps = [{"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
             {"type": "CircleCollider2D", "radius": radius, "isTrigger": True},
             dict({"type": "DamageArea", "isDot": True, "isPlayer": True}, **fields)]
    if life:
        comps.append({"type": "DestroyAfter", "seconds": life})
    write(f"templates/prefabs/Effects/{name}.json", {
        "name": name, "layer": BULLET_LAYER, "components": comps, "children": look}, comment)


lasting_area("Fire Patch", "A burning patch: sets the enemies that walk into it burning and hurts "
             "them twice a second for three seconds, then goes out.",
             {"isFireArea": True, "Duration": 3, "dmgDuration": 0.5, "areaDmg": 6},
             [{"name": "Flames", "transform": {"scale": [2.2, 2.2]}, "components": [
                 {"type": "SpriteRenderer", "sprite": "Bullet_Flame_0", "sortingLayer": "Ground",
                  "sortingOrder": 3, "color": [1, 0.75, 0.4, 0.85]},
                 {"type": "Animator", "controller": "Effects/Fire Patch"}]},
              {"name": "Glow", "components": [{"type": "Light2D", "lightType": "Point", "color": [1, 0.55, 0.2],
                                               "intensity": 0.9, "pointLightOuterRadius": 2.2}]}], 0.9)
lasting_area("Frost Field", "A frost field: freezes the enemies that walk into it and nips them "
             "twice a second for two seconds; gone after two and a half.",
             {"isIceArea": True, "Duration": 2, "dmgDuration": 0.5, "areaDmg": 4},
             [{"name": "Frost", "transform": {"scale": [1.8, 1.8]}, "components": [
                 {"type": "SpriteRenderer", "sprite": "Puddle_0", "sortingLayer": "Ground",
                  "sortingOrder": 3, "color": [0.6, 0.9, 1, 0.75]}]},
              {"name": "Sparkle", "transform": {"position": [0.2, 0.15]}, "components": [
                 {"type": "SpriteRenderer", "sprite": "Sparkle_1", "sortingLayer": "Effects",
                  "sortingOrder": 2, "color": [0.7, 0.95, 1, 1]}]}], 0.8, life=2.5)

# A ricochet: a solid shot that bounces off everything at its own speed.
write("templates/prefabs/Bullets/Ricochet.json", {
    "name": "Ricochet", "tag": "Bullets", "layer": BULLET_LAYER,
    "components": [
        {"type": "SpriteRenderer", "sprite": "Bullet_Round", "sortingLayer": "Effects", "sortingOrder": 2,
         "color": [0.6, 1, 0.6, 1]},
        {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0, "freezeRotation": True,
         "projectile": True},
        {"type": "CircleCollider2D", "radius": 0.1},
        {"type": "RicochetScript", "theRB": ".", "Speed": 12, "totalHit": 4, "bulletDamage": 45,
         "gunCritRate": 0.1, "impactEffect": tmpl("prefabs/Effects/BulletHit"),
         "critEffect": tmpl("prefabs/Effects/CritHit"), "impactDirtEffect": tmpl("prefabs/Effects/DirtImpact")},
        {"type": "DestroyAfter", "seconds": 4}]},
    "A ricochet: bounces off walls, dirt and enemies at its own speed, hurting what it meets, and "
    "stops on its fourth contact.")

# A seeker: flies straight for half a second, then turns after the nearest enemy in sight; with
# none in sight it fizzles out.
write("animations/Bullets/Seeker.controller.json", {"states": [{"name": "Seeker", "clip": {
    "loop": True, "sampleRate": 12, "tracks": [{"property": "sprite", "frames": ["Bullet_Energy_0", "Bullet_Energy_1"]}]}}]},
      "The seeker's pulse.")
write("templates/prefabs/Bullets/Seeker.json", {
    "name": "Seeker", "tag": "Bullets", "layer": BULLET_LAYER,
    "components": [
        {"type": "SpriteRenderer", "sprite": "Bullet_Energy_0", "sortingLayer": "Effects", "sortingOrder": 2,
         "color": [1, 0.85, 0.4, 1]},
        {"type": "Animator", "controller": "Bullets/Seeker"},
        {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0},
        {"type": "BoxCollider2D", "size": [0.3, 0.3], "isTrigger": True},
        {"type": "HomingProjectile", "rb": ".", "Speed": 8, "rotateSpeed": 420, "rotateDistance": 0.2,
         "isDelay": True, "isCollide": True, "totalHit": 1, "bulletDamage": 55, "gunCritRate": 0.1,
         "impactEffect": tmpl("prefabs/Effects/BulletHit"), "critEffect": tmpl("prefabs/Effects/CritHit"),
         "Light": "Glow"},
        {"type": "DestroyAfter", "seconds": 3}],
    "children": [{"name": "Glow", "components": [{"type": "Light2D", "lightType": "Point",
                                                  "color": [1, 0.8, 0.4], "intensity": 0.7, "pointLightOuterRadius": 1.2}]}]},
    "A seeker: flies straight for half a second, then steers after the nearest enemy, mini boss or "
    "boss in sight and bursts on it; with none in sight it fizzles out.")

bullet("Ember", "Bullet_Flame_0", "solid", {"bulletDamage": 30, "speed": 9, "isFire": True,
       "impactEffect": tmpl("prefabs/Effects/Fire Patch")},
       "An ember: sets what it hits burning and leaves a burning patch where it lands.",
       frames=["Bullet_Flame_0", "Bullet_Flame_1", "Bullet_Flame_2"], radius=0.12, life=3)

# The flame is a particle system on a child turned so that its cone (around the child's up axis)
# points along the gun.
write("templates/prefabs/Bullets/Flame.json", {
    "name": "Flame", "tag": "Bullets", "layer": BULLET_LAYER,
    "components": [{"type": "DestroyAfter", "seconds": 0.9}],
    "children": [{
        "name": "Flame Cone", "tag": "Bullets", "layer": BULLET_LAYER,
        "transform": {"rotation": -90},
        "components": [
            {"type": "ParticleSystem", "looping": False, "duration": 0.1, "rateOverTime": 0,
             "bursts": [{"time": 0, "count": 6}], "startLifetime": 0.6, "startSpeed": [7, 9],
             "startSize": [0.7, 1.0], "shape": "Cone", "shapeAngle": 9, "sprite": "Bullet_Flame_0",
             "colorOverLifetime": True, "startColor": [1, 0.9, 0.6, 1], "endColor": [1, 0.3, 0.1, 0],
             "endSizeScale": 1.6, "collision": True, "bounce": 0.1, "lifetimeLoss": 0.6,
             "maxParticles": 12, "sortingLayer": "Effects", "sortingOrder": 3},
            {"type": "PlayerBullet", "bulletDamage": 12, "isFire": True, "speed": 0, "critChance": 1,
             "gunCritRate": 0.05, "impactEffect": tmpl("prefabs/Effects/BulletHit"),
             "critEffect": tmpl("prefabs/Effects/CritHit"), "impactDirtEffect": tmpl("prefabs/Effects/DirtHit")},
        ]}]},
    "A puff of flame: particle contacts set enemies burning (unless frozen) and break dirt.")

# ---- guns ----


def gun_controller(name, sprite, recoil, spin=True, charge=None, rest=(0.3, 0)):
    # The recoil keys the gun's local position, so it kicks back from and returns to the place the
    # gun rests at in the hand (its template's position), not the arm's pivot.
    params = {"Fire": "trigger", "PreFire": "trigger", "isFiring": "bool", "isFiring2": "bool",
              "isSpin": "bool"}
    idle = {"name": name, "clip": {"loop": True, "tracks": [{"property": "sprite", "keys": [[0, sprite]]}]},
            "transitions": []}
    states = [idle]
    rec = {"name": f"{name}_Recoil", "clip": {"sampleRate": 15, "tracks": [
        {"property": "sprite", "frames": [recoil, recoil, sprite]},
        {"property": "position", "keys": [[0, [round(rest[0] - 0.07, 3), rest[1]]], [0.2, list(rest)]]}]},
        "transitions": [{"to": name, "exitTime": 1}]}
    if charge:
        # A charged gun glows while the input holds it spun up, and kicks on each shot.
        idle["transitions"].append({"to": f"{name}_Charge", "conditions": [{"param": "isFiring", "is": True}]})
        states.append({"name": f"{name}_Charge", "clip": {"loop": True, "sampleRate": 10, "tracks": [
            {"property": "sprite", "frames": charge}]},
            "transitions": [{"to": name, "conditions": [{"param": "isFiring", "is": False}]},
                            {"to": f"{name}_Recoil", "conditions": [{"param": "Fire"}]}]})
        rec["transitions"] = [{"to": f"{name}_Charge", "exitTime": 1}]
    else:
        idle["transitions"] += [{"to": f"{name}_Recoil", "conditions": [{"param": "Fire"}]},
                                {"to": f"{name}_Recoil", "conditions": [{"param": "isFiring", "is": True}]}]
    states.append(rec)
    if spin:
        idle["transitions"].append({"to": f"{name}_Spin", "conditions": [{"param": "isSpin", "is": True}]})
        states.append({"name": f"{name}_Spin", "clip": {"loop": True, "length": 0.4, "tracks": [
            {"property": "sprite", "keys": [[0, sprite]]},
            {"property": "rotation", "keys": [[0, 0], [0.4, 360]]}]},
            "transitions": [{"to": name, "exitTime": 1, "conditions": [{"param": "isSpin", "is": False}]}]})
    write(f"animations/Guns/{name}.controller.json", {"parameters": params, "defaultState": name,
          "states": states}, f"The {name} in hand: idle, recoil on each shot, spin while cooling down.")


def muzzle(width, pivot_x, y=0.06):
    return round((width - pivot_x) * PX, 3), y


def point(name, x, y, rot=0):
    o = {"name": name, "transform": {"position": [x, y]}}
    if rot:
        o["transform"]["rotation"] = rot
    return o


def gun(name, sprite, width, pivot_x, fields, comment, controller=None, extra_children=(),
        flash="Muzzle", y=0.06, position=(0.3, 0), family=None, color=None, fire_rot=0):
    mx, my = muzzle(width, pivot_x, y)
    children = [point("Fire Point", mx, my, fire_rot), point("Muzzle Point", mx - 0.04, my),
                point("Smoke Point", mx, my + 0.05)]
    g = {"type": "Gun", "anim": ".", "firePoint": "Fire Point", "muzzlePoint": "Muzzle Point",
         "smokePoint": "Smoke Point",
         "muzzleFlash": shot(family) if family else tmpl(f"prefabs/Effects/{flash}"),
         "weaponName": name, "gunUI": sprite}
    g.update(fields)
    children += list(extra_children)
    if controller is None:
        gun_controller(name, sprite, f"{sprite}_Recoil", rest=position)
        controller = f"Guns/{name}"
    obj = {"name": name, "transform": {"position": list(position)}, "components": [
        dict({"type": "SpriteRenderer", "sprite": sprite if name != "Revolver" else "Revolver_Still_0",
              "sortingLayer": "Objects", "sortingOrder": 2}, **({"color": color} if color else {})),
        {"type": "Animator", "controller": controller}, g], "children": children}
    write(f"templates/prefabs/Guns/{name}.json", obj, comment)


B = lambda n: tmpl(f"prefabs/Bullets/{n}")

gun("Pistol", "Pistol", 15, 5.5, {"infiniteAmmo": True, "costPerShot": 0, "timeBetweenShots": 0.3,
    "bulletFire": B("Round")},
    "The default pistol: standard mode, infinite ammunition.", controller="Guns/Pistol", family="Pistol")
gun("SMG", "SMG", 17, 5.5, {"costPerShot": 1, "timeBetweenShots": 0.09, "bulletFire": B("Rapid"),
    "subGun": "Launcher"},
    "An SMG with an under-barrel launcher as its sub weapon, which fires a rocket right after an "
    "SMG shot once its own second-long delay has run out.",
    extra_children=[{
        "name": "Launcher", "transform": {"position": [0.1, -0.12]},
        "components": [{"type": "Gun", "mainGun": "..", "costPerShot": 0, "infiniteAmmo": True,
                        "timeBetweenShots": 1.2, "bulletFire": B("Rocket"), "firePoint": "Fire Point",
                        "muzzlePoint": "Fire Point", "muzzleFlash": shot("Rocket"),
                        "isSecondary": True, "isSub": True, "weaponName": "SMG Launcher"}],
        "children": [point("Fire Point", 0.45, 0)]}], family="SMG")
gun("Rifle", "Rifle", 25, 8.5, {"costPerShot": 1, "timeBetweenShots": 0.2, "maxFR": 0.1, "isRifle": True,
    "isAddFR": True, "isStacks": True, "maxStacks": 6, "specialBullet": B("Energy"),
    "newColor": [0.6, 0.8, 1, 1], "isPenetrate": True, "initBulletHealth": 4, "bulletHealth": 4,
    "bulletFire": B("Tracer"), "smokeEffect": SMOKE},
    "A rifle: fires faster the longer it is held, every sixth shot is an energy bullet, and its "
    "tracers pierce while the pierce budget lasts.",
    extra_children=[], family="Rifle")
gun("Shotgun", "Shotgun", 26, 8.5, {"costPerShot": 1, "timeBetweenShots": 0.75, "isSpread": True,
    "bulletFire": B("Pellet"), "firePoint2": "Fire Point 2", "firePoint3": "Fire Point 3"},
    "A shotgun: each shot also leaves from the two side points.", flash="MuzzleBig", y=0.02,
    extra_children=[point("Fire Point 2", 1.1, 0.02, 14), point("Fire Point 3", 1.1, 0.02, -14)], family="Shotgun")
gun("BurstRifle", "BurstRifle", 24, 8.5, {"costPerShot": 1, "timeBetweenShots": 0.08, "isRapidFire": True,
    "isRifle": True, "maxCounter": 3, "coolDown": 0.45, "bulletFire": B("Burst"), "smokeEffect": SMOKE},
    "A burst rifle: three shots, then a cooldown.", flash="MuzzleEnergy", family="Burst")
gun("Revolver", "Revolver_Still_0", 17, 5.5, {"costPerShot": 1, "timeBetweenShots": 0.3,
    "isRapidFire": True, "isRevolver": True, "maxCounter": 6, "coolDown": 1.0, "bulletFire": B("Heavy")},
    "A revolver: a burst gun that fires only while its idle frame shows, six shots to a cylinder.",
    controller="Guns/Revolver", family="Revolver")
gun("ChargeCannon", "ChargeCannon", 21, 6.5, {"costPerShot": 2, "timeBetweenShots": 0.7,
    "isCharged": True, "chargeTime": 0.5, "doSpin": False, "bulletFire": B("Charge")},
    "A charge cannon: spins up for half a second before each volley and spins down after release.",
    flash="MuzzleEnergy", family="Charged")
gun("RapidCharger", "RapidCharger", 19, 10.5, {"costPerShot": 1, "timeBetweenShots": 0.07,
    "isCharged": True, "isRapidCharged": True, "isRifle": True, "chargeTime": 0.3, "maxCounter": 5,
    "coolDown": 0.5, "bulletFire": B("Rapid")},
    "A rapid charger: spins up, then fires bursts of five.", flash="MuzzleFire", family="RapidCharger")
gun("LaserGun", "LaserGun", 19, 5.5, {"costPerShot": 1, "timeBetweenShots": 0.3, "isLasting": True,
    "bulletFire": B("Laser")},
    "A laser: while the trigger is held a beam runs from the muzzle to the first thing in its way.",
    flash="MuzzleFire")
gun("RicochetGun", "BurstRifle", 24, 8.5, {"costPerShot": 1, "timeBetweenShots": 0.35,
    "bulletFire": B("Ricochet")},
    "A ricochet gun: shots that bounce off walls, dirt and enemies.", flash="MuzzleEnergy",
    family="Burst", color=[0.65, 1, 0.7, 1])
# The seeker steers along its up axis, so the fire point is turned a quarter to send it off along
# the barrel.
gun("SeekerGun", "RapidCharger", 19, 10.5, {"costPerShot": 1, "timeBetweenShots": 0.45,
    "bulletFire": B("Seeker")},
    "A seeker gun: shots that hunt the nearest enemy in sight.", flash="MuzzleEnergy",
    family="Charged", color=[1, 0.9, 0.55, 1], fire_rot=90)
gun("EmberLauncher", "Flamethrower", 24, 9.5, {"costPerShot": 1, "timeBetweenShots": 0.5,
    "bulletFire": B("Ember")},
    "An ember launcher: embers that set enemies burning and leave burning patches.",
    flash="MuzzleFire", family="Flame", color=[1, 0.6, 0.45, 1])
gun("RocketLauncher", "RocketLauncher", 23, 8.5, {"costPerShot": 3, "timeBetweenShots": 0.9,
    "isExplode": True, "bulletFire": B("Rocket"), "smokeEffect": SMOKE},
    "A rocket launcher: explosive rockets with an area hit.", flash="MuzzleBig", family="Rocket")
gun("BoomerangLauncher", "BoomerangLauncher", 19, 7.5, {"costPerShot": 1, "timeBetweenShots": 0.8,
    "bulletFire": B("Boomerang")}, "A boomerang launcher.", family="Boomerang")
gun("Flamethrower", "Flamethrower", 24, 9.5, {"costPerShot": 1, "timeBetweenShots": 0.12,
    "bulletFire": B("Flame")}, "A flamethrower: puffs of flame particles that set enemies burning.",
    flash="MuzzleFire", family="Flame")
gun("IceGun", "IceGun", 18, 5.5, {"costPerShot": 1, "timeBetweenShots": 0.25, "bulletFire": B("Ice")},
    "An ice gun: shards that freeze.", flash="MuzzleEnergy", family="Ice")
gun("TwinPistols", "Pistol", 15, 5.5, {"costPerShot": 1, "timeBetweenShots": 0.25, "isDual": True,
    "gun2": "Twin", "firePointDual": "Twin/Fire Point", "muzzlePointDual": "Twin/Muzzle Point",
    "bulletFire": B("Round")},
    "Twin pistols: the second one always shows and fires a moment after the first.",
    controller="Guns/Pistol",
    extra_children=[{"name": "Twin", "transform": {"position": [-0.08, -0.16]},
                     "components": [{"type": "SpriteRenderer", "sprite": "Pistol", "sortingLayer": "Objects",
                                     "sortingOrder": 1}],
                     "children": [point("Fire Point", 0.6, 0.06), point("Muzzle Point", 0.56, 0.06)]}], family="Pistol")

GUNS = ["Pistol", "SMG", "Rifle", "Shotgun", "BurstRifle", "Revolver", "ChargeCannon", "RapidCharger",
        "LaserGun", "RocketLauncher", "BoomerangLauncher", "Flamethrower", "IceGun", "TwinPistols",
        "RicochetGun", "SeekerGun", "EmberLauncher"]

# ---- the arena ----


def strip_comments(text):
    return re.sub(r"^\s*//.*$", "", text, flags=re.M)


def arena():
    with open(os.path.join(A, "scenes/test/Player.json")) as f:
        player_scene = json.loads(strip_comments(f.read()))
    by_name = {o.get("name"): o for o in player_scene["objects"]}
    objects = [{"name": "Ambient", "components": [{"type": "Light2D", "lightType": "Global",
                "color": [0.8, 0.8, 1.0], "intensity": 1.0}]}]
    objects.append({"name": "Floor", "components": [{"type": "DemoFloor", "width": 26, "height": 16,
                    "frames": ["Floor_Cave_0", "Floor_Cave_0", "Floor_Cave_1", "Floor_Cave_2"]}]})
    # Walls round the floor.
    for i, (pos, size) in enumerate([([0, 8.5], [28, 1]), ([0, -8.5], [28, 1]), ([-13.5, 0], [1, 18]),
                                     ([13.5, 0], [1, 18])]):
        tiles = []
        n = int(max(size))
        for k in range(n):
            off = k - (n - 1) / 2
            tp = [off, 0] if size[0] > size[1] else [0, off]
            tiles.append({"name": f"Tile {k}", "transform": {"position": tp}, "components": [
                {"type": "SpriteRenderer", "sprite": f"Wall_Face_{k % 2}", "sortingLayer": "Objects"}]})
        objects.append({"name": f"Wall {i}", "tag": "Wall", "layer": 8, "transform": {"position": pos},
                        "components": [{"type": "BoxCollider2D", "size": size}], "children": tiles})
    # The player, holding five guns; the rack below holds one of every gun, all firing at once while
    # the fire input is held, at a column of dirt and a line of enemies.
    hand = ["Pistol", "Rifle", "Shotgun", "ChargeCannon", "BurstRifle"]
    arm_children = [{"name": "Hand", "transform": {"position": [0.18, -0.02]}, "components": [
        {"type": "SpriteRenderer", "sprite": "Bunny_Hand", "sortingLayer": "Objects", "sortingOrder": 3}]}]
    for i, g in enumerate(hand):
        c = {"template": f"prefabs/Guns/{g}", "name": g}
        if i:
            c["active"] = False
        arm_children.append(c)
    objects.append({
        "name": "Player", "tag": "Player", "layer": 6, "transform": {"position": [-12.2, 0.4]},
        "components": [
            {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0, "freezeRotation": True},
            {"type": "CircleCollider2D", "radius": 0.32, "offset": [0, 0.3]},
            {"type": "Animator", "controller": "Player/Bunny"},
            {"type": "PlayerController", "moveSpeed": 4.2, "isBunny": True, "gunArm": "Gun Arm", "anim": ".",
             "theBody": "Body", "mainCam": "/Main Camera", "camera": "/Main Camera",
             "Ammo": [0, 999, 999, 999, 999], "availableGuns": [f"Gun Arm/{g}" for g in hand],
             "currentGun": 0, "nextGun": 1, "gunsHeld": 5, "theRB": ".", "canSpawnEffect": True,
             "trailEffect": "Trail",
             "damageUI": tmpl("prefabs/Enemies/Shared/DamageNumber"),
             "expText": tmpl("prefabs/Enemies/Shared/ExpLabel")},
            {"type": "PlayerHealth", "currentHealth": 6, "maxHealth": 6}],
        "children": [
            {"name": "Shadow", "transform": {"position": [0, 0.05]}, "components": [
                {"type": "SpriteRenderer", "sprite": "Hero_Shadow", "sortingLayer": "Objects", "sortingOrder": -1}]},
            {"name": "Body", "components": [
                {"type": "SpriteRenderer", "sprite": "Bunny_Idle_0", "sortingLayer": "Objects"}]},
            {"name": "Gun Arm", "transform": {"position": [0.05, 0.38]}, "children": arm_children},
            # the avatar's controller switches its dash trail
            {"name": "Trail", "components": [{"type": "GhostEffect", "ghostDelay": 0.04, "isDash1": True,
                                              "ghost": tmpl("prefabs/Player/Afterimage/Bunny")}]}]})
    objects.append({"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
                    "components": [{"type": "Camera", "orthographicSize": 8.6, "backgroundColor": "#120e18"},
                                   {"type": "Animator", "controller": "Camera/Main"},
                                   {"type": "CameraController", "moveSpeed": 0, "anim": "."}]})
    rack = []
    for i, g in enumerate(GUNS):
        y = 7 - i * 0.85
        # The gun keeps its resting place in the hand (0.3 forward), so the stand sits that much back.
        rack.append({"name": f"Stand {g}", "transform": {"position": [-10.8, y]}, "children": [
            {"template": f"prefabs/Guns/{g}", "name": g,
             "components": [{"type": "Gun", "infiniteAmmo": True}]}]})
    objects += rack
    # A column of dirt, then enemies that stand still (no chasing or shooting in the arena).
    for i in range(14):
        y = 7 - i * 1.1
        objects.append({"name": f"Dirt {i}", "tag": "Dirt", "transform": {"position": [-3, y]},
                        "components": [{"type": "SpriteRenderer", "sprite": "Dirt_0" , "sortingLayer": "Objects"},
                                       {"type": "BoxCollider2D", "size": [1, 1]},
                                       {"type": "DestructibleTile"}]})
    kinds = ["Slime", "Bat", "Beetle", "Crab", "Ghost", "MoleRat", "Skeleton", "Spider", "Spitter",
             "Worm", "Slime", "Beetle", "Crab", "Spider"]
    for i, k in enumerate(kinds):
        y = 7 - i * 1.1
        objects.append({"template": f"prefabs/Enemies/{k}", "name": f"{k} {i}",
                        "transform": {"position": [4 + (i % 2) * 1.5, y]},
                        "components": [{"type": "EnemyController", "health": 100000,
                                        "shouldChasePlayer": False, "shouldShoot": False,
                                        "shouldChaseShoot": False, "shouldWander": False,
                                        "shouldRunAway": False, "rangeToChasePlayer": 0,
                                        "rangeToShootPlayer": 0, "moveSpeed": 0}]})
    # The player scene's interface: its HUD (a copy of the HUD template) and any canvas of its own.
    objects += [o for o in player_scene["objects"]
                if o.get("name") in ("HUD", "Canvas") or o.get("template") == "prefabs/UI/HUD"]
    generated.emit(os.path.join(A, "scenes/test/Guns.json"), generated.header() + "\n"
                   "// Every gun on a rack, firing together while the fire input is held, at a column of dirt\n"
                   "// and a line of sturdy enemies; the player holds five of them (switch with Q).\n"
                   + json.dumps({"objects": objects}, indent=1) + "\n")


arena()
sys.exit(generated.finish())

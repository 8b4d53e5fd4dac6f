# Writes the enemy projectile templates (assets/templates/prefabs/Enemies/Shared/Enemy*.json) and
# their animator controllers. Run from anywhere; edit here and run again rather than editing the
# JSON by hand.
import json, os, sys
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import generated  # noqa: E402
generated.start('tools/enemies/make_bullets.py')
R = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
P = 'prefabs/Enemies/Shared/'
T = lambda p: {"template": p}


def w(path, obj, comment):
    generated.emit(path, generated.header() + '\n// ' + comment + '\n' + json.dumps(obj, indent=1) + '\n')


def looping(name, frames, rate):
    w(f'{R}/animations/Enemies/Bullets/{name}.controller.json',
      {"states": [{"name": name, "loop": True,
                   "clip": {"sampleRate": rate, "tracks": [{"property": "sprite", "frames": frames}]}}]},
      f'{name}: its flight frames, looped.')
    return {"type": "Animator", "controller": f"Enemies/Bullets/{name}"}


def bullet(name, comment, frames, radius, fields, rate=8, body="Kinematic", extra=(), color=None):
    sprite = {"type": "SpriteRenderer", "sprite": frames[0], "sortingLayer": "Effects", "sortingOrder": 2}
    if color:
        sprite["color"] = color
    comps = [sprite]
    if len(frames) > 1:
        comps.append(looping(name, frames, rate))
    comps += [{"type": "Rigidbody2D", "bodyType": body, "gravityScale": 0, "freezeRotation": True},
              {"type": "CircleCollider2D", "radius": radius, "isTrigger": True}]
    eb = {"type": "EnemyBullet", "theRB": ".", "impactEffect": T(P + "Spark"),
          "impactDirtEffect": T(P + "Smoke")}
    eb.update(fields)
    comps.append(eb)
    comps += list(extra)
    # Layer 8: the enemies' bullets, which pass one another and which the dash slips through.
    w(f'{R}/templates/{P}{name}.json', {"name": name, "tag": "Bullets", "layer": 8, "components": comps}, comment)


ORB = ["EnemyOrb_0", "EnemyOrb_1"]
BIG = ["EnemyOrbBig_0", "EnemyOrbBig_1"]
ACID = ["EnemyAcid_0", "EnemyAcid_1"]

bullet("EnemyOrb", "The common aimed shot: flies at the player (or the decoy it was given) and ends on any contact.",
       ORB, 0.14, {"speed": 5})
bullet("EnemyOrbFast", "A quicker aimed shot that also aims at the player's decoy while one is out.",
       ORB, 0.12, {"speed": 8, "aimDecoy2": True}, color=[1, 0.75, 0.6, 1])
bullet("EnemyOrbBig", "A volley shot that flies along its own right axis on its body, whatever the aim.",
       BIG, 0.22, {"speed": 4, "allDirection": True}, body="Dynamic")
bullet("EnemyOrbUp", "A volley shot that flies along its own up axis on its body.",
       BIG, 0.22, {"speed": 4, "allDirection": True, "isUp": True}, body="Dynamic")
bullet("EnemyOrbRing", "A small shot of the rings, fans and side shots: flies along its own up axis on its body.",
       ORB, 0.14, {"speed": 4, "allDirection": True, "isUp": True}, body="Dynamic")
bullet("EnemyArrow", "An arrow: sticks in the wall it hits (penetrating, so only the wall stops it) and stays there.",
       ["EnemyArrow"], 0.1, {"speed": 7, "isArrow": True, "isPenetrate": True},
       extra=[{"type": "DestroyAfter", "seconds": 6}])
bullet("EnemySpike", "A spike that goes through the player, companions and dirt; walls still stop it.",
       ["EnemySpike"], 0.12, {"speed": 6, "isPenetrate": True})
# A melee bite: not a shot but a hurt-box that the biter's attack spawns at its jaws and that rides
# there (DoChildSpecialAtk sets it to follow the fire point). It bites once on contact, stays for the
# snap of its two frames, and its colliders switch off shortly after it appears.
w(f'{R}/animations/Enemies/Bullets/EnemyBite.controller.json',
  {"states": [{"name": "EnemyBite", "clip": {"sampleRate": 12, "tracks": [
      {"property": "sprite", "frames": ["EnemyBite_0", "EnemyBite_1", "EnemyBite_1"]}]}}]},
  'EnemyBite: its snap, played once.')
w(f'{R}/templates/{P}EnemyBite.json', {"name": "EnemyBite", "tag": "Bullets", "layer": 8, "components": [
    {"type": "SpriteRenderer", "sprite": "EnemyBite_0", "sortingLayer": "Effects", "sortingOrder": 2},
    {"type": "Animator", "controller": "Enemies/Bullets/EnemyBite"},
    {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0, "freezeRotation": True},
    {"type": "BoxCollider2D", "size": [0.55, 0.5], "isTrigger": True},
    {"type": "DamagePlayer", "autoOff": True},
    {"type": "DestroyAfter", "seconds": 0.35}]},
  "A melee bite that rides on its biter's jaws: one snap, then gone.")
bullet("EnemyAcid", "An acid glob that flies along its own axis over dirt and walls; nothing ends it but the edge of the screen.",
       ACID, 0.16, {"speed": 3, "allDirection": True, "ignoreBlock": True,
                    "impactEffect": T(P + "BloodGreen"), "impactDirtEffect": None}, body="Dynamic")
bullet("EnemyGhostOrb", "A ghost's shot: aimed, passes dirt and walls, and stays when it leaves the screen until its time is up.",
       ORB, 0.14, {"speed": 3, "ignoreBlock": True, "dontDestroy": True}, color=[0.7, 0.8, 1, 0.8],
       extra=[{"type": "DestroyAfter", "seconds": 5}])
bullet("EnemyBubble", "A harmless bubble: shows its pop on contact and ends like any shot, but hurts no one.",
       ORB, 0.14, {"speed": 2.5, "noDamage": True, "impactEffect": T(P + "Smoke")}, color=[0.6, 0.9, 1, 0.7])
bullet("EnemyBossOrb", "A boss's shot: in the boss's second phase half of them turn into the big orb with a smoke impact.",
       ORB, 0.14, {"speed": 5, "newSprite": "EnemyOrbBig_1", "newImpactEffect": T(P + "Smoke")})
bullet("EnemyBossFake", "A boss's shot that half of the time turns into a harmless decoy in the second phase.",
       ORB, 0.14, {"speed": 5, "newSprite": "EnemyAcid_1", "changeToNoDmg": True})



# ---- homing missiles: they steer on their body along their up axis, so the rocket is drawn on a
# child turned to point that way, and the root shows the exhaust glow ----
def missile(name, comment, body_fields, comps, extra_children=()):
    rocket = {"name": "Rocket", "transform": {"rotation": 90}, "components": [
        {"type": "SpriteRenderer", "sprite": "Bullet_Rocket_0", "sortingLayer": "Effects", "sortingOrder": 3,
         "color": [1, 0.55, 0.45, 1]},
        looping("EnemyMissile", ["Bullet_Rocket_0", "Bullet_Rocket_1"], 12)]}
    glow = {"type": "SpriteRenderer", "sprite": "EnemyOrb_1", "sortingLayer": "Effects", "sortingOrder": 2,
            "color": [1, 0.6, 0.2, 0.6]}
    homing = {"type": "HomingProjectile", "rb": ".", "isEnemy": True, "impactEffect": T(P + "Explosion")}
    homing.update(body_fields)
    w(f'{R}/templates/{P}{name}.json',
      {"name": name, "tag": "Bullets", "layer": 8,
       "components": [glow, {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0}] + comps + [homing],
       "children": [rocket] + list(extra_children)}, comment)


missile("EnemyMissile", "A homing missile: turns towards the player (or the decoy) until its steering freezes after 3 s, "
        "and bursts on the first thing it touches.",
        {"Speed": 3.5, "rotateSpeed": 220, "rotateDistance": 0.3, "deActCount": 3},
        [{"type": "BoxCollider2D", "size": [0.3, 0.3], "isTrigger": True},
         {"type": "EnemyBullet", "speed": 0, "impactEffect": T(P + "Spark")}])
missile("EnemyMissileHeavy", "A heavy homing missile with a solid body: waits a second, then chases the player, "
        "boring through the dirt on its way; it hurts on contact and burns out after 8 s.",
        {"Speed": 2.5, "rotateSpeed": 140, "rotateDistance": 0.3, "hasBody": True},
        [{"type": "BoxCollider2D", "size": [0.35, 0.35]}, {"type": "DamagePlayer"},
         {"type": "DestroyAfter", "seconds": 8}])


# ---- the projectile test scene: the avatar with the HUD against a shooter, a hazard and a web ----
def tile(name, x, y, frame, tag, layer_name="Objects", comps=()):
    return {"name": name, "tag": tag, "transform": {"position": [x, y]},
            "components": [{"type": "BoxCollider2D", "size": [1, 1]},
                           {"type": "SpriteRenderer", "sprite": frame, "sortingLayer": layer_name}] + list(comps)}


def wall(name, x, y, w_, h_):
    kids = []
    for i in range(w_):
        for j in range(h_):
            kids.append({"name": f"Tile {i} {j}", "transform": {"position": [i - (w_ - 1) / 2, j - (h_ - 1) / 2]},
                         "components": [{"type": "SpriteRenderer", "sprite": f"Wall_Face_{(i + j) % 2}",
                                         "sortingLayer": "Objects"}]})
    return {"name": name, "tag": "Wall", "transform": {"position": [x, y]},
            "components": [{"type": "BoxCollider2D", "size": [w_, h_]}], "children": kids}


objects = [
    {"name": "Ambient", "components": [{"type": "Light2D", "lightType": "Global", "color": [0.55, 0.6, 0.95],
                                        "intensity": 0.6}]},
    {"name": "Floor", "components": [{"type": "DemoFloor", "width": 22, "height": 14,
                                      "frames": ["Floor_Cave_0", "Floor_Cave_0", "Floor_Cave_1", "Floor_Cave_2"]}]},
    wall("Wall North", 0, 7.5, 24, 1), wall("Wall South", 0, -7.5, 24, 1),
    wall("Wall West", -11.5, 0, 1, 14), wall("Wall East", 11.5, 0, 1, 14),
    wall("Pillar", 7, 3, 1, 2),
]
for j in range(3):
    objects.append(tile(f"Dirt {j}", 1, j - 1, f"Dirt_{j % 3}", "Dirt",
                        comps=[{"type": "DestructibleTile"}]))
objects += [
    {"name": "Level Manager", "components": [{"type": "LevelManager", "nextLevel": "0", "dontScan": True,
                                                  "tutorialCode": 1}]},
    {"template": "prefabs/UI/HUD"},
    {"template": "prefabs/Player/Bunny", "transform": {"position": [-3, 0]}},
    {"template": "prefabs/Enemies/MoleRat", "name": "MoleRat", "transform": {"position": [4, 0.5]},
     "components": [{"type": "EnemyController", "visible": True}]},
    {"template": "prefabs/Enemies/Skeleton", "name": "Skeleton", "transform": {"position": [6, -3]},
     "components": [{"type": "EnemyController", "visible": True}]},
    # A heavy homing missile already on its way, to see one bore through the dirt.
    {"template": "prefabs/Enemies/Shared/EnemyMissileHeavy", "transform": {"position": [9, -1], "rotation": 90}},
    # A spike trap that knocks the player back and stuns it.
    {"name": "Spike Trap", "transform": {"position": [-3, -3]}, "components": [
        {"type": "SpriteRenderer", "sprite": "SpikeTrap_2", "sortingLayer": "Ground", "sortingOrder": 1},
        {"type": "BoxCollider2D", "size": [0.9, 0.9], "isTrigger": True},
        {"type": "DamagePlayer", "knockBack": True, "knockbackForce": 60, "knockbackDuration": 0.1,
         "stunDuration": 0.4}]},
    # A web that slows the player to half speed for as long as it stands in it.
    {"name": "Web", "transform": {"position": [-7, 3], "scale": [3, 2]}, "components": [
        {"type": "SpriteRenderer", "sprite": "Floor_Grass_1", "sortingLayer": "Ground", "sortingOrder": 1,
         "color": [0.8, 0.9, 1, 0.6]},
        {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": True},
        {"type": "SlowPlayer", "isObstacle": True, "slowAmount": 2, "fadeSpeed": 1}]},
]
w(f'{R}/scenes/test/Health.json', {"objects": objects},
  'The avatar and its HUD against an aimed shooter and an archer, a spike trap, a web and a dirt '
  'column. Written by tools/enemies/make_bullets.py.')
# The same room with a player one hit from death, to see the death screen and the revives.
for o in objects:
    if o.get("template") == "prefabs/Player/Bunny":
        o["components"] = [{"type": "PlayerHealth", "currentHealth": 1}]
w(f'{R}/scenes/test/Health Death.json', {"objects": objects},
  'The projectile test room with the player one hit from death. Written by tools/enemies/make_bullets.py.')
sys.exit(generated.finish())

# Writes the bosses: their templates (the boss with its arena points, exit and reward), their
# animator controllers and the templates of their attack effects. Run from anywhere; edit here and
# run again rather than editing the JSON by hand.
#
# A boss template is the whole arena piece: its root is placed at the arena's centre, the boss
# itself is the child "Boss", and the points it glides and teleports to, the level exit it opens
# and the heart it leaves are siblings of it, so they stay put while it moves.
import json, os, sys
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import generated  # noqa: E402
generated.start('tools/enemies/make_bosses.py')
R = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')


def w(path, obj, comment):
    generated.emit(path, generated.header() + '\n// ' + comment + '\n' + json.dumps(obj, indent=1) + '\n')


T = lambda p: {"template": p}
SHARED = 'prefabs/Enemies/Shared/'
SOUNDS = 'prefabs/Sounds/'
FX = 'prefabs/Bosses/Effects/'

# ---- effects ----


def effect(name, frames, rate, life, comment, radius=None, live=0.15, sound=None, scale=1):
    ctrl = f'Bosses/Effects/{name}'
    tracks = [{"property": "sprite", "frames": frames}]
    comps = [{"type": "SpriteRenderer", "sprite": frames[0], "sortingLayer": "Effects"}]
    if radius:
        # the hurting part lasts only the first moment of the effect
        tracks.append({"property": "enabled", "component": "CircleCollider2D", "keys": [[0, True], [live, False]]})
        comps += [{"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
                  {"type": "CircleCollider2D", "radius": radius, "isTrigger": True},
                  {"type": "DamagePlayer", "bossObject": True}]
    comps += [{"type": "Animator", "controller": ctrl}, {"type": "DestroyAfter", "seconds": life}]
    w(f'{R}/animations/{ctrl}.controller.json',
      {"states": [{"name": name, "clip": {"sampleRate": rate, "tracks": tracks}}]}, comment)
    obj = {"name": name, "layer": 9, "components": comps}
    if scale != 1:
        obj["transform"] = {"scale": [scale, scale]}
    if sound:
        obj["children"] = [T(SOUNDS + sound)]
    w(f'{R}/templates/{FX}{name}.json', obj, comment)


effect('Warden Shockwave', ['Warden_Wave_0', 'Warden_Wave_1', 'Warden_Wave_2'], 12, 0.3,
       'The ring of the Warden\'s slam: it hurts whoever stands close when the skull lands.',
       radius=1.8, live=0.12, sound='Boom')
effect('Warden Blast', ['Explosion_0', 'Explosion_1', 'Explosion_2', 'Explosion_3', 'Explosion_4', 'Explosion_5'],
       15, 0.5, 'The blast a charged Warden attack ends in.', radius=1.4, live=0.15, sound='Boom', scale=2.5)

# The charge rides on the Warden's brow until its release; a phase change removes it.
w(f'{R}/animations/Bosses/Effects/Warden Charge.controller.json',
  {"states": [{"name": "Charge", "clip": {"sampleRate": 10, "loop": True,
                                          "tracks": [{"property": "sprite", "path": "Glow",
                                                      "frames": ["Warden_Glow_0", "Warden_Glow_1"]}]}}]},
  'The charge-up glow.')
w(f'{R}/templates/{FX}Warden Charge.json', {
    "name": "Warden Charge", "components": [
        {"type": "ChargingEffect", "theBody": "Glow", "blastEffect": T(FX + 'Warden Blast'),
         "destroy": True, "isEnemy": True, "chargeTime": 1},
        {"type": "Animator", "controller": "Bosses/Effects/Warden Charge"}],
    "children": [
        {"name": "Glow", "transform": {"scale": [1.5, 1.5]}, "components": [
            {"type": "SpriteRenderer", "sprite": "Warden_Glow_0", "sortingLayer": "Effects", "sortingOrder": 3},
            {"type": "Light2D", "color": [1, 0.35, 0.25], "intensity": 1.6, "pointLightOuterRadius": 3}]},
        T(SOUNDS + 'Shot Charged')]},
  'The glow gathering on the Warden\'s brow; released, it turns into a blast.')

# Two bats called up by the second form; they go with the Warden.
summon = {"name": "Warden Summons", "components": [{"type": "DestroyAfter", "seconds": 60}], "children": []}
for i, x in enumerate((-2.5, 2.5)):
    summon["children"].append({"template": "prefabs/Enemies/Bat", "name": f"Bat {i + 1}",
                               "transform": {"position": [x, -1]},
                               "components": [{"type": "EnemyController", "isBossSummon": True,
                                               "expPoints": 0, "Coins": [], "rangeToChasePlayer": 30}]})
    summon["children"].append({"template": SHARED + 'Smoke', "name": f"Smoke {i + 1}",
                               "transform": {"position": [x, -1]}})
w(f'{R}/templates/{FX}Warden Summons.json', summon,
  'The bats the Warden calls up when its second form breaks out.')

# ---- the Vault Warden ----

P = 'Bosses/Vault Warden'


def clip(frames, rate=8, loop=False, events=(), extra=()):
    c = {"sampleRate": rate, "tracks": [{"property": "sprite", "frames": frames}] + list(extra)}
    if loop:
        c["loop"] = True
    if events:
        c["events"] = [{"time": t, "function": f} for t, f in events]
    return c


def form(prefix, suffix):
    """The idle, move and attack states of one form."""
    back = "Idle" + suffix
    f = lambda clip_name, n: [f'{prefix}_{clip_name}_{i}' for i in range(n)]
    return [
        {"name": "Idle" + suffix, "clip": clip(f('Idle', 2), 3, True),
         "transitions": [{"to": "Move" + suffix, "conditions": [{"param": "isMoving", "is": True}]}] +
                        ([{"to": "Idle2", "conditions": [{"param": "Idle2", "is": True}]}] if not suffix else [])},
        {"name": "Move" + suffix, "clip": clip(f('Move', 2), 6, True, events=[(0, "playDashSound")]),
         "transitions": [{"to": back, "conditions": [{"param": "isMoving", "is": False}]}]},
        # the slam: up, down, the ring and the shake on landing
        {"name": "Slam" + suffix, "clip": clip(f('Slam', 3) + [f'{prefix}_Idle_0'], 5,
                                             events=[(0.4, "attack1Effect"), (0.4, "ShakeCamera"),
                                                     (0.4, "StompSound")]),
         "transitions": [{"to": back, "exitTime": 1}]},
        # the spit: two orbs aimed at the player, one per open jaw
        {"name": "Spit" + suffix, "clip": clip(f('Spit', 2) + f('Spit', 2) + [f'{prefix}_Idle_0'], 8,
                                             events=[(0.1, "attack2Effect"), (0.35, "attack2Effect")]),
         "transitions": [{"to": back, "exitTime": 1}]},
        # the charge: the glow gathers on the brow, then bursts
        {"name": "Charge" + suffix, "clip": clip(f('Charge', 2) * 5 + [f'{prefix}_Idle_0'], 6,
                                               events=[(0, "attack3Follow"), (0, "ShakeCamera2"),
                                                       (1.6, "ReleaseCharge"), (1.6, "ShakeCamera")]),
         "transitions": [{"to": back, "exitTime": 1}]},
    ]


ctrl = {
    "parameters": {"Start": "trigger", "Start2": "trigger", "Attack1": "trigger", "Attack2": "trigger",
                   "Attack3": "trigger", "Attack4": "trigger", "Attack5": "trigger", "Attack6": "trigger",
                   "Attack7": "trigger", "Attack8": "trigger", "Attack9": "trigger", "Attack10": "trigger",
                   "phaseSwitch": "trigger", "Attack": "trigger", "isMoving": "bool", "isDead": "bool",
                   "isDead2": "bool", "Idle1": "bool", "Idle2": "bool"},
    "defaultState": "Waiting",
    "states": [
        {"name": "Waiting", "clip": {"length": 1, "loop": True, "tracks": [{"property": "sprite", "keys": [[0, "Warden_Rise_0"]]}]},
         "transitions": [{"to": "Rise", "conditions": [{"param": "Start"}]},
                         {"to": "Rise", "conditions": [{"param": "Start2"}]}]},
        # the entrance: out of the floor with a roar; the fight starts when it ends
        {"name": "Rise", "clip": clip([f'Warden_Rise_{i}' for i in range(4)] + ['Warden_Idle_0'] * 3, 4,
                                      events=[(0, "playSound1"), (0, "ShakeCamera2"), (0.75, "ShakeCamera2"),
                                              (1.74, "EndStartAnimation")],
                                      extra=[{"property": "enabled", "component": "SpriteRenderer", "keys": [[0, True]]},
                                             {"property": "field", "component": "SpriteRenderer",
                                              "field": "sortingLayer", "keys": [[0, "Player"]]}]),
         "transitions": [{"to": "Idle", "exitTime": 1}]},
        # the phase switch: the crack runs, the Warden roars and calls its bats
        {"name": "Switch", "clip": clip([f'Warden_Switch_{i}' for i in range(3)] * 2 + ['Warden2_Idle_0'], 5,
                                        events=[(0, "playSound1"), (0.2, "ShakeCamera"), (0.8, "attack4Effect"),
                                                (1.39, "switchDone")]),
         "transitions": [{"to": "Idle2", "exitTime": 1}]},
        {"name": "Death", "clip": clip([f'Warden_Death_{i}' for i in range(4)], 4,
                                       events=[(0, "ShakeCamera"), (0.5, "StompSound"), (0.9, "DestroyBar")])},
    ] + form('Warden', '') + form('Warden2', '2'),
    "anyState": [
        {"to": "Death", "conditions": [{"param": "isDead", "is": True}]},
        {"to": "Death", "conditions": [{"param": "isDead2", "is": True}]},
        {"to": "Switch", "conditions": [{"param": "phaseSwitch"}]},
    ] + [t for n, s in ((1, "Slam"), (2, "Spit"), (3, "Charge"))
         for t in ({"to": s + "2", "conditions": [{"param": f"Attack{n}"}, {"param": "Idle2", "is": True}]},
                   {"to": s, "conditions": [{"param": f"Attack{n}"}]})],
}
w(f'{R}/animations/{P}.controller.json', ctrl,
  'The Vault Warden: entrance, two forms with their idle, move and attacks, the phase switch and the death.')

ORB, FAST, RING = T(SHARED + 'EnemyBossOrb'), T(SHARED + 'EnemyOrbFast'), T(SHARED + 'EnemyOrbRing')
RING_POINTS = [f'Ring/{i}' for i in range(8)]


def step(length, **kw):
    lo, hi = length if isinstance(length, tuple) else (length, length)
    s = {"actionLength1": lo, "actionLength2": hi}
    s.update(kw)
    return s


# Points are siblings of the boss: "../Points/West" from the boss.
pt = lambda n: f'../Points/{n}'
phase1 = [
    step((2.5, 3), shouldShootPlayer=True, itemToShootPlayer=ORB, mainShotPoint="Mouth", timeBetweenShots=1.1),
    step((1.6, 2), moveToPoints=True, pointToMove=pt('West'), moveSpeed=1.6),
    step(1.3, attackNum=1),
    step((1.6, 2), moveToPoints=True, pointToMove=pt('East'), moveSpeed=1.6, shouldShoot=True,
         itemToShoot=RING, shotPoints=RING_POINTS, timeBetweenShots=0.9, resetCD=1),
    step(1.2, attackNum=2),
    step(2, shouldChasePlayer=True, moveSpeed=1.8),
]
phase2 = [
    # the break-out plays once; the loop skips it afterwards
    step(1.6, phaseSwitch=True, skipAction=True, noTransition=True),
    step(1.2, teleportToPoint=True, teleportToPlayer=True, attackNum=1),
    step(2.2, attackNum=3),
    step((2, 2.5), moveToPoints=True, pointToMove=pt('Centre'), moveSpeed=2, shouldShoot=True, itemToShoot=RING,
         shotPoints=RING_POINTS, timeBetweenShots=0.8, resetCD=1),
    step(1.2, attackNum=2),
    step(2, shouldChasePlayer=True, moveSpeed=2.4, shouldShootPlayer=True, itemToShootPlayer=FAST,
         mainShotPoint="Mouth", timeBetweenShots=0.9),
    step(1.2, teleportToPoint=True, pointToMove=pt('North'), noGhost=True),
]

boss = {
    "name": "Boss", "tag": "Boss", "layer": 9,
    "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0, "freezeRotation": True},
        {"type": "CircleCollider2D", "radius": 1.5, "offset": [0, 0.3], "isTrigger": True},
        {"type": "DamagePlayer"},
        {"type": "GhostEffect", "ghostDelay": 0.08, "ghost": T(FX + 'Warden Ghost'), "noStop": True},
        {"type": "BossController", "bossAnim": "Sprite", "theRB": ".", "theBody": "Sprite", "theShadow": "Shadow",
         "newSprite": "Warden2_Idle_0", "currentHealth": 900, "rangeFromPlayer": 9, "expPoints": 300,
         "sequences": [{"actions": phase1, "endSequenceHealth": 450}, {"actions": phase2, "endSequenceHealth": 0}],
         "levelExit": "../Level Exit", "healthDrop": "../Heart", "ghostEffect": ".",
         "critPoint": "Crit", "critEffect": T(SHARED + 'Spark'),
         "Effects": [T(FX + 'Warden Shockwave'), ORB, T(FX + 'Warden Charge'), T(FX + 'Warden Summons')],
         "Effects2": [T(FX + 'Warden Shockwave'), FAST],
         "effectPoint1": "Ground", "effectPoint2": "Mouth", "effectPoint3": "Brow", "effectPoint4": "Ground",
         "partPoints": ["Ground"]}],
    "children": [
        {"name": "Sprite", "transform": {"position": [0, 0.4]}, "components": [
            {"type": "SpriteRenderer", "sprite": "Warden_Idle_0", "sortingLayer": "Player", "sortingOrder": 2},
            {"type": "Animator", "controller": P},
            {"type": "BossAnimationController", "anim": ".", "Idle1": True,
             "Audio1": T(SOUNDS + 'Dash'), "Audio2": T(SOUNDS + 'Boss Roar'), "feetStomp": T(SOUNDS + 'Boom')},
            {"type": "Light2D", "color": [0.55, 0.8, 1], "intensity": 0.9, "pointLightOuterRadius": 4}]},
        {"name": "Shadow", "transform": {"position": [0, -1.8]}, "components": [
            {"type": "SpriteRenderer", "sprite": "Warden_Shadow", "sortingLayer": "Ground", "sortingOrder": 5}]},
        {"name": "Crit", "transform": {"position": [0, 1.2]}},
        {"name": "Mouth", "transform": {"position": [0, -0.6]}},
        {"name": "Brow", "transform": {"position": [0, 1.6]}},
        {"name": "Ground", "transform": {"position": [0, -1.4]}},
        {"name": "Ring", "children": [{"name": str(i), "transform": {"rotation": i * 45}} for i in range(8)]},
    ]}

# The afterimage the Warden leaves while it glides.
w(f'{R}/templates/{FX}Warden Ghost.json', {
    "name": "Warden Ghost", "components": [
        {"type": "SpriteRenderer", "sprite": "Warden_Move_0", "sortingLayer": "Objects", "color": [0.55, 0.75, 1, 0.45]},
        {"type": "DestroyAfter", "seconds": 0.25}],
    "transform": {"scale": [1, 1]}}, 'One afterimage of the gliding Warden.')

points = {"name": "Points", "children": [
    {"name": n, "transform": {"position": p}}
    for n, p in (("Centre", [0, 0]), ("West", [-7, 0.5]), ("East", [7, 0.5]), ("North", [0, 2.5]))]}
w(f'{R}/templates/prefabs/Bosses/Vault Warden.json', {
    "name": "Vault Warden", "children": [
        boss, points,
        {"template": "prefabs/World/Level Exit", "name": "Level Exit", "active": False,
         "transform": {"position": [0, -1]}},
        {"template": "prefabs/Items/Pickups/Heart", "name": "Heart", "active": False,
         "transform": {"position": [-2, -2]}}]},
  'The Vault Warden and its arena: it wakes when the player comes within 9 units, fights in two forms and '
  'opens the way back up when it falls.')

# ---- shared pieces of the deeper bosses ----

PARAMS = ctrl["parameters"]


def idle_move(prefix, suffix, to_second=False, move_events=(), idle_rate=3):
    """The idle and move states of one form."""
    f = lambda n, k: [f'{prefix}_{n}_{i}' for i in range(k)]
    idle = {"name": "Idle" + suffix, "clip": clip(f('Idle', 2), idle_rate, True),
            "transitions": [{"to": "Move" + suffix, "conditions": [{"param": "isMoving", "is": True}]}]}
    if to_second:
        idle["transitions"].append({"to": "Idle2", "conditions": [{"param": "Idle2", "is": True}]})
    move = {"name": "Move" + suffix, "clip": clip(f('Move', 2), 6, True, events=move_events),
            "transitions": [{"to": "Idle" + suffix, "conditions": [{"param": "isMoving", "is": False}]}]}
    return [idle, move]


def attack_state(name, suffix, frames, rate, events, extra=()):
    return {"name": name + suffix, "clip": clip(frames, rate, events=events, extra=extra),
            "transitions": [{"to": "Idle" + suffix, "exitTime": 1}]}


def attack_transitions(pairs):
    """Attack n plays the second form's state while "Idle2" is held, else the first form's."""
    return [t for n, st in pairs
            for t in ({"to": st + "2", "conditions": [{"param": f"Attack{n}"}, {"param": "Idle2", "is": True}]},
                      {"to": st, "conditions": [{"param": f"Attack{n}"}]})]


def waiting(frame):
    return {"name": "Waiting", "clip": {"length": 1, "loop": True,
                                        "tracks": [{"property": "sprite", "keys": [[0, frame]]}]},
            "transitions": [{"to": "Rise", "conditions": [{"param": "Start"}]},
                            {"to": "Rise2" if any_rise2[0] else "Rise", "conditions": [{"param": "Start2"}]}]}


any_rise2 = [False]
SHOWN = [{"property": "enabled", "component": "SpriteRenderer", "keys": [[0, True]]},
         {"property": "field", "component": "SpriteRenderer", "field": "sortingLayer", "keys": [[0, "Player"]]}]


def boss_object(name, health, rng, exp, sprite, new_sprite, radius, controller, extra_fields, children, **body):
    fields = {"bossAnim": "Sprite", "theRB": ".", "theBody": "Sprite", "theShadow": "Shadow",
              "newSprite": new_sprite, "currentHealth": health, "rangeFromPlayer": rng, "expPoints": exp,
              "levelExit": "../Level Exit", "healthDrop": "../Heart", "critPoint": "Crit",
              "critEffect": T(SHARED + 'Spark')}
    fields.update(extra_fields)
    comps = [{"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0, "freezeRotation": True},
             {"type": "CircleCollider2D", "radius": radius, "offset": [0, 0.3], "isTrigger": True},
             {"type": "DamagePlayer"}]
    if body.get("ghost"):
        comps.append({"type": "GhostEffect", "ghostDelay": 0.08, "ghost": T(FX + body["ghost"]), "noStop": True})
        fields["ghostEffect"] = "."
    comps.append(dict({"type": "BossController"}, **fields))
    anim_comp = dict({"type": "BossAnimationController", "anim": ".", "Idle1": True,
                      "Audio1": T(SOUNDS + 'Dash'), "Audio2": T(SOUNDS + body.get("roar", 'Boss Roar')),
                      "feetStomp": T(SOUNDS + 'Boss Slam')}, **body.get("anim", {}))
    sprite_obj = {"name": "Sprite", "transform": {"position": body.get("sprite_at", [0, 0.4])}, "components": [
        {"type": "SpriteRenderer", "sprite": sprite, "sortingLayer": "Player", "sortingOrder": 2},
        {"type": "Animator", "controller": controller}, anim_comp,
        {"type": "Light2D", "color": body.get("light", [1, 0.6, 0.3]), "intensity": 0.9,
         "pointLightOuterRadius": body.get("light_radius", 4)}],
        "children": body.get("sprite_children", [])}
    return {"name": "Boss", "tag": "Boss", "layer": 9, "components": comps,
            "children": [sprite_obj] + children}


def arena(name, boss, points, comment, exit_at=(0, -1), heart_at=(-2, -2), extra=(), exit_centred=None):
    exit_obj = {"template": "prefabs/World/Level Exit", "name": "Level Exit", "active": False,
                "transform": {"position": list(exit_at)}}
    if exit_centred is not None:
        exit_obj["components"] = [{"type": "LevelExit", "isCenter": exit_centred}]
    w(f'{R}/templates/prefabs/Bosses/{name}.json', {
        "name": name, "children": [
            boss, {"name": "Points", "children": [{"name": n, "transform": {"position": p}} for n, p in points]},
            exit_obj,
            {"template": "prefabs/Items/Pickups/Heart", "name": "Heart", "active": False,
             "transform": {"position": list(heart_at)}}] + list(extra)}, comment)


def ghost(name, frame, color):
    w(f'{R}/templates/{FX}{name}.json', {
        "name": name, "components": [
            {"type": "SpriteRenderer", "sprite": frame, "sortingLayer": "Objects", "color": color},
            {"type": "DestroyAfter", "seconds": 0.25}]}, f'One afterimage of a gliding boss ({name}).')


def summons(name, kinds, comment):
    obj = {"name": name, "components": [{"type": "DestroyAfter", "seconds": 60}], "children": []}
    for i, (kind, x, y) in enumerate(kinds):
        obj["children"].append({"template": f"prefabs/Enemies/{kind}", "name": f"{kind} {i + 1}",
                                "transform": {"position": [x, y]},
                                "components": [{"type": "EnemyController", "isBossSummon": True,
                                                "expPoints": 0, "Coins": [], "rangeToChasePlayer": 30}]})
        obj["children"].append({"template": SHARED + 'Smoke', "name": f"Smoke {i + 1}",
                                "transform": {"position": [x, y]}})
    w(f'{R}/templates/{FX}{name}.json', obj, comment)


def charge(name, glow_color, blast, sprite_frames, scale=1.5):
    ctrl_name = f'Bosses/Effects/{name}'
    w(f'{R}/animations/{ctrl_name}.controller.json',
      {"states": [{"name": "Charge", "clip": {"sampleRate": 10, "loop": True,
                                              "tracks": [{"property": "sprite", "path": "Glow",
                                                          "frames": sprite_frames}]}}]},
      f'The charge-up glow of {name}.')
    w(f'{R}/templates/{FX}{name}.json', {
        "name": name, "components": [
            {"type": "ChargingEffect", "theBody": "Glow", "blastEffect": T(FX + blast),
             "destroy": True, "isEnemy": True, "chargeTime": 1},
            {"type": "Animator", "controller": ctrl_name}],
        "children": [
            {"name": "Glow", "transform": {"scale": [scale, scale]}, "components": [
                {"type": "SpriteRenderer", "sprite": sprite_frames[0], "sortingLayer": "Effects", "sortingOrder": 3,
                 "color": glow_color[:3] + [1]},
                {"type": "Light2D", "color": glow_color[:3], "intensity": 1.6, "pointLightOuterRadius": 3}]},
            T(SOUNDS + 'Shot Charged')]},
      f'{name}: gathers on the boss until it is released, then bursts.')


def falling(name, spots, frame, fall_from, hurt_at, life, comment, sound='Ground Crack', stone_scale=0.45,
            radius=0.8):
    """Things that come down (or up) on marked spots: a mark first, then the hurting moment."""
    ctrl_name = f'Bosses/Effects/{name}'
    tracks, children = [], []
    for i, (x, y) in enumerate(spots):
        path = f'Spot {i}'
        tracks += [{"property": "position", "path": path + "/Stone", "keys": [[0, fall_from], [hurt_at, [0, 0]]]},
                   {"property": "active", "path": path + "/Stone", "keys": [[0, False], [hurt_at * 0.6, True]]},
                   {"property": "enabled", "path": path, "component": "CircleCollider2D",
                    "keys": [[0, False], [hurt_at, True], [hurt_at + 0.15, False]]}]
        children.append({"name": path, "layer": 9, "transform": {"position": [x, y]}, "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
            {"type": "CircleCollider2D", "radius": radius, "isTrigger": True, "enabled": False},
            {"type": "DamagePlayer", "bossObject": True}], "children": [
            {"name": "Mark", "transform": {"scale": [0.35, 0.6]}, "components": [
                {"type": "SpriteRenderer", "sprite": "Warden_Shadow", "sortingLayer": "Ground", "sortingOrder": 6,
                 "color": [1, 0.35, 0.3, 0.8]}]},
            {"name": "Stone", "transform": {"scale": [stone_scale, stone_scale]}, "components": [
                {"type": "SpriteRenderer", "sprite": frame, "sortingLayer": "Effects", "sortingOrder": 1}]}]})
    w(f'{R}/animations/{ctrl_name}.controller.json',
      {"states": [{"name": name, "clip": {"length": life, "tracks": tracks}}]}, comment)
    w(f'{R}/templates/{FX}{name}.json', {
        "name": name, "components": [{"type": "Animator", "controller": ctrl_name},
                                     {"type": "DestroyAfter", "seconds": life}],
        "children": children + [T(SOUNDS + sound)]}, comment)


def crumble_sound(name='Boss Crumble'):
    return {"template": SOUNDS + name, "name": "Death Sound", "active": False}


def death_state(name, frames, rate, events, sound_at=0.05, extra=()):
    return {"name": name, "clip": clip(frames, rate, events=events,
                                       extra=[{"property": "active", "path": "Death Sound",
                                               "keys": [[0, False], [sound_at, True]]}] + list(extra))}


# ---- the Cinder Golem (the wide boss) ----
#
# A stone giant as wide as the far wall. It does not walk: its right fist comes off and hunts the
# player (a boss part that follows, stops, slams and flies home), breaking the pillars it passes;
# it stomps shock rings across the floor and brings rock down from the roof. Its second form runs
# hot: it calls fire beetles, throws the fist faster and rings itself with shots. Its fall clears
# the rockfall that seals the way on.

effect('Golem Quake', ['Golem_Wave_0', 'Golem_Wave_1', 'Golem_Wave_2'], 12, 0.3,
       'The ring where the Golem\'s fist lands.', radius=1.6, live=0.12, sound='Boss Slam', scale=1.2)
effect('Golem Stomp', ['Golem_Wave_0', 'Golem_Wave_1', 'Golem_Wave_2'], 10, 0.35,
       'The ring of the Golem\'s stomp: it reaches the front of the arena.', radius=3.4, live=0.15,
       sound='Boss Slam', scale=2.4)
falling('Golem Rockfall', [(-9, 1), (-5, -2), (-1, 2), (3, -1), (7, 2), (10, -3), (-7, -5), (5, -5), (0, -4)],
        'Golem_Rubble', [0, 8], 1.0, 1.5, 'Rocks shaken loose from the roof: marked spots, then the fall.')
falling('Golem Rockfall 2', [(-10, -1), (-6, 2), (-3, -3), (1, 1), (4, -4), (8, 0), (11, 2), (-1, -6), (6, -7)],
        'Golem_Rubble', [0, 8], 0.85, 1.4, 'The second pattern of falling rocks, quicker.')
summons('Golem Summons', [('FireBeetle', -4, -2), ('FireBeetle', 4, -2)],
        'The fire beetles the Golem calls out of its seams when its second form breaks out.')

G = 'Bosses/Cinder Golem'
gf = lambda pre, n, k: [f'{pre}_{n}_{i}' for i in range(k)]


def golem_form(prefix, suffix):
    return idle_move(prefix, suffix, to_second=not suffix) + [
        # the fist: launched, it hunts the player, stops, lands, flies home and snaps back
        attack_state("Punch", suffix, [f'{prefix}_Punch_0'] + [f'{prefix}_Punch_1'] * 10 + [f'{prefix}_Idle_0'],
                     4 if not suffix else 5,
                     [(0, "targetPlayer"), (0, "playSound1") if suffix else (0, "ShakeCamera2"),
                      (1.3 if not suffix else 1.0, "stopChasing"),
                      (1.55 if not suffix else 1.2, "attack1Effect"), (1.55 if not suffix else 1.2, "ShakeCamera2"),
                      (1.9 if not suffix else 1.5, "returnToPoint"), (2.9 if not suffix else 2.3, "adjustPos")]),
        # the stomp: arms up, down, the ring across the floor
        attack_state("Stomp", suffix, gf(prefix, 'Stomp', 2) * 2 + [f'{prefix}_Idle_0'], 4,
                     [(0.75, "attack2Effect"), (0.75, "ShakeCamera"), (0.75, "StompSound")]),
        # the rock rain: arms raised, the roof shaken
        attack_state("Rain", suffix, gf(prefix, 'Rain', 2) * 3 + [f'{prefix}_Idle_0'], 5,
                     [(0.2, "attack3Effect"), (0.2, "ShakeCamera2"), (0.6, "StompSound")]),
    ]


any_rise2[0] = False
w(f'{R}/animations/{G}.controller.json', {
    "parameters": PARAMS, "defaultState": "Waiting",
    "states": [
        waiting('Golem_Rise_0'),
        {"name": "Rise", "clip": clip(gf('Golem', 'Rise', 4) + ['Golem_Idle_0'] * 3, 4,
                                      events=[(0, "playSound1"), (0, "ShakeCamera2"), (0.5, "ShakeCamera2"),
                                              (1.0, "StompSound"), (1.74, "EndStartAnimation")], extra=SHOWN),
         "transitions": [{"to": "Idle", "exitTime": 1}]},
        {"name": "Switch", "clip": clip(gf('Golem', 'Switch', 3) * 2 + ['Golem2_Idle_0'], 5,
                                        events=[(0, "playSound1"), (0.2, "ShakeCamera"), (0.8, "attack4Effect"),
                                                (0.8, "StompSound"), (1.39, "switchDone")]),
         "transitions": [{"to": "Idle2", "exitTime": 1}]},
        death_state("Death", gf('Golem', 'Death', 4), 4, [(0, "ShakeCamera"), (0.5, "StompSound"),
                                                          (0.9, "ShakeCamera"), (0.9, "DestroyBar")]),
    ] + golem_form('Golem', '') + golem_form('Golem2', '2'),
    "anyState": [{"to": "Death", "conditions": [{"param": "isDead", "is": True}]},
                 {"to": "Death", "conditions": [{"param": "isDead2", "is": True}]},
                 {"to": "Switch", "conditions": [{"param": "phaseSwitch"}]}] +
                attack_transitions([(1, "Punch"), (2, "Stomp"), (3, "Rain")])},
  'The Cinder Golem: entrance, two forms with the fist, the stomp and the rock rain, the break-out and the fall.')

RING_POINTS12 = [f'Ring/{i}' for i in range(12)]
golem_p1 = [
    step((2.2, 2.6), shouldShootPlayer=True, itemToShootPlayer=ORB, mainShotPoint="Mouth", timeBetweenShots=0.8),
    step(3.0, attackNum=1),
    step(1.8, attackNum=2),
    step((1.8, 2.2), shouldShoot=True, itemToShoot=RING, shotPoints=[f'Fan/{i}' for i in range(5)],
         timeBetweenShots=0.7, resetCD=1),
    step(2.0, attackNum=3),
]
golem_p2 = [
    step(1.6, phaseSwitch=True, skipAction=True, noTransition=True),
    step(2.4, attackNum=1, shouldShoot=True, itemToShoot=RING, shotPoints=RING_POINTS12, timeBetweenShots=1.0,
         resetCD=1),
    step(1.8, attackNum=3),
    step(1.8, attackNum=2),
    step((2, 2.4), shouldShootPlayer=True, itemToShootPlayer=FAST, mainShotPoint="Mouth", timeBetweenShots=0.5,
         resetShotCount=False),
    step(2.4, attackNum=1),
]
golem_boss = boss_object(
    "Cinder Golem", 1400, 10, 450, 'Golem_Idle_0', 'Golem2_Idle_0', 2.2, G,
    {"sequences": [{"actions": golem_p1, "endSequenceHealth": 700}, {"actions": golem_p2, "endSequenceHealth": 0}],
     "exitBarrier": "../Rockfall", "weapons": ["../Fist"],
     "Effects": [T(FX + 'Golem Quake'), T(FX + 'Golem Stomp'), T(FX + 'Golem Rockfall'), T(FX + 'Golem Summons')],
     "Effects2": [None, None, T(FX + 'Golem Rockfall 2')],
     "effectPoint1": "../Fist", "effectPoint2": "Ground", "effectPoint3": "Sky", "effectPoint4": "Ground",
     "partPoints": ["Wrist"]},
    [{"name": "Shadow", "transform": {"position": [0, -2.1]}, "components": [
        {"type": "SpriteRenderer", "sprite": "Golem_Shadow", "sortingLayer": "Ground", "sortingOrder": 5}]},
     {"name": "Crit", "transform": {"position": [0, 1.0]}},
     {"name": "Mouth", "transform": {"position": [0, 0.2]}},
     {"name": "Ground", "transform": {"position": [0, -2.0]}},
     {"name": "Sky", "transform": {"position": [0, -5]}},
     {"name": "Wrist", "transform": {"position": [3.0, -1.1]}},
     {"name": "Fan", "children": [{"name": str(i), "transform": {"position": [0, -0.8], "rotation": 150 + i * 15}}
                                  for i in range(5)]},
     {"name": "Ring", "children": [{"name": str(i), "transform": {"rotation": i * 30}} for i in range(12)]}],
    roar='Boss Roar', light=[1, 0.55, 0.25], light_radius=5,
    sprite_children=[crumble_sound()])
# The fist waits at the wrist; only the punch's events move it. A boss object: it goes with the
# Golem.
fist = {"name": "Fist", "tag": "Boss Part", "layer": 9, "transform": {"position": [3.0, -1.1]}, "components": [
    {"type": "SpriteRenderer", "sprite": "Golem_Fist_0", "sortingLayer": "Player", "sortingOrder": 3},
    {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0, "freezeRotation": True},
    {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": True},
    {"type": "DamagePlayer", "bossObject": True},
    {"type": "FollowPlayer", "theRB": ".", "rangeToChasePlayer": 30, "moveSpeed": 2.4}]}
# The rockfall sealing the passage to the exit; the Golem's death clears it.
rockfall = {"name": "Rockfall", "layer": 0, "components": [
    {"type": "SpriteRenderer", "sprite": "Golem_Rubble", "sortingLayer": "Objects", "sortingOrder": 1},
    {"type": "BoxCollider2D", "size": [2.4, 3]},
    {"type": "DestroyOnTime", "enabled": False, "countDown": 1, "Effect": T('prefabs/Effects/Stone Crumble')}],
    "transform": {"scale": [1, 1.6]}}
ghost('Golem Ghost', 'Golem_Move_0', [1, 0.6, 0.3, 0.45])
golem_points = [("Centre", [0, -5])]


def golem_arena(exit_at, barrier_at):
    rock = dict(rockfall, transform={"position": list(barrier_at), "scale": [1, 1.6]})
    arena('Cinder Golem', golem_boss, golem_points,
          'The Cinder Golem and its hall: it wakes when the player comes within 10 units, fights in two forms, '
          'and its fall clears the rockfall in front of the way on.',
          exit_at=exit_at, heart_at=(0, -4), extra=[fist, rock], exit_centred=True)


# ---- the Hollow Sentinel (the tall boss) ----
#
# Tall empty armour with an arm cannon that follows the player. It strides and fires, leaps over
# the player (lifted above everything while in the air) and lands in a shock ring, and dashes
# from side to side with its afterimage. Its second form burns without a head: it calls skeletons,
# charges a blast in its chest, and leaps twice as often.

effect('Sentinel Landing', ['Sentinel_Wave_0', 'Sentinel_Wave_1', 'Sentinel_Wave_2'], 12, 0.3,
       'The ring where the Sentinel lands.', radius=2.0, live=0.12, sound='Boss Slam', scale=1.4)
effect('Sentinel Blast', ['Explosion_0', 'Explosion_1', 'Explosion_2', 'Explosion_3', 'Explosion_4', 'Explosion_5'],
       15, 0.5, 'The blast the Sentinel\'s charge ends in.', radius=1.8, live=0.15, sound='Boom', scale=2.8)
charge('Sentinel Charge', [0.8, 0.45, 1], 'Sentinel Blast', ['Warden_Glow_0', 'Warden_Glow_1'])
summons('Sentinel Summons', [('Skeleton', -3, -1.5), ('Skeleton', 3, -1.5)],
        'The dead the headless Sentinel calls to its side.')
ghost('Sentinel Ghost', 'Sentinel_Move_0', [0.7, 0.5, 1, 0.45])

S = 'Bosses/Hollow Sentinel'


def sentinel_form(prefix, suffix):
    return idle_move(prefix, suffix, to_second=not suffix, move_events=[(0, "playDashSound")]) + [
        # the leap: crouch, up over the player (lifted above them), land on them with a ring
        attack_state("Leap", suffix, gf(prefix, 'Leap', 3) + [f'{prefix}_Idle_0'], 4,
                     # it comes down just after the teleport (half a second in) has put it over the player
                     [(0.2, "GoOverPlayer"), (0.25, "ShakeCamera2"), (0.6, "attack1Effect"), (0.6, "ShakeCamera"),
                      (0.6, "StompSound"), (0.85, "ResetLayer")],
                     extra=[{"property": "position", "keys": [[0, [0, 0.4]], [0.3, [0, 2.4]], [0.6, [0, 0.4]]]}]),
        # the charge: the chest lights up, the blast comes on release
        attack_state("Charge", suffix, gf(prefix, 'Charge', 2) * 4 + [f'{prefix}_Idle_0'], 5,
                     [(0, "attack2Follow"), (0, "ShakeCamera2"), (1.4, "ReleaseCharge"), (1.4, "ShakeCamera")]),
        # the call: a roar and the summons
        attack_state("Call", suffix, [f'{prefix}_Charge_1'] * 4 + [f'{prefix}_Idle_0'], 4,
                     [(0, "playSound1"), (0.5, "attack3Effect"), (0.5, "ShakeCamera2")]),
        {"name": "Shoot" + suffix, "clip": clip([f'{prefix}_Shoot_0', f'{prefix}_Idle_0'], 10, extra=[
            {"property": "sprite", "path": "Arm/Cannon",
             "frames": [f'{prefix}_Cannon_2', f'{prefix}_Cannon_1', f'{prefix}_Cannon_0']}]),
         "transitions": [{"to": "Idle" + suffix, "exitTime": 1}]},
    ]


any_rise2[0] = False
sentinel_ctrl = {
    "parameters": PARAMS, "defaultState": "Waiting",
    "states": [
        waiting('Sentinel_Rise_0'),
        {"name": "Rise", "clip": clip(gf('Sentinel', 'Rise', 4) + ['Sentinel_Idle_0'] * 3, 4,
                                      events=[(0, "playSound1"), (0, "ShakeCamera2"), (1.0, "StompSound"),
                                              (1.74, "EndStartAnimation")], extra=SHOWN),
         "transitions": [{"to": "Idle", "exitTime": 1}]},
        {"name": "Switch", "clip": clip(gf('Sentinel', 'Switch', 3) * 2 + ['Sentinel2_Idle_0'], 5,
                                        events=[(0, "playSound1"), (0.2, "ShakeCamera"), (0.8, "attack3Effect"),
                                                (1.39, "switchDone")]),
         "transitions": [{"to": "Idle2", "exitTime": 1}]},
        # the cannon drops with the rest of the armour
        death_state("Death", gf('Sentinel', 'Death', 4), 4, [(0, "ShakeCamera"), (0.5, "StompSound")],
                    extra=[{"property": "active", "path": "Arm", "keys": [[0, True], [0.25, False]]}]),
    ] + sentinel_form('Sentinel', '') + sentinel_form('Sentinel2', '2'),
    "anyState": [{"to": "Death", "conditions": [{"param": "isDead", "is": True}]},
                 {"to": "Death", "conditions": [{"param": "isDead2", "is": True}]},
                 {"to": "Switch", "conditions": [{"param": "phaseSwitch"}]},
                 {"to": "Shoot2", "conditions": [{"param": "Attack"}, {"param": "Idle2", "is": True}]},
                 {"to": "Shoot", "conditions": [{"param": "Attack"}]}] +
                attack_transitions([(1, "Leap"), (2, "Charge"), (3, "Call")])}
w(f'{R}/animations/{S}.controller.json', sentinel_ctrl,
  'The Hollow Sentinel: entrance, two forms with the leap, the charge, the call and the cannon\'s recoil, '
  'the break-out and the fall.')

spt = lambda n: f'../Points/{n}'
sentinel_p1 = [
    step((2.2, 2.6), shouldShootPlayer=True, itemToShootPlayer=ORB, mainShotPoint="Sprite/Arm/Muzzle", timeBetweenShots=0.6),
    step(1.3, teleportToPoint=True, teleportToPlayer=True, attackNum=1),
    step((1.6, 2), moveToPoints=True, pointToMove=spt('West'), moveSpeed=2.2),
    step((2.0, 2.4), shouldChasePlayer=True, moveSpeed=1.4, shouldShootPlayer=True, itemToShootPlayer=ORB,
         mainShotPoint="Sprite/Arm/Muzzle", timeBetweenShots=0.7, resetCD=1),
    step((1.6, 2), moveToPoints=True, pointToMove=spt('East'), moveSpeed=2.2),
    step(1.3, teleportToPoint=True, teleportToPlayer=True, attackNum=1),
    step((1.4, 1.6), moveToPoints=True, pointToMove=spt('North'), moveSpeed=1.8, noGhost=True),
]
sentinel_p2 = [
    step(1.6, phaseSwitch=True, skipAction=True, noTransition=True),
    step(2.0, attackNum=2),
    step(1.3, teleportToPoint=True, teleportToPlayer=True, attackNum=1),
    step((1.8, 2.2), shouldShootPlayer=True, itemToShootPlayer=FAST, mainShotPoint="Sprite/Arm/Muzzle",
         timeBetweenShots=0.4, resetCD=1),
    step((1.4, 1.7), moveToPoints=True, pointToMove=spt('West'), moveSpeed=2.8),
    step(1.3, teleportToPoint=True, teleportToPlayer=True, attackNum=1),
    step((1.4, 1.7), moveToPoints=True, pointToMove=spt('East'), moveSpeed=2.8),
    step(1.5, attackNum=3),
    step((1.4, 1.6), moveToPoints=True, pointToMove=spt('North'), moveSpeed=2.2, noGhost=True),
]
sentinel_boss = boss_object(
    "Hollow Sentinel", 1600, 10, 600, 'Sentinel_Idle_0', 'Sentinel2_Idle_0', 1.6, S,
    {"sequences": [{"actions": sentinel_p1, "endSequenceHealth": 800},
                   {"actions": sentinel_p2, "endSequenceHealth": 0}],
     "hasGun": True, "gunArm": "Sprite/Arm", "unlockChar1": True, "codeToUnlock": 4,
     "Effects": [T(FX + 'Sentinel Landing'), T(FX + 'Sentinel Charge'), T(FX + 'Sentinel Summons')],
     "effectPoint1": "Ground", "effectPoint2": "Chest", "effectPoint3": "Ground", "partPoints": ["Chest"]},
    [{"name": "Shadow", "transform": {"position": [0, -3.6]}, "components": [
        {"type": "SpriteRenderer", "sprite": "Sentinel_Shadow", "sortingLayer": "Ground", "sortingOrder": 5}]},
     {"name": "Crit", "transform": {"position": [0, 1.6]}},
     {"name": "Chest", "transform": {"position": [0, 0.8]}},
     {"name": "Ground", "transform": {"position": [0, -3.4]}},
     ],
    roar='Boss Roar', light=[0.6, 0.7, 1], light_radius=4, ghost='Sentinel Ghost',
    anim={"object1": ".", "object2": "Arm/Cannon"}, sprite_at=[0, 0.4],
    # the arm rides on the body, so it goes up with the leap
    sprite_children=[crumble_sound(),
                     {"name": "Arm", "transform": {"position": [-0.55, 0.1]}, "children": [
                         {"name": "Cannon", "transform": {"position": [0, 0.25]}, "components": [
                             {"type": "SpriteRenderer", "sprite": "Sentinel_Cannon_0", "sortingLayer": "Player",
                              "sortingOrder": 3}]},
                         {"name": "Muzzle", "transform": {"position": [0, 0.95]}}]}])
arena('Hollow Sentinel', sentinel_boss,
      [("West", [-6, -1]), ("East", [6, -1]), ("North", [0, 0])],
      'The Hollow Sentinel and its tower: it wakes when the player comes within 10 units; the view climbs to '
      'show it whole, and settles back when it falls.', exit_at=(0, -3), heart_at=(-2, -4))


# ---- the Marrow Heart (the last boss) ----
#
# The heart of the deep, in a cage of ribs with one great eye. Its first waking is slow and loud
# (the story's climax); once the story is finished it wakes at once. It beats out rings, raises
# bone spikes under the player, glides with an afterimage, stares a charge into a blast and calls
# the dead; its second form breaks its ribs and rots purple. Its first fall is the long one, and
# the rockfall on the way out comes down with it.

effect('Heart Pulse', ['Heart_Wave_0', 'Heart_Wave_1', 'Heart_Wave_2'], 10, 0.35,
       'The ring of the Heart\'s beat.', radius=2.8, live=0.15, sound='Boss Slam', scale=2)
effect('Heart Blast', ['Explosion_0', 'Explosion_1', 'Explosion_2', 'Explosion_3', 'Explosion_4', 'Explosion_5'],
       15, 0.5, 'The blast the Heart\'s stare ends in.', radius=2.2, live=0.15, sound='Boom', scale=3.2)
charge('Heart Charge', [1, 0.85, 0.4], 'Heart Blast', ['Warden_Glow_0', 'Warden_Glow_1'], scale=2)
import math  # noqa: E402
SPIKE_SPOTS = [(round(r * math.cos(math.radians(a + off)), 2), round(r * math.sin(math.radians(a + off)) * 0.8 - 1, 2))
               for r, off in ((4.2, 0), (6.8, 22.5)) for a in range(0, 360, 45)]
falling('Heart Spikes', SPIKE_SPOTS,
        'Heart_Spike', [0, -0.6], 0.75, 1.1, 'Bone spikes breaking through the floor in two rings round the Heart.',
        sound='Ground Crack', stone_scale=0.9, radius=0.6)
summons('Heart Summons', [('Ghost', -4, -2), ('Ghost', 4, -2), ('Bat', -2, -4), ('Bat', 2, -4)],
        'The dead the Heart calls when its ribs break.')
ghost('Heart Ghost', 'Heart_Move_0', [1, 0.5, 0.6, 0.45])

HP = 'Bosses/Marrow Heart'


def heart_form(prefix, suffix):
    return idle_move(prefix, suffix, to_second=not suffix, move_events=[(0, "playDashSound")], idle_rate=2) + [
        attack_state("Beat", suffix, gf(prefix, 'Beat', 2) * 2 + [f'{prefix}_Idle_0'], 5,
                     [(0.2, "attack1Effect"), (0.2, "ShakeCamera2"), (0.6, "attack1Effect"), (0.6, "ShakeCamera2")]),
        # the eye shuts, and spikes break through the floor in two rings
        attack_state("Spikes", suffix, [f'{prefix}_Gaze_0'] * 2 + [f'{prefix}_Blink_0', f'{prefix}_Idle_0'], 4,
                     [(0.3, "attack2Effect"), (0.75, "StompSound")]),
        attack_state("Stare", suffix, gf(prefix, 'Gaze', 2) * 4 + [f'{prefix}_Blink_0', f'{prefix}_Idle_0'], 5,
                     [(0, "attack3Follow"), (0, "ShakeCamera2"), (1.6, "ReleaseCharge"), (1.6, "ShakeCamera")]),
    ]


any_rise2[0] = True
heart_frames = gf('Heart', 'Rise', 6)
w(f'{R}/animations/{HP}.controller.json', {
    "parameters": PARAMS, "defaultState": "Waiting",
    "states": [
        waiting('Heart_Rise_0'),
        # once the story is finished: up at once
        {"name": "Rise", "clip": clip(heart_frames + ['Heart_Idle_0'], 6,
                                      events=[(0, "playSound1"), (0.5, "ShakeCamera2"), (1.1, "EndStartAnimation")],
                                      extra=SHOWN),
         "transitions": [{"to": "Idle", "exitTime": 1}]},
        # the first time: the slow climb out of the marrow, two shrieks and the heartbeat
        {"name": "Rise2", "clip": clip([f for f in heart_frames for _ in (0, 1)] + ['Heart_Blink_0', 'Heart_Idle_0',
                                                                                   'Heart_Beat_0', 'Heart_Idle_0'], 4,
                                       events=[(0, "ShakeCamera2"), (0.5, "StompSound"), (1.0, "ShakeCamera2"),
                                               (1.5, "StompSound"), (2.0, "ShakeCamera2"), (2.75, "playSound1"),
                                               (3.0, "ShakeCamera"), (3.49, "EndStartAnimation")], extra=SHOWN),
         "transitions": [{"to": "Idle", "exitTime": 1}]},
        {"name": "Switch", "clip": clip(gf('Heart', 'Switch', 3) * 2 + ['Heart2_Idle_0'], 5,
                                        events=[(0, "playSound1"), (0.2, "ShakeCamera"), (0.8, "attack4Effect"),
                                                (1.39, "switchDone")]),
         "transitions": [{"to": "Idle2", "exitTime": 1}]},
        death_state("Death", gf('Heart', 'Death', 4), 4, [(0, "ShakeCamera"), (0.5, "StompSound"),
                                                          (0.9, "DestroyBar")]),
        # the first fall: slower, the cave shaking round it, before the way out opens
        death_state("Death2", [f for f in gf('Heart', 'Death', 4) for _ in (0, 1, 2)], 4,
                    [(0, "playSound1"), (0, "ShakeCamera"), (0.75, "ShakeCamera"), (1.5, "ShakeCamera"),
                     (2.0, "StompSound"), (2.25, "DestroyBar"), (2.5, "ShakeCamera")], sound_at=1.5),
    ] + heart_form('Heart', '') + heart_form('Heart2', '2'),
    "anyState": [{"to": "Death", "conditions": [{"param": "isDead", "is": True}]},
                 {"to": "Death2", "conditions": [{"param": "isDead2", "is": True}]},
                 {"to": "Switch", "conditions": [{"param": "phaseSwitch"}]}] +
                attack_transitions([(1, "Beat"), (2, "Spikes"), (3, "Stare")])},
  'The Marrow Heart: the two entrances (the first slow), two forms with the beat, the spikes and the stare, '
  'the break-out and the two deaths.')
any_rise2[0] = False

hpt = lambda n: f'../Points/{n}'
heart_p1 = [
    step((2.0, 2.4), shouldShoot=True, itemToShoot=RING, shotPoints=RING_POINTS12, timeBetweenShots=0.9, resetCD=1),
    step(1.4, attackNum=1),
    step((1.6, 2), moveToPoints=True, pointToMove=hpt('West'), moveSpeed=1.8, shouldShootPlayer=True,
         itemToShootPlayer=ORB, mainShotPoint="Eye", timeBetweenShots=0.6),
    step(1.4, attackNum=2),
    step((1.6, 2), moveToPoints=True, pointToMove=hpt('East'), moveSpeed=1.8, shouldShootPlayer=True,
         itemToShootPlayer=ORB, mainShotPoint="Eye", timeBetweenShots=0.6),
    step(2.2, attackNum=3),
    step((1.4, 1.6), moveToPoints=True, pointToMove=hpt('Centre'), moveSpeed=1.6, noGhost=True),
]
heart_p2 = [
    step(1.6, phaseSwitch=True, skipAction=True, noTransition=True),
    step(1.4, attackNum=2),
    step((1.8, 2.2), shouldChasePlayer=True, moveSpeed=1.6, shouldShoot=True, itemToShoot=RING,
         shotPoints=RING_POINTS12, timeBetweenShots=0.8, resetCD=1),
    step(1.4, attackNum=1),
    step(1.2, teleportToPoint=True, pointToMove=hpt('Centre'), noGhost=True, attackNum=2),
    step(2.2, attackNum=3),
    step((1.6, 2), moveToPoints=True, pointToMove=hpt('West'), moveSpeed=2.4, shouldShootPlayer=True,
         itemToShootPlayer=FAST, mainShotPoint="Eye", timeBetweenShots=0.45),
    step((1.6, 2), moveToPoints=True, pointToMove=hpt('East'), moveSpeed=2.4, shouldShootPlayer=True,
         itemToShootPlayer=FAST, mainShotPoint="Eye", timeBetweenShots=0.45),
]
heart_boss = boss_object(
    "Marrow Heart", 2000, 10, 1000, 'Heart_Idle_0', 'Heart2_Idle_0', 2.4, HP,
    {"sequences": [{"actions": heart_p1, "endSequenceHealth": 1000}, {"actions": heart_p2, "endSequenceHealth": 0}],
     "lastBoss": True, "exitBarrier": "../Rockfall", "unlockChar2": True, "codeToUnlock": 4, "Message": "../Message",
     "Effects": [T(FX + 'Heart Pulse'), T(FX + 'Heart Spikes'), T(FX + 'Heart Charge'), T(FX + 'Heart Summons')],
     "effectPoint1": "Ground", "effectPoint2": "Ground", "effectPoint3": "Eye", "effectPoint4": "Ground",
     "partPoints": ["Eye"]},
    [{"name": "Shadow", "transform": {"position": [0, -3.1]}, "components": [
        {"type": "SpriteRenderer", "sprite": "Heart_Shadow", "sortingLayer": "Ground", "sortingOrder": 5}]},
     {"name": "Crit", "transform": {"position": [0, 1.0]}},
     {"name": "Eye", "transform": {"position": [0, 0.5]}},
     {"name": "Ground", "transform": {"position": [0, -2.8]}},
     {"name": "Ring", "children": [{"name": str(i), "transform": {"rotation": i * 30 + 15}} for i in range(12)]}],
    roar='Boss Shriek', light=[1, 0.4, 0.45], light_radius=5, ghost='Heart Ghost',
    sprite_children=[crumble_sound()])
message = {"name": "Message", "active": False, "transform": {"position": [0, 3.2]}, "components": [
    {"type": "FloatingLabel", "riseSpeed": 0, "fadeTime": 0}], "children": [
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720],
                                       "matchWidthOrHeight": 1, "sortingOrder": 6}], "children": [
        {"name": "Label", "components": [
            {"type": "RectTransform", "sizeDelta": [520, 60]},
            {"type": "Text", "text": "A NEW HERO WAITS AT THE CAMP", "font": "Bold", "fontSize": 26,
             "alignment": "MiddleCenter", "horizontalOverflow": "Overflow", "color": "#ffe066"}]}]}]}


def heart_arena(exit_at, barrier_at):
    rock = dict(rockfall, transform={"position": list(barrier_at), "scale": [1, 1.6]})
    arena('Marrow Heart', heart_boss, [("Centre", [0, 0]), ("West", [-6, -1]), ("East", [6, -1])],
          'The Marrow Heart and its chamber: it wakes when the player comes within 10 units; its fall clears the '
          'rockfall in front of the way out, and the first time a new hero is freed.',
          exit_at=exit_at, heart_at=(0, -3), extra=[rock, message], exit_centred=True)


# The pillar's fall: the stone's crumble and its sound.
w(f'{R}/templates/{FX}Pillar Break.json', {
    "name": "Pillar Break", "components": [{"type": "DestroyAfter", "seconds": 1.6}],
    "children": [T('prefabs/Effects/Stone Crumble'), T(SOUNDS + 'Boss Crumble')]},
  'A pillar of the Golem\'s hall coming down.')
# A stone pillar of the Golem's hall: cover from its shots, until the fist (or the Golem) comes
# through it.
w(f'{R}/templates/prefabs/Bosses/Golem Pillar.json', {
    "name": "Golem Pillar", "layer": 0, "components": [
        {"type": "SpriteRenderer", "sprite": "Golem_Pillar", "sortingLayer": "Objects"},
        {"type": "BoxCollider2D", "size": [0.8, 0.5], "offset": [0, -0.6]},
        {"type": "DestroyOnTime", "breakTouch": True, "breakRange": 2.6, "breakRange2": 1.1, "countDown": 1000000,
         "breakEffect": T(FX + 'Pillar Break')}]},
  'A pillar that breaks when the Cinder Golem or its fist comes through it.')
golem_arena((21, 0), (18.5, 0))
heart_arena((0, 8.5), (0, 5.2))

# ---- the end of the story ----
#
# The light at the top of the way up: stepping in holds the player, marks the story as finished,
# shows the clear time over the spot, hides the interface, fades out and brings the camp.


def label(name, text, size, color, y, width=520):
    return {"name": name, "transform": {"position": [0, y]}, "components": [
        {"type": "FloatingLabel", "riseSpeed": 0, "fadeTime": 0}], "children": [
        {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720],
                                           "matchWidthOrHeight": 1, "sortingOrder": 8}], "children": [
            {"name": "Label", "components": [
                {"type": "RectTransform", "sizeDelta": [width, 60]},
                {"type": "Text", "text": text, "font": "Bold", "fontSize": size, "alignment": "MiddleCenter",
                 "horizontalOverflow": "Overflow", "color": color}]}]}]}


w(f'{R}/animations/Bosses/Story End.controller.json', {
    "parameters": {"Triggered": "bool", "Fade": "trigger"},
    "defaultState": "Waiting",
    "states": [
        {"name": "Waiting", "clip": {"length": 1, "loop": True,
                                     "tracks": [{"property": "active", "path": "Cleared", "keys": [[0, False]]}]},
         "transitions": [{"to": "Rumble", "conditions": [{"param": "Triggered", "is": True}]}]},
        {"name": "Rumble", "clip": {"length": 4.5, "tracks": [
            {"property": "active", "path": "Cleared", "keys": [[0, True]]}], "events": [
            {"time": 0, "function": "ShakeCamera"}, {"time": 1.2, "function": "ShakeCamera"},
            {"time": 2, "function": "DisableUI"}, {"time": 4.5, "function": "FadeScreen"}]},
         "transitions": [{"to": "Fade", "conditions": [{"param": "Fade"}]}]},
        {"name": "Fade", "clip": {"length": 2, "tracks": [
            {"property": "active", "path": "Cleared", "keys": [[0, True]]},
            {"property": "color", "path": "Black", "keys": [[0, [0, 0, 0, 0]], [1.5, [0, 0, 0, 1]]]}],
            "events": [{"time": 2, "function": "NextScene"}]}},
    ]}, 'The end of the story: the clear time over the light, the interface gone, the fade, the camp.')
w(f'{R}/templates/prefabs/Bosses/Story End.json', {
    "name": "Story End", "components": [
        {"type": "BoxCollider2D", "size": [3, 2], "isTrigger": True},
        {"type": "Animator", "controller": "Bosses/Story End"},
        {"type": "ObjectAnimation", "anim": ".", "sceneToLoad": "0",
         "text1": "Cleared/Time/Canvas/Label"},
        {"type": "Light2D", "color": [1, 0.95, 0.75], "intensity": 1.6, "pointLightOuterRadius": 5}],
    "children": [
        {"name": "Black", "transform": {"scale": [40, 24]}, "components": [
            {"type": "SpriteRenderer", "sprite": "Pit", "sortingLayer": "Foreground", "sortingOrder": 100,
             "color": [0, 0, 0, 0]}]},
        {"name": "Cleared", "active": False, "children": [
            label("Title", "STORY CLEARED", 34, "#ffe066", 3.2),
            label("Time", "00:00:00", 30, "#f5f1e6", 2.4)]}]},
  'The end of the story at the top of the way up; its exit is the camp. The scene sets mainUI (its HUD).')
sys.exit(generated.finish())

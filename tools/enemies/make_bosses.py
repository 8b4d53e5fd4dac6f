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
sys.exit(generated.finish())

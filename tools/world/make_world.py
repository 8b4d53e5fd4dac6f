# Writes the world's templates (tiles, ores, breakables, obstacles, pits, exits, doors and trigger
# zones), their animator controllers and the digging demo scene (assets/scenes/test/Dig.json).
# Run from anywhere; edit here and run again rather than editing the JSON by hand. The template
# paths are listed in docs/world.md: levels refer to them, so keep them stable.
import json, os, random, sys
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import generated  # noqa: E402
generated.start('tools/world/make_world.py')

R = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')


def w(rel, obj, comment=None):
    generated.emit(os.path.join(R, rel), generated.header() + '\n' + ('// ' + comment + '\n' if comment else '')
                   + json.dumps(obj, indent=1) + '\n')


def T(p):
    return {"template": p}


# Physics layers of the terrain. The mole's burrow passes layers 3 and 20, floating bosses pass
# layer 12.
DIRT_LAYER, WALL_LAYER, PIT_LAYER, OBSTACLE_LAYER = 3, 0, 12, 20

COIN, GEM = 'prefabs/Items/Pickups/Coin', 'prefabs/Items/Pickups/Gem'


def sprite(frame, layer="Ground", order=0, **more):
    c = {"type": "SpriteRenderer", "sprite": frame, "sortingLayer": layer}
    if order:
        c["sortingOrder"] = order
    c.update(more)
    return c


def box(size=(1, 1), trigger=False, **more):
    c = {"type": "BoxCollider2D", "size": list(size)}
    if trigger:
        c["isTrigger"] = True
    c.update(more)
    return c


# ---- animator controllers ---------------------------------------------------------------------

# A tile with loot cracks, drops it half-way and goes at the end. Hits during the crack only add
# crumbles: the trigger cannot restart the state.
w('animations/World/TileBreak.controller.json', {
    "parameters": {"Break": "trigger"},
    "defaultState": "Whole",
    "states": [
        {"name": "Whole", "transitions": [{"to": "Break", "conditions": [{"param": "Break"}]}]},
        {"name": "Break", "clip": {
            "length": 0.25,
            "sampleRate": 12,
            "tracks": [{"property": "sprite", "frames": ["Dirt_Cracked_0", "Dirt_Cracked_1"]}],
            "events": [{"time": 0.12, "function": "DropItem"}, {"time": 0.24, "function": "RemoveTile"}]}},
    ]}, 'A tile with loot: "Break" cracks it, drops the loot and removes the tile.')

w('animations/World/Crumble.controller.json', {
    "states": [{"name": "Crumble", "clip": {"sampleRate": 14, "tracks": [
        {"property": "sprite", "frames": ["DirtCrumble_0", "DirtCrumble_1", "DirtCrumble_2"]}]}}]},
  'The puff of dirt left where a tile broke.')

def drop_controller(name, trigger, drop_clip):
    w(f'animations/World/{name}.controller.json', {
        "parameters": {trigger: "trigger"},
        "defaultState": "Waiting",
        "states": [
            {"name": "Waiting", "transitions": [{"to": "Drop", "conditions": [{"param": trigger}]}]},
            {"name": "Drop", "clip": drop_clip},
        ]}, f'A dropping obstacle: "{trigger}" lets it fall once the player comes near.')


# Stalagmite and boulder fall from above the view onto their spot; their collider switches on
# when they land. The spike trap rises in place.
def fall(frame):
    return {"length": 0.5, "tracks": [
        {"property": "position", "path": "Body", "interpolation": "linear",
         "keys": [[0, [0, 6]], [0.4, [0, 0]], [0.45, [0, 0.15]], [0.5, [0, 0]]]},
        {"property": "active", "path": "Body", "keys": [[0, True]]},
        {"property": "active", "path": "Shadow", "keys": [[0, True]]},
        {"property": "enabled", "component": "BoxCollider2D", "keys": [[0, False], [0.4, True]]}]}


drop_controller('Stalagmite', 'Stalagmite', fall('Stalagmite'))
drop_controller('Boulder', 'Boulder', fall('Boulder'))
drop_controller('SpikeTrap', 'Spike', {"length": 0.35, "sampleRate": 10, "tracks": [
    {"property": "sprite", "path": "Body", "frames": ["SpikeTrap_0", "SpikeTrap_1", "SpikeTrap_2"]},
    {"property": "enabled", "component": "BoxCollider2D", "keys": [[0, False], [0.2, True]]}]})

# The exit hatch stays shut for the exit's closed period, then opens.
w('animations/World/Hatch.controller.json', {
    "defaultState": "Closed",
    "states": [
        {"name": "Closed", "clip": {"length": 2, "tracks": [{"property": "sprite", "keys": [[0, "Hatch_Closed"]]},
                                                             {"property": "active", "path": "Beacon", "keys": [[0, False]]}]},
         "transitions": [{"to": "Opening", "exitTime": 1}]},
        {"name": "Opening", "clip": {"sampleRate": 10, "tracks": [
            {"property": "sprite", "frames": ["Hatch_Open_0", "Hatch_Open_1", "Hatch_Open_2"]},
            {"property": "enabled", "component": "AudioSource", "keys": [[0, True]]},
            {"property": "active", "path": "Beacon", "keys": [[0, True]]}]}},
    ]}, 'The level exit: closed for its first 2 s, then open, with its beacon of light.')
w('animations/World/ExitBeacon.controller.json', {"states": [{"name": "Beacon", "clip": {
    "sampleRate": 8, "loop": True, "tracks": [{"property": "sprite", "frames": [f"Exit_Beacon_{i}" for i in range(4)]}]}}]},
  'The open exit\'s shaft of light, its motes rising, looped.')

w('animations/World/Portal.controller.json', {
    "defaultState": "Closed",
    "states": [
        {"name": "Closed", "clip": {"length": 2, "tracks": [{"property": "sprite", "keys": [[0, "Portal_Closed"]]}]},
         "transitions": [{"to": "Open", "exitTime": 1}]},
        {"name": "Open", "clip": {"sampleRate": 8, "loop": True, "tracks": [
            {"property": "sprite", "frames": ["Portal_Open_0", "Portal_Open_1", "Portal_Open_2", "Portal_Open_3"]}]}},
    ]}, 'The bonus exit: closed for its first 2 s, then a swirling portal.')

# The story's end: the player is held, the camera shakes, the interface hides, the screen fades
# and the credits scene follows.
w('animations/World/StoryEnd.controller.json', {
    "parameters": {"Triggered": "bool", "Fade": "trigger"},
    "defaultState": "Waiting",
    "states": [
        {"name": "Waiting", "transitions": [{"to": "Rumble", "conditions": [{"param": "Triggered", "is": True}]}]},
        {"name": "Rumble", "clip": {"length": 3, "events": [
            {"time": 0, "function": "ShakeCamera"}, {"time": 1, "function": "ShakeCamera"},
            {"time": 2.5, "function": "DisableUI"}, {"time": 3, "function": "FadeScreen"}]},
         "transitions": [{"to": "Fade", "conditions": [{"param": "Fade"}]}]},
        {"name": "Fade", "clip": {"length": 2, "tracks": [
            {"property": "color", "path": "Black", "keys": [[0, [0, 0, 0, 0]], [1.5, [0, 0, 0, 1]]]}],
            "events": [{"time": 2, "function": "NextScene"}]}},
    ]}, 'The story-end zone: shake, hide the interface, fade, next scene.')

# ---- effects ------------------------------------------------------------------------------------


def piece(i, frame):
    return {"name": f"Piece {i}", "components": [
        sprite(frame, "Effects", 1),
        {"type": "BrokenPieces", "moveSpeed": 3, "deceleration": 5, "lifetime": 0.6,
         "theBody": ".", "fadeSpeed": 2.5}]}


w('templates/prefabs/Effects/Dirt Crumble.json', {
    "name": "Dirt Crumble",
    "components": [sprite("DirtCrumble_0", "Effects"), {"type": "Animator", "controller": "World/Crumble"},
                   {"type": "AudioSource", "clip": "dirt_break", "volume": 0.5},
                   {"type": "DestroyOnTime", "countDown": 1.2}],
    "children": [piece(i, f"Debris_{i % 4}") for i in range(4)]},
  'Left where a tile broke: a puff of dirt and four flying clods.')

w('templates/prefabs/Effects/Debris.json', {
    "name": "Debris", "components": piece(0, "Debris_0")["components"]},
  'One flying piece of rubble (props and scene events spawn it).')

w('templates/prefabs/Effects/Stone Crumble.json', {
    "name": "Stone Crumble",
    "components": [sprite("Dust_0", "Effects"), {"type": "AudioSource", "clip": "crate_break"},
                   {"type": "DestroyOnTime", "countDown": 1.2}],
    "children": [piece(i, f"Debris_{(i + 2) % 4}") for i in range(3)]},
  'Left where a crate or pot broke.')

# ---- sound carriers -----------------------------------------------------------------------------


def sound(name, clip, comment):
    w(f'templates/prefabs/Sounds/{name}.json',
      {"name": name, "components": [{"type": "AudioSource", "clip": clip},
                                    {"type": "DestroyOnTime", "countDown": 1.5}]}, comment)


sound("Coin Drop", "coin", 'Played where an ore drops its coin.')
sound("Gem Drop", "gem", 'Played where an ore drops its gem.')
sound("Door Open", "door_open", 'A door opening or shutting.')

# ---- tiles --------------------------------------------------------------------------------------


def tile(name, frame, tag="Dirt", layer=DIRT_LAYER, comment=None, extra=(), **fields):
    comps = [sprite(frame, "Ground"), box(), *extra]
    if fields.get("anim"):
        comps.append({"type": "Animator", "controller": "World/TileBreak"})
    t = {"type": "DestructibleTile", "dirtCrumble": T('prefabs/Effects/Dirt Crumble')}
    t.update(fields)
    comps.append(t)
    return {"name": name, "tag": tag, "layer": layer, "components": comps}


w('templates/prefabs/Tiles/Dirt.json', tile("Dirt", "Dirt_0"),
  'A block of dirt: breaks on the first hit, no loot. Scenes vary the sprite (Dirt_0..2).')
w('templates/prefabs/Tiles/Cracked Dirt.json', tile("Cracked Dirt", "Dirt_Cracked_0"),
  'Dirt drawn cracked; behaves like plain dirt.')
w('templates/prefabs/Tiles/Wall.json',
  {"name": "Wall", "tag": "Wall", "layer": WALL_LAYER,
   "components": [sprite("Wall_Face_0", "Ground"), box(), {"type": "DestructibleTile"}]},
  'A stone wall face: nothing breaks it but an overlap box.')
w('templates/prefabs/Tiles/Wall Top.json',
  {"name": "Wall Top", "tag": "Wall", "layer": WALL_LAYER,
   "components": [sprite("Wall_Top_0", "Ground"), box(), {"type": "DestructibleTile"}]},
  'The top of a stone wall (above a face).')
for f, frames in (("Floor", "Floor_Cave_0"), ("Wood Floor", "Floor_Wood_0"), ("Grass Floor", "Floor_Grass_0")):
    w(f'templates/prefabs/Tiles/{f}.json',
      {"name": f, "components": [sprite(frames, "Background")]},
      'Walkable ground under the dirt; no collider.')

# The glint over a rich ore: the tile starts it and stops it when it breaks.
sparkle = {"type": "ParticleSystem", "rateOverTime": 1.5, "startLifetime": [0.5, 0.7], "startSpeed": 0,
           "startSize": 1, "shape": "Circle", "shapeRadius": 0.35, "maxParticles": 4,
           "colorOverLifetime": True, "endColor": [1, 1, 1, 0], "sprite": "Sparkle_1",
           "sortingLayer": "Effects", "sortingOrder": 2}

w('templates/prefabs/Breakable/Ores/Gold Ore.json',
  tile("Gold Ore", "Ore_Gold", shouldDropItem=True, items=[T(COIN), T(COIN), T(COIN)],
       rareItems=[T(GEM)], Range1=10, anim=".", sound=T('prefabs/Sounds/Coin Drop')),
  'Gold in the dirt: cracks and drops a coin, a gem one time in ten.')
w('templates/prefabs/Breakable/Ores/Gem Ore.json',
  tile("Gem Ore", "Ore_Gem", shouldDropItem=True, items=[T(GEM)], rareItems=[], Range1=0, anim=".",
       sound=T('prefabs/Sounds/Gem Drop'),
       extra=[sparkle]),
  'Gems in the dirt: cracks and drops a gem.')
# The gun ore's lists are the weapon pickups of each rarity; the gun collection adds to them.
GUN_DROPS = {rarity: [T('prefabs/Items/Weapon Pickups/' + g) for g in guns] for rarity, guns in {
    "common": ["SMG", "Shotgun", "Revolver"],
    "uncommon": ["Rifle", "BurstRifle", "TwinPistols", "IceGun", "RicochetGun"],
    "rare": ["ChargeCannon", "Flamethrower", "RapidCharger", "BoomerangLauncher", "SeekerGun",
             "EmberLauncher"],
    "legend": ["LaserGun", "RocketLauncher"]}.items()}
w('templates/prefabs/Breakable/Ores/Gun Ore 1.json',
  tile("Gun Ore 1", "Ore_Gun", shouldDropGun=True, commonDrops=GUN_DROPS["common"],
       uncommonDrops=GUN_DROPS["uncommon"], rareDrops=GUN_DROPS["rare"],
       legendDrops=GUN_DROPS["legend"], Range1=50, Range2=20, Range3=5, anim=".", extra=[sparkle]),
  'A gun buried in the dirt: cracks and drops a gun by the rarity roll.')
w('templates/prefabs/Breakable/Ores/Shop Ores/Shop Gun Ore.json',
  tile("Shop Gun Ore", "Ore_Gun", tag="Shop Item", isShopItem=True, shouldDropGun=True,
       commonDrops=[], uncommonDrops=[], rareDrops=[], legendDrops=[], Range1=50, Range2=20, Range3=5),
  'A shop display: turns into its gun when the level starts.')
w('templates/prefabs/Breakable/Ores/Shop Ores/Shop Gun Display.json',
  tile("Shop Gun Display", "Ore_Gun", tag="Shop Item", isShopItem=True, shouldDropGun=True,
       commonDrops=GUN_DROPS["common"], uncommonDrops=GUN_DROPS["uncommon"], rareDrops=GUN_DROPS["rare"],
       legendDrops=GUN_DROPS["legend"], Range1=50, Range2=20, Range3=5),
  'A gun display of a generated level\'s shop room: turns into a gun by the rarity roll when the level starts.')

w('templates/prefabs/Breakable/Ore Spot.json',
  {"name": "Ore Spot", "components": [{"type": "OreSpawnManager",
                                        "normalOre": T('prefabs/Breakable/Ores/Gold Ore'),
                                        "normalOre2": T('prefabs/Breakable/Ores/Gem Ore'),
                                        "superOre": T('prefabs/Breakable/Ores/Gun Ore 1'),
                                        "superSpawnPercent": 8}]},
  'Chooses its ore at level start: gold or gems, a gun ore 8 times in 100.')

SUPPLIES = [T('prefabs/Items/Pickups/Heart'), T('prefabs/Items/Pickups/Ammo Box')]
# Crates may also hold a crate of grenades of another kind.
GRENADE_CRATES = [T('prefabs/Items/Pickups/Bomb Grenades'), T('prefabs/Items/Pickups/Stun Grenades')]
BREAK_CALL = {"target": ".", "component": "Breakable", "operation": "BulletCollide"}
for name, frame, broken in (("Crate", "Crate", "Crate_Broken"), ("Pot", "Pot", "Pot_Broken")):
    w(f'templates/prefabs/Breakable/{name}.json',
      {"name": name, "layer": OBSTACLE_LAYER, "components": [
          sprite(frame, "Objects"), box((0.8, 0.8)),
          {"type": "Breakable", "shouldDropItem": True, "itemsToDrop": [T(COIN), T(COIN), T(GEM)] + SUPPLIES
                                                          + (GRENADE_CRATES if name == "Crate" else []),
           "itemDropPercent": 60},
          # A shot breaks it, whether the bullet is solid or a trigger.
          {"type": "ContactEvents", "tags": ["Bullets"],
           "onCollisionEnter": [BREAK_CALL], "onTriggerEnter": [BREAK_CALL]}]},
      f'A breakable {name.lower()}: a shot breaks it; it may drop a coin, a gem, a heart or ammunition'
      + (', or grenades.' if name == "Crate" else '.'))

# ---- obstacles, pits ------------------------------------------------------------------------


def dropping(name, frame, flag, controller, body_y=6):
    return {"name": name, "layer": OBSTACLE_LAYER,
            "components": [box((0.8, 0.8), enabled=False),
                           {"type": "Animator", "controller": f"World/{controller}"},
                           {"type": "ObstacleDrop", "anim": ".", "distanceFromPlayer": 3, flag: True}],
            "children": [
                {"name": "Shadow", "active": flag == "Spike",
                 "components": [sprite("Shadow_Medium", "Ground", 1)]},
                {"name": "Body", "active": flag == "Spike",
                 "transform": {"position": [0, 0 if flag == "Spike" else body_y]},
                 "components": [sprite(frame, "Objects")]}]}


w('templates/prefabs/Obstacles/Stalagmite.json', dropping("Stalagmite", "Stalagmite", "Stalag", "Stalagmite"),
  'Falls from the ceiling when the player comes within 3 units.')
w('templates/prefabs/Obstacles/Boulder.json', dropping("Boulder", "Boulder", "Boulder", "Boulder"),
  'Drops when the player comes within 3 units.')
w('templates/prefabs/Obstacles/Spike Trap.json', dropping("Spike Trap", "SpikeTrap_0", "Spike", "SpikeTrap"),
  'Spikes rise when the player comes within 3 units.')

w('templates/prefabs/World/Pit.json',
  {"name": "Pit", "layer": PIT_LAYER,
   "components": [sprite("Pit", "Ground"), box(), {"type": "HoleObjects", "notHole": True}]},
  'A one-tile pit: walkers stop at its edge, floating enemies cross it.')
w('templates/prefabs/World/Pit Edge.json',
  {"name": "Pit Edge", "layer": PIT_LAYER,
   "components": [sprite("Pit_Top", "Ground"), box(), {"type": "HoleObjects", "notHole": True}]},
  'The top row of a pit.')

# ---- exits and trigger zones ----------------------------------------------------------------

# A cool glow, so the way down stands out in a dim, torch-lit level.
EXIT_GLOW = {"type": "Light2D", "color": [0.55, 0.9, 1], "intensity": 1.5, "pointLightInnerRadius": 0.3,
             "pointLightOuterRadius": 3.5}
# Once open, a see-through shaft of light rises from the hatch over everything in front of it, so
# the way down shows from across the room and is not lost under a wall of dirt or the HUD's edge.
EXIT_BEACON = {"name": "Beacon", "active": False, "transform": {"position": [0, -0.3]}, "components": [
    sprite("Exit_Beacon_0", "Foreground", 0, color=[1, 1, 1, 0.6]),
    {"type": "Animator", "controller": "World/ExitBeacon"}]}

w('templates/prefabs/World/Level Exit.json',
  {"name": "Level Exit", "components": [
      sprite("Hatch_Closed", "Ground", 2), {"type": "Animator", "controller": "World/Hatch"},
      {"type": "AudioSource", "clip": "exit_open", "enabled": False}, EXIT_GLOW,
      box((1, 1), trigger=True), {"type": "LevelExit"}], "children": [EXIT_BEACON]},
  'The way down: opens 2 s after it is switched on; stepping in ends the level.')
w('templates/prefabs/World/Centre Exit.json',
  {"name": "Centre Exit", "components": [
      sprite("Hatch_Closed", "Ground", 2), {"type": "Animator", "controller": "World/Hatch"},
      {"type": "AudioSource", "clip": "exit_open", "enabled": False}, EXIT_GLOW,
      box((1, 1), trigger=True), {"type": "LevelExit", "isCenter": True}], "children": [EXIT_BEACON]},
  'An exit that appears where the player may stand (the run timer moves the player off it).')
w('templates/prefabs/World/Bonus Exit.json',
  {"name": "Bonus Exit", "components": [
      sprite("Portal_Closed", "Ground", 2), {"type": "Animator", "controller": "World/Portal"},
      box((1, 1), trigger=True), {"type": "LevelExit", "isBonus": True}]},
  'A portal to a random bonus level.')


def door_pair(name, need_key):
    closed, opened = ("KeyDoor_Closed", "KeyDoor_Open") if need_key else ("Door_Closed", "Door_Open")
    zone = {"type": "TriggerController", "blackScreen": "../Black Screen", "activBox": "../Open Zone",
            "deactivBox": "../Close Zone", "Door": "../Door", "Open": opened, "Close": closed,
            "needKey": need_key, "isBlackScreen": True,
            "openSound": T('prefabs/Sounds/Door Open'), "closeSound": T('prefabs/Sounds/Door Open')}
    return {"name": name, "children": [
        {"name": "Door", "layer": WALL_LAYER, "tag": "Wall",
         "components": [sprite(closed, "Objects"), box((1, 1))]},
        # Outside the door: opens it. Inside the room: closes it behind the player.
        {"name": "Open Zone", "transform": {"position": [0, -1.5]},
         "components": [box((1.6, 1), trigger=True), dict(zone, activate=True)]},
        {"name": "Close Zone", "active": False, "transform": {"position": [0, 2.5]},
         "components": [box((1.6, 1), trigger=True), dict(zone, deactivate=True)]},
        # Covers the room beyond the door until it opens.
        {"name": "Black Screen", "transform": {"position": [0, 4.5], "scale": [9, 7]},
         "components": [sprite("Pit", "Foreground", 10, color=[0, 0, 0, 1])]}]}


w('templates/prefabs/World/Room Door.json', door_pair("Room Door", False),
  'A door into a room above it: opens when the player steps up to it and closes behind them.')
w('templates/prefabs/World/Key Door.json', door_pair("Key Door", True),
  'A door that opens only while the player holds 4 keys (kept); it stays open.')

w('templates/prefabs/World/Event Zone.json',
  {"name": "Event Zone", "components": [box((2, 2), trigger=True),
                                        {"type": "EnvironmentController", "wallBox": "Wall Box",
                                         "eventObject1": "Event Object", "finalObject1": "Final Object",
                                         "activeEvent1": True}],
   "children": [
       {"name": "Wall Box", "active": False, "tag": "Wall", "layer": WALL_LAYER,
        "transform": {"position": [0, -2]},
        "components": [sprite("Wall_Face_0", "Ground"), box()]},
       {"name": "Event Object", "active": False}, {"name": "Final Object", "active": False}]},
  'A one-shot event: seals the way back with a wall; scenes hang their event objects under it.')

w('templates/prefabs/World/Story End.json',
  {"name": "Story End", "components": [box((2, 2), trigger=True),
                                       {"type": "Animator", "controller": "World/StoryEnd"},
                                       {"type": "ObjectAnimation", "anim": ".", "sceneToLoad": "Title Scene"}],
   "children": [{"name": "Black", "transform": {"scale": [40, 24]},
                 "components": [sprite("Pit", "Foreground", 100, color=[0, 0, 0, 0])]}]},
  'The end of the story: the scene sets mainUI and text1 (the clear-time label) from its HUD.')

# ---- the digging demo -----------------------------------------------------------------------

W, H = 26, 15  # the field, in tiles; the camera shows it whole at 3x (48 pixels a tile)
random.seed(12)
objects = [{"name": "Ambient", "components": [{"type": "Light2D", "lightType": "Global",
                                               "color": [1, 1, 1], "intensity": 1}]},
           {"name": "Camera", "tag": "MainCamera", "transform": {"position": [W / 2 - 0.5, H / 2 - 0.5, -10]},
            "components": [{"type": "Camera", "orthographicSize": H / 2, "backgroundColor": "#120e18"}]}]
floor, dirt, walls = [], [], []
# The route the driller digs: in from the left, up, across, down to the exit.
route = [(2, 3), (9, 3), (9, 10), (17, 10), (17, 5), (22, 5)]
room = lambda x, y: 19 <= x <= 24 and 2 <= y <= 7  # the exit's chamber, open from the start
spots = {(13, 3), (9, 7)}  # ore spots: the ore they choose appears at level start
ore_at = {(5, 6), (6, 6), (12, 4), (14, 11), (16, 8), (21, 10), (4, 11), (11, 8), (17, 12)}
for y in range(H):
    for x in range(W):
        floor.append({"template": "prefabs/Tiles/Floor", "transform": {"position": [x, y]},
                      "components": [{"type": "SpriteRenderer", "sprite": random.choice(
                          ["Floor_Cave_0", "Floor_Cave_0", "Floor_Cave_1", "Floor_Cave_2"])}]})
        if y == H - 1 or y == H - 2:
            walls.append({"template": "prefabs/Tiles/Wall Top" if y == H - 1 else "prefabs/Tiles/Wall",
                          "transform": {"position": [x, y]},
                          "components": [{"type": "SpriteRenderer",
                                          "sprite": ("Wall_Top_%d" if y == H - 1 else "Wall_Face_%d") % (x % 2)}]})
            continue
        if x == 0 or x == W - 1 or y == 0:
            walls.append({"template": "prefabs/Tiles/Wall Top", "transform": {"position": [x, y]},
                          "components": [{"type": "SpriteRenderer", "sprite": "Wall_Top_%d" % ((x + y) % 2)}]})
            continue
        if room(x, y) or (x, y) == route[0] or (x, y) == (1, 3):
            continue
        if (x, y) in spots:
            dirt.append({"template": "prefabs/Breakable/Ore Spot", "transform": {"position": [x, y]}})
            continue
        if (x, y) in ore_at:
            dirt.append({"template": "prefabs/Breakable/Ores/Gold Ore" if (x + y) % 3 else "prefabs/Breakable/Ores/Gem Ore",
                         "transform": {"position": [x, y]}})
            continue
        r = random.random()
        dirt.append({"template": "prefabs/Tiles/Cracked Dirt" if r < 0.06 else "prefabs/Tiles/Dirt",
                     "transform": {"position": [x, y]},
                     "components": [{"type": "SpriteRenderer", "sprite": random.choice(["Dirt_0", "Dirt_1", "Dirt_2"])}]})
objects.append({"name": "Floor", "children": floor})
objects.append({"name": "Walls", "children": walls})
objects.append({"name": "Dirt", "children": dirt})
objects.append({"name": "Props", "children": [
    {"template": "prefabs/Breakable/Crate", "transform": {"position": [20, 6]}},
    {"template": "prefabs/Breakable/Pot", "transform": {"position": [24, 2]}},
    {"template": "prefabs/World/Pit", "transform": {"position": [22, 7]}},
    {"template": "prefabs/World/Level Exit", "transform": {"position": [23, 3]}}]})
objects.append({"name": "Driller", "layer": 6, "transform": {"position": [route[0][0], route[0][1]]},
                "components": [{"type": "Rigidbody2D", "gravityScale": 0, "freezeRotation": True},
                               {"type": "CircleCollider2D", "radius": 0.35},
                               {"type": "DemoDigger", "route": [[x, y, 0] for x, y in route[1:]], "speed": 2.2,
                                "fireInterval": 0.1, "spread": 14, "bullet": T('prefabs/Bullets/Round'), "body": "Body"}],
                "children": [{"name": "Shadow", "transform": {"position": [0, -0.45]},
                              "components": [sprite("Hero_Shadow", "Player", -1)]},
                             {"name": "Body", "components": [sprite("Mole_Idle_0", "Player")]}]})
w('scenes/test/Dig.json', {"objects": objects},
  'The digging demo: a driller shoots a corridor with the player\'s bullets through a dirt field to the exit chamber.')

# ---- the exit demo: two chained levels ---------------------------------------------------------


def corridor_level(name, next_level, first):
    random.seed(name)
    cells = []
    for y in range(-3, 4):
        for x in range(-4, 13):
            edge = abs(y) == 3 or x in (-4, 12)
            cells.append({"template": "prefabs/Tiles/Floor", "transform": {"position": [x, y]}})
            if edge:
                cells.append({"template": "prefabs/Tiles/Wall Top", "transform": {"position": [x, y]}})
            elif abs(y) == 2:
                cells.append({"template": "prefabs/Tiles/Dirt", "transform": {"position": [x, y]},
                              "components": [{"type": "SpriteRenderer", "sprite": random.choice(["Dirt_0", "Dirt_1", "Dirt_2"])}]})
    return {"objects": [
        {"name": "Ambient", "components": [{"type": "Light2D", "lightType": "Global", "color": [1, 1, 1], "intensity": 1}]},
        # The player and the profile come with the run: only its first level makes them.
        *([{"template": "prefabs/Profile"}, {"template": "prefabs/Player/Bunny"}] if first else []),
        {"template": "prefabs/UI/HUD"},
        {"name": "Level", "children": cells},
        {"name": "Points", "children": [{"name": "Start", "transform": {"position": [0, 0]}},
                                        {"name": "End", "transform": {"position": [6, 0]}}]},
        {"name": "Level Manager", "components": [
            {"type": "LevelManager", "nextLevel": next_level, "startPoint": "/Points/Start",
             "randomEndPoint": ["/Points/End"], "levelExit": T('prefabs/World/Level Exit'), "waitToLoad": 1.5,
             "tutorialCode": 1}]},
    ]}


w('scenes/test/Exit A.json', corridor_level("Exit A", "test/Exit B", True),
  'The exit demo, first level: walk right into the exit; the run is saved and test/Exit B follows.')
w('scenes/test/Exit B.json', corridor_level("Exit B", "0", False),
  'The exit demo, second level (reached from test/Exit A, which brings the player).')
print('world templates, controllers and the demo scenes written')
sys.exit(generated.finish())

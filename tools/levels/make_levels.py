#!/usr/bin/env python3
"""Builds the camp, the story levels (assets/scenes/0.json, 1.json, 2.json, 3.json) and the raid,
defense and rounds scenes from the maps in tools/levels/maps/*.txt.

    python3 tools/levels/make_levels.py            # write the scenes
    python3 tools/levels/make_levels.py --check    # fail when a scene is out of date

A map is a grid of characters, one cell per world unit, north at the top. Each map file starts
with a few `key: value` lines (the scene's settings), then a line `map:` and the rows. What each
character means is in LEGEND below; a level may add its own enemy letters with `enemy X: path`.
A `miniboss: {"template": ..., "cell": [x, y], "exit": [x, y]}` line puts a mini boss in the level
with an exit of its own, switched off until the mini boss dies (add `"centred": false` for an exit
the player cannot be standing on when it opens).
The output is plain scene data, one tile per line, so that a change to a map reads as a small
diff. Sprites are picked per cell by a fixed hash of its place, never by a random draw, so the
same map always gives the same file.
"""
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generated  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MAPS = os.path.join(ROOT, "tools", "levels", "maps")
SCENES = os.path.join(ROOT, "assets", "scenes")

# Cells of the level kit. Every cell but bedrock has floor under it, so digging reveals floor.
LEGEND = {
    "#": "wall",
    ".": "floor",
    "d": "dirt",
    ":": "loot dirt",
    "o": "ore spot",
    "g": "gun ore",
    "c": "crate",
    "p": "pot",
    "b": "boulder",
    "i": "stalagmite",
    "^": "spikes",
    "_": "pit",
    "t": "torch",
    "~": "puddle",
    "S": "start point",
    "E": "end point",
    "A": "artefact point",
    "$": "shop point",
    "*": "prop",  # the camp's fixtures are placed by `prop` lines; '*' only reserves floor
    "w": "wave spawn point",  # raid, defense and rounds scenes; rounds use the first
    "H": "bonus exit",  # a bonus exit; in timed scenes where it may open when the time is up
    "N": "den",  # an enemy den; the map's `den:` line says what it spawns
    "&": "companion point",  # where the level's companion (`companion:` line) may appear
}

# Settings a map may give its level session as they are, and the wave template lists it may
# name as template paths.
SESSION_SETTINGS = ["isRaid", "isDefense", "isRounds", "spawnTime", "expBonus", "totalRounds",
                    "totalExp", "raidLevels", "bonusLevels", "isCutscene"]
WAVE_TEMPLATES = ["raidMobs", "raidHordes", "raidElites", "defenseMobs", "defenseElites"]
CENTRE_EXIT_TEMPLATE = "prefabs/World/Centre Exit"
BONUS_EXIT_TEMPLATE = "prefabs/World/Bonus Exit"
DEN_TEMPLATE = "prefabs/Level/Den"

# Brightness of the rings of rock drawn round a level, from the bedrock outwards.
MARGIN_SHADES = [0.62, 0.38, 0.2]

# The character level cap of every scene unless its map sets `maxLvl`.
MAX_LEVEL = 30

# Enemy letters shared by every level (a map may add more with `enemy X: prefabs/...`).
ENEMIES = {
    "L": "prefabs/Enemies/Slime",
    "B": "prefabs/Enemies/Bat",
    "M": "prefabs/Enemies/MoleRat",
    "R": "prefabs/Enemies/Barrel",
    "P": "prefabs/Enemies/Spider",
    "T": "prefabs/Enemies/Beetle",
    "W": "prefabs/Enemies/Worm",
    "C": "prefabs/Enemies/Crab",
    "K": "prefabs/Enemies/Skeleton",
    "G": "prefabs/Enemies/Ghost",
    "X": "prefabs/Enemies/Mimic",
    "Y": "prefabs/Enemies/Spitter",
    "F": "prefabs/Enemies/FireBeetle",
    "O": "prefabs/Enemies/Rocketeer",
    # the special kinds
    "Q": "prefabs/Enemies/Centipede",
    "U": "prefabs/Enemies/Wisp",
    "J": "prefabs/Enemies/Jelly",
    "Z": "prefabs/Enemies/Hexer",
    "V": "prefabs/Enemies/Moth",
    "D": "prefabs/Enemies/SporePod",
    "I": "prefabs/Enemies/RatGunner",
}

# The terrain pieces are the world's templates; the kit adds loot dirt and torches.
TILE_TEMPLATES = {
    "dirt": "prefabs/Tiles/Dirt",
    "loot dirt": "prefabs/Breakable/Dirt Loot",
    "ore spot": "prefabs/Breakable/Ore Spot",
    "gun ore": "prefabs/Breakable/Ores/Gun Ore 1",
    "crate": "prefabs/Breakable/Crate",
    "pot": "prefabs/Breakable/Pot",
    "pit": "prefabs/World/Pit",
    "pit edge": "prefabs/World/Pit Edge",
    "torch": "prefabs/Level/Torch",
    "wall": "prefabs/Tiles/Wall",
    "wall top": "prefabs/Tiles/Wall Top",
    "boulder": "prefabs/Obstacles/Boulder",
    "stalagmite": "prefabs/Obstacles/Stalagmite",
    "spikes": "prefabs/Obstacles/Spike Trap",
    "puddle": "prefabs/World/Puddle",
}
FLOOR_TEMPLATES = {"Floor_Cave": "prefabs/Tiles/Floor", "Floor_Wood": "prefabs/Tiles/Wood Floor",
                   "Floor_Grass": "prefabs/Tiles/Grass Floor"}
EXIT_TEMPLATE = "prefabs/World/Level Exit"

# Physics layers the path grid treats as obstacles: walls and props (0), dirt and ores (3), pits
# (12), dropping obstacles and crates (20).
OBSTACLE_LAYERS = [0, 3, 12, 20]


class MapError(Exception):
    pass


def cell_hash(x, y, salt=0):
    h = (2166136261 ^ salt) & 0xFFFFFFFF
    for v in (x * 73856093, y * 19349663):
        h = ((h ^ (v & 0xFFFFFFFF)) * 16777619) & 0xFFFFFFFF
    return h >> 8


def pick(frames, x, y, salt=0):
    return frames[cell_hash(x, y, salt) % len(frames)]


def parse_map(path):
    settings, rows, props, enemies = {}, [], [], dict(ENEMIES)
    settings["minibosses"] = []
    in_map = False
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if in_map:
                if line.strip() == "":
                    continue
                rows.append(line.rstrip())
                continue
            text = line.split("//", 1)[0].strip()
            if not text:
                continue
            if text == "map:":
                in_map = True
                continue
            key, sep, value = text.partition(":")
            if not sep:
                raise MapError(f"{path}:{lineno}: expected 'key: value' or 'map:'")
            key, value = key.strip(), value.strip()
            if key.startswith("enemy "):
                letter = key[len("enemy "):].strip()
                if len(letter) != 1 or letter in LEGEND:
                    raise MapError(f"{path}:{lineno}: enemy letter must be one free character")
                enemies[letter] = value
            elif key == "miniboss":
                try:
                    guard = json.loads(value)
                except json.JSONDecodeError as e:
                    raise MapError(f"{path}:{lineno}: miniboss is not JSON: {e}")
                if not all(k in guard for k in ("template", "cell", "exit")):
                    raise MapError(f"{path}:{lineno}: miniboss needs template, cell and exit")
                settings["minibosses"].append(guard)
            elif key == "prop":
                try:
                    props.append((lineno, json.loads(value)))
                except json.JSONDecodeError as e:
                    raise MapError(f"{path}:{lineno}: prop is not JSON: {e}")
            else:
                try:
                    settings[key] = json.loads(value)
                except json.JSONDecodeError:
                    settings[key] = value
    if not rows and "generator" in settings:
        return settings, rows, props, enemies  # laid out by the level generator when it starts
    if not rows:
        raise MapError(f"{path}: no map rows")
    width = len(rows[0])
    for y, r in enumerate(rows):
        if len(r) != width:
            raise MapError(f"{path}: row {y + 1} is {len(r)} cells wide, the first row {width}")
    for y, r in enumerate(rows):
        for x, ch in enumerate(r):
            if ch not in LEGEND and ch not in enemies:
                raise MapError(f"{path}: row {y + 1}, column {x + 1}: unknown cell '{ch}'")
    return settings, rows, props, enemies


class SceneWriter:
    def __init__(self, name, settings, rows, props, enemies):
        self.name = name
        self.s = settings
        self.rows = rows
        self.props = props
        self.enemies = enemies
        self.h = len(rows)
        self.w = len(rows[0])
        self.points = {"S": [], "E": [], "A": [], "$": [], "w": [], "H": [], "N": [], "&": []}

    def at(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.rows[y][x]
        return "#"

    def world(self, x, y):
        return [x - self.w / 2 + 0.5, (self.h - 1 - y) - self.h / 2 + 0.5]

    @staticmethod
    def pos(p):
        return [round(p[0], 3), round(p[1], 3)]

    def tile(self, template, x, y, sprite=None, color=None, name=None):
        o = {"template": template}
        if name:
            o["name"] = name
        o["transform"] = {"position": self.pos(self.world(x, y))}
        comp = {}
        if sprite:
            comp["sprite"] = sprite
        if color:
            comp["color"] = color
        if comp:
            o["components"] = [dict({"type": "SpriteRenderer"}, **comp)]
        return o

    def floor_sprite(self, x, y):
        frames = self.s.get("floor", ["Floor_Cave_0", "Floor_Cave_1", "Floor_Cave_2"])
        for area in self.s.get("floorAreas", []):
            x0, y0, x1, y1 = area["cells"]
            if x0 <= x <= x1 and y0 <= y <= y1:
                frames = area["frames"]
        return pick(frames, x, y, 7)

    def build(self):
        tint = self.s.get("dirtTint")
        wall_tint = self.s.get("wallTint")
        floor_tint = self.s.get("floorTint")
        floor, terrain, things, enemies = [], [], [], []
        for y in range(self.h):
            for x in range(self.w):
                ch = self.rows[y][x]
                kind = LEGEND.get(ch)
                if kind == "wall":
                    below_open = self.at(x, y + 1) != "#"
                    if below_open:
                        terrain.append(self.tile(TILE_TEMPLATES["wall"], x, y,
                                                 pick(["Wall_Face_0", "Wall_Face_1"], x, y), wall_tint))
                    else:
                        terrain.append(self.tile(TILE_TEMPLATES["wall top"], x, y,
                                                 pick(["Wall_Top_0", "Wall_Top_1"], x, y), wall_tint))
                    continue
                sprite = self.floor_sprite(x, y)
                f = self.tile(FLOOR_TEMPLATES[sprite.rsplit("_", 1)[0]], x, y, sprite, floor_tint)
                floor.append(f)
                if kind == "dirt":
                    terrain.append(self.tile(TILE_TEMPLATES["dirt"], x, y,
                                             pick(["Dirt_0", "Dirt_1", "Dirt_2", "Dirt_0"], x, y), tint))
                elif kind == "loot dirt":
                    terrain.append(self.tile(TILE_TEMPLATES["loot dirt"], x, y, None, tint))
                elif kind == "torch":
                    torch = self.tile(TILE_TEMPLATES[kind], x, y)
                    if "torchLight" in self.s:
                        torch["components"] = [{"type": "Light2D", "color": self.s["torchLight"]}]
                    things.append(torch)
                elif kind in ("ore spot", "gun ore", "crate", "pot", "boulder", "stalagmite", "spikes", "puddle"):
                    things.append(self.tile(TILE_TEMPLATES[kind], x, y))
                elif kind == "pit":
                    edge = self.at(x, y - 1) != "_"
                    things.append(self.tile(TILE_TEMPLATES["pit edge" if edge else "pit"], x, y))
                elif ch in self.points:
                    self.points[ch].append((x, y))
                elif ch in self.enemies:
                    enemies.append((ch, x, y))
        terrain.extend(self.margin(wall_tint))
        return floor, terrain, things, enemies

    def margin(self, wall_tint):
        """Rock beyond the bedrock, fading into the dark, so that the screen's edge never shows
        the level ending in a straight line. Only a picture: the bedrock ring holds the player."""
        base = wall_tint or [1, 1, 1, 1]
        out = []
        for ring, shade in enumerate(MARGIN_SHADES, 1):
            color = [round(base[0] * shade, 3), round(base[1] * shade, 3), round(base[2] * shade, 3), 1]
            cells = [(x, -ring) for x in range(-ring, self.w + ring)]
            cells += [(x, self.h - 1 + ring) for x in range(-ring, self.w + ring)]
            cells += [(-ring, y) for y in range(-ring + 1, self.h + ring - 1)]
            cells += [(self.w - 1 + ring, y) for y in range(-ring + 1, self.h + ring - 1)]
            for x, y in cells:
                out.append({"transform": {"position": self.pos(self.world(x, y))},
                            "components": [{"type": "SpriteRenderer", "sprite": pick(["Wall_Top_0", "Wall_Top_1"], x, y),
                                            "color": color, "sortingLayer": "Ground"}]})
        return out

    def camera_bounds(self):
        """What the camera may show: the level and the rings of rock round it, past which lies
        nothing to draw."""
        shown = len(MARGIN_SHADES)
        lo = self.world(-shown, self.h - 1 + shown)
        hi = self.world(self.w - 1 + shown, -shown)
        return {"name": "Camera Bounds", "components": [{"type": "CameraBounds",
                "min": self.pos([lo[0] - 0.5, lo[1] - 0.5]), "max": self.pos([hi[0] + 0.5, hi[1] + 0.5])}]}

    def point_objects(self):
        names = {"S": "Start", "E": "End", "A": "Artefact", "$": "Shop", "w": "Spawn", "H": "Bonus", "N": "Den", "&": "Companion"}
        children, refs = [], {}
        for key, cells in self.points.items():
            refs[key] = []
            for i, (x, y) in enumerate(cells):
                n = f"{names[key]} {i}"
                children.append({"name": n, "transform": {"position": self.pos(self.world(x, y))}})
                refs[key].append(f"/Points/{n}")
        return {"name": "Points", "children": children}, refs

    def pickup_manager(self):
        """Vended, crafted and bought guns appear with the spawn effect; "pickupSpawn: [x, y]"
        names the cell where the camp's crafted guns appear."""
        manager = {"type": "PickupManager", "spawnEffect": {"template": "prefabs/Items/Effects/Gun Spawn"}}
        if "pickupSpawn" in self.s:
            manager["pickupSpawn1"] = "/Pickup Spawn 1"
        return manager

    def pickup_spawn(self):
        if "pickupSpawn" not in self.s:
            return []
        return [{"name": "Pickup Spawn 1", "transform": {"position": self.pos(self.world(*self.s["pickupSpawn"]))}}]

    def scene(self):
        floor, terrain, things, enemy_cells = self.build()
        points, refs = self.point_objects()
        if not refs["S"]:
            raise MapError(f"{self.name}: the map has no start point 'S'")
        s = self.s
        manager = {"type": "LevelManager",
                   "nextLevel": str(s["nextLevel"]),
                   "levelExit": {"template": EXIT_TEMPLATE},
                   "randomStartPoint": refs["S"], "randomEndPoint": refs["E"],
                   "randomArtPoint": refs["A"], "randomShopPoint": refs["$"],
                   "Pathfinder": "/Pathfinder",
                   # The camp and the levels come after the tutorial: every save made in them
                   # copies this flag into the profile. The opening's scenes come before it
                   # (`tutorialCode: 0`).
                   "tutorialCode": s.get("tutorialCode", 1)}
        if refs["A"]:
            # The level's artefact: one of the artefact pickups ("artifact: Sneakers"), else the
            # plain plinth.
            art = s.get("artifact")
            manager["Artifact"] = {"template": f"prefabs/Items/Artifacts/{art}" if art
                                   else "prefabs/Level/Artifact"}
        if refs["&"]:
            # The companion met in the level: "companion: Otter" names one of prefabs/Companions/.
            if "companion" not in s:
                raise MapError(f"{self.name}: companion points '&' need a 'companion:' line")
            manager["randomCompanionPoint"] = refs["&"]
            manager["Companion"] = {"template": f"prefabs/Companions/{s['companion']}"}
        if refs["$"]:
            # "shop: prefabs/Level/Secret Shop" puts another merchant at the level's shop spot.
            manager["specialShop"] = {"template": s.get("shop", "prefabs/Level/Special Shop")}
        if s.get("isCamp"):
            manager["isCamp"] = True
        # A boss arena: "boss: normal", "wide" or "tall" (the camera each gets).
        if "boss" in s:
            manager[{"normal": "isBoss", "wide": "isWideBoss", "tall": "isTallBoss"}[s["boss"]]] = True
        if "waitToLoad" in s:
            manager["waitToLoad"] = s["waitToLoad"]
        timer = {"type": "TimerController"}
        extra = self.wave_objects(manager, timer, refs)
        amb = s.get("ambient", [0.8, 0.8, 0.9, 0.6])
        start = self.points["S"][0]
        objects = [
            {"name": "Level Manager", "components": [manager, {"type": "LevelTitle", "title": s["title"]}]},
            {"name": "Timer", "components": [timer]},
            {"name": "Pickup Manager", "components": [self.pickup_manager()]},
            {"name": "Exp Manager", "components": [{"type": "ExpManager", "maxLvl": s.get("maxLvl", MAX_LEVEL)}]},
            {"name": "Player Spawn", "transform": {"position": self.pos(self.world(*start))},
             "components": [{"type": "PlayerSpawn", "player": {"template": s.get("player", "prefabs/Player/Bunny")},
                             "profile": {"template": "prefabs/Profile"}}]},
            {"template": s.get("hud", "prefabs/UI/HUD")},
            {"name": "Music", "components": [{"type": "AudioSource", "clip": s.get("music", "music_level"),
                                              "loop": True, "volume": s.get("musicVolume", 0.45)}]},
            {"name": "Ambient", "components": [{"type": "Light2D", "lightType": "Global",
                                                "color": amb[:3], "intensity": amb[3]}]},
            {"name": "Pathfinder", "components": [{"type": "PathGrid", "width": self.w * 2, "depth": self.h * 2,
                                                   "nodeSize": 0.5, "obstacleLayers": OBSTACLE_LAYERS}]},
            points,
            self.camera_bounds(),
        ] + extra + self.pickup_spawn()
        for lineno, p in self.props:
            if "cell" in p:
                x, y = p.pop("cell")
                off = p.pop("offset", [0, 0])
                wx, wy = self.world(x, y)
                p.setdefault("transform", {})["position"] = self.pos([wx + off[0], wy + off[1]])
            objects.append(p)
        groups = {}
        for ch, x, y in enemy_cells:
            groups.setdefault(self.enemies[ch], []).append((x, y))
        enemy_objs = []
        for template, cells in groups.items():
            base = template.rsplit("/", 1)[-1]
            for i, (x, y) in enumerate(cells):
                enemy_objs.append(self.tile(template, x, y, name=f"{base} {i + 1}"))
        objects.extend(self.guards())
        return objects, floor, terrain, things, enemy_objs

    def guards(self):
        """Each mini boss and the exit it holds: the exit lies switched off until its guard dies."""
        children = []
        for i, g in enumerate(self.s["minibosses"]):
            exit_name = f"Guarded Exit {i}"
            children.append({"name": exit_name, "template": EXIT_TEMPLATE, "active": False,
                             "transform": {"position": self.pos(self.world(*g["exit"]))},
                             "components": [{"type": "LevelExit", "isCenter": g.get("centred", True)}]})
            children.append({"name": g["template"].rsplit("/", 1)[-1], "template": g["template"],
                             "transform": {"position": self.pos(self.world(*g["cell"]))},
                             "components": [{"type": "MiniBossController",
                                             "levelExit": f"/Mini Bosses/{exit_name}"}]})
        return [{"name": "Mini Bosses", "children": children}] if children else []


def wave_objects(self, manager, timer, refs):
    """The waves, dens and timed exits of a scene: the session's wave settings and spawn points;
    in raids and defenses the exits the timer opens (at the first 'E' and 'H') instead of an exit
    placed at the start; in rounds the exit the last round opens; elsewhere a bonus exit at each
    'H'; a den at each 'N'."""
    s = self.s
    for key in SESSION_SETTINGS:
        if key in s:
            manager[key] = s[key]
    for key in WAVE_TEMPLATES:
        if key in s:
            manager[key] = [{"template": t} for t in s[key]]
    if refs["w"]:
        manager["spawnPoints"] = refs["w"]
    if "timeValue" in s:
        timer["timeValue"] = s["timeValue"]
    out = []

    def exit_at(name, template, cell):
        return {"template": template, "name": name, "active": False,
                "transform": {"position": self.pos(self.world(*cell))}}

    timed = s.get("isRaid") or s.get("isDefense")
    if timed or s.get("isRounds"):
        if not self.points["E"]:
            raise MapError(f"{self.name}: a timed or rounds scene needs an end point 'E'")
        manager["randomEndPoint"] = []
        exit_name = "Timer Exit" if timed else "Round Exit"
        out.append(exit_at(exit_name, CENTRE_EXIT_TEMPLATE, self.points["E"][0]))
        if timed:
            timer["levelExit"] = "/" + exit_name
        else:
            manager["levelExit"] = "/" + exit_name
        if timed and self.points["H"]:
            out.append(exit_at("Timer Bonus Exit", BONUS_EXIT_TEMPLATE, self.points["H"][0]))
            timer["bonusLevelExit"] = "/Timer Bonus Exit"
    else:
        for i, cell in enumerate(self.points["H"]):
            out.append({"template": BONUS_EXIT_TEMPLATE, "name": f"Bonus Exit {i}",
                        "transform": {"position": self.pos(self.world(*cell))}})
    if self.points["N"]:
        if "den" not in s:
            raise MapError(f"{self.name}: dens 'N' need a 'den:' line")
        for i, cell in enumerate(self.points["N"]):
            out.append({"template": DEN_TEMPLATE, "name": f"Den {i + 1}",
                        "transform": {"position": self.pos(self.world(*cell))},
                        "components": [dict({"type": "SpawnManager"}, **s["den"])]})
    return out


SceneWriter.wave_objects = wave_objects


def dump_scene(name, settings, parts):
    objects, floor, terrain, things, enemies = parts

    def one(o):
        return json.dumps(o, separators=(", ", ": "))

    out = [generated.header(),
           f"// Scene \"{name}\": {settings['title']}, drawn in tools/levels/maps/{name}.txt: edit the map",
           "// and run the script again.",
           "{", ' "objects": [']
    lines = [one(o) for o in objects]
    groups = [("Floor", floor), ("Terrain", terrain), ("Things", things), ("Enemies", enemies)]
    for gname, items in groups:
        if not items:
            continue
        body = ",\n    ".join(one(i) for i in items)
        lines.append('{"name": "' + gname + '", "children": [\n    ' + body + "\n  ]}")
    out.append("  " + ",\n  ".join(lines))
    out.append(" ]")
    out.append("}")
    return "\n".join(out) + "\n"


def generated_scene(name, settings):
    """A level laid out when it starts: the session, the player and the HUD as in a drawn level,
    and the level generator with the room kit of tools/levels/make_rooms.py. The map file gives
    the title, the next level and the generator's layout (`generator: {...}`)."""
    import make_rooms
    s = settings
    gen = dict(make_rooms.generator_fields(), **s["generator"])
    gen.update({"type": "LevelGeneratorEndless", "generatorPoint": "/Generator Point", "Pathfinder": "/Pathfinder"})
    amb = s.get("ambient", [0.8, 0.8, 0.9, 0.6])
    manager = {"type": "LevelManager", "nextLevel": str(s["nextLevel"]), "startPoint": "/Points/Start",
               "Pathfinder": "/Pathfinder", "tutorialCode": 1}
    objects = [
        {"name": "Level Manager", "components": [manager, {"type": "LevelTitle", "title": s["title"]}]},
        {"name": "Timer", "components": [{"type": "TimerController"}]},
        {"name": "Pickup Manager", "components": [{"type": "PickupManager",
                                                    "spawnEffect": {"template": "prefabs/Items/Effects/Gun Spawn"}}]},
        {"name": "Exp Manager", "components": [{"type": "ExpManager", "maxLvl": s.get("maxLvl", MAX_LEVEL)}]},
        {"name": "Player Spawn", "components": [{"type": "PlayerSpawn", "player": {"template": s.get("player", "prefabs/Player/Bunny")},
                                                 "profile": {"template": "prefabs/Profile"}}]},
        {"template": "prefabs/UI/HUD"},
        {"name": "Music", "components": [{"type": "AudioSource", "clip": s.get("music", "music_level"),
                                          "loop": True, "volume": s.get("musicVolume", 0.45)}]},
        {"name": "Ambient", "components": [{"type": "Light2D", "lightType": "Global", "color": amb[:3], "intensity": amb[3]}]},
        # The generator fits the grid to the rooms it lays out. Nodes of one tile: a winding walk
        # spans far more ground than a drawn level, and the rooms' narrowest ways are doorways
        # four tiles wide.
        {"name": "Pathfinder", "components": [{"type": "PathGrid", "nodeSize": 1, "obstacleLayers": OBSTACLE_LAYERS}]},
        {"name": "Points", "children": [{"name": "Start"}]},
        {"name": "Generator Point"},
        {"name": "Level Generator", "components": [gen]},
    ]
    out = [generated.header(),
           f"// Scene \"{name}\": {s['title']}, laid out by its level generator when it starts; the",
           f"// settings are in tools/levels/maps/{name}.txt, the rooms in tools/levels/make_rooms.py.",
           "{", ' "objects": [']
    out.append("  " + ",\n  ".join(json.dumps(o, separators=(", ", ": ")) for o in objects))
    out.append(" ]")
    out.append("}")
    return "\n".join(out) + "\n"


def main(argv):
    generated.start("tools/levels/make_levels.py", argv)
    for fname in sorted(os.listdir(MAPS)):
        if not fname.endswith(".txt"):
            continue
        name = fname[:-4]
        settings, rows, props, enemies = parse_map(os.path.join(MAPS, fname))
        for key in ("title", "nextLevel"):
            if key not in settings:
                raise MapError(f"{fname}: missing '{key}:'")
        if "generator" in settings:
            generated.emit(os.path.join(SCENES, name + ".json"), generated_scene(name, settings))
            continue
        text = dump_scene(name, settings, SceneWriter(name, settings, rows, props, enemies).scene())
        generated.emit(os.path.join(SCENES, name + ".json"), text)
    return generated.finish()


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except MapError as e:
        print(e, file=sys.stderr)
        sys.exit(2)

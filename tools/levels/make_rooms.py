#!/usr/bin/env python3
"""Builds the room kit of the generated levels (assets/templates/prefabs/Rooms/), the puddle and
its ripples.

    python3 tools/levels/make_rooms.py            # write the templates
    python3 tools/levels/make_rooms.py --check    # fail when a template is out of date

A generated level is a walk over cells of 18 x 10 tiles. Each cell gets an outline: the ring of
stone round the cell with a doorway (4 tiles wide) towards every neighbouring cell, and the floor.
Into every outline goes a room centre: what the room holds (dirt, ores, props, enemies, pickups,
an artefact, the exit). Centres are drawn below as maps of the middle 14 x 6 tiles, north at the
top, in the letters of tools/levels/make_levels.py plus the few of CENTRE_LEGEND. The tile of
floor between a centre and the walls stays free: a shop outline keeps its vendor and displays
there, and a centre can never wall in a doorway.

The doorways meet in the middle of the room: the two middle rows and the two middle columns (the
lanes) never hold anything that cannot be dug or walked through, so every room leads to each of
its doorways whatever centre it got. The script refuses a map that breaks this.
"""
import json
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, HERE)
import generated  # noqa: E402
import make_levels as kit  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "assets")

W, H = 18, 10            # a cell in tiles; the generator's xOffset and yOffset
INNER_W, INNER_H = 14, 6      # a centre's map: the room inside a tile of floor along the walls
DOOR_COLUMNS = range(7, 11)  # tiles of the top and bottom doorways
DOOR_ROWS = range(3, 7)      # tiles of the side doorways
LANE_COLUMNS = (6, 7)        # map columns of the north-south lane
LANE_ROWS = (2, 3)           # map rows of the east-west lane (from the top)

ROOM_LAYER = 2               # the layout cells' layer (the generator's whatIsRoom)
PUDDLE_LAYER = 4             # run/GameRules.h: kPuddleLayer

# Letters of the centre maps beyond the level kit's.
CENTRE_LEGEND = {
    "~": "puddle",
    "x": "loot point",
    "+": "timed buff",
    "h": "heart",
    "k": "key",
    "A": "artefact",
    "$": "shop",
}
# What may stand in a lane: it can be dug, broken or walked over.
LANE_OK = set(".d:ocp~x+hkt") | set(kit.ENEMIES)

BUFFS = ["prefabs/Items/Pickups/Exp Bonus", "prefabs/Items/Pickups/Parts Bonus"]
PICKUPS = {"h": "prefabs/Items/Pickups/Heart", "k": "prefabs/Items/Pickups/Key"}
SHOP_GUN_ORE = "prefabs/Breakable/Ores/Shop Ores/Shop Gun Display"


class RoomError(Exception):
    pass


def T(path):
    return {"template": path}


def at(x, y):
    return {"position": [round(x, 3), round(y, 3)]}


def tile_pos(i, j):
    """Local centre of tile (i, j) of the cell, i from the west, j from the south."""
    return i - (W - 1) / 2, j - (H - 1) / 2


def inner_pos(col, row):
    """Local centre of a centre map's letter (column from the west, row from the top)."""
    return tile_pos(col + 2, INNER_H + 1 - row)


# ---- outlines -----------------------------------------------------------------------------------

def is_gap(i, j, opens):
    return ((j == H - 1 and "up" in opens and i in DOOR_COLUMNS) or
            (j == 0 and "down" in opens and i in DOOR_COLUMNS) or
            (i == 0 and "left" in opens and j in DOOR_ROWS) or
            (i == W - 1 and "right" in opens and j in DOOR_ROWS))


def is_wall(i, j, opens, extra):
    if (i, j) in extra:
        return True
    ring = i in (0, W - 1) or j in (0, H - 1)
    return ring and not is_gap(i, j, opens)


def outline(name, opens, comment, extra_walls=(), pits=(), shop=None, salt=0):
    """The ring with its doorways, inner walls `extra_walls` (tile coordinates), pits, and for a
    shop its vendor and displays along the back wall."""
    extra = set(extra_walls)
    walls, floor, things = [], [], []
    for j in range(H):
        for i in range(W):
            x, y = tile_pos(i, j)
            if is_wall(i, j, opens, extra):
                face = j > 0 and not is_wall(i, j - 1, opens, extra)
                frames = ["Wall_Face_0", "Wall_Face_1"] if face else ["Wall_Top_0", "Wall_Top_1"]
                walls.append({"template": kit.TILE_TEMPLATES["wall" if face else "wall top"],
                              "transform": at(x, y),
                              "components": [{"type": "SpriteRenderer",
                                              "sprite": kit.pick(frames, i, j, salt)}]})
                continue
            if (i, j) in pits:
                edge = (i, j + 1) not in pits
                things.append({"template": kit.TILE_TEMPLATES["pit edge" if edge else "pit"],
                               "transform": at(x, y)})
    # The floor goes in blocks of 2 x 2 tiles over the whole cell (the walls cover their part):
    # a quarter of the objects a floor of single tiles would take.
    for bj in range(H // 2):
        for bi in range(W // 2):
            x, y = tile_pos(2 * bi + 0.5, 2 * bj + 0.5)
            floor.append({"template": kit.FLOOR_TEMPLATES["Floor_Cave"], "transform": at(x, y),
                          "components": [{"type": "SpriteRenderer",
                                          "sprite": kit.pick(["Floor_Cave_Wide_0", "Floor_Cave_Wide_1",
                                                              "Floor_Cave_Wide_2"], bi, bj, 7 + salt)}]})
    # Torches in the two corners away from the doorways light the room once the player is near.
    torches = [{"template": kit.TILE_TEMPLATES["torch"], "transform": at(*tile_pos(i, j))}
               for i, j in ((1, H - 2), (W - 2, H - 2)) if (i, j) not in extra]
    children = [{"name": "Walls", "children": walls}, {"name": "Floor", "children": floor}]
    if things:
        children.append({"name": "Pits", "children": things})
    if shop:
        children.append({"name": "Shop", "children": shop})
    children.append({"name": "Contents", "children": torches})
    room = {"name": name, "components": [{"type": "Room"},
                                         {"type": "RoomOutlines", "Contents": "Contents"}],
            "children": children}
    return room, comment


OPENINGS = {
    "singleUp": ("Single Up", ["up"]),
    "singleDown": ("Single Down", ["down"]),
    "singleRight": ("Single Right", ["right"]),
    "singleLeft": ("Single Left", ["left"]),
    "upDown": ("Up Down", ["up", "down"]),
    "upLeft": ("Up Left", ["up", "left"]),
    "upRight": ("Up Right", ["up", "right"]),
    "downLeft": ("Down Left", ["down", "left"]),
    "downRight": ("Down Right", ["down", "right"]),
    "leftRight": ("Left Right", ["left", "right"]),
    "upDownLeft": ("Up Down Left", ["up", "down", "left"]),
    "upDownRight": ("Up Down Right", ["up", "down", "right"]),
    "downLeftRight": ("Down Left Right", ["down", "left", "right"]),
    "leftRightUp": ("Left Right Up", ["left", "right", "up"]),
    "upDownLeftRight": ("Up Down Left Right", ["up", "down", "left", "right"]),
}

# Stone shoulders that narrow a corridor to the side doorways' height, and a row of pits on each
# side of the last one.
NARROW = [(i, j) for i in range(3, W - 3) for j in (1, 2, H - 3, H - 2)]
PIT_ROWS = [(i, j) for i in range(2, W - 2) for j in (1, H - 2)]
CORRIDORS = [
    ("Corridor 0", [], [], "The corridor: a plain hall between its two side doorways."),
    ("Corridor 1", NARROW, [], "A narrow corridor: stone shoulders leave only the doorways' height."),
    ("Corridor 2", [], PIT_ROWS, "A corridor along two rows of pits."),
]


def shop_items(back, variant):
    """The vendor and three gun displays along the back wall (`back`: the wall facing the
    doorway); the two variants of a side put the vendor at either end."""
    if back in ("up", "down"):
        j = H - 2 if back == "up" else 1
        spots = [(i, j) for i in (3, 6, 11, 14)]
    else:
        i = W - 2 if back == "right" else 1
        spots = [(i, j) for j in (2, 4, 5, 7)]
    if variant:
        spots = spots[::-1]
    vendor, displays = spots[0], spots[1:]
    out = [{"template": "prefabs/Level/Special Shop", "name": "Vendor", "transform": at(*tile_pos(*vendor))}]
    for n, spot in enumerate(displays):
        out.append({"template": SHOP_GUN_ORE, "name": "Display %d" % n, "transform": at(*tile_pos(*spot))})
    return out


# Shop outlines by their entry: 0 and 1 open down, 2 and 3 left, 4 right, 5 up.
SHOPS = [("down", "up", 0), ("down", "up", 1), ("left", "right", 0), ("left", "right", 1),
         ("right", "left", 0), ("up", "down", 0)]


# ---- centres ------------------------------------------------------------------------------------

def parse_centre(name, text):
    rows = [r.strip() for r in text.split("\n") if r.strip()]
    if len(rows) != INNER_H or any(len(r) != INNER_W for r in rows):
        raise RoomError(f"{name}: a centre map is {INNER_W} x {INNER_H} letters")
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            if ch not in kit.LEGEND and ch not in CENTRE_LEGEND and ch not in kit.ENEMIES:
                raise RoomError(f"{name}: row {r + 1}, column {c + 1}: unknown letter '{ch}'")
            in_lane = r in LANE_ROWS or c in LANE_COLUMNS
            if in_lane and ch not in LANE_OK:
                raise RoomError(f"{name}: row {r + 1}, column {c + 1}: '{ch}' would block a lane")
    return rows


def centre_tiles(name, rows, artefact=None):
    """The centre's terrain (always there, on the path grid), contents (switched by distance),
    enemies (switched by distance) and loot points."""
    terrain, contents, enemies, loot = [], [], [], []
    counts = {}
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            x, y = inner_pos(c, r)
            kind = kit.LEGEND.get(ch) or CENTRE_LEGEND.get(ch)
            if ch in kit.ENEMIES and ch not in kit.LEGEND:
                template = kit.ENEMIES[ch]
                base = template.rsplit("/", 1)[-1]
                counts[base] = counts.get(base, 0) + 1
                enemies.append({"template": template, "name": f"{base} {counts[base]}", "transform": at(x, y)})
            elif kind == "dirt":
                terrain.append({"template": kit.TILE_TEMPLATES["dirt"], "transform": at(x, y),
                                "components": [{"type": "SpriteRenderer",
                                                "sprite": kit.pick(["Dirt_0", "Dirt_1", "Dirt_2", "Dirt_0"], c, r, len(name))}]})
            elif kind in ("loot dirt", "ore spot", "gun ore", "crate", "pot", "boulder", "stalagmite", "spikes"):
                terrain.append({"template": kit.TILE_TEMPLATES[kind], "transform": at(x, y)})
            elif kind == "pit":
                edge = r == 0 or rows[r - 1][c] != "_"
                terrain.append({"template": kit.TILE_TEMPLATES["pit edge" if edge else "pit"], "transform": at(x, y)})
            elif kind == "wall":
                terrain.append({"template": kit.TILE_TEMPLATES["wall top"], "transform": at(x, y),
                                "components": [{"type": "SpriteRenderer", "sprite": kit.pick(["Wall_Top_0", "Wall_Top_1"], c, r)}]})
            elif kind == "torch":
                contents.append({"template": kit.TILE_TEMPLATES["torch"], "transform": at(x, y)})
            elif kind == "puddle":
                contents.append({"template": "prefabs/World/Puddle", "transform": at(x, y),
                                 "components": [{"type": "SpriteRenderer", "sprite": "Puddle_%d" % ((c + r) % 2)}]})
            elif kind == "timed buff":
                contents.append({"template": BUFFS[(c + r) % len(BUFFS)], "transform": at(x, y)})
            elif kind in ("heart", "key"):
                contents.append({"template": PICKUPS[ch], "transform": at(x, y)})
            elif kind == "artefact":
                terrain.append({"template": artefact or "prefabs/Level/Artifact", "transform": at(x, y)})
            elif kind == "shop":
                terrain.append({"template": "prefabs/Level/Special Shop", "transform": at(x, y)})
            elif kind == "loot point":
                loot.append({"name": "Loot Point %d" % len(loot), "transform": at(x, y)})
    return terrain, contents, enemies, loot


def centre(name, comment, maps, artefact=None, gun_loot=None, exit_=False, distance=0):
    """A room centre: one map, or several of which one is picked when the room starts."""
    parsed = [parse_centre(name, m) for m in maps]
    children, fields = [], {"type": "RoomCenter", "Contents": "Contents", "Enemies": "Enemies"}
    contents, enemies, loot_points, map_paths = [], [], [], []
    for n, rows in enumerate(parsed):
        terrain, cont, enem, loot = centre_tiles(f"{name} {n}", rows, artefact)
        contents += cont
        enemies += enem
        loot_points += loot
        if len(parsed) == 1:
            children.append({"name": "Terrain", "children": terrain})
        else:
            children.append({"name": f"Map {n}", "active": False, "children": terrain})
            map_paths.append(f"Map {n}")
    if exit_:
        children.append({"template": kit.EXIT_TEMPLATE, "name": "Level Exit", "transform": at(0, 0)})
    children.append({"name": "Contents", "children": contents})
    children.append({"name": "Enemies", "children": enemies})
    if loot_points:
        children.append({"name": "Loot Points", "children": loot_points})
        fields["lootPoints1"] = [f"Loot Points/{p['name']}" for p in loot_points]
    if gun_loot:
        fields["gunLoot"] = T(gun_loot)
    if map_paths:
        fields["maps"] = map_paths
        fields["randomMap"] = True
    if distance:
        children.append({"name": "Centre Point", "transform": at(0, 0)})
        fields["centerPoint"] = "Centre Point"
        fields["Distance"] = distance
    return {"name": name, "components": [fields], "children": children}, comment


CENTRES = {
    "Start": centre("Start", "The first room: open floor round the player, a torch and a crate.", ["""
        dd..........dd
        d............d
        ..............
        ......~~......
        d............d
        dd...c......dd
    """]),
    "End": centre("End", "The last room: the way down in the middle, rubble round the walls.", ["""
        ..............
        .....t...t....
        ..............
        ..............
        ......~~......
        d....p......od
    """], exit_=True),
    "Loot 1": centre("Loot 1", "A treasure pocket: ore in packed dirt, a gun ore at one of three spots.", ["""
        dx:ddd..dd:dxd
        d.....dd....dd
        ..............
        ..............
        d..c..dd..p..d
        ddo:dd..dd:oxd
    """], gun_loot="prefabs/Breakable/Ores/Gun Ore 1"),
    "Loot 2": centre("Loot 2", "A crate store: crates and pots, two ore veins, a gun ore at one of two spots.", ["""
        ..............
        .ddo...x...odd
        ..............
        ..............
        dd:.....t..:dd
        ..x.........~~
    """], gun_loot="prefabs/Breakable/Ores/Gun Ore 1"),
    "Mob 1": centre("Mob 1", "A slime hall with a few dirt mounds.", ["""
        ...L......L...
        ...dd....dd...
        .....L........
        .........L....
        ...dd....dd...
        ...L..~~..L...
    """]),
    "Mob 2": centre("Mob 2", "A bat roost over a puddle.", ["""
        ..B...t...B...
        ..............
        ...B......B...
        .....~~~......
        .........B....
        ..............
    """]),
    "Mob 3": centre("Mob 3", "The mole rats' burrow, with a barrel in its mouth.", ["""
        dd..M......ddd
        d.............
        ..M.....R.....
        .........M....
        d.............
        dd..p....M..dd
    """]),
    "Elite 1": centre("Elite 1", "Spiders and a spitter among boulders.", ["""
        .P.........P..
        ...dd....dd...
        ......Y.......
        ..............
        ...dd....dd...
        .P....~~...P..
    """]),
    "Elite 2": centre("Elite 2", "A beetle ledge: beetles on the dirt, a fire beetle below.", ["""
        d............d
        ...T..........
        ..............
        .......F......
        ..........T...
        d....~~......d
    """]),
    "Mob 4": centre("Mob 4", "A drift of wisps and jellies over soft dirt.", ["""
        ..U.......J...
        ...dd....dd...
        ..............
        .....J....U...
        ...dd....dd...
        ......~~......
    """]),
    "Mob 5": centre("Mob 5", "A centipede's run, with spore pods in the corners.", ["""
        D............D
        ..............
        ......Q.......
        ..............
        ..............
        D.....~~.....d
    """]),
    "Elite 3": centre("Elite 3", "A hexer's shrine: the hexer behind pillars, rat gunners and a moth.", ["""
        ..I........I..
        ...dd....dd...
        ......Z.......
        ..............
        ...dd.V..dd...
        ......~~......
    """]),
    "Upgrade 1": centre("Upgrade 1", "An artefact on its plinth in a lit alcove.", ["""
        ..............
        dd..........dd
        ..............
        ..............
        dd..........dd
        ..............
    """], artefact="prefabs/Items/Artifacts/Damage Charm"),
    "Upgrade 2": centre("Upgrade 2", "An artefact behind dirt, guarded by two slimes.", ["""
        d..dAdd.ddd..d
        ...L.dddd.L...
        ..............
        ..............
        ..............
        d....~~......d
    """], artefact="prefabs/Items/Artifacts/Critical Charm"),
    "Buff 1": centre("Buff 1", "A bonus for the rest of the run, waiting on clean floor.", ["""
        dd..........dd
        d.....+......d
        ..............
        ..............
        d............d
        dd...~~.....dd
    """]),
    "Special 1": centre("Special 1", "A travelling vendor's camp with its gem ore.", ["""
        .t......t...d.
        .............o
        ..............
        ..............
        o.............
        d.....~~......
    """]),
    "Corridor": centre("Corridor", "The corridor's hazards: spike traps and falling stalagmites beside the middle rows.", ["""
        ..............
        .^...i....^.i.
        ..............
        ..............
        ..i..^....i..^
        ..............
    """], distance=30),
    "Room 1": centre("Room 1", "An ordinary dig: one of two layouts of dirt and ore.", ["""
        ddodd.dd.ddodd
        dd............
        ..............
        .d.....d......
        d...dd....d.dd
        do:ddd..dddodd
    """, """
        ..dod.dd.dod..
        ....d........d
        ..............
        ..............
        d....dd.....d.
        d.:..dd..:...d
    """]),
    "Room 2": centre("Room 2", "A cave with a slime or two in one of two layouts.", ["""
        ddd..L.....ddd
        dd..........dd
        ..............
        .......L......
        dd..........dd
        ddd...~~...ddd
    """, """
        dd...dd.....dd
        ...L.do.......
        ..............
        ..............
        .......do..L..
        dd.....dd...dd
    """]),
    "Room 3": centre("Room 3", "A wet cave: puddles between dirt banks.", ["""
        d~~..........d
        ..~.dd..dd....
        ..............
        ..............
        ....dd..dd.~~.
        d..........~.d
    """]),
    "Room 4": centre("Room 4", "A rubble room of crates and pots.", ["""
        .dd........dd.
        .d..c....c..d.
        ..............
        ..............
        .d..p....p..d.
        .dd...B....dd.
    """]),
}

CENTRE_KINDS = {
    "centerStart": "Start",
    "centerEnd": "End",
    "lootRooms": ["Loot 1", "Loot 2"],
    "upgradeRooms": ["Upgrade 1", "Upgrade 2"],
    "timedBuffRooms": ["Buff 1"],
    "mobRooms": ["Mob 1", "Mob 2", "Mob 3", "Mob 4", "Mob 5"],
    "mobRooms2": ["Elite 1", "Elite 2", "Elite 3"],
    "specialRooms": ["Special 1"],
    "corridorRooms": ["Corridor"],
    "potentialCenters": ["Room 1", "Room 2", "Room 3", "Room 4"],
}

ROOMS = "prefabs/Rooms"


def generator_fields():
    """The generator's templates, for the scenes (make_levels.py writes them in)."""
    rooms = {key: [T(f"{ROOMS}/Outlines/{name}")] for key, (name, _) in OPENINGS.items()}
    rooms["Corridor"] = [T(f"{ROOMS}/Outlines/{name}") for name, _, _, _ in CORRIDORS]
    rooms["Shop"] = [T(f"{ROOMS}/Outlines/Shop {n}") for n in range(len(SHOPS))]
    fields = {"layoutRoom": T(f"{ROOMS}/Layout Room"), "xOffset": W, "yOffset": H,
              "whatIsRoom": 1 << ROOM_LAYER, "rooms": rooms,
              "startColor": [0.55, 1, 0.6, 1], "endColor": [0.55, 0.8, 1, 1]}
    for key, names in CENTRE_KINDS.items():
        if isinstance(names, str):
            fields[key] = T(f"{ROOMS}/Centres/{names}")
        else:
            fields[key] = [T(f"{ROOMS}/Centres/{n}") for n in names]
    return fields


def write(rel, obj, comment):
    generated.emit(os.path.join(ASSETS, rel), generated.header() + "\n// " + comment + "\n"
                   + json.dumps(obj, indent=1) + "\n")


def main(argv):
    generated.start("tools/levels/make_rooms.py", argv)
    write(f"templates/{ROOMS}/Layout Room.json", {
        "name": "Layout Room", "layer": ROOM_LAYER,
        "components": [{"type": "SpriteRenderer", "sprite": "Floor_Cave_0", "sortingLayer": "Background",
                        "sortingOrder": -10},
                       {"type": "CircleCollider2D", "radius": 0.1, "isTrigger": True}]},
        "One stop of the generator's walk: found by its collider while the level is laid out.")
    for key, (name, opens) in OPENINGS.items():
        room, comment = outline(name, opens, f"A room outline open {', '.join(opens)}.")
        write(f"templates/{ROOMS}/Outlines/{name}.json", room, comment)
    for n, (name, walls, pits, comment) in enumerate(CORRIDORS):
        room, comment = outline(name, ["left", "right"], comment, extra_walls=walls, pits=pits, salt=n)
        write(f"templates/{ROOMS}/Outlines/{name}.json", room, comment)
    for n, (opening, back, variant) in enumerate(SHOPS):
        room, comment = outline(f"Shop {n}", [opening], f"A dead end turned shop, open {opening}: "
                                "the vendor and three gun displays along the far wall.",
                                shop=shop_items(back, variant), salt=n)
        write(f"templates/{ROOMS}/Outlines/Shop {n}.json", room, comment)
    for name, (room, comment) in CENTRES.items():
        write(f"templates/{ROOMS}/Centres/{name}.json", room, comment)

    # Puddles and their ripples.
    write("animations/World/Ripple.controller.json", {
        "states": [{"name": "Ripple", "clip": {"sampleRate": 10, "tracks": [
            {"property": "sprite", "frames": ["Ripple_0", "Ripple_1", "Ripple_2", "Ripple_3"]}]}}]},
        "A ripple spreading once.")
    for name, colour in (("Ripple", [1, 1, 1, 0.85]), ("Ripple Boss", [0.8, 0.95, 1, 1])):
        write(f"templates/prefabs/Effects/{name}.json", {
            "name": name, "transform": {"scale": [1.5, 1.5] if name == "Ripple Boss" else [1, 1]},
            "components": [{"type": "SpriteRenderer", "sprite": "Ripple_0", "sortingLayer": "Ground",
                            "sortingOrder": 3, "color": colour},
                           {"type": "Animator", "controller": "World/Ripple"},
                           {"type": "DestroyOnTime", "countDown": 0.4}]},
            "Rings on the water where something walks through a puddle." if name == "Ripple"
            else "The wider rings of a boss's step in a puddle.")
    write("templates/prefabs/World/Puddle.json", {
        "name": "Puddle", "layer": PUDDLE_LAYER,
        "components": [{"type": "SpriteRenderer", "sprite": "Puddle_0", "sortingLayer": "Background",
                        "sortingOrder": 1},
                       {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": True},
                       {"type": "PuddleScript", "Effect": T("prefabs/Effects/Ripple"),
                        "Effect2": T("prefabs/Effects/Ripple Boss")}]},
        "A tile of standing water: walkers leave ripples; bullets fly over it.")
    return generated.finish()


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except RoomError as e:
        print(e, file=sys.stderr)
        sys.exit(2)

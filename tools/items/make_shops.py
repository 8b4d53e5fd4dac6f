#!/usr/bin/env python3
"""Writes the templates of the camp's economy and the level shops: the three gun vending
machines, the gun rack, the grenade bench and its grenade pickups, the gem merchant with its
items (one of them timed), and the coin merchant's stall that stands at a level's shop spot
("prefabs/Level/Special Shop") with the items it sells. Prices are set here. Run from anywhere;
the output is committed."""
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import generated  # noqa: E402

generated.start("tools/items/make_shops.py")

A = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
PICKUP_LAYER = 14  # meets only the player

# Prices (designer values).
GEM_MACHINE_COST = 40       # the regular gem machine
PREMIUM_MACHINE_COST = 120  # the premium gem machine: rare and legendary guns only
BENCH_PARTS = 15            # one grenade
COIN_ITEMS = [("Heart", "prefabs/Items/Pickups/Heart", "Icon_Heart", 12),
              ("Ammo", "prefabs/Items/Pickups/Ammo Box", "Icon_Ammo", 8),
              ("Shield", "prefabs/Items/Pickups/Shield", "Icon_Shield", 20)]
GEM_ITEMS = [("Daily Gun", "prefabs/Items/Weapon Pickups/RocketLauncher", "RocketLauncher", 150, True),
             ("Parts Crate", "prefabs/Shop/Goods/Parts Crate", "Icon_Parts", 30, False)]
GRENADES = [("Frag", 1), ("Bomb", 2), ("Stun", 3)]
GRENADE_TEMPLATES = [{"template": "prefabs/Items/Grenades/" + g} for g, _ in GRENADES]


def write(path, data, comment):
    generated.emit(os.path.join(A, "templates", path + ".json"),
                   generated.header() + "\n// " + comment + "\n" + json.dumps(data, indent=1) + "\n")


def T(path):
    return {"template": path}


def sprite(name, order=0, layer="Objects", color=None):
    c = {"type": "SpriteRenderer", "sprite": name, "sortingLayer": layer, "sortingOrder": order}
    if color:
        c["color"] = color
    return c


def bubble(name, words, y, color="#f5f1e6", size=20, active=False):
    """A line of text over the world (a prompt, a speech bubble, a countdown)."""
    n = {"name": name, "transform": {"position": [0, y]},
         "components": [{"type": "FloatingLabel", "riseSpeed": 0, "fadeTime": 0}],
         "children": [{"name": "Canvas", "components": [
             {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "sortingOrder": 4}],
             "children": [{"name": "Label", "components": [
                 {"type": "RectTransform", "sizeDelta": [320, 40]},
                 {"type": "Text", "text": words, "font": "Bold", "fontSize": size, "alignment": "MiddleCenter",
                  "horizontalOverflow": "Overflow", "color": color}]}]}]}
    if not active:
        n["active"] = False
    return n


def zone(size, offset=(0, 0)):
    return {"type": "BoxCollider2D", "isTrigger": True, "size": list(size), "offset": list(offset)}


def solid(size, offset=(0, 0)):
    return {"type": "BoxCollider2D", "size": list(size), "offset": list(offset)}


# ---- effects and goods ----

write("prefabs/Items/Effects/Gun Spawn", {
    "name": "Gun Spawn",
    "components": [sprite("Sparkle_0", 6, "Effects"), {"type": "Animator", "controller": "Effects/CritHit"},
                   {"type": "AudioSource", "clip": "vend"}, {"type": "DestroyOnTime", "countDown": 1.0}]},
    "A sparkle and the machine's clunk where a vended, crafted or bought item appears.")
write("prefabs/Items/Effects/Shop Sale", {
    "name": "Shop Sale",
    "components": [{"type": "AudioSource", "clip": "shop_buy"}, {"type": "DestroyOnTime", "countDown": 1.0}]},
    "The coins counted onto a merchant's counter.")

write("prefabs/Shop/Goods/Parts Crate", {
    "name": "Parts Crate", "tag": "Pickups", "layer": PICKUP_LAYER,
    "components": [sprite("Parts_0", 3), {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.45},
                   {"type": "CoinPickup", "isParts": True, "partsValue": 25, "waitToBeCollected": 0.3,
                    "impactEffect": T("prefabs/Items/Effects/Parts Collect")}]},
    "Twenty-five parts in one pickup: what the gem merchant's crate holds.")

for name, code in GRENADES:
    write("prefabs/Items/Grenade Pickups/" + name, {
        "name": name + " Grenades", "tag": "Pickups", "layer": PICKUP_LAYER,
        "components": [sprite("Icon_Grenade", 3, color=[1, 1, 1, 1]),
                       {"type": "BoxCollider2D", "isTrigger": True, "size": [0.7, 0.7]},
                       {"type": "Pickups", "isBomb": True, "bombCode": code, "bombs": GRENADE_TEMPLATES,
                        "theBody": ".", "statUpMsg": "Message", "waitToBeCollected": 0.3,
                        "ammoPickup": T("prefabs/Items/Effects/Ammo Collect")}],
        "children": [bubble("Message", name + " grenades!", 1.0, "#ffe45c")]},
        "A grenade-type pickup: the player's grenades become %s grenades." % name.lower())


# ---- the camp ----

def machine(name, frame, kind, fields, light):
    prompt = {"VendingMachine2": "Watch an ad for a gun",
              }.get(kind, "A gun for %d gems" % fields.get("cost", 0))
    refusal = {"VendingMachine2": "Out of guns today: come back tomorrow"}.get(kind, "Not enough gems")
    c = {"type": kind, "Message1": "Prompt", "Message2": "Refusal"}
    c.update(fields)
    kids = [bubble("Prompt", prompt, 2.0), bubble("Refusal", refusal, 2.0, "#f0644d")]
    if kind != "VendingMachine2":
        c["coolDown"] = "Cooldown/Canvas/Label"
        kids.append(bubble("Cooldown", "00:10", 2.0, "#97daf5", 24))
    return {"name": name, "components": [
        # Zones narrower than the machines, so that walking along the row leaves one before the
        # next one starts.
        sprite(frame), solid((1.3, 0.8), (0, -0.55)), zone((1.2, 1.4), (0, -1.2)), c,
        {"type": "Light2D", "color": light, "intensity": 0.9, "pointLightOuterRadius": 2.5}], "children": kids}


write("prefabs/Camp/Vending Machine 1", machine("Vending Machine", "VendingMachine_0", "VendingMachine",
                                                 {"cost": GEM_MACHINE_COST}, [1, 0.5, 0.6]),
      "The regular gem machine: any gun by the regular odds for gems, then a short cooldown.")
write("prefabs/Camp/Vending Machine 2", machine("Vending Machine 2", "VendingMachine_1", "VendingMachine2",
                                                 {"canVend": True}, [0.5, 0.85, 1]),
      "The advertisement machine: a gun for a watched advertisement, up to 100 a day.")
write("prefabs/Camp/Vending Machine 3", machine("Vending Machine 3", "VendingMachine_0", "VendingMachine3",
                                                 {"cost": PREMIUM_MACHINE_COST, "isPrem": True}, [0.6, 1, 0.6]),
      "The premium gem machine: rare and legendary guns only, dearer.")
write("prefabs/Camp/Gun Rack", {
    "name": "Gun Rack",
    "components": [sprite("GunRack"), solid((1.8, 0.6), (0, -0.45)), zone((2.4, 1.6), (0, -1.0)),
                   {"type": "GunRack", "Message": "Prompt", "oldSprite": "GunRack", "newSprite": "GunRack"}],
    "children": [bubble("Prompt", "Gun log", 1.5)]},
    "The camp's gun rack: the interact button opens the gun log, where found guns are crafted.")
write("prefabs/Camp/Grenade Bench", {
    "name": "Bench",
    "components": [sprite("Bench"), solid((1.4, 0.5)), zone((2.2, 1.6)),
                   {"type": "GrenadeCraft", "bombs": [T("prefabs/Items/Grenade Pickups/" + g) for g, _ in GRENADES],
                    "spawnPoint": "Spawn", "craftCost": BENCH_PARTS, "Message1": "Prompt", "Message2": "Refusal"}],
    "children": [{"name": "Spawn", "transform": {"position": [0, -1.2]}},
                 bubble("Prompt", "Craft a grenade: %d parts" % BENCH_PARTS, 1.1),
                 bubble("Refusal", "Not enough parts", 1.1, "#f0644d")]},
    "The grenade bench: once a visit, parts become a random grenade type.")


def merchant(name, fields, bubbles, items, comment, path):
    texts = {}
    kids = [{"name": "Look A", "components": [sprite("Merchant_0")]},
            {"name": "Look B", "active": False, "components": [sprite("Merchant_1")]}]
    for i, words in enumerate(bubbles, 1):
        kids.append(bubble("Text %d" % i, words, 1.5, "#ffe45c" if i % 3 == 2 else "#f5f1e6"))
        texts["text%d" % i] = "Text %d" % i
    m = {"type": "Merchant", "merchant1": "Look A", "merchant2": "Look B"}
    m.update(texts)
    m.update(fields)
    write(path, {"name": name, "components": [solid((1.4, 0.5), (0, -0.6)), zone((6, 4), (0, -1.6)), m],
                 "children": kids + items}, comment)


def shop_item(name, goods, icon, cost, at, currency, timed=False):
    item = {"name": name, "tag": "Shop Item", "transform": {"position": list(at)},
            "components": [zone((1.0, 1.0)), {"type": "ShopItem", "Cost": cost, "goods": T(goods),
                                              "saleEffect": T("prefabs/Items/Effects/Shop Sale")}],
            "children": [{"name": "Stand", "components": [sprite("ShopStand", 0)]},
                         {"name": "Goods", "transform": {"position": [0, 0.45]},
                          "components": [sprite(icon, 2)]},
                         bubble("Price", "%d %s" % (cost, currency), -0.75, "#ffd27a", 16, active=True)]}
    if timed:
        item["components"].append({"type": "ShopItemTimer", "Cost": cost, "timerItem": True,
                                   "itemObject": "Goods", "caseObject": "Stand", "texts": ["Price"],
                                   "box1": "."})
    return item


COIN_SPOTS = [(-1.6, -1.8), (0, -2.1), (1.6, -1.8)]
merchant("Special Shop", {},
         ["Coins for goods, friend.", "A fine choice!", "You can't afford that.",
          "Ah, a fellow trader!", "Pleasure doing business.", "Not enough coins, partner."],
         [shop_item(n, goods, icon, cost, at, "coins") for (n, goods, icon, cost), at in zip(COIN_ITEMS, COIN_SPOTS)],
         "A travelling merchant at a level's shop spot: three items for the run's coins, bought with the "
         "interact button.", "prefabs/Level/Special Shop")
merchant("Secret Shop", {"secretMerc": True},
         ["Psst. Nobody finds me.", "Our secret, yes?", "Come back with coins."] * 2,
         [shop_item(n, goods, icon, cost, at, "coins") for (n, goods, icon, cost), at in zip(COIN_ITEMS, COIN_SPOTS)],
         "The secret merchant, hidden deeper down: the coin merchant's goods, and the same words for every "
         "character.", "prefabs/Level/Secret Shop")
GEM_SPOTS = [(-1.2, -1.9), (1.2, -1.9)]
merchant("Gem Merchant", {"gemMerc": True},
         ["Gems buy the best.", "Enjoy it!", "You need more gems.",
          "Back again? The best stock is yours.", "Enjoy it, masked one.", "More gems, masked one."],
         [shop_item(n, goods, icon, cost, at, "gems", timed) for (n, goods, icon, cost, timed), at in zip(GEM_ITEMS, GEM_SPOTS)],
         "The camp's gem merchant: a gun that returns a day after it is bought, and a crate of parts, for gems "
         "or a watched advertisement.", "prefabs/Camp/Gem Merchant")

# A small shop level to try the coin merchant: coins in a row on the way to the stall.
generated.emit(os.path.join(A, "scenes", "test", "Shop.json"), generated.header() + "\n// " +
               "A coin merchant's stall in a small level, with coins on the way to it.\n" + json.dumps({"objects": [
                   {"name": "Ambient", "components": [{"type": "Light2D", "lightType": "Global",
                                                       "color": [0.8, 0.75, 0.7], "intensity": 0.7}]},
                   {"name": "Floor", "components": [{"type": "DemoFloor", "width": 20, "height": 12,
                                                     "frames": ["Floor_Cave_0", "Floor_Cave_1"]}]},
                   {"template": "prefabs/Profile",
                    "components": [{"type": "CharTracker", "currentHealth": 5, "maxHealth": 6}]},
                   {"name": "Level Manager", "components": [{"type": "LevelManager", "startPoint": "Start",
                                                             "nextLevel": "0", "dontScan": True, "tutorialCode": 1}],
                    "children": [{"name": "Start", "transform": {"position": [-6, 0]}}]},
                   {"name": "Pickup Manager", "components": [{"type": "PickupManager"}]},
                   {"template": "prefabs/Player/Bunny", "transform": {"position": [-6, 0]}},
                   {"template": "prefabs/UI/HUD", "components": [{"type": "UIController", "levelTitle": "Shop"}]},
               ] + [{"template": "prefabs/Items/Pickups/Coin", "transform": {"position": [-5 + 0.5 * i, 0]}}
                    for i in range(14)] +
                  [{"template": "prefabs/Level/Special Shop", "transform": {"position": [3, 2.5]}}]},
                   indent=1) + "\n")

sys.exit(generated.finish())

#!/usr/bin/env python3
"""Writes layout files for sprite_preview --layout: a level and the camp at the game's own scale
(427x240 sprite pixels is what a 1280x720 window shows at 3x), to judge the art together.

    python3 tools/art/mockup.py OUT_DIR      writes OUT_DIR/mockup_level.txt and mockup_camp.txt
"""

import os
import random
import sys

W, H = 432, 240  # 27 x 15 tiles


class Layout:
    def __init__(self):
        self.lines = ["size %d %d" % (W, H)]

    def fill(self, frame, tx, ty, cols=1, rows=1):
        self.lines.append("fill %s %d %d %d %d" % (frame, tx * 16, ty * 16, cols, rows))

    def put(self, frame, x, y, flip=False):
        self.lines.append("put %s %d %d%s" % (frame, x, y, " flip" if flip else ""))

    def actor(self, frame, x, y, shadow="Shadow_Medium", flip=False, dy=7):
        if shadow:
            self.put(shadow, x, y + dy)
        self.put(frame, x, y, flip)

    def hero(self, name, x, y, gun, flip=False):
        self.put("Hero_Shadow", x, y + 6)
        self.put(name + "_Idle_0", x, y, flip)
        hx = x - 3 if flip else x + 3
        self.put(gun, hx, y + 3, flip)
        self.put(name + "_Hand", hx, y + 3)

    def text(self):
        return "\n".join(self.lines) + "\n"


def level():
    rng = random.Random(7)
    L = Layout()
    L.fill("Floor_Cave_0", 0, 0, 27, 15)
    for i in range(40):
        L.fill("Floor_Cave_%d" % rng.randint(1, 2), rng.randint(0, 26), rng.randint(2, 14))
    L.fill("Wall_Top_0", 0, 0, 27, 1)
    L.fill("Wall_Face_0", 0, 1, 27, 1)
    L.fill("Wall_Face_1", 6, 1, 3, 1)
    L.put("Torch_0", 4 * 16 + 8, 1 * 16 + 6)
    L.put("Torch_1", 20 * 16 + 8, 1 * 16 + 6)
    # Dirt masses to dig through, with ores.
    dirt = set()
    for (x0, y0, w, h) in ((0, 2, 6, 5), (0, 7, 3, 8), (19, 6, 8, 9), (21, 2, 6, 4),
                           (10, 11, 5, 4)):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                dirt.add((x, y))
    for (x, y) in sorted(dirt, key=lambda p: (p[1], p[0])):
        r = rng.random()
        frame = "Dirt_%d" % rng.randint(0, 2)
        if r < 0.05:
            frame = "Ore_Gold"
        elif r < 0.08:
            frame = "Ore_Gem"
        elif r < 0.1:
            frame = "Dirt_Cracked_1"
        L.fill(frame, x, y)
    L.fill("Ore_Gun", 22, 8)
    L.fill("Dirt_Cracked_0", 19, 8)
    L.fill("Pit_Top", 14, 3, 3, 1)
    L.fill("Pit", 14, 4, 3, 2)
    L.fill("SpikeTrap_2", 8, 4)
    L.fill("SpikeTrap_0", 9, 4)
    L.put("Crate", 8 * 16 + 8, 9 * 16 + 8)
    L.put("Pot", 7 * 16 + 8, 10 * 16 + 8)
    L.put("Boulder", 17 * 16 + 8, 11 * 16 + 8)
    L.put("Stalagmite", 16 * 16 + 8, 9 * 16 + 4)
    L.put("Hatch_Open_1", 24 * 16 + 8, 4 * 16 + 8)
    # The fight.
    L.hero("Bunny", 200, 120, "Rifle")
    L.put("Muzzle_0", 200 + 3 + 15, 122)
    L.put("Bullet_Tracer", 250, 121)
    L.put("Bullet_Tracer", 280, 110)
    L.actor("Slime_Move_0", 300, 104)
    L.put("Spark_0", 293, 104)
    L.put("DamageBack", 300, 88)
    L.actor("Bat_Move_1", 262, 60, shadow="Shadow_Small", dy=14)
    L.actor("Skeleton_Attack_0", 120, 80, shadow="Shadow_Medium", dy=7)
    L.put("EnemyOrb_0", 150, 96)
    L.put("EnemyOrb_1", 165, 104)
    L.actor("Spider_Move_0", 130, 180, shadow="Shadow_Medium")
    L.actor("Beetle_Move_1", 240, 190, shadow="Shadow_Medium", flip=True)
    L.put("Explosion_2", 80, 150)
    L.put("Coin_0", 180, 150)
    L.put("Coin_1", 190, 156)
    L.put("Gem_0", 172, 160)
    L.put("Heart_0", 205, 160)
    L.put("Shotgun_Pickup_0", 270, 150)
    L.put("BloodGreen_2", 318, 112)
    # The interface on top (it is scaled on its own in the game; here at the same 3x).
    for i in range(3):
        L.put("Icon_Heart" if i < 2 else "Icon_HeartEmpty", 12 + i * 13, 12)
    L.put("Icon_Shield", 51, 12)
    L.put("Bar_Back", 28, 26)
    L.put("Bar_Fill_Exp", 24, 26)
    L.put("Icon_Coin", 12, 38)
    L.put("Icon_Gem", 12, 51)
    L.put("Button_Pause", W - 16, 14)
    L.put("Joystick_Base", 40, H - 40)
    L.put("Joystick_Handle", 48, H - 44)
    L.put("Joystick_Base", W - 40, H - 40)
    L.put("Joystick_Handle", W - 44, H - 36)
    L.put("Button_Dash", W - 100, H - 22)
    L.put("Button_Ultimate_Glow_0", W - 96, H - 60)
    L.put("Button_Ultimate", W - 96, H - 60)
    L.put("Button_Grenade", W - 62, H - 90)
    L.put("Button_Switch", W - 24, H - 100)
    return L


def camp():
    rng = random.Random(3)
    L = Layout()
    L.fill("Floor_Grass_0", 0, 0, 27, 15)
    for i in range(30):
        L.fill("Floor_Grass_1", rng.randint(0, 26), rng.randint(0, 14))
    L.fill("Floor_Wood_0", 8, 5, 11, 6)
    L.fill("Floor_Wood_1", 8, 7, 11, 1)
    L.fill("Wall_Top_1", 0, 0, 27, 1)
    L.fill("Wall_Face_1", 0, 1, 27, 1)
    L.put("Tent", 5 * 16, 5 * 16)
    L.put("GunRack", 11 * 16, 5 * 16 + 4)
    L.put("VendingMachine_1", 16 * 16, 5 * 16)
    L.put("VendingMachine_0", 18 * 16 - 2, 5 * 16)
    L.put("Campfire_1", 13 * 16 + 8, 9 * 16 + 8)
    L.put("Bench", 13 * 16 + 8, 11 * 16 + 6)
    L.put("Torch_2", 9 * 16, 4 * 16 + 8)
    L.put("Portal_Open_1", 22 * 16 + 8, 7 * 16 + 8)
    L.hero("Bunny", 180, 150, "Pistol")
    L.hero("Mole", 150, 120, "Shotgun")
    L.hero("Raccoon", 260, 150, "BurstRifle", flip=True)
    L.hero("Captain", 240, 110, "Revolver_Still_0", flip=True)
    L.hero("Fox", 300, 190, "IceGun")
    L.put("Crate", 3 * 16, 11 * 16)
    L.put("Pot", 4 * 16 + 6, 12 * 16)
    L.put("Rifle_Pickup_1", 100, 200)
    L.put("PickupGlow_Legend_0", 140, 205)
    L.put("LaserGun", 140 - 8, 205)
    L.put("Panel_Paper", 380, 40)
    return L


def main(argv):
    out = argv[1] if len(argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    for name, layout in (("mockup_level", level()), ("mockup_camp", camp())):
        with open(os.path.join(out, name + ".txt"), "w") as f:
            f.write(layout.text())


if __name__ == "__main__":
    main(sys.argv)

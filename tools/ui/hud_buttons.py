#!/usr/bin/env python3
"""Writes assets/sprites/hud_buttons.sprite: the HUD buttons that the shared interface sheet
lacks, drawn with its own button shape so they sit with the others.

- Button_Fire: a crosshair on red, the fire button beside the aiming stick.
- Button_DefaultGun: the pistol on wood brown, so the default-gun button cannot be taken for the
  fire button.
Each has a _Pressed frame. Run it again after changing a glyph."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "art"))

import hud  # noqa: E402
from spritekit import SPRITES, T, Img, SpriteFile, outlined  # noqa: E402
import generated  # noqa: E402

generated.start("tools/ui/hud_buttons.py")

hud.GLYPHS["Fire"] = """
    .....w.....
    ..wwwwwww..
    .ww..w..ww.
    .w...w...w.
    .w.......w.
    wwwww.wwwww
    .w.......w.
    .w...w...w.
    .ww..w..ww.
    ..wwwwwww..
    .....w.....
"""
hud.GLYPHS["DefaultGun"] = hud.GLYPHS["Gun"]
COMMENT = """HUD pieces that the shared interface sheet lacks. Buttons in its button shape (32x32):
the fire button (a crosshair on red) and the default-gun button (the pistol on wood brown).
Bar_Frame: a bar back with a pale rim (3-pixel 9-slice border) that shows a tint, so the health
bar can flash red. Icon_Infinite: the endless-ammunition mark that stands in for the count."""

INFINITE = """
    .hhh....hhh.
    hyyyh..hyyyh
    hy..yhhy..yh
    hy..yhhy..yh
    hyyyh..hyyyh
    .hhh....hhh.
"""

hud.BUTTON_COLOURS["Fire"] = ("r", "e", "R")
hud.BUTTON_COLOURS["DefaultGun"] = ("n", "s", "b")


def bar_frame():
    img = Img(32, 10, "q")
    img.rect(0, 0, 31, 9, "k")
    img.rect(1, 1, 30, 8, "4")
    img.rect(2, 2, 29, 7, "k")
    img.rect(3, 3, 28, 6, "q")
    img.rect(3, 6, 28, 6, "1")
    for x, y in ((0, 0), (31, 0), (0, 9), (31, 9)):
        img.set(x, y, T)
    return img


def main():
    f = SpriteFile("hud_buttons", COMMENT, "../ui/hud_buttons.py")
    for name in ("Fire", "DefaultGun"):
        f.frame("Button_" + name, hud.button(name))
        f.frame("Button_%s_Pressed" % name, hud.button(name, pressed=True))
    f.frame("Bar_Frame", bar_frame())
    f.frame("Icon_Infinite", outlined(Img.parse(INFINITE)))
    generated.emit(os.path.join(SPRITES, "hud_buttons.sprite"), f.text())
    return generated.finish()


sys.exit(main())

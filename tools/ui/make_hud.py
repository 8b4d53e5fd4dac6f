#!/usr/bin/env python3
"""Writes the in-run HUD template (assets/templates/prefabs/UI/HUD.json) and the HUD test scenes
(assets/scenes/test/HUD.json: every element shown with sample values; HUD Panels.json: the death
screen over the HUD). Edit the layout here and run it again; the JSON is generated.

Layout: a 1280x720 reference canvas matched on height, so on a wide phone the two thumb clusters
keep their size and move apart. Pixel-art sprites are drawn at whole multiples of their size."""
import copy
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

INK = [0.06, 0.04, 0.09, 1]
PLATE = [0.06, 0.04, 0.09, 0.55]
CREAM = "#f5f1e6"
GOLD = "#ffd27a"
WINDOW = [0.16, 0.11, 0.22, 1]
EDGE = [0.43, 0.32, 0.55, 1]


def rect(anchor, pos, size, pivot=None, amax=None):
    r = {"type": "RectTransform", "anchorMin": anchor, "anchorMax": amax or anchor,
         "anchoredPosition": pos, "sizeDelta": size}
    if pivot:
        r["pivot"] = pivot
    return r


def stretch(inset=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [-2 * inset, -2 * inset]}


def node(name, *components, children=None, active=True):
    n = {"name": name, "components": list(components)}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def image(sprite=None, color=None, raycast=False, **extra):
    c = {"type": "Image", "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    c.update(extra)
    return c


def text(value, size, color=CREAM, align="MiddleLeft", font="Bold"):
    return {"type": "Text", "text": value, "font": font, "fontSize": size, "alignment": align,
            "color": color, "horizontalOverflow": "Overflow"}


def label(name, r, value, size, **kw):
    return node(name, r, text(value, size, **kw))


def icon(name, r, sprite):
    return node(name, r, image(sprite, preserveAspect=True))


def bar(name, r, fill, value, back="Bar_Back", inset=(8, 6)):
    # A slider drawn as the sprite bar: the back, and the fill one pixel inside it.
    return node(name, r, image(back), {"type": "Slider", "fillRect": "Fill Area/Fill",
                                       "interactable": False, "maxValue": 1, "value": value,
                                       "targetGraphic": None},
                children=[node("Fill Area", {"type": "RectTransform", "anchorMin": [0, 0],
                                             "anchorMax": [1, 1], "sizeDelta": [-inset[0], -inset[1]]},
                               children=[node("Fill", stretch(), image(fill))])])


def button(name, r, sprite, action, op, children=None, pressed=True):
    b = {"type": "Button", "action": action,
         "onClick": [{"target": "/HUD", "component": "UIController", "operation": op}] if op else []}
    if pressed:
        b["pressedColor"] = [0.75, 0.75, 0.8, 1]
    return node(name, r, image(sprite, raycast=True), b, children=children)


def window_button(name, pos, caption, op, color, width=220, active=True):
    return node(name, rect([0.5, 0], pos, [width, 64], pivot=[0.5, 0]),
                image(color=INK, raycast=True),
                {"type": "Button", "onClick": [{"target": "/HUD", "component": "UIController",
                                                "operation": op}] if op else []},
                children=[node("Face", stretch(4), image(color=color)),
                          label("Label", stretch(), caption, 24, align="MiddleCenter")],
                active=active)


def window(name, title, body, buttons, size=(560, 300), active=False, extra=None):
    kids = [node("Edge", rect([0.5, 0.5], [0, 0], [size[0] + 12, size[1] + 12]), image(color=INK)),
            node("Frame", rect([0.5, 0.5], [0, 0], [size[0] + 4, size[1] + 4]), image(color=EDGE)),
            node("Window", rect([0.5, 0.5], [0, 0], list(size)), image(color=WINDOW),
                 children=[label("Title", rect([0.5, 1], [0, -22], [size[0] - 40, 48], pivot=[0.5, 1]),
                                 title, 36, color=GOLD, align="UpperCenter"),
                           node("Body", rect([0.5, 1], [0, -84], [size[0] - 60, size[1] - 180],
                                             pivot=[0.5, 1]),
                                dict(text(body, 24, align="UpperCenter", font="Regular"),
                                     horizontalOverflow="Wrap"))]
                 + buttons + (extra or []))]
    return node(name, stretch(), image(color=[0, 0, 0, 0.6], raycast=True), children=kids,
                active=active)


TL, TR, TC, BL, BR, C = [0, 1], [1, 1], [0.5, 1], [0, 0], [1, 0], [0.5, 0.5]


def hud(showcase):
    s = showcase
    top_left = [
        node("Stats Plate", rect(TL, [8, -8], [370, 210], pivot=[0, 1]), image(color=PLATE)),
        icon("Health Icon", rect(TL, [20, -18], [36, 36], pivot=[0, 1]), "Icon_Heart"),
        bar("Health Slider", rect(TL, [66, -20], [256, 32], pivot=[0, 1]), "Bar_Fill_Health",
            0.66 if s else 1, inset=(8, 8)),
        label("Health Text", rect(TL, [66, -20], [256, 32], pivot=[0, 1]), "4 / 6", 22,
              align="MiddleCenter"),
        icon("Shield Icon", rect(TL, [26, -60], [24, 24], pivot=[0, 1]), "Icon_Shield"),
        bar("Shield Slider", rect(TL, [66, -62], [192, 20], pivot=[0, 1]), "Bar_Fill_Shield",
            0.5 if s else 1, inset=(6, 6)),
        label("Shield Text", rect(TL, [266, -60], [60, 24], pivot=[0, 1]), "2", 20),
        label("Char Lvl", rect(TL, [20, -90], [60, 24], pivot=[0, 1]), "Lvl 3", 18, color=GOLD),
        node("Exp Bar", rect(TL, [82, -94], [240, 16], pivot=[0, 1]), image("Bar_Back"),
             children=[node("Exp Slider", stretch(), {"type": "Slider", "fillRect": "Fill Area/Fill",
                                                      "interactable": False, "value": 0.4 if s else 0},
                            children=[node("Fill Area", {"type": "RectTransform", "anchorMin": [0, 0],
                                                         "anchorMax": [1, 1], "sizeDelta": [-6, -4]},
                                           children=[node("Fill", stretch(), image("Bar_Fill_Exp"))])])]),
        node("Exp Plus", rect(TL, [330, -86], [80, 24], pivot=[0, 1]),
             text("EXP+", 18, color="#8fe07a"), active=s),
        node("Parts Plus", rect(TL, [330, -86], [80, 24], pivot=[0, 1]),
             text("PARTS+", 18, color="#7ad0ff"), active=s),
        icon("Coin Icon", rect(TL, [22, -124], [30, 30], pivot=[0, 1]), "Icon_Coin"),
        label("Coins", rect(TL, [60, -122], [120, 34], pivot=[0, 1]), "x12" if s else "x0", 26),
        icon("Gem Icon", rect(TL, [180, -124], [30, 30], pivot=[0, 1]), "Icon_Gem"),
        label("Gems", rect(TL, [218, -122], [120, 34], pivot=[0, 1]), "x48" if s else "x0", 26),
        node("Parts Panel", rect(TL, [14, -160], [170, 40], pivot=[0, 1]), active=s,
             children=[icon("Parts Icon", rect([0, 0.5], [8, 0], [30, 30], pivot=[0, 0.5]), "Icon_Parts"),
                       label("Parts", rect([0, 0.5], [46, 0], [120, 34], pivot=[0, 0.5]),
                             "x7" if s else "x0", 26)]),
    ]
    top_centre = [
        label("Timer", rect(TC, [0, -14], [240, 40], pivot=[0.5, 1]), "04:37" if s else "", 34,
              align="UpperCenter"),
        label("Buff Timer", rect(TC, [0, -54], [240, 28], pivot=[0.5, 1]), "00:21" if s else "", 22,
              color="#8fe07a", align="UpperCenter"),
        node("Boss Bar", rect(TC, [0, -92], [560, 40], pivot=[0.5, 1]), active=s,
             children=[node("Boss Plate", stretch(), image(color=PLATE)),
                       label("Boss Name", rect([0, 0.5], [12, 0], [80, 30], pivot=[0, 0.5]), "BOSS", 20,
                             color="#ff8a7a"),
                       bar("Boss Health Slider", rect([0, 0.5], [96, 0], [448, 24], pivot=[0, 0.5]),
                           "Bar_Fill_Health", 0.8 if s else 1, inset=(8, 6))]),
        label("Level Title", rect(C, [0, 150], [1000, 70]), "The Burrow  ·  Depth 1", 46, color=GOLD,
              align="MiddleCenter"),
        label("Autosave", rect([0.5, 0], [0, 14], [400, 24], pivot=[0.5, 0]), "Saved", 18,
              color=[0.9, 0.85, 0.8, 0.8], align="LowerCenter"),
    ]
    gun_panel = node("Gun Panel", rect(TR, [-96, -14], [250, 72], pivot=[1, 1]), image(color=PLATE),
                     children=[
                         node("Big Ammo", rect([0, 0.5], [8, 0], [104, 56], pivot=[0, 0.5]),
                              image(color=[1, 1, 1, 0.08])),
                         icon("Current Gun", rect([0, 0.5], [14, 0], [92, 46], pivot=[0, 0.5]),
                              "Pistol" if s else "Pistol"),
                         node("Disabled", rect([0, 0.5], [8, 0], [104, 56], pivot=[0, 0.5]),
                              image(color=[0.8, 0.1, 0.1, 0.45]), active=False),
                         icon("Ammo Icon", rect([0, 0.5], [122, 0], [24, 24], pivot=[0, 0.5]), "Icon_Ammo"),
                         label("Ammo", rect([0, 0.5], [152, 8], [92, 30], pivot=[0, 0.5]), "x30", 26),
                         label("Ammo 2", rect([0, 0.5], [152, -18], [92, 20], pivot=[0, 0.5]), "", 16,
                               color=[0.9, 0.85, 0.8, 0.9]),
                         node("Infinite", rect([0, 0.5], [122, 0], [24, 24], pivot=[0, 0.5]),
                              image("Icon_Ammo", color=GOLD), active=False),
                         node("Dual Gun", rect([1, 1], [-4, -4], [24, 24], pivot=[1, 1]),
                              image("Icon_Ammo", color="#8fe07a"), active=False),
                         node("No Dual", rect([1, 1], [-4, -4], [24, 24], pivot=[1, 1]),
                              image("Icon_Ammo", color=[0.5, 0.5, 0.5, 1]), active=False),
                     ])
    pause = button("Pause Button", rect(TR, [-20, -20], [60, 60], pivot=[1, 1]), "Button_Pause", "pause",
                   "Pause")
    combo = [
        node("Combo Text", rect(TR, [-24, -110], [200, 28], pivot=[1, 1]),
             text("COMBO", 22, color=GOLD, align="UpperRight"), active=s),
        node("Combo Number", rect(TR, [-24, -136], [200, 52], pivot=[1, 1]),
             text("37" if s else "0", 48, align="UpperRight"), active=s),
        node("Combo EXP", rect(TR, [-24, -190], [200, 26], pivot=[1, 1]),
             text("EXP +120", 20, color="#8fe07a", align="UpperRight"), active=s),
    ]
    stick = lambda name, anchor, pos, action: node(
        name, rect(anchor, pos, [192, 192]), image("Joystick_Base", raycast=True, color=[1, 1, 1, 0.85]),
        {"type": "Joystick", "handle": "Handle", "action": action, "deadZone": 0.05},
        children=[node("Handle", {"type": "RectTransform", "sizeDelta": [96, 96]}, image("Joystick_Handle"))])
    controls = [
        stick("Move Stick", BL, [160, 150], "move"),
        stick("Aim Stick", BR, [-160, 150], "aim"),
        node("Ult Glow", rect(BR, [-350, 245], [120, 120]), image("Button_Ultimate_Glow_0"), active=s),
        button("Dash Button", rect(BR, [-380, 90], [96, 96]), "Button_Dash", "dash", None,
               children=[label("Dash Timer", stretch(), "", 30, align="MiddleCenter")]),
        button("Ult Button", rect(BR, [-350, 245], [96, 96]), "Button_Ultimate", "ultimate", "activeUlt",
               children=[label("Ult Cooldown", stretch(), "" if s else "", 30, align="MiddleCenter"),
                         node("Ult Timer", rect([0.5, 1], [0, 6], [120, 26], pivot=[0.5, 0]),
                              text("00:08" if s else "", 20, color=GOLD, align="LowerCenter")),
                         node("Ult", rect([1, 1], [4, 4], [24, 24], pivot=[1, 1]), image("Icon_Exp"),
                              active=False)]),
        button("Grenade Button", rect(BR, [-270, 355], [96, 96]), "Button_Grenade", "grenade", "throwGrenade",
               children=[node("Bomb Plate", rect([1, 0], [10, -6], [56, 28], pivot=[1, 0]), image(color=PLATE)),
                         label("Bombs", rect([1, 0], [6, -6], [56, 28], pivot=[1, 0]), "x2", 20,
                               align="MiddleRight")]),
        button("Switch Button", rect(BR, [-140, 380], [96, 96]), "Button_Switch", "switch", None,
               children=[node("Next Gun", rect([0.5, 1], [0, 4], [72, 36], pivot=[0.5, 0]),
                              image("Rifle" if s else "Rifle", preserveAspect=True))]),
        button("Default Button", rect(BR, [-46, 300], [72, 72]), "Button_Gun", "defaultGun", None),
        button("Interact Button", rect(BR, [-510, 95], [96, 96]), "Button_Interact", "interact", None,
               children=[icon("Icon", rect(C, [0, 0], [36, 36]), "Icon_Gem")]),
    ]
    fade = node("Fade", stretch(), image(color=[0, 0, 0, 0 if s else 1]), active=not s)
    death = window("Death Screen", "YOU FELL", "Get back up and keep the run going?",
                   [window_button("Revive Gems 1", [-180, 28], "Revive  30", "confirmRevive", "#7a3fb0", 200),
                    window_button("Revive Gems 2", [-180, 28], "Revive  50", "confirmRevive", "#7a3fb0", 200,
                                  active=False),
                    window_button("Revive Ad", [40, 28], "Watch ad", "playAdLife", "#2f7fb8", 200),
                    window_button("Restart", [230, 28], "Camp", "restart", "#6b3a3a", 150)],
                   size=(680, 320))
    pause_menu = window("Pause Menu", "PAUSED", "The deep can wait.",
                        [window_button("Resume", [-130, 30], "Resume", "Resume", "#3f8f4a"),
                         window_button("Quit", [130, 30], "Quit", "Quit", "#8f3f3f")])
    ok = lambda op: [window_button("OK", [0, 30], "OK", op, "#3f6f8f")]
    panels = [
        pause_menu, death,
        window("Not Enough", "NOT ENOUGH GEMS", "Collect more gems to buy this.", ok("closeWindow2")),
        window("No Ad", "NO AD RIGHT NOW", "No advertisement is ready. Try again in a moment.",
               ok("closeWindow2")),
        window("No Login", "NOT SIGNED IN", "Sign in to see the leaderboard.", ok("CloseCloudWarning")),
        node("Ad Panel", stretch(), {"type": "AdPanelView", "panel": "Screen", "countdownText": "Screen/Countdown"},
             children=[node("Screen", stretch(), image(color=[0.02, 0.02, 0.04, 1], raycast=True), active=False,
                            children=[label("Caption", rect(C, [0, 60], [800, 60]), "Advertisement", 44,
                                            color=GOLD, align="MiddleCenter"),
                                      label("Countdown", rect(C, [0, -20], [400, 60]), "5", 48,
                                            align="MiddleCenter"),
                                      node("Close", rect(TR, [-24, -24], [64, 64], pivot=[1, 1]),
                                           image(color=[0.3, 0.3, 0.35, 1], raycast=True),
                                           {"type": "Button", "onClick": [{"target": "/HUD/Ad Panel",
                                                                           "component": "AdPanelView",
                                                                           "operation": "Close"}]},
                                           children=[label("X", stretch(), "X", 32, align="MiddleCenter")])])]),
    ]
    ui = {
        "type": "UIController", "fadeSpeed": 1.2, "fadeCountdown": 0 if s else 0.6,
        "healthSlider": "Health Slider", "bossHealthSlider": "Boss Bar/Boss Health Slider",
        "expSlider": "Exp Bar/Exp Slider", "shieldSlider": "Shield Slider",
        "ammo1": "Gun Panel/Ammo", "ammo2": "Gun Panel/Ammo 2", "bomb1": "Grenade Button/Bombs",
        "coins": "Coins", "gems": "Gems", "parts": "Parts Panel/Parts", "healthText": "Health Text",
        "levelText": "Level Title", "charLvlText": "Char Lvl", "expPlusText": "Exp Plus",
        "partsPlusText": "Parts Plus", "shieldText": "Shield Text", "autosaveText": "Autosave",
        "deathScreen": "Death Screen", "pauseMenu": "Pause Menu", "partsUI": "Parts Panel",
        "timer": "Timer", "buffTimer": "Buff Timer", "ultTimer": "Ult Button/Ult Timer",
        "ultCooldown": "Ult Button/Ult Cooldown", "dashTimer": "Dash Button/Dash Timer",
        "comboText": "Combo Text", "comboNumber": "Combo Number", "comboEXP": "Combo EXP",
        "bigAmmo": "Gun Panel/Big Ammo", "fadeScreen": "Fade", "Infinite": "Gun Panel/Infinite",
        "dualGun": "Gun Panel/Dual Gun", "Disabled": "Gun Panel/Disabled",
        "healthBar": "Health Slider/Fill Area/Fill", "Ult": "Ult Button/Ult", "expBar": "Exp Bar",
        "shieldBar": "Shield Slider/Fill Area/Fill", "joyStick": "Move Stick", "joyStick2": "Aim Stick",
        "currentGun": "Gun Panel/Current Gun", "nextGun": "Switch Button/Next Gun",
        "interactButton": "Interact Button", "switchGunButton": "Switch Button",
        "defaultButton": "Default Button", "grenadeButton": "Grenade Button", "ultButton": "Ult Button",
        "ultButtonGlow": "Ult Glow", "dashButton": "Dash Button", "pauseButton": "Pause Button",
        "notEnoughWindow": "Not Enough", "noAdWindow": "No Ad", "noLoginWindow": "No Login",
        # The ad first, then the first and the second gem price: the death screen swaps the two
        # gem buttons by index once a revive is spent.
        "reviveButtons": ["Death Screen/Window/Revive Ad", "Death Screen/Window/Revive Gems 1",
                          "Death Screen/Window/Revive Gems 2"],
        "noDual": "Gun Panel/No Dual", "anim": "/HUD", "adsScript": "Ads",
    }
    root = {
        "name": "HUD",
        "components": [
            {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "sortingOrder": 10},
            {"type": "Animator", "controller": "HUD"},
            ui,
        ],
        "children": top_left + top_centre + [gun_panel, pause] + combo + controls + panels
                    + [node("Ads", {"type": "AdsManager"}), fade],
    }
    return root


def write(path, data, header):
    with open(path, "w") as f:
        f.write("// " + header + " Generated by tools/ui/make_hud.py.\n")
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    os.makedirs(os.path.join(ROOT, "templates/prefabs/UI"), exist_ok=True)
    write(os.path.join(ROOT, "templates/prefabs/UI/HUD.json"), hud(False),
          "The in-run HUD and its panels.")
    show = hud(True)
    death = copy.deepcopy(hud(True))
    for c in death["children"]:
        if c["name"] == "Death Screen":
            c.pop("active", None)
    backdrop = {"name": "Backdrop", "components": [
        {"type": "Camera", "orthographicSize": 7.5, "backgroundColor": [0.23, 0.15, 0.11, 1]}]}
    write(os.path.join(ROOT, "scenes/test/HUD.json"), {"objects": [backdrop, show]},
          "Every HUD element shown with sample values, for screenshots.")
    write(os.path.join(ROOT, "scenes/test/HUD Panels.json"), {"objects": [backdrop, death]},
          "The death screen over the HUD, for screenshots.")


main()

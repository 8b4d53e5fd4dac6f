#!/usr/bin/env python3
"""Writes the in-run HUD template (assets/templates/prefabs/UI/HUD.json), the camp's HUD (the same
with the camp's panels: prefabs/UI/Camp HUD.json), and the HUD test scenes
(assets/scenes/test/HUD.json: every element shown with sample values; HUD Panels.json: the death
screen over the HUD). Edit the layout here and run it again; the JSON is generated.

Layout: a 1280x720 reference canvas matched on height, so on a wide phone the two thumb clusters
keep their size and move apart. Pixel-art sprites are drawn at whole multiples of their size."""
import copy
import json
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import generated  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uikit import image, node, stretch  # noqa: E402

generated.start("tools/ui/make_hud.py")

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


def ring_boxes(inner, outer, cell):
    # A round ring from rectangles: the cells of a grid that lie wholly outside `inner` with
    # their centre inside `outer`, joined into one strip per run along each row. Being round,
    # it is met at the same push in every direction, diagonals included.
    n = int(outer // cell) + 1
    boxes = []
    for j in range(-n, n):
        y0, y1 = j * cell, (j + 1) * cell
        run = None
        for i in range(-n, n + 1):
            x0, x1 = i * cell, (i + 1) * cell
            nx = 0 if x0 <= 0 <= x1 else min(abs(x0), abs(x1))
            ny = 0 if y0 <= 0 <= y1 else min(abs(y0), abs(y1))
            cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
            inside = i < n and (nx * nx + ny * ny) >= inner * inner and cx * cx + cy * cy <= outer * outer
            if inside and run is None:
                run = x0
            elif not inside and run is not None:
                boxes.append({"center": [(run + x0) / 2, (y0 + y1) / 2], "size": [x0 - run, cell]})
                run = None
    return boxes


def text(value, size, color=CREAM, align="MiddleLeft", font="Bold"):
    return {"type": "Text", "text": value, "font": font, "fontSize": size, "alignment": align,
            "color": color, "horizontalOverflow": "Overflow"}


def label(name, r, value, size, **kw):
    return node(name, r, text(value, size, **kw))


def icon(name, r, sprite):
    return node(name, r, image(sprite, preserveAspect=True))


def bar(name, r, fill, value, back="Bar_Back", inset=(8, 6), active=True, extra=None):
    # A slider drawn as the sprite bar: the back, and the fill one pixel inside it.
    return node(name, r, image(back), {"type": "Slider", "fillRect": "Fill Area/Fill",
                                       "interactable": False, "maxValue": 1, "value": value,
                                       "targetGraphic": None},
                children=[node("Fill Area", {"type": "RectTransform", "anchorMin": [0, 0],
                                             "anchorMax": [1, 1], "sizeDelta": [-inset[0], -inset[1]]},
                               children=[node("Fill", stretch(), image(fill))])] + (extra or []),
                active=active)


def button(name, r, sprite, action, op, children=None, kind="Button", extra=None, active=True):
    # Every touch button swaps to its pressed frame, and its desktop action presses it.
    b = {"type": kind, "action": action, "transition": "SpriteSwap",
         "pressedSprite": sprite + "_Pressed", "disabledColor": [0.6, 0.6, 0.65, 0.7]}
    if op:
        b["onClick"] = [{"target": "/HUD", "component": "UIController", "operation": op}]
    b.update(extra or {})
    return node(name, r, image(sprite, raycast=True), b, children=children, active=active)


def touch_only(nodes):
    for n in nodes:
        for c in n["components"]:
            if "action" in c:
                c["touchOnly"] = True
        touch_only(n.get("children", []))


def window_button(name, pos, caption, op, color, width=220, active=True, action=None, icon_sprite=None,
                  sound="click"):
    # Menu buttons tick when pressed (the touch controls have sounds of their own, or none).
    b = {"type": "Button", "onClick": [{"target": "/HUD", "component": "UIController",
                                        "operation": op}] if op else [], "clickSound": sound}
    if action:
        b["action"] = action
    kids = [node("Face", stretch(4), image(color=color))]
    if icon_sprite:
        kids.append(label("Label", rect([0, 0.5], [18, 0], [width - 70, 56], pivot=[0, 0.5]), caption, 26,
                          align="MiddleLeft"))
        kids.append(icon("Icon", rect([1, 0.5], [-16, 0], [36, 36], pivot=[1, 0.5]), icon_sprite))
    else:
        kids.append(label("Label", stretch(), caption, 26, align="MiddleCenter"))
    return node(name, rect([0.5, 0], pos, [width, 64], pivot=[0.5, 0]), image(color=INK, raycast=True), b,
                children=kids, active=active)


def panel_image(sprite="Panel", color=None):
    return image(sprite, color=color, imageType="Sliced", sliceBorder=6, sliceScale=4)


def window(name, title, body, buttons, size=(560, 300), active=False, extra=None):
    kids = [node("Window", rect([0.5, 0.5], [0, 0], list(size)), panel_image(),
                 children=[node("Inner", stretch(20), image(color=WINDOW)),
                           label("Title", rect([0.5, 1], [0, -30], [size[0] - 60, 48], pivot=[0.5, 1]),
                                 title, 38, color=GOLD, align="UpperCenter"),
                           node("Body", rect([0.5, 1], [0, -90], [size[0] - 80, size[1] - 190],
                                             pivot=[0.5, 1]),
                                dict(text(body, 26, align="UpperCenter", font="Regular"),
                                     horizontalOverflow="Wrap"))]
                 + buttons + (extra or []))]
    return node(name, stretch(), image(color=[0, 0, 0, 0.6], raycast=True), children=kids,
                active=active)


TL, TR, TC, BL, BR, C = [0, 1], [1, 1], [0.5, 1], [0, 0], [1, 0], [0.5, 0.5]

# The aiming stick, and the buttons on an arc round it (bottom-right anchored, canvas units).
AIM = (-175, 165)
STICK = 210


def on_arc(degrees, radius):
    a = math.radians(degrees)
    return [round(AIM[0] + radius * math.cos(a)), round(AIM[1] + radius * math.sin(a))]


def stick(name, anchor, pos, action, aiming):
    handle = [{"type": "RectTransform", "sizeDelta": [100, 100]},
              image("Joystick_Handle", color=[1, 0.85, 0.82, 1] if aiming else None)]
    base = [rect(anchor, pos, [STICK, STICK]),
            image("Joystick_Base", raycast=True, color=[1, 0.88, 0.88, 0.9] if aiming else [1, 1, 1, 0.9]),
            {"type": "FixedJoystick", "handle": "Handle", "action": action, "deadZone": 0.05,
             **({"handleRange": 0.6} if aiming else {})}]
    if aiming:
        # The firing zone: a round ring of triggers on the stick's image that the handle's trigger
        # (radius 20, travel 0.6 of the 105 radius) meets from about 0.82 of a full push outward,
        # at the same push in every direction, diagonals included.
        base.append({"type": "CompositeCollider2D", "isTrigger": True, "boxes": ring_boxes(72, 105, 6)})
        handle += [{"type": "Rigidbody2D", "bodyType": "Kinematic"},
                   {"type": "CircleCollider2D", "isTrigger": True, "radius": 20},
                   {"type": "HandleScript", "ogColor": [1, 0.85, 0.82, 1]}]
    h = node("Handle", *handle)
    if aiming:
        h["tag"] = "Handle"
        h["layer"] = 5
    n = node(name, *base, children=[h])
    if aiming:
        n["layer"] = 5
    return n


def hud(showcase):
    s = showcase
    # The stats plate frames the bars and counters, and hiding it (the experience bar's frame)
    # takes the whole cluster away.
    health = node("Health Bar", rect(TL, [60, -16], [262, 34], pivot=[0, 1]),
                  image("Bar_Frame", imageType="Sliced", sliceBorder=3, sliceScale=3),
                  children=[node("Health Slider", stretch(),
                                 {"type": "Slider", "fillRect": "Fill Area/Fill", "interactable": False,
                                  "maxValue": 1, "value": 0.66 if s else 1},
                                 children=[node("Fill Area", {"type": "RectTransform", "anchorMin": [0, 0],
                                                              "anchorMax": [1, 1], "sizeDelta": [-18, -18]},
                                                children=[node("Fill", stretch(), image("Bar_Fill_Health"))])]),
                            icon("Health Icon", rect([0, 0.5], [-8, 0], [36, 36], pivot=[1, 0.5]), "Icon_Heart"),
                            label("Health Text", stretch(), "4 / 6" if s else "", 24, align="MiddleCenter")])
    top_left = [
        health,
        # The shield row is up only while the player holds a shield; its icon goes with the bar.
        bar("Shield Slider", rect(TL, [60, -60], [200, 24], pivot=[0, 1]), "Bar_Fill_Shield",
            0.5 if s else 1, inset=(6, 6), active=s,
            extra=[icon("Shield Icon", rect([0, 0.5], [-12, 0], [28, 28], pivot=[1, 0.5]), "Icon_Shield")]),
        node("Shield Text", rect(TL, [270, -56], [50, 30], pivot=[0, 1]), text("2", 24), active=s),
        label("Char Lvl", rect(TL, [14, -90], [72, 30], pivot=[0, 1]), "Lvl 3" if s else "Lvl 1", 22, color=GOLD),
        node("Exp Bar", rect(TL, [90, -96], [232, 18], pivot=[0, 1]), image("Bar_Back"),
             children=[node("Exp Slider", stretch(), {"type": "Slider", "fillRect": "Fill Area/Fill",
                                                      "interactable": False, "value": 0.4 if s else 0},
                            children=[node("Fill Area", {"type": "RectTransform", "anchorMin": [0, 0],
                                                         "anchorMax": [1, 1], "sizeDelta": [-6, -4]},
                                           children=[node("Fill", stretch(), image("Bar_Fill_Exp"))])])]),
        label("Coins", rect(TL, [54, -124], [110, 34], pivot=[0, 1]), "x12" if s else "x0", 26),
        label("Gems", rect(TL, [222, -124], [120, 34], pivot=[0, 1]), "x48" if s else "x0", 26),
        node("Parts Panel", rect(TL, [8, -158], [170, 40], pivot=[0, 1]), active=s,
             children=[icon("Parts Icon", rect([0, 0.5], [8, 0], [30, 30], pivot=[0, 0.5]), "Icon_Parts"),
                       label("Parts", rect([0, 0.5], [46, 0], [120, 34], pivot=[0, 0.5]),
                             "x7" if s else "x0", 26)]),
        # The bonus markers share a place; when both are on, the parts marker steps down one row.
        node("Exp Plus", rect(TL, [184, -154], [170, 28], pivot=[0, 1]),
             text("EXP BONUS", 22, color="#a5d867"), active=s),
        node("Parts Plus", rect(TL, [184, -154 - (32 if s else 0)], [170, 28], pivot=[0, 1]),
             text("PARTS BONUS", 22, color="#97daf5"), active=s),
    ]
    # A counter's icon rides on its label.
    for name, sprite in (("Coins", "Icon_Coin"), ("Gems", "Icon_Gem")):
        lbl = next(c for c in top_left if c["name"] == name)
        lbl["children"] = [icon(name + " Icon", rect([0, 0.5], [-8, 0], [30, 30], pivot=[1, 0.5]), sprite)]
    top_left = [node("Stats Plate", rect(TL, [6, -6], [376, 234], pivot=[0, 1]),
                     panel_image(color=[1, 1, 1, 0.8]), children=top_left)]
    top_centre = [
        label("Timer", rect(TC, [0, -12], [240, 44], pivot=[0.5, 1]), "04:37" if s else "", 38,
              align="UpperCenter"),
        label("Buff Timer", rect(TC, [0, -56], [240, 30], pivot=[0.5, 1]), "00:21" if s else "", 24,
              color="#a5d867", align="UpperCenter"),
        # The ultimate's time left sits where the buff timer does, which moves down while it shows;
        # it is no touch control, so a player at the keyboard sees it too.
        node("Ult Timer", rect(TC, [0, -56], [240, 30], pivot=[0.5, 1]),
             text("00:08" if s else "", 24, color=GOLD, align="UpperCenter"), active=s,
             children=[node("Ult", rect([0.5, 0.5], [-62, 0], [26, 26], pivot=[0.5, 0.5]), image("Icon_Exp"),
                            active=s)]),
        # Stretched between the stats plate and the gun panel's column, so a narrow screen keeps them apart.
        node("Boss Bar", rect([0, 1], [0, -96], [-800, 44], pivot=[0.5, 1], amax=[1, 1]), active=s,
             children=[node("Boss Plate", stretch(), panel_image(color=[1, 1, 1, 0.8])),
                       label("Boss Name", rect([0, 0.5], [18, 0], [80, 30], pivot=[0, 0.5]), "BOSS", 22,
                             color="#f0644d"),
                       bar("Boss Health Slider", rect([0, 0.5], [41, 0], [-118, 24], amax=[1, 0.5]),
                           "Bar_Fill_Health", 0.8 if s else 1, inset=(8, 6))]),
        label("Level Title", rect(C, [0, 95], [1000, 70]), "The Burrow  ·  Depth 1" if s else "", 48, color=GOLD,
              align="MiddleCenter"),
        # Up while the profile goes to the cloud.
        node("Autosave", rect([0.5, 0], [0, 12], [400, 30], pivot=[0.5, 0]),
             text("Saving to the cloud...", 22, color=[0.9, 0.85, 0.8, 0.85], align="LowerCenter"), active=s),
    ]
    # The gun in hand with its ammunition, and the gun the switch button picks, dimmed, after it.
    # The panel is the ammunition frame: hiding it hides all of it.
    gun_panel = node("Gun Panel", rect(TR, [-92, -12], [318, 76], pivot=[1, 1]), panel_image(color=[1, 1, 1, 0.8]),
                     children=[
                         node("Gun Well", rect([0, 0.5], [12, 0], [104, 54], pivot=[0, 0.5]),
                              image(color=[0, 0, 0, 0.35])),
                         icon("Current Gun", rect([0, 0.5], [18, 0], [92, 46], pivot=[0, 0.5]), "Pistol"),
                         node("Disabled", rect([0, 0.5], [12, 0], [104, 54], pivot=[0, 0.5]),
                              image(color=[0.8, 0.1, 0.1, 0.45]), active=False),
                         icon("Ammo Icon", rect([0, 0.5], [124, 8], [24, 24], pivot=[0, 0.5]), "Icon_Ammo"),
                         label("Ammo", rect([0, 0.5], [152, 8], [90, 32], pivot=[0, 0.5]), "x30", 28),
                         label("Ammo 2", rect([0, 0.5], [124, -20], [110, 24], pivot=[0, 0.5]),
                               "x12" if s else "", 22, color=[0.9, 0.85, 0.8, 0.9]),
                         # Stands in for the count while the gun never runs dry.
                         node("Infinite", rect([0, 0.5], [154, 8], [56, 32], pivot=[0, 0.5]),
                              image("Icon_Infinite", preserveAspect=True), active=False),
                         node("Dual Gun", rect([0, 0], [14, 6], [22, 22], pivot=[0, 0]),
                              image("Icon_Exp", color="#a5d867"), active=False),
                         node("No Dual", rect([0, 0], [14, 6], [22, 22], pivot=[0, 0]),
                              image("Icon_Exp", color=[0.5, 0.5, 0.5, 1]), active=False),
                         # The gun the switch button takes in hand; the avatar fills it in, and
                         # it stays blank while there is none.
                         node("Next Gun", rect([1, 0.5], [-14, 0], [60, 30], pivot=[1, 0.5]),
                              image("Rifle" if s else None, color=[1, 1, 1, 0.7], preserveAspect=True,
                                    **({} if s else {"enabled": False}))),
                     ])
    pause = button("Pause Button", rect(TR, [-18, -16], [64, 64], pivot=[1, 1]), "Button_Pause", "pause",
                   "Pause", extra={"clickSound": "pause"})
    combo = [
        node("Combo Text", rect(TR, [-24, -104], [200, 30], pivot=[1, 1]),
             text("COMBO", 24, color=GOLD, align="UpperRight"), active=s),
        node("Combo Number", rect(TR, [-24, -132], [200, 56], pivot=[1, 1]),
             text("37" if s else "0", 52, align="UpperRight"), active=s),
        node("Combo EXP", rect(TR, [-24, -190], [220, 30], pivot=[1, 1]),
             text("EXP +120", 24, color="#a5d867", align="UpperRight"), active=s),
    ]
    fire_at, dash_at, ult_at, grenade_at = on_arc(196, 205), on_arc(163, 205), on_arc(131, 205), on_arc(99, 205)
    switch_at = on_arc(68, 200)
    # The fire button rides on the aiming stick, so it goes away whenever aiming does.
    aim = stick("Aim Stick", BR, list(AIM), "aim", True)
    aim["children"].append(button("Fire Button", rect(C, [fire_at[0] - AIM[0], fire_at[1] - AIM[1]], [104, 104]),
                                  "Button_Fire", "fire", None, kind="FireButton"))
    controls = [
        stick("Move Stick", BL, [175, 165], "move", False),
        aim,
        # The glow rings the ultimate button, so it shows and hides with the touch controls.
        node("Ult Glow", rect(BR, ult_at, [120, 120]), image("Button_Ultimate_Glow_0", touchOnly=True),
             active=s),
        button("Dash Button", rect(BR, dash_at, [96, 96]), "Button_Dash", "dash", None, kind="SkillButton",
               children=[node("Dash Timer", stretch(), text("2", 44, color=GOLD, align="MiddleCenter"), active=s)]),
        button("Ult Button", rect(BR, ult_at, [96, 96]), "Button_Ultimate", "ultimate", "activeUlt",
               children=[label("Ult Cooldown", stretch(), "", 40, align="MiddleCenter")]),
        button("Grenade Button", rect(BR, grenade_at, [96, 96]), "Button_Grenade", "grenade", "throwGrenade",
               children=[node("Bomb Plate", rect([0.5, 0], [0, -16], [60, 30], pivot=[0.5, 0]),
                              image(color=PLATE)),
                         label("Bombs", rect([0.5, 0], [0, -16], [60, 30], pivot=[0.5, 0]), "x2", 24,
                               align="MiddleCenter")]),
        button("Switch Button", rect(BR, switch_at, [84, 84]), "Button_Switch", "switch", None,
               kind="SwitchButton"),
        button("Default Button", rect(BR, [switch_at[0], switch_at[1] + 100], [68, 68]), "Button_DefaultGun",
               "defaultGun", None, kind="SwitchToDefaultButton"),
        # One image, the hand: hiding the controls hides the whole button face in every scene.
        button("Interact Button", rect(BR, [fire_at[0] - 150, 95], [96, 96]), "Button_Interact", "interact",
               None, kind="PickupButton", active=s),
    ]
    # The mouse aims and fires through the touch controls: each has a key on the desktop, and
    # the ones round the aiming stick would otherwise take the clicks of a player aiming that way.
    touch_only(controls)
    fade = node("Fade", stretch(), image(color=[0, 0, 0, 0 if s else 1]), active=not s)
    # Points the way to the open exit while it is off the view or under a plate; the game places
    # and turns the arrow, so its own rectangle only gives its size.
    exit_arrow = node("Exit Arrow", stretch(),
                      {"type": "ExitArrow", "arrow": "Arrow", "covers": ["/HUD/Stats Plate", "/HUD/Gun Panel"]},
                      children=[node("Arrow", rect(BL, [0, 0], [48, 48]), image("Arrow_Exit"),
                                     active=False)])
    death = window("Death Screen", "YOU FELL", "Get back up and keep the run going?",
                   [window_button("Revive Ad", [-245, 34], "Watch ad", "playAdLife", "#2f55a4", 200),
                    window_button("Revive Gems 1", [0, 34], "Revive 30", "confirmRevive", "#8b4fc7", 250,
                                  icon_sprite="Icon_Gem", sound="confirm"),
                    window_button("Revive Gems 2", [0, 34], "Revive 50", "confirmRevive", "#8b4fc7", 250,
                                  active=False, icon_sprite="Icon_Gem", sound="confirm"),
                    window_button("Restart", [245, 34], "To camp", "restart", "#681c30", 200)],
                   size=(780, 290))
    # Escape (the pause action) resumes as well as pauses: the pause button is hidden meanwhile.
    settings_button = window_button("Settings", [0, 34], "Settings", None, "#2f55a4", width=200)
    for c in settings_button["components"]:
        if c["type"] == "Button":
            c["onClick"] = [{"target": "/HUD/Settings Panel", "component": "SettingsPanel", "operation": "Open"}]
    pause_menu = window("Pause Menu", "PAUSED", "The deep can wait.",
                        [window_button("Resume", [-230, 34], "Resume", "Resume", "#2e6a3e", width=200,
                                       action="pause", sound="back"),
                         settings_button,
                         window_button("Quit", [230, 34], "Quit", "Quit", "#681c30", width=200)],
                        size=(740, 300))
    ok = lambda op: [window_button("OK", [0, 34], "OK", op, "#2f55a4")]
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
                                           {"type": "Button", "clickSound": "back",
                                            "onClick": [{"target": "/HUD/Ad Panel",
                                                         "component": "AdPanelView",
                                                         "operation": "Close"}]},
                                           children=[label("X", stretch(), "X", 32, align="MiddleCenter")])])]),
    ]
    ui = {
        "type": "UIController", "fadeSpeed": 1.2, "fadeCountdown": 0 if s else 0.6,
        "healthSlider": "Stats Plate/Health Bar/Health Slider", "bossHealthSlider": "Boss Bar/Boss Health Slider",
        "expSlider": "Stats Plate/Exp Bar/Exp Slider", "shieldSlider": "Stats Plate/Shield Slider",
        "ammo1": "Gun Panel/Ammo", "ammo2": "Gun Panel/Ammo 2", "bomb1": "Grenade Button/Bombs",
        "coins": "Stats Plate/Coins", "gems": "Stats Plate/Gems", "parts": "Stats Plate/Parts Panel/Parts",
        "healthText": "Stats Plate/Health Bar/Health Text",
        "levelText": "Level Title", "charLvlText": "Stats Plate/Char Lvl", "expPlusText": "Stats Plate/Exp Plus",
        "partsPlusText": "Stats Plate/Parts Plus", "shieldText": "Stats Plate/Shield Text", "autosaveText": "Autosave",
        "deathScreen": "Death Screen", "pauseMenu": "Pause Menu", "partsUI": "Stats Plate/Parts Panel",
        "timer": "Timer", "buffTimer": "Buff Timer", "ultTimer": "Ult Timer",
        "ultCooldown": "Ult Button/Ult Cooldown", "dashTimer": "Dash Button/Dash Timer",
        "comboText": "Combo Text", "comboNumber": "Combo Number", "comboEXP": "Combo EXP",
        "bigAmmo": "Gun Panel", "fadeScreen": "Fade", "Infinite": "Gun Panel/Infinite",
        "dualGun": "Gun Panel/Dual Gun", "Disabled": "Gun Panel/Disabled",
        "healthBar": "Stats Plate/Health Bar", "Ult": "Ult Timer/Ult", "expBar": "Stats Plate",
        "shieldBar": "Stats Plate/Shield Slider/Fill Area/Fill", "joyStick": "Move Stick", "joyStick2": "Aim Stick",
        "currentGun": "Gun Panel/Current Gun", "nextGun": "Gun Panel/Next Gun",
        "interactButton": "Interact Button", "switchGunButton": "Switch Button",
        "defaultButton": "Default Button", "grenadeButton": "Grenade Button", "ultButton": "Ult Button",
        "ultButtonGlow": "Ult Glow", "dashButton": "Dash Button", "pauseButton": "Pause Button",
        "notEnoughWindow": "Not Enough", "noAdWindow": "No Ad", "noLoginWindow": "No Login",
        # The death screen shows [1] before the first revive and [2] before the second.
        "reviveButtons": ["Death Screen/Window/Revive Ad", "Death Screen/Window/Revive Gems 1",
                          "Death Screen/Window/Revive Gems 2"],
        "noDual": "Gun Panel/No Dual", "anim": "/HUD", "adsScript": "Ads",
    }
    root = {
        "name": "HUD",
        "components": [
            {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "sortingOrder": 10},
            {"type": "JoyStickManager"},
            {"type": "Animator", "controller": "HUD"},
            ui,
        ],
        # Drawn in this order: the HUD, the black of the fades, the level's title over that black
        # (fading as it lifts), then the panels and windows, which stay usable over anything.
        "children": top_left + [c for c in top_centre if c["name"] != "Level Title"] + [gun_panel, pause]
                    + combo + controls + [exit_arrow] + [fade] + [c for c in top_centre if c["name"] == "Level Title"]
                    + panels + [node("Ads", {"type": "AdsManager"}),
                                # The pause menu's settings (tools/ui/make_title.py), over it all.
                                {"template": "prefabs/UI/Settings Panel", "name": "Settings Panel"}],
    }
    return root


# ---- the camp's panels ----

CHARACTERS = [("bunny", "Bunny", "openBunny"), ("mole", "Mole", "openMole"), ("raccoon", "Raccoon", "openCoon")]
TRAIT_LEVELS = 5  # trait n asks for level 5 x n


def localized(n, key):
    # The label's text follows the player's language; the English stays in the file as its default.
    n["components"].append({"type": "LocalizedText", "key": key})
    return n


def wrapped(value, size, align="UpperLeft", color=CREAM, font="Regular"):
    return dict(text(value, size, color=color, align=align, font=font), horizontalOverflow="Wrap",
                resizeTextForBestFit=True, resizeTextMinSize=14, resizeTextMaxSize=size)


def menu_button(name, r, caption, op, color, key=None, action=None, sound="click", size=24):
    b = {"type": "Button", "onClick": [{"target": "/HUD", "component": "UIController", "operation": op}],
         "clickSound": sound}
    if action:
        b["action"] = action
    lbl = label("Label", stretch(), caption, size, align="MiddleCenter")
    if key:
        localized(lbl, key)
    return node(name, r, image(color=INK, raycast=True), b,
                children=[node("Face", stretch(3), image(color=color)), lbl])


def trait_button(character, n):
    # Two columns of three, top to bottom: traits 1 to 3 on the left, 4 to 6 on the right.
    col, row = (n - 1) // 3, (n - 1) % 3
    level = TRAIT_LEVELS * n
    desc = localized(node("Text", rect([0, 0.5], [118, 0], [226, 104], pivot=[0, 0.5]),
                          wrapped("", 22, align="MiddleLeft")), "trait.%s.%d" % (character, n))
    # The lock dims the button and sits at its end, leaving the level it asks for readable.
    lock = node("Lock", stretch(), image(color=[0.04, 0.03, 0.07, 0.55]),
                children=[icon("Lock Icon", rect([1, 0.5], [-14, 0], [48, 48], pivot=[1, 0.5]), "Icon_Lock")])
    return node("Trait %d" % n, rect([0, 1], [col * 436, -row * 128], [420, 116], pivot=[0, 1]),
                image(color=[0.1, 0.07, 0.14, 1], raycast=True),
                {"type": "Button", "clickSound": "click"},
                {"type": "SkillUnlock", "skillNumber": n, "skillLvl": level, "Cost": 0, "text": "Text",
                 "Lock": "Lock"},
                children=[node("Badge", rect([0, 0.5], [10, 0], [96, 96], pivot=[0, 0.5]), panel_image("Panel_Paper"),
                               children=[label("Level", stretch(), "Lvl %d" % level, 21, color=INK,
                                               align="MiddleCenter")]),
                          desc, lock])


def character_panel(character):
    buttons = [trait_button(character, n) for n in range(1, 7)]
    return node("Traits " + character.capitalize(), rect([0, 1], [0, 0], [856, 372], pivot=[0, 1]),
                {"type": "SkillList", "Skills": ["Trait %d" % n for n in range(1, 7)]},
                children=buttons, active=False)


# Skin n of each hero costs SKIN_PRICES[n] gems; skin 0 is the hero's own look, always owned.
SKIN_PRICES = [0, 30, 50, 80, 120]
SKIN_OPS = {"bunny": "openBunnySkin", "mole": "openMoleSkin", "raccoon": "openCoonSkin"}


def skin_tab(i, key, name):
    t = menu_button("Tab %s Skins" % name, rect([0, 1], [40 + 3 * 146 + 12 + i * 128, -96], [118, 52],
                                                 pivot=[0, 1]),
                    "Skins", SKIN_OPS[key], "#2a3f5c", key="menu.skins", size=18)
    lbl = next(c for c in t["children"] if c["name"] == "Label")
    lbl["components"][0] = rect([0, 0], [44, 0], [-48, 0], pivot=[0, 0], amax=[1, 1])
    t["children"].append(icon("Icon", rect([0, 0.5], [4, 0], [40, 40], pivot=[0, 0.5]), name + "_Skin1_Idle_0"))
    return t


def skin_button(name, n):
    sprite = name + ("_Idle_0" if n == 0 else "_Skin%d_Idle_0" % n)
    price = SKIN_PRICES[n]
    # The lock hides the price tag's "owned" mark and shows what the skin costs instead.
    lock = node("Lock", stretch(), image(color=[0.04, 0.03, 0.07, 0.45]),
                children=[icon("Lock Icon", rect([1, 1], [-10, -10], [40, 40], pivot=[1, 1]), "Icon_Lock"),
                          node("Price", rect([0.5, 0], [0, 14], [190, 40], pivot=[0.5, 0]),
                               image(color=[0.1, 0.07, 0.14, 1]),
                               children=[label("Amount", rect([0.5, 0.5], [-44, 0], [100, 36]), str(price), 26,
                                               color=GOLD, align="MiddleRight"),
                                         icon("Gem", rect([0.5, 0.5], [26, 0], [30, 30]), "Icon_Gem")])],
                active=n != 0)
    return node("Skin %d" % n, rect([0, 1], [n * 216, 0], [204, 372], pivot=[0, 1]),
                image(color=[0.1, 0.07, 0.14, 1], raycast=True),
                {"type": "Button", "clickSound": "click"},
                {"type": "SkillUnlock", "skillNumber": 0, "skillLvl": n, "Cost": price, "Lock": "Lock"},
                children=[icon("Look", rect([0.5, 1], [0, -24], [168, 168], pivot=[0.5, 1]), sprite),
                          localized(label("Name", rect([0.5, 1], [0, -208], [190, 40], pivot=[0.5, 1]),
                                          "Skin", 24, align="MiddleCenter"), "skin.%s.%d" % (name.lower(), n)),
                          localized(label("Owned", rect([0.5, 0], [0, 20], [190, 36], pivot=[0.5, 0]),
                                          "Owned", 22, color=[0.6, 0.9, 0.6, 1], align="MiddleCenter"),
                                    "skin.owned"),
                          lock])


def skin_panel(character, name):
    return node("Skins " + name, rect([0, 1], [0, 0], [1120, 372], pivot=[0, 1]),
                {"type": "SkinSelector", "skins": ["Skin %d" % n for n in range(len(SKIN_PRICES))]},
                children=[skin_button(name, n) for n in range(len(SKIN_PRICES))], active=False)


def character_menu():
    tabs = [menu_button("Tab " + name, rect([0, 1], [40 + i * 146, -96], [136, 52], pivot=[0, 1]), name, op,
                        "#3b2d52", key="character." + key, size=22)
            for i, (key, name, op) in enumerate(CHARACTERS)]
    # The skin tabs: each hero's wardrobe, marked with the hero in its first skin.
    tabs += [skin_tab(i, key, name) for i, (key, name, _) in enumerate(CHARACTERS)]
    stats = node("Stats", rect([0, 1], [40, -170], [1120, 400], pivot=[0, 1]),
                 children=[node("Stats Plate", rect([0, 1], [0, 0], [240, 372], pivot=[0, 1]),
                                panel_image("Panel", color=[1, 1, 1, 0.9]),
                                children=[localized(label("Caption", rect([0.5, 1], [0, -18], [210, 30], pivot=[0.5, 1]),
                                                          "Stats", 24, color=GOLD, align="UpperCenter"), "menu.stats"),
                                          node("Char Stats", rect([0.5, 1], [0, -64], [200, 200], pivot=[0.5, 1]),
                                               dict(text("", 22, align="UpperLeft", font="Regular"),
                                                    horizontalOverflow="Wrap"))]),
                           node("Traits", rect([0, 1], [264, 0], [856, 372], pivot=[0, 1]),
                                children=[character_panel(c) for c, _, _ in CHARACTERS])])
    skins = node("Skins", rect([0, 1], [40, -170], [1120, 400], pivot=[0, 1]), active=False,
                 children=[skin_panel(c, name) for c, name, _ in CHARACTERS])
    window_kids = [
        node("Inner", stretch(20), image(color=WINDOW)),
        localized(label("Title", rect([0, 1], [40, -28], [500, 50], pivot=[0, 1]), "Character", 38, color=GOLD),
                  "menu.character"),
        label("Lvl", rect([1, 1], [-130, -96], [200, 52], pivot=[1, 1]), "Lvl 1", 32, color=GOLD,
              align="MiddleRight"),
        stats,
        skins,
        # Escape closes the menu as it would close a pause menu (the pause button is hidden meanwhile).
        menu_button("Close", rect([1, 1], [-28, -28], [64, 64], pivot=[1, 1]), "X", "closeMenu", "#681c30",
                    action="pause", sound="back", size=30),
    ] + tabs
    return node("Character Menu", stretch(), image(color=[0, 0, 0, 0.6], raycast=True), active=False,
                children=[node("Window", rect([0.5, 0.5], [0, 0], [1200, 620]), panel_image(),
                               children=window_kids)])


def camp_window(name, title_key, title, body_key, body, buttons, extra=None, size=(640, 340)):
    w = window(name, title, body, buttons, size=size, extra=extra)
    win = w["children"][0]
    for k in win["children"]:
        if k["name"] == "Title":
            localized(k, title_key)
        if k["name"] == "Body":
            if body_key:
                localized(k, body_key)
            k["components"][0]["sizeDelta"] = [size[0] - 80, 60]
    return w


def info_label(name, y, size=(560, 80), color=CREAM):
    return node(name, rect([0.5, 1], [0, y], list(size), pivot=[0.5, 1]),
                wrapped("", 24, align="UpperCenter", color=color))


# ---- the gun log (opened at the camp's gun rack) ----

# Tabs by rarity, in the order of the log's lists: the pickup flag each holds, the tab's caption,
# its operation and the parts a craft of that rarity costs.
GUN_TABS = [(None, "Common", "openCommon", 20), ("Uncommon", "Rare", "openRare", 40),
            ("Rare", "Unique", "openUnique", 80), ("Legend", "Epic", "openEpic", 150)]
GUN_LIST_FIELDS = ["commonGuns", "rareGuns", "uniqueGuns", "epicGuns"]


def gun_pickups():
    """(weapon name, gun code, rarity flag, sprite) of every gun pickup but the default pistol."""
    folder = os.path.join(ROOT, "templates/prefabs/Items/Weapon Pickups")
    out = []
    for f in sorted(os.listdir(folder)):
        with open(os.path.join(folder, f)) as fh:
            t = json.loads("\n".join(l for l in fh.read().split("\n") if not l.startswith("//")))
        g = next(c for c in t["components"] if c["type"] == "GunPickup")
        if not g.get("isLocked"):
            continue
        sprite = next(c for c in t["components"] if c["type"] == "SpriteRenderer")["sprite"]
        rarity = next((k for k in ("Uncommon", "Rare", "Legend") if g.get(k)), None)
        out.append((t["name"], g["gunCode"], rarity, sprite))
    return sorted(out, key=lambda e: e[1])


def gun_entry(i, name, code, sprite, cost):
    craft = node("Craft", rect([0.5, 0], [0, 14], [180, 52], pivot=[0.5, 0]), image(color=INK, raycast=True),
                 {"type": "CraftController", "gunName": name, "cost": cost, "clickSound": "click"},
                 children=[node("Face", stretch(3), image(color="#2e6a3e")),
                           label("Label", stretch(), "Craft  %d" % cost, 22, align="MiddleCenter"),
                           icon("Parts", rect([1, 0.5], [-8, 0], [28, 28], pivot=[1, 0.5]), "Icon_Parts")])
    locked = node("Locked", stretch(), image(color=[0.04, 0.03, 0.07, 0.7]),
                  children=[icon("Lock Icon", rect([0.5, 0.5], [0, 16], [48, 48]), "Icon_Lock"),
                            menu_button("Craft Locked", rect([0.5, 0], [0, 14], [180, 52], pivot=[0.5, 0]),
                                        "Not found", "craftLocked", "#45286a", size=22)])
    unlocked = node("Unlocked", stretch(), children=[craft], active=False)
    return node(name, rect([0, 1], [16 + i * 272, 0], [256, 300], pivot=[0, 1]),
                image(color=[0.1, 0.07, 0.14, 1]),
                {"type": "GunLog", "gunCode": code, "unlockedUI": "Unlocked", "lockedUI": "Locked"},
                children=[icon("Gun", rect([0.5, 1], [0, -40], [200, 120], pivot=[0.5, 1]), sprite),
                          label("Name", rect([0.5, 1], [0, -176], [240, 36], pivot=[0.5, 1]), name, 22,
                                align="MiddleCenter"),
                          unlocked, locked])


def gun_log_menu():
    guns = gun_pickups()
    lists = []
    for (flag, caption, _, cost), field in zip(GUN_TABS, GUN_LIST_FIELDS):
        entries = [gun_entry(i, n, code, sprite, cost)
                   for i, (n, code, _, sprite) in enumerate(g for g in guns if g[2] == flag)]
        lists.append(node(caption + " Guns", rect([0, 1], [40, -170], [1120, 320], pivot=[0, 1]),
                          children=entries, active=flag is None))
    tabs = [menu_button("Tab " + caption, rect([0, 1], [40 + i * 190, -96], [176, 52], pivot=[0, 1]), caption, op,
                        "#3b2d52")
            for i, (_, caption, op, _) in enumerate(GUN_TABS)]
    # The backdrop's rim takes the tab's rarity tint; the inner plate stays dark.
    kids = [node("Backdrop", stretch(8), panel_image("Panel_Paper")),
            node("Inner", stretch(22), image(color=WINDOW)),
            label("Title", rect([0, 1], [40, -28], [500, 50], pivot=[0, 1]), "Gun Log", 38, color=GOLD),
            label("Hint", rect([0, 0], [40, 28], [1000, 40], pivot=[0, 0]),
                  "Guns you have found can be crafted from parts.", 22, color=CREAM, font="Regular"),
            menu_button("Close", rect([1, 1], [-28, -28], [64, 64], pivot=[1, 1]), "X", "closeMenu", "#681c30",
                        action="pause", sound="back", size=30)] + tabs + lists
    menu = node("Gun Log", stretch(), image(color=[0, 0, 0, 0.6], raycast=True), active=False,
                children=[node("Window", rect([0.5, 0.5], [0, 0], [1200, 620]), panel_image(), children=kids)])
    locked_msg = node("Craft Locked Message", rect([0.5, 0], [0, 120], [700, 56], pivot=[0.5, 0]),
                      image(color=INK), active=False,
                      children=[label("Label", stretch(), "Find this gun in the caves before crafting it.", 24,
                                      align="MiddleCenter")])
    fields = {"gunLogMenu": "Gun Log", "gunRackColor": "Gun Log/Window/Backdrop",
              "craftLockedMsg": "Craft Locked Message"}
    for (_, caption, _, _), field in zip(GUN_TABS, GUN_LIST_FIELDS):
        fields[field] = "Gun Log/Window/%s Guns" % caption
    return [menu, locked_msg], fields


def camp_panels():
    ok = window_button("OK", [0, 30], "OK", "closeWindow", "#2f55a4")
    localized(next(c for c in ok["children"] if c["name"] == "Label"), "window.ok")

    def two(yes_caption, yes_key, yes_op):
        yes = window_button("Yes", [-130, 30], yes_caption, yes_op, "#2e6a3e", sound="confirm")
        no = window_button("No", [130, 30], "Cancel", "closeWindow", "#681c30", sound="back")
        localized(next(c for c in yes["children"] if c["name"] == "Label"), yes_key)
        localized(next(c for c in no["children"] if c["name"] == "Label"), "window.cancel")
        return [yes, no]

    cost1 = localized(node("Cost 1", rect(C, [0, 0], [10, 10]), text("It costs nothing but the level.", 10)),
                      "trait.cost")
    # The skin purchase says what it costs; its texts are read into the shared windows.
    cost2 = localized(node("Cost 2", rect(C, [0, 0], [10, 10]), text("Gems are spent on the skin.", 10)),
                      "skin.cost")
    cost3 = localized(node("Cost 3", rect(C, [0, 0], [10, 10]), text("Price in gems: ", 10)), "skin.price")
    active_text = localized(node("Skin Active", rect(C, [0, 0], [10, 10]),
                                 text("You are wearing this skin now.", 10)), "skin.active")
    # The windows read these texts when they open; they stay up, undrawn, so that they always
    # hold the player's language.
    sources = node("Texts", stretch(), children=[cost1, cost2, cost3, active_text])
    for n in sources["children"]:
        n.pop("active", None)
        n["components"][1]["enabled"] = False
    # Traits and skins share the buy window: it asks, and its lines say what and what it costs.
    take = camp_window("Confirm Window", "window.confirm.title", "Are you sure?", None, "",
                       two("Yes", "window.yes", "buySkill"),
                       extra=[info_label("Skill Info", -92), info_label("Cost Text", -176, (560, 40), GOLD)],
                       size=(640, 360))
    taken = camp_window("Confirm Window 2", "trait.taken.title", "Already yours", None, "", [copy.deepcopy(ok)],
                        extra=[info_label("Skill Info 3", -92, (560, 110))])
    warning = camp_window("Warning Window", "trait.warning.title", "Level too low", "trait.warning.body",
                          "Your character needs a higher level for this trait.", [copy.deepcopy(ok)],
                          extra=[info_label("Skill Info 2", -160, (560, 80), GOLD)], size=(640, 360))
    # The gun crafting and gem shop confirmations share the camp's window rules: closing one
    # closes them all, and the gem shop's gives the controls back.
    craft = camp_window("Confirm Window 3", "craft.confirm.title", "Craft this gun?", None, "",
                        two("Craft", "craft.yes", "confirmCraft"),
                        extra=[info_label("Parts Info", -92),
                               node("Craft Confirm Text", rect(C, [0, 0], [10, 10]), text("Parts: ", 10),
                                    active=False)])
    # The gem merchant's item: gems, or a watched advertisement instead.
    gem_buttons = [window_button("Buy", [-200, 30], "Buy", "buyGemItem", "#2e6a3e", width=170, sound="confirm"),
                   window_button("Watch Ad", [0, 30], "Watch ad", "playAdBuff", "#2f55a4", width=170),
                   window_button("No", [200, 30], "Cancel", "closeWindow", "#681c30", width=170, sound="back")]
    gem_item = camp_window("Confirm Window 4", "gemItem.confirm.title", "Buy this item?", None, "",
                           gem_buttons)
    ad_gun = camp_window("Confirm Ad Window", "adGun.confirm.title", "Watch an ad for a gun?", None,
                         "The machine drops a random gun after the advertisement.",
                         [window_button("Yes", [-130, 30], "Watch", "playAdGun", "#2e6a3e", sound="confirm"),
                          window_button("No", [130, 30], "Cancel", "closeAdConfirm", "#681c30", sound="back")])
    log, log_fields = gun_log_menu()
    not_enough_parts = camp_window("Not Enough 2", "window.notEnoughParts.title", "Not enough parts",
                                   "window.notEnoughParts.body", "Collect more parts to craft this.",
                                   [copy.deepcopy(ok)])
    fields = {
        "charTraitsMenu": "Character Menu", "statsMenu": "Character Menu/Window/Stats",
        "characterInfo": ["Character Menu/Window/Stats/Traits/Traits " + c.capitalize() for c, _, _ in CHARACTERS],
        "lvlText": "Character Menu/Window/Lvl",
        "charStats": "Character Menu/Window/Stats/Stats Plate/Char Stats",
        "confirmWindow": "Confirm Window", "confirmWindow2": "Confirm Window 2",
        "confirmWindow3": "Confirm Window 3", "confirmWindow4": "Confirm Window 4",
        "warningWindow": "Warning Window", "notEnoughWindow2": "Not Enough 2",
        "skillInfo": "Confirm Window/Window/Skill Info", "costText": "Confirm Window/Window/Cost Text",
        "cost1": "Texts/Cost 1",
        "skillInfo2": "Warning Window/Window/Skill Info 2", "skillInfo3": "Confirm Window 2/Window/Skill Info 3",
        "partsInfo1": "Confirm Window 3/Window/Parts Info",
        "skinsMenu": "Character Menu/Window/Skins",
        "characterSkin": ["Character Menu/Window/Skins/Skins " + name for _, name, _ in CHARACTERS],
        "cost2": "Texts/Cost 2", "cost3": "Texts/Cost 3", "skinActiveText": "Texts/Skin Active",
        "selectScreen": "Select Screen",
        "craftConfirmText": "Confirm Window 3/Window/Craft Confirm Text",
        "confirmAdWindow": "Confirm Ad Window",
    }
    fields.update(log_fields)
    return [sources, character_menu()] + log + [take, taken, warning, craft, gem_item, ad_gun,
                                              not_enough_parts, select_screen()], fields


# The selection screen's heroes besides the Bunny, in the profile's character order.
SELECTABLE = [("Mole", "MoleSelect"), ("Raccoon", "MercSelect"), ("Captain", "CaptainSelect")]


def hero_card(i, hero, op, locked):
    on_click = [{"target": "/HUD/Select Screen", "component": "SelectionManager", "operation": op}]
    b = {"type": "Button", "onClick": on_click, "clickSound": "confirm",
         "disabledColor": [0.55, 0.55, 0.6, 1]}
    if hero == "Bunny":
        b["action"] = "pause"  # Escape keeps the hero in play
    kids = [node("Face", stretch(4), image(color=[0.16, 0.11, 0.22, 1])),
            icon("Portrait", rect([0.5, 1], [0, -20], [190, 190], pivot=[0.5, 1]), hero + "_Idle_0"),
            localized(label("Name", rect([0.5, 0], [0, 24], [220, 44], pivot=[0.5, 0]), hero, 30,
                            align="MiddleCenter"), "character." + hero.lower())]
    if locked:
        kids.append(node("Ready", rect([0.5, 1], [0, -4], [210, 8], pivot=[0.5, 1]), image(color=GOLD),
                         active=False))
        kids.append(node("Locked", stretch(), image(color=[0.03, 0.02, 0.05, 0.72]),
                         children=[icon("Lock Icon", rect(C, [0, 20], [72, 72]), "Icon_Lock"),
                                   localized(label("Text", rect([0.5, 0], [0, 70], [220, 36], pivot=[0.5, 0]),
                                                   "Locked", 22, color=GOLD, align="MiddleCenter"),
                                             "select.locked")]))
    return node(hero, rect([0, 1], [40 + i * 260, -120], [240, 300], pivot=[0, 1]),
                image(color=INK, raycast=True), b, children=kids)


def select_screen():
    cards = [hero_card(0, "Bunny", "BunnySelect", False)]
    cards += [hero_card(i + 1, hero, op, True) for i, (hero, op) in enumerate(SELECTABLE)]
    win = node("Window", rect([0.5, 0.5], [0, 0], [1120, 480]), panel_image(),
               children=[node("Inner", stretch(20), image(color=WINDOW)),
                         localized(label("Title", rect([0.5, 1], [0, -30], [900, 56], pivot=[0.5, 1]),
                                         "Choose your hero", 40, color=GOLD, align="UpperCenter"),
                                   "select.title")] + cards)
    return node("Select Screen", stretch(), image(color=[0, 0, 0, 0.7], raycast=True),
                {"type": "Animator", "controller": "UI/Selection Screen"},
                {"type": "SelectionManager", "anim": ".",
                 "lockedImg": ["Window/%s/Locked" % h for h, _ in SELECTABLE],
                 "unlockedImg": ["Window/%s/Ready" % h for h, _ in SELECTABLE],
                 "selectedPlayer": [{"template": "prefabs/Player/" + h} for h, _ in SELECTABLE],
                 "charButtons": ["Window/" + h for h, _ in SELECTABLE]},
                children=[win])


def camp_hud(showcase=False):
    root = hud(showcase)
    panels, fields = camp_panels()
    ui = next(c for c in root["components"] if c["type"] == "UIController")
    ui.update(fields)
    # The camp's panels go over the HUD's own windows, under the advertisement's screen and the
    # services that follow it.
    at = next(i for i, c in enumerate(root["children"]) if c["name"] == "Ad Panel")
    root["children"][at:at] = panels
    return root


def write(path, data, header):
    generated.emit(path, generated.header() + "\n// " + header + "\n" + json.dumps(data, indent=1) + "\n")


def main():
    write(os.path.join(ROOT, "templates/prefabs/UI/HUD.json"), hud(False),
          "The in-run HUD and its panels.")
    write(os.path.join(ROOT, "templates/prefabs/UI/Camp HUD.json"), camp_hud(),
          "The camp's HUD: the in-run HUD with the camp's panels (the character menu and its windows).")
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
    write(os.path.join(ROOT, "scenes/test/HUD Level.json"), {"objects": level()},
          "A small level played through the shipped HUD template: the profile, the session, the Fox and two enemies.")


def level():
    floor = ["Floor_Cave_0", "Floor_Cave_0", "Floor_Cave_1", "Floor_Cave_2"]
    return [
        {"name": "Ambient", "components": [{"type": "Light2D", "lightType": "Global",
                                            "color": [0.55, 0.6, 0.95], "intensity": 0.5}]},
        {"name": "Floor", "components": [{"type": "DemoFloor", "width": 24, "height": 14, "frames": floor}]},
        {"template": "prefabs/Profile", "components": [{"type": "CharTracker", "currentHealth": 6, "maxHealth": 6}]},
        {"name": "Level Manager", "components": [{"type": "LevelManager", "startPoint": "Start",
                                                  "nextLevel": "0", "dontScan": True, "tutorialCode": 1}],
         "children": [{"name": "Start", "transform": {"position": [-1, -0.5]}}]},
        {"template": "prefabs/Player/Fox", "transform": {"position": [-1, -0.5]}},
        {"template": "prefabs/Enemies/Slime", "transform": {"position": [4, 2]}},
        {"template": "prefabs/Enemies/Beetle", "transform": {"position": [-5, 2.5]}},
        {"template": "prefabs/UI/HUD",
         "components": [{"type": "UIController", "levelTitle": "Test Burrow  ·  Depth 1"}]},
    ]


main()
sys.exit(generated.finish())

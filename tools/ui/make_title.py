#!/usr/bin/env python3
"""Writes the screens a player meets before the first run: the title scene
(assets/scenes/Title Scene.json: the fade from black, the version, the language window, the
language and settings buttons, the update notice, the cloud panel and the start button), the
loading screen (assets/scenes/Loading.json: its bar while the camp loads), the settings panel of
the title and the pause menu (assets/templates/prefabs/UI/Settings Panel.json), and the opening's
story pieces the maps of "Cutscene1" and "Tutorial" place (assets/templates/prefabs/Story/*.json:
the cutscene's actors, cameras, captions and skip buttons; the tutorial's lessons). Edit the
layout here and run it again; the JSON is generated.

Texts are written in English; the locales' phrase tables (assets/locales/<code>.phrases.json)
word them in the other languages."""
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import generated  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uikit import image, node, stretch  # noqa: E402

generated.start("tools/ui/make_title.py")

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

INK = [0.06, 0.04, 0.09, 1]
CREAM = "#f5f1e6"
GOLD = "#ffd27a"
WINDOW = [0.16, 0.11, 0.22, 1]
MENU = "/Main Menu"


def rect(anchor, pos, size, pivot=None):
    r = {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos,
         "sizeDelta": size}
    if pivot:
        r["pivot"] = pivot
    return r


def text(value, size, color=CREAM, align="MiddleCenter", font="Bold", wrap=False):
    return {"type": "Text", "text": value, "font": font, "fontSize": size, "alignment": align,
            "color": color, "horizontalOverflow": "Wrap" if wrap else "Overflow"}


def call(target, component, op):
    return {"target": target, "component": component, "operation": op}


def flat_button(name, r, caption, calls, color, size=26, action=None, sound="click", spacing=None):
    b = {"type": "Button", "onClick": calls, "clickSound": sound}
    if action:
        b["action"] = action
    label = node("Label", stretch(), text(caption, size))
    if spacing:
        label["components"].append(dict({"type": "TextSpacing"}, **spacing))
    return node(name, r, image(color=INK, raycast=True), b,
                children=[node("Face", stretch(4), image(color=color)), label])


def panel_image():
    return image("Panel", imageType="Sliced", sliceBorder=6, sliceScale=4)


def slider(name, r, target, component, op):
    return node(name, r, image(color=INK, raycast=True),
                {"type": "Slider", "fillRect": "Fill Area/Fill", "handleRect": "Handle Area/Handle",
                 "maxValue": 1, "value": 1,
                 "onValueChanged": [call(target, component, op)]},
                children=[node("Fill Area", stretch(4), children=[
                              node("Fill", stretch(), image(color="#c9602c"))]),
                          node("Handle Area", stretch(), children=[
                              node("Handle", {"type": "RectTransform", "sizeDelta": [14, 10]},
                                   image(color=GOLD))])])


# ---- the settings panel -------------------------------------------------------------------------

def settings_panel():
    me = "/Settings Panel"
    rows = []
    y = 190

    def row(caption, control):
        nonlocal y
        rows.append(node(caption, rect([0.5, 0.5], [0, y], [600, 56]), children=[
            node("Caption", rect([0, 0.5], [0, 0], [300, 56], pivot=[0, 0.5]),
                 text(caption, 26, align="MiddleLeft", font="Regular")),
            control]))
        y -= 62

    def value_button(op):
        return flat_button("Value", rect([1, 0.5], [0, 0], [240, 50], pivot=[1, 0.5]), "",
                           [call(me, "SettingsPanel", op)], "#2f55a4", size=24)

    right = rect([1, 0.5], [0, 0], [240, 34], pivot=[1, 0.5])
    row("Volume", slider("Slider", right, me, "SoundManager", "ChangeVolume"))
    row("Music", slider("Slider", right, me, "SettingsPanel", "ChangeMusic"))
    row("Effects", slider("Slider", right, me, "SettingsPanel", "ChangeEffects"))
    row("Screen shake", value_button("ToggleShake"))
    row("Hit flash", value_button("ToggleFlash"))
    row("Frame cap", value_button("ToggleFrameCap"))
    row("Language", value_button("NextLanguage"))
    window = node("Window", stretch(), image(color=[0, 0, 0, 0.6], raycast=True), active=False, children=[
        node("Frame", rect([0.5, 0.5], [0, 0], [700, 620]), panel_image(), children=[
            node("Inner", stretch(20), image(color=WINDOW)),
            node("Title", rect([0.5, 1], [0, -30], [640, 48], pivot=[0.5, 1]),
                 text("SETTINGS", 38, color=GOLD, align="UpperCenter")),
            node("Rows", stretch(), children=rows),
            flat_button("Close", rect([0.5, 0], [0, 30], [220, 60], pivot=[0.5, 0]), "Close",
                        [call(me, "SettingsPanel", "Close")], "#681c30", sound="back")])])
    rowpath = "Window/Frame/Rows/"
    return {
        "name": "Settings Panel",
        "components": [
            # Over the HUD (10) and the cloud panel (12).
            {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "sortingOrder": 14},
            {"type": "SoundManager", "soundSlider": rowpath + "Volume/Slider"},
            {"type": "SettingsPanel", "window": "Window",
             "musicSlider": rowpath + "Music/Slider", "effectsSlider": rowpath + "Effects/Slider",
             "shakeValue": rowpath + "Screen shake/Value/Label",
             "flashValue": rowpath + "Hit flash/Value/Label",
             "frameCapValue": rowpath + "Frame cap/Value/Label",
             "languageValue": rowpath + "Language/Value/Label"},
        ],
        "children": [window],
    }


# ---- the title scene ----------------------------------------------------------------------------

def flipbook_actor(name, pos, frames, fps, flip=False, layer="Player"):
    t = {"position": pos}
    if flip:
        t["scale"] = [-1, 1]
    return {"name": name, "transform": t, "components": [
        {"type": "SpriteRenderer", "sprite": frames[0], "sortingLayer": layer},
        {"type": "DemoFlipbook", "frames": frames, "framesPerSecond": fps}]}


def campfire(pos):
    return {"name": "Campfire", "transform": {"position": pos},
            "components": [
                {"type": "SpriteRenderer", "sprite": "Campfire_0", "sortingLayer": "Objects"},
                {"type": "DemoFlipbook", "frames": ["Campfire_0", "Campfire_1", "Campfire_2"], "framesPerSecond": 10},
                {"type": "Light2D", "color": [1, 0.6, 0.3], "intensity": 2.2, "pointLightInnerRadius": 0.8,
                 "pointLightOuterRadius": 6.5}],
            "children": [
                {"name": "Sparks", "transform": {"position": [0, 0.3]},
                 "components": [{"type": "ParticleSystem", "rateOverTime": 22, "shape": "Cone", "shapeAngle": 18,
                                 "shapeRadius": 0.25, "startSpeed": [0.8, 2.4], "startLifetime": [0.6, 1.6],
                                 "startSize": [0.06, 0.14], "startColor": [1, 0.85, 0.35, 1],
                                 "colorOverLifetime": True, "endColor": [1, 0.25, 0.1, 0], "endSizeScale": 0.3,
                                 "gravityModifier": -0.06, "material": "Additive", "sortingLayer": "Effects"}]},
                {"name": "Smoke", "transform": {"position": [0, 0.6]},
                 "components": [{"type": "ParticleSystem", "rateOverTime": 3, "shape": "Cone", "shapeAngle": 10,
                                 "startSpeed": [0.4, 0.7], "startLifetime": [2, 3], "startSize": [0.8, 1.1],
                                 "sprite": "Smoke_0", "startColor": [0.6, 0.55, 0.65, 0.35],
                                 "colorOverLifetime": True, "endColor": [0.5, 0.45, 0.55, 0], "endSizeScale": 1.8,
                                 "sortingLayer": "Effects", "sortingOrder": -1}]}]}


def torch(name, pos, frames, fps):
    o = flipbook_actor(name, pos, frames, fps, layer="Objects")
    o["components"].append({"type": "Light2D", "color": [1, 0.7, 0.4], "intensity": 1.2, "pointLightOuterRadius": 3})
    return o


def camp_world():
    return [
        {"name": "Ambient", "components": [
            {"type": "Light2D", "lightType": "Global", "color": [0.5, 0.55, 0.95], "intensity": 0.22}]},
        {"name": "Dirt", "components": [
            {"type": "DemoFloor", "width": 22, "height": 13,
             "frames": ["Dirt_0", "Dirt_1", "Dirt_2", "Dirt_0", "Dirt_1", "Dirt_Cracked_0", "Ore_Gold", "Dirt_2",
                        "Dirt_0", "Ore_Gem"],
             "sortingLayer": "Background"}]},
        {"name": "Clearing", "transform": {"position": [0, -1.6]}, "components": [
            {"type": "DemoFloor", "width": 12, "height": 5,
             "frames": ["Floor_Cave_0", "Floor_Cave_1", "Floor_Cave_0", "Floor_Cave_2"]}]},
        campfire([0, -1.5]),
        flipbook_actor("Bunny", [-2.6, -1.1], ["Bunny_Idle_0", "Bunny_Idle_1"], 2),
        flipbook_actor("Mole", [-1.5, -2.6], ["Mole_Idle_0", "Mole_Idle_1"], 2.2),
        flipbook_actor("Raccoon", [2.6, -1.1], ["Raccoon_Idle_0", "Raccoon_Idle_1"], 1.8, flip=True),
        flipbook_actor("Captain", [1.5, -2.6], ["Captain_Idle_0", "Captain_Idle_1"], 2.4, flip=True),
        flipbook_actor("Fox", [0, 0.35], ["Fox_Idle_0", "Fox_Idle_1"], 2),
        {"name": "Tent", "transform": {"position": [-4.8, -0.9]}, "components": [
            {"type": "SpriteRenderer", "sprite": "Tent", "sortingLayer": "Objects"}]},
        {"name": "Rack", "transform": {"position": [4.8, -0.9]}, "components": [
            {"type": "SpriteRenderer", "sprite": "GunRack", "sortingLayer": "Objects"}]},
        torch("Torch", [-4.8, 1.3], ["Torch_0", "Torch_1", "Torch_2"], 9),
        torch("Torch 2", [4.8, 1.3], ["Torch_1", "Torch_2", "Torch_0"], 8),
    ]


def language_window():
    buttons = [("English", "English", "#2e6a3e", -220), ("Japanese", "日本語", "#8b4fc7", 0),
               ("Korean", "한국어", "#2f55a4", 220)]
    return node("Language Window", stretch(), image(color=[0, 0, 0, 0.7], raycast=True), active=False, children=[
        node("Frame", rect([0.5, 0.5], [0, 0], [760, 300]), panel_image(), children=[
            node("Inner", stretch(20), image(color=WINDOW)),
            node("Title", rect([0.5, 1], [0, -34], [700, 48], pivot=[0.5, 1]),
                 text("Choose a language", 36, color=GOLD, align="UpperCenter")),
            node("Hint", rect([0.5, 1], [0, -90], [700, 36], pivot=[0.5, 1]),
                 text("言語を選んでください  ·  언어를 선택하세요", 22, align="UpperCenter", font="Regular")),
        ] + [flat_button(op, rect([0.5, 0], [x, 44], [200, 76], pivot=[0.5, 0]), caption,
                         [call(MENU, "MainMenu", op)], color, size=30, sound="confirm")
             for op, caption, color, x in buttons])])


def update_notice():
    return node("Update Notice", rect([0, 0], [18, 14], [470, 96], pivot=[0, 0]),
                image(color=[0.16, 0.11, 0.22, 0.95], raycast=True), active=False, children=[
                    node("Text", rect([0, 0], [18, 40], [250, 44], pivot=[0, 0]),
                         text("A new version is out!", 22, color=GOLD, align="MiddleLeft")),
                    node("Hint", rect([0, 0], [18, 12], [250, 30], pivot=[0, 0]),
                         text("Get it from the store.", 18, align="MiddleLeft", font="Regular")),
                    flat_button("Store Button", rect([1, 0.5], [-14, 0], [130, 60], pivot=[1, 0.5]), "Update",
                                [call(MENU, "MainMenu", "StorePage")], "#2e6a3e", size=24)])


def title_scene():
    canvas_children = [
        node("Title Shadow", rect([0.5, 1], [4, -64], [1100, 120], pivot=[0.5, 1]),
             dict(text("MARROWDEEP", 104, color=[0.1, 0.04, 0.08, 0.85], align="UpperCenter"))),
        node("Title", rect([0.5, 1], [0, -58], [1100, 120], pivot=[0.5, 1]),
             text("MARROWDEEP", 104, color=GOLD, align="UpperCenter")),
        node("Subtitle", rect([0.5, 1], [0, -182], [900, 40], pivot=[0.5, 1]),
             dict(text("dig  ·  shoot  ·  gather  ·  go deeper", 24, color=[0.9, 0.85, 0.8, 0.8],
                       align="UpperCenter", font="Regular"), horizontalOverflow="Wrap"),
             {"type": "TextSpacing"}),
        flat_button("Start Button", rect([0.5, 0], [0, 64], [300, 76], pivot=[0.5, 0]), "START",
                    [call(MENU, "MainMenu", "StartGame")], "#c9602c", size=34, action="interact",
                    sound="confirm", spacing={"midAlign": True}),
        dict(node("Prompt", rect([0.5, 0], [0, 26], [900, 30], pivot=[0.5, 0]),
                  text("click, tap, press E or the pad's A", 20, color=[0.96, 0.94, 0.9, 0.85],
                       align="LowerCenter", font="Regular"),
                  {"type": "DemoFlipbook", "pulse": 0.5})),
        flat_button("Language Button", rect([0, 1], [18, -16], [190, 52], pivot=[0, 1]), "Language",
                    [call(MENU, "MainMenu", "SelectLanguage")], "#8b4fc7", size=22),
        flat_button("Settings Button", rect([0, 1], [220, -16], [190, 52], pivot=[0, 1]), "Settings",
                    [call("/Settings Panel", "SettingsPanel", "Open")], "#2f55a4", size=22),
        update_notice(),
        node("Version", rect([1, 0], [-18, 14], [300, 28], pivot=[1, 0]),
             text("Version", 18, color=[0.85, 0.8, 0.75, 0.7], align="LowerRight", font="Regular")),
        node("Fade", stretch(), image(color=[0, 0, 0, 1])),
    ]
    objects = [
        # The scene's session, which ends a run quit from the pause menu, and the profile the
        # title reads the tutorial flag from (the title has no player to carry one).
        {"name": "Level Manager", "components": [{"type": "LevelManager", "isTitle": True}, {"type": "RunEnd"}]},
        {"template": "prefabs/Profile"},
        # Sign-in at start, the remote configuration's version check, and the menu itself.
        {"name": "Main Menu", "components": [
            {"type": "MainMenu", "fadeScreen": "/Canvas/Fade", "fadeSpeed": 0.6, "levelToLoad": "Loading",
             "verNum": "/Canvas/Version", "updateNotice": "/Canvas/Update Notice",
             "selectLang": "/Language/Language Window", "langButton": "/Canvas/Language Button"},
            {"type": "GoogleIntegration"},
            {"type": "RemoteConfig"}]},
        {"template": "prefabs/UI/Cloud Panel"},
        {"template": "prefabs/UI/Settings Panel"},
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "music_camp", "loop": True, "volume": 0.45}]},
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "orthographicSize": 5.625, "backgroundColor": "#0b0810"}]},
    ] + camp_world() + [
        {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720],
                                           "matchWidthOrHeight": 0.5}],
         "children": canvas_children},
        # A first launch shows the language window at once: over the fade and the cloud panel (12).
        {"name": "Language", "components": [{"type": "Canvas", "referenceResolution": [1280, 720],
                                             "matchWidthOrHeight": 0.5, "sortingOrder": 13}],
         "children": [language_window()]}]
    return {"objects": objects}


# ---- the loading screen -------------------------------------------------------------------------

def loading_scene():
    bar = node("Bar", rect([0.5, 0.5], [0, -40], [640, 40]), image(color=[0.22, 0.16, 0.28, 1]), children=[
        node("Fill", stretch(6), image(color="#c9602c", imageType="Filled", fillMethod="Horizontal",
                                       fillAmount=0))])
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "orthographicSize": 5.625, "backgroundColor": "#0b0810"}]},
        {"name": "Loading", "components": [{"type": "LoadingController", "loadBarFill": "/Canvas/Bar/Fill",
                                             "sceneName": "0"}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720],
                                           "matchWidthOrHeight": 0.5}],
         "children": [node("Caption", rect([0.5, 0.5], [0, 30], [640, 60]), text("Loading...", 36, color=GOLD)),
                      bar,
                      node("Hint", rect([0.5, 0], [0, 40], [1000, 40], pivot=[0.5, 0]),
                           text("Dig where the dirt is soft; ore shows where the walls glint.", 22,
                                font="Regular"))]}]}


# ---- the opening: the cutscene and the tutorial -------------------------------------------------

def caption(name, value, active=False):
    return node(name, rect([0.5, 0], [0, 26], [1100, 64], pivot=[0.5, 0]),
                dict(text(value, 28, font="Regular", wrap=True), resizeTextForBestFit=True,
                     resizeTextMinSize=16, resizeTextMaxSize=28),
                {"type": "TextSpacing", "resize": True}, active=active)


def cutscene():
    me = "/Cutscene"
    bars = node("Bars", stretch(), children=[
        node("Top", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                     "sizeDelta": [0, 84]}, image(color=[0, 0, 0, 1])),
        node("Bottom", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                        "sizeDelta": [0, 120]}, image(color=[0, 0, 0, 1]))])
    skip = lambda name, op, active: dict(flat_button(
        name, rect([1, 1], [-18, -18], [190, 52], pivot=[1, 1]), "Skip (E)",
        [call(me, "CutsceneController", op)], "#681c30", size=22, action="interact", sound="back"),
        **({} if active else {"active": False}))
    canvas = {"name": "Canvas", "components": [
        # Over the HUD (10): the bars and captions belong to the film.
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "sortingOrder": 11}],
        "children": [bars,
                     caption("Caption 1", "Below the camp the old tunnels are waking up again.", True),
                     caption("Caption 2", "Something has cracked the floor of the deep, and the dirt is moving."),
                     caption("Caption 3", "Old Fox: \"Go and look, little one. Carefully.\""),
                     caption("Caption 4", "The crack gives way..."),
                     node("Walk Hint", rect([0.5, 1], [0, -110], [1000, 40], pivot=[0.5, 1]),
                          text("Walk to the glowing crack (W A S D or the left stick).", 26, color=GOLD),
                          {"type": "TextSpacing"}, active=False),
                     skip("Skip 1", "SkipScene", True), skip("Skip 2", "SkipScene2", False)]}
    cams = {"name": "Cameras", "children": [
        {"name": "Wide", "transform": {"position": [-12, 0.5, -10]},
         "components": [{"type": "Camera", "orthographicSize": 4.5, "depth": 2, "backgroundColor": "#0b0810"}]},
        {"name": "Close", "active": False, "transform": {"position": [-12, 0.5, -10]},
         "components": [{"type": "Camera", "orthographicSize": 3, "depth": 2, "backgroundColor": "#0b0810"}]}]}
    crack = {"name": "Crack", "components": [
        {"type": "SpriteRenderer", "sprite": "Dirt_Cracked_0", "color": [0.75, 0.55, 1, 1], "sortingLayer": "Objects"},
        {"type": "Light2D", "color": [0.7, 0.45, 1], "intensity": 1.8, "pointLightOuterRadius": 3.5}],
        "children": [{"name": "Motes", "components": [
            {"type": "ParticleSystem", "rateOverTime": 8, "shape": "Circle", "shapeRadius": 0.5,
             "startSpeed": [0.2, 0.6], "startLifetime": [1, 2], "startSize": [0.05, 0.12],
             "startColor": [0.8, 0.6, 1, 1], "colorOverLifetime": True, "endColor": [0.6, 0.4, 1, 0],
             "gravityModifier": -0.03, "material": "Additive", "sortingLayer": "Effects"}]}]}
    elder = {"name": "Old Fox", "transform": {"position": [1.8, 0.6], "scale": [-1, 1]}, "components": [
        {"type": "SpriteRenderer", "sprite": "Fox_Idle_0", "sortingLayer": "Player"},
        {"type": "DemoFlipbook", "frames": ["Fox_Idle_0", "Fox_Idle_1"], "framesPerSecond": 2}]}
    return {"name": "Cutscene", "components": [
        {"type": "Animator", "controller": "Story/Cutscene1"},
        {"type": "CutsceneController", "anim": ".", "mainCam1": "Cameras/Wide", "mainCam2": "Cameras/Close",
         "playerPoint1": "Player Point", "skipButton1": "Canvas/Skip 1", "skipButton2": "Canvas/Skip 2"},
        # The step into the crack starts the film's second part.
        {"type": "BoxCollider2D", "isTrigger": True, "size": [1.6, 1.6]}],
        "children": [crack, elder, {"name": "Player Point", "transform": {"position": [-11, 0]}}, cams, canvas]}


def tutorial():
    lines = node("Lesson", stretch(), children=[
        node("Line 1", rect([0.5, 1], [0, -120], [1100, 40], pivot=[0.5, 1]),
             text("Move with W A S D or the left stick. Space dashes.", 26), {"type": "TextSpacing"}),
        node("Line 2", rect([0.5, 1], [0, -160], [1100, 40], pivot=[0.5, 1]),
             text("Aim with the mouse and fire with the left button: clear the slimes!", 26),
             {"type": "TextSpacing"}),
        node("Line 3", rect([0.5, 1], [0, -120], [1100, 40], pivot=[0.5, 1]),
             text("Well done! G throws a grenade; your ultimate (F) wakes up in a moment.", 26, color=GOLD),
             {"type": "TextSpacing"}, active=False)])
    done = node("Done", rect([0.5, 1], [0, -120], [1100, 80], pivot=[0.5, 1]),
                dict(text("The cave is clear. The hatch is opening: step in to reach the camp.", 28, color=GOLD,
                          wrap=True)), {"type": "TextSpacing"}, active=False)
    return {"name": "Tutorial", "components": [
        {"type": "Animator", "controller": "Story/Tutorial"},
        {"type": "TutorialController", "anim": ".", "firstText": "Canvas/Lesson", "lastText": "Canvas/Done",
         "cantMove": True}],
        "children": [{"name": "Canvas", "components": [
            {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "sortingOrder": 11}],
            "children": [lines, done]}]}


def write(path, data, header):
    generated.emit(path, generated.header() + "\n// " + header + "\n" + json.dumps(data, indent=1,
                                                                                   ensure_ascii=False) + "\n")


write(os.path.join(ROOT, "templates/prefabs/UI/Settings Panel.json"), settings_panel(),
      "The settings panel of the title and the pause menu.")
write(os.path.join(ROOT, "scenes/Title Scene.json"), title_scene(),
      "The title: the camp's heroes round their fire, the game's name, and the menu.")
write(os.path.join(ROOT, "scenes/Loading.json"), loading_scene(),
      "The loading screen between the title and the camp.")
write(os.path.join(ROOT, "templates/prefabs/Story/Cutscene1.json"), cutscene(),
      "The opening cutscene's film: the crack, the old fox, the two cameras, the captions and skip buttons.")
write(os.path.join(ROOT, "templates/prefabs/Story/Tutorial.json"), tutorial(),
      "The tutorial's lessons.")
sys.exit(generated.finish())

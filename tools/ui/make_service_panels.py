#!/usr/bin/env python3
"""Writes the online services' panels, shared by the camp and the title scene:
assets/templates/prefabs/UI/Cloud Panel.json (the cloud save: its button, its notice with Save
and Load, the not-signed-in notice, the cover over a request under way and the five result
lines) and assets/templates/prefabs/UI/Leaderboard Panel.json (the leaderboard screen the game
services show their board on). Edit the layout here and run it again; the JSON is generated.

The look follows the HUD's windows (tools/ui/make_hud.py): a 1280x720 reference canvas matched
on height, a sliced panel with a dark inner face, a gold title and flat buttons."""
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import generated  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uikit import image, node, stretch  # noqa: E402

generated.start("tools/ui/make_service_panels.py")

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

INK = [0.06, 0.04, 0.09, 1]
CREAM = "#f5f1e6"
GOLD = "#ffd27a"
WINDOW = [0.16, 0.11, 0.22, 1]


def rect(anchor, pos, size, pivot=None):
    r = {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos,
         "sizeDelta": size}
    if pivot:
        r["pivot"] = pivot
    return r


def text(value, size, color=CREAM, align="MiddleCenter", font="Bold", wrap=False):
    return {"type": "Text", "text": value, "font": font, "fontSize": size, "alignment": align,
            "color": color, "horizontalOverflow": "Wrap" if wrap else "Overflow"}


def panel_image():
    return image("Panel", imageType="Sliced", sliceBorder=6, sliceScale=4)


def button(name, pos, caption, target, component, op, color, width=200, argument=None, sound="click"):
    call = {"target": target, "component": component, "operation": op}
    if argument is not None:
        call["argument"] = argument
    return node(name, rect([0.5, 0], pos, [width, 64], pivot=[0.5, 0]), image(color=INK, raycast=True),
                {"type": "Button", "onClick": [call], "clickSound": sound},
                children=[node("Face", stretch(4), image(color=color)),
                          node("Label", stretch(), text(caption, 26))])


def window(name, title, body, buttons, size=(600, 320), extra=None, active=False):
    w, h = size
    kids = [node("Inner", stretch(20), image(color=WINDOW)),
            node("Title", rect([0.5, 1], [0, -30], [w - 60, 48], pivot=[0.5, 1]),
                 text(title, 38, color=GOLD, align="UpperCenter")),
            node("Body", rect([0.5, 1], [0, -88], [w - 80, h - 190], pivot=[0.5, 1]),
                 text(body, 24, align="UpperCenter", font="Regular", wrap=True))]
    return node(name, stretch(), image(color=[0, 0, 0, 0.6], raycast=True), active=active,
                children=[node("Window", rect([0.5, 0.5], [0, 0], [w, h]), panel_image(),
                               children=kids + buttons + (extra or []))])


def cloud_panel():
    me = "/Cloud Panel"
    # Under a request the cover takes the clicks, so Save and Load cannot be pressed again.
    cover = node("Cover", stretch(6), image(color=[0.05, 0.03, 0.08, 0.88], raycast=True), active=False,
                 children=[node("Label", stretch(), text("Please wait...", 30, color=GOLD))])
    notice = window("Notice", "CLOUD SAVE",
                    "Keep your progress in your game-services account, or bring it back from there. "
                    "Loading replaces the progress on this device and returns to the title.",
                    [button("Save", [-205, 34], "Save", me, "GoogleSaveManager", "OpenSave", "#2e6a3e",
                            argument=True, sound="confirm"),
                     button("Load", [0, 34], "Load", me, "GoogleSaveManager", "OpenSave", "#2f55a4",
                            argument=False, sound="confirm"),
                     button("Close", [205, 34], "Close", me, "CloudPanel", "CloseWarning", "#681c30",
                            sound="back")],
                    size=(680, 340), extra=[cover])
    signed_out = window("Not Signed In", "NOT SIGNED IN",
                        "Sign in to the game services to keep your progress in the cloud.",
                        [button("OK", [0, 34], "OK", me, "CloudPanel", "CloseWarning", "#2f55a4")])
    # One line under the notice says how the last request ended; the load's lines name the
    # title, which an accepted restore returns to.
    results = [("Saved", "Saved to the cloud.", "#a5d867"),
               ("Loaded", "Loaded from the cloud. Back to the title...", "#a5d867"),
               ("Save Failed", "Could not save to the cloud. Try again later.", "#f0644d"),
               ("Load Failed", "Could not load from the cloud. Nothing was changed.", "#f0644d"),
               ("Open Failed", "Could not reach the cloud save. Try again later.", "#f0644d")]
    result_nodes = [node(name, rect([0.5, 0.5], [0, -215], [900, 40]), text(caption, 28, color=color),
                         active=False) for name, caption, color in results]
    open_button = node("Cloud Button", rect([1, 1], [-18, -96], [120, 52], pivot=[1, 1]),
                       image(color=INK, raycast=True),
                       {"type": "Button", "clickSound": "click",
                        "onClick": [{"target": me, "component": "CloudPanel", "operation": "CloudWarning"}]},
                       children=[node("Face", stretch(4), image(color="#2f55a4")),
                                 node("Label", stretch(), text("Cloud", 24))])
    return {
        "name": "Cloud Panel",
        "components": [
            # Over the HUD (10), so the notice takes the clicks meant for it.
            {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "sortingOrder": 12},
            {"type": "GoogleSaveManager", "isMain": True,
             "success1": "Results/Saved", "success2": "Results/Loaded", "fail1": "Results/Save Failed",
             "fail2": "Results/Load Failed", "fail3": "Results/Open Failed",
             "cloudNotice": "Notice", "notLoggedIn": "Not Signed In", "cover": "Notice/Window/Cover"},
            {"type": "CloudPanel", "openButton": "Cloud Button"},
        ],
        "children": [open_button, notice, signed_out,
                     node("Results", stretch(), children=result_nodes)],
    }


def leaderboard_panel():
    me = "/Leaderboard Panel"
    screen = window("Screen", "BEST CLEAR TIMES", "",
                    [button("Close", [0, 30], "Close", me, "LeaderboardPanel", "Close", "#681c30", sound="back")],
                    size=(640, 560),
                    extra=[node("Rows", rect([0.5, 1], [0, -96], [520, 360], pivot=[0.5, 1]),
                                text("", 26, align="UpperCenter", font="Regular")),
                           node("Empty", rect([0.5, 1], [0, -110], [520, 80], pivot=[0.5, 1]),
                                text("No clear time yet. Finish the story to set one.", 24, font="Regular",
                                     align="UpperCenter", wrap=True), active=False)])
    return {
        "name": "Leaderboard Panel",
        "components": [
            # Over the cloud panel's button as well.
            {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "sortingOrder": 13},
            {"type": "LeaderboardPanel", "panel": "Screen", "rows": "Screen/Window/Rows",
             "emptyText": "Screen/Window/Empty"},
        ],
        "children": [screen],
    }


def write(path, data, header):
    generated.emit(path, generated.header() + "\n// " + header + "\n" + json.dumps(data, indent=1) + "\n")


write(os.path.join(ROOT, "templates/prefabs/UI/Cloud Panel.json"), cloud_panel(),
      "The cloud save panel of the camp and the title.")
write(os.path.join(ROOT, "templates/prefabs/UI/Leaderboard Panel.json"), leaderboard_panel(),
      "The leaderboard screen the game services show their board on.")
sys.exit(generated.finish())

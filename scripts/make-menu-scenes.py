#!/usr/bin/env python3
"""Writes the menu scene (assets/Scenes/MenuScene.json), the gallery button template
(assets/Prefabs/UI/MenuBtn.json) and the settings layer of the game scene (the root "SettingsCanvas"
of assets/Scenes/GameScene.json, replaced in place). The layouts live here; run it after a change:
    python3 scripts/make-menu-scenes.py
`--check` writes nothing and fails when a committed file differs from what the script makes.
UI is laid out in a 1080 x 1920 reference canvas that keeps the whole of it on screen (Expand);
anchors pin the corner buttons to the screen edges."""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
M = "Sprites/Menu/"
CREAM = [1.0, 0.945, 0.84, 1]
PLUM = [0.35, 0.12, 0.23, 1]
GOLD = [1.0, 0.78, 0.34, 1]


def node(name, size=None, pos=None, anchor=None, amin=None, amax=None, pivot=None, comps=None, children=None,
         active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    if pos:
        n["position"] = [pos[0], pos[1], 0]
    if size is not None or anchor or amin:
        r = {"size": size if size is not None else [0, 0]}
        if pivot:
            r["pivot"] = pivot
        if anchor:
            r["anchor"] = anchor
        if amin:
            r["anchorMin"] = amin
            r["anchorMax"] = amax
        n["rect"] = r
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def fill(name, comps=None, children=None, active=True, inset=(0, 0)):
    """A node that fills its parent."""
    return node(name, size=[-inset[0], -inset[1]], amin=[0, 0], amax=[1, 1], comps=comps, children=children,
                active=active)


def img(sprite, color=None, raycast=False, preserve=False, fill_amount=None):
    c = {"type": "UiImage", "sprite": sprite, "raycastTarget": raycast}
    if color:
        c["color"] = color
    if preserve:
        c["preserveAspect"] = True
    if fill_amount is not None:
        c["fillAmount"] = fill_amount
    return c


def text(t, size, color=None, align=1):
    return {"type": "TextLabel", "text": t, "fontSize": size, "color": color or CREAM, "alignment": align}


def button(*actions):
    return {"type": "Button", "onClick": [{"object": o, "operation": op} for o, op in actions]}


def label(name, t, size, pos, width=700, height=120, color=None, anchor=None, align=1):
    return node(name, size=[width, height], pos=pos, anchor=anchor, comps=[text(t, size, color, align)])


def text_button(name, sprite, caption, pos, actions, size=(600, 190), font=72, anchor=None):
    return node(name, size=list(size), pos=pos, anchor=anchor, comps=[img(M + sprite), button(*actions)],
                children=[node("Caption", size=[size[0], size[1] - 20], pos=[0, 8],
                               comps=[text(caption, font, CREAM)])])


def round_button(name, sprite, pos, actions, anchor=None):
    return node(name, size=[150, 150], pos=pos, anchor=anchor, comps=[img(M + sprite), button(*actions)])


def shade(alpha=0.6, actions=None):
    comps = [img(M + "Shade", color=[1, 1, 1, alpha], raycast=True)]
    if actions:
        comps.append(button(*actions))
    return fill("Shade", comps=comps)


def settings_row(key, title, y, base, with_volume=True):
    row = base + "/" + key
    children = [
        label("Label", title, 58, [-170, 40 if with_volume else 0], width=360, height=100, color=PLUM, align=0),
        node("Switch", size=[180, 96], pos=[230, 40 if with_volume else 0],
             comps=[img(M + "SwitchTrack"), button((row + "/Switch", "onClick")),
                    {"type": "ToggleSwitch", "handleImg": row + "/Switch/Knob", "handlerRT": row + "/Switch/Knob",
                     "volumeSlider": (row + "/Volume") if with_volume else "", "onImg": M + "KnobOn",
                     "offImg": M + "KnobOff"}],
             children=[node("Knob", size=[84, 84], pos=[42, 0], comps=[img(M + "KnobOn")])]),
    ]
    if with_volume:
        children.append(node("Volume", size=[520, 44], pos=[0, -70],
                             comps=[img(M + "SliderTrack"),
                                    {"type": "Slider", "value": 1,
                                     "onValueChanged": [{"object": row + "/Volume", "operation": "updateVolumeValue"}]},
                                    {"type": "VolumeSlider", "volumeSlider": row + "/Volume"}],
                             children=[fill("Fill", comps=[img(M + "SliderFill")]),
                                       node("Handle", size=[72, 72], comps=[img(M + "SliderHandle")])]))
    return node(key, size=[700, 220], pos=[0, y], children=children)


def settings_layer(path, close_actions):
    """The settings layer at `path`: child 0 the shade, child 1 the panel."""
    panel = path + "/Panel"
    return fill(path.split("/")[-1], active=False, comps=[{"type": "PanelToggle"}], children=[
        shade(0.65, close_actions),
        node("Panel", size=[860, 1000], comps=[img(M + "PopupFrame", raycast=True)], children=[
            label("Title", "Settings", 84, [0, 380], color=PLUM),
            settings_row("BGMusic", "Music", 170, panel),
            settings_row("SoundEffect", "Sound", -70, panel),
            settings_row("Vibrate", "Vibration", -260, panel, with_volume=False),
            round_button("CloseBtn", "ButtonClose", [370, 440], close_actions),
        ]),
    ])


def menu_scene():
    C = "Canvas"
    ui = "Canvas/MenuUI"
    backdrop = [
        fill("Sky", comps=[img(M + "Sky")]),
        node("Moon", size=[420, 420], pos=[-260, -330], anchor=[1, 1], comps=[img(M + "Moon")]),
        node("Hills", size=[0, 520], pos=[0, 260], amin=[0, 0], amax=[1, 0], comps=[img(M + "Hills")]),
        node("Mansion", size=[520, 560], pos=[260, 300], anchor=[0, 0], comps=[img(M + "Mansion")]),
    ]
    transparent = fill("TransparentBG", comps=[img(M + "White", color=[0.157, 0.157, 0.157, 0.5])], children=[
        node("Bolt", size=[260, 900], pos=[0, 260], comps=[img(M + "Bolt", color=[1, 1, 1, 0]),
                                                         {"type": "FlashBolt", "spread": 320}]),
    ])
    menu_canvas = fill("MenuCanvas", children=[
        label("Title", "Makeover", 150, [0, -420], width=1000, height=200, color=GOLD, anchor=[0.5, 1]),
        label("Subtitle", "a night of transformations", 52, [0, -560], width=1000, height=90, color=CREAM,
              anchor=[0.5, 1]),
        text_button("PlayBtn", "ButtonPlay", "Play", [0, 40], [(ui, "playBtnOnClick")], font=84),
        text_button("GalleryBtn", "ButtonGallery", "Gallery", [0, -200], [(ui, "galleryBtnOnClick")]),
        round_button("SettingBtn", "ButtonSettings", [-110, -110], [(C + "/SettingCanvas", "show")],
                     anchor=[1, 1]),
        node("Version", size=[500, 70], pos=[-270, 60], anchor=[1, 0],
             comps=[text("Version", 40, [1, 0.945, 0.84, 0.8], 2)]),
    ])
    gallery = fill("CharacterCanvas", comps=[{"type": "CanvasTransition"}], children=[
        fill("GalleryPanel", children=[
            fill("Dim", comps=[img(M + "Shade", color=[1, 1, 1, 0.85])]),
            node("Scroll", size=[0, -220], pos=[0, -110], amin=[0, 0], amax=[1, 1],
                 comps=[{"type": "ScrollView", "content": C + "/CharacterCanvas/GalleryPanel/Scroll/List"}],
                 children=[node("List", size=[1080, 200], anchor=[0.5, 1], pivot=[0.5, 1],
                                comps=[{"type": "MenuCharacter", "menuBtnTemplate": "Prefabs/UI/MenuBtn",
                                        "builtInLevelOrder": "Data/LevelOrder"},
                                       {"type": "VerticalLayout", "paddingTop": 100, "paddingBottom": 100,
                                        "spacing": 30}])]),
            node("TopBar", size=[0, 220], pos=[0, -110], amin=[0, 1], amax=[1, 1],
                 comps=[img(M + "White", color=[0.29, 0.11, 0.22, 0.97], raycast=True)]),
            round_button("BackBtn", "ButtonBack", [110, -110], [(ui, "galleryBackBtnOnClick")], anchor=[0, 1]),
            label("GalleryTitle", "Gallery", 96, [0, -110], width=700, height=150, color=GOLD, anchor=[0.5, 1]),
        ]),
    ])
    popup = fill("LevelOptionPopup", active=False, children=[
        shade(0.6, [(ui, "hideLevelOptionPopup")]),
        node("Panel", size=[860, 760], comps=[img(M + "PopupFrame", raycast=True)], children=[
            label("Title", "Play again?", 80, [0, 230], color=PLUM),
            text_button("ReplayBtn", "ButtonSmallRose", "Replay", [0, 20], [(ui, "onReplayBtn")], size=(380, 150),
                        font=64),
            text_button("ContinueBtn", "ButtonSmall", "Continue", [0, -180], [(ui, "onContinueBtn")],
                        size=(380, 150), font=64),
            round_button("CloseBtn", "ButtonClose", [370, 320], [(ui, "hideLevelOptionPopup")]),
        ]),
    ])
    notice_path = C + "/UpdateCanvas/UpdateNotice"
    update = fill("UpdateCanvas", children=[
        fill("UpdateNotice", active=False, comps=[{"type": "VersionController"}], children=[
            shade(0.65),
            node("Panel", size=[860, 760], comps=[img(M + "PopupFrame", raycast=True)], children=[
                label("Title", "New version!", 80, [0, 240], color=PLUM),
                label("Body", "A newer version of the game is out. Update now?", 50, [0, 90], width=700,
                      height=200, color=PLUM),
                text_button("UpdateBtn", "ButtonSmall", "Update", [0, -90], [(notice_path, "onUpdateBtn")],
                            size=(380, 150), font=64),
                text_button("CancelBtn", "ButtonSmallRose", "Later", [0, -260], [(notice_path, "onCancelBtn")],
                            size=(380, 150), font=64),
            ]),
        ]),
    ])
    canvas = node("Canvas", comps=[{"type": "Canvas", "sortingOrder": 10},
                                   {"type": "CanvasScaler", "referenceResolution": [1080, 1920],
                                    "screenMatchMode": 1}],
                  children=[fill("Backdrop", children=backdrop), transparent, menu_canvas, gallery, popup,
                            settings_layer(C + "/SettingCanvas", [(C + "/SettingCanvas", "hide")]), update,
                            node("MenuUI", comps=[{
                                "type": "MenuUIController", "CharacterCanvas": C + "/CharacterCanvas",
                                "MenuCanvas": C + "/MenuCanvas", "UpdateCanvas": C + "/UpdateCanvas",
                                "SettingCanvas": C + "/SettingCanvas", "levelOptionPopup": C + "/LevelOptionPopup",
                                "btnGroup": C + "/CharacterCanvas/GalleryPanel/Scroll/List",
                                "playBtn": C + "/MenuCanvas/PlayBtn", "galleryBtn": C + "/MenuCanvas/GalleryBtn",
                                "characterCanvas": C + "/CharacterCanvas", "transparentBG": C + "/TransparentBG",
                                "startAlpha": 120, "endAlpha": 60, "delayTime": 0.6, "duration": 2.2}])])
    return {"name": "MenuScene", "roots": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5}]},
        {"name": "GameManager", "components": [{"type": "GameManager", "charaterDataHolder": "Data/CharaterDataHolder",
                                                "appversionText": C + "/MenuCanvas/Version",
                                                "updateAnouncement": notice_path}]},
        {"name": "AudioManager",
         "components": [{"type": "AudioManager", "listAudioSources": ["AudioManager/Music", "AudioManager/Effects"],
                         "menuBGM": "Sound/Music/Menu"}],
         "children": [{"name": "Music", "components": [{"type": "AudioChannel", "loop": True,
                                                                 "fadeIn": 1.0, "fadeOut": 1.0}]},
                      {"name": "Effects", "components": [{"type": "AudioChannel"}]}]},
        canvas,
    ]}


def menu_btn():
    return node("MenuBtn", size=[820, 900], comps=[
        img(M + "Card", raycast=True),
        {"type": "MenuBtn", "textSize": 64, "border": M + "Frame", "placeholder": M + "Placeholder",
         "timeHoldingLimit": 0.5, "fill": "Fill"}], children=[
        node("Picture", size=[640, 640], pos=[0, 60], comps=[img(M + "Placeholder", preserve=True)]),
        node("Border", size=[820, 900], comps=[img(M + "Frame")]),
        node("Caption", size=[700, 120], pos=[0, -340], comps=[text("", 64, CREAM)]),
        node("Fill", size=[600, 28], pos=[0, -420], comps=[img(M + "HoldFill", fill_amount=0)]),
    ])


def game_settings():
    C = "SettingsCanvas"
    return node(C, comps=[{"type": "Canvas", "sortingOrder": 50},
                          {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "screenMatchMode": 1}],
                children=[round_button("SettingBtn", "ButtonSettings", [-110, -110], [(C + "/Settings", "show")],
                                       anchor=[1, 1]),
                          settings_layer(C + "/Settings", [(C + "/Settings", "hide")])])


CHECK = "--check" in sys.argv
DRIFT = []


def dump(path, doc):
    text = json.dumps(doc, indent=1) + "\n"
    if CHECK:
        with open(path) as f:
            if f.read() != text:
                DRIFT.append(os.path.relpath(path, os.path.join(ROOT, "..")))
        return
    with open(path, "w") as f:
        f.write(text)


def main():
    menu = menu_scene()
    btn = menu_btn()
    dump(os.path.join(ROOT, "Scenes", "MenuScene.json"), menu)
    dump(os.path.join(ROOT, "Prefabs", "UI", "MenuBtn.json"), btn)
    game_path = os.path.join(ROOT, "Scenes", "GameScene.json")
    with open(game_path) as f:
        game = json.load(f)
    # The settings layer is replaced where it stands (the other roots are the game scene's own).
    roots = game["roots"]
    at = next((i for i, r in enumerate(roots) if r.get("name") == "SettingsCanvas"), len(roots))
    game["roots"] = roots[:at] + [game_settings()] + roots[at + 1:]
    dump(game_path, game)
    if CHECK:
        for p in DRIFT:
            print("out of date: " + p)
        if DRIFT:
            sys.exit("menu scenes: committed files differ from scripts/make-menu-scenes.py; run it")
        print("menu scenes: up to date")


if __name__ == "__main__":
    main()

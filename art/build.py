#!/usr/bin/env python3
"""Builds the game's art and level content.

Writes the SVG sources of every sprite to art/svg/<resource path>.svg, renders each to
assets/<resource path>.png with rsvg-convert at 2x (200 pixels per world unit, beside a
"<file>.sprite.json" that says so), and writes the level documents (characters, stages, templates,
item folders, tool skeletons) into assets/. Files it made before and no longer makes are removed
(art/generated.txt lists them). Only changed sources are rendered again.

    python3 art/build.py [--no-render] [--check]

--check writes nothing and fails when a generated source or document differs from what the
scripts make now (the art and the levels in the repository never drift from their generator).
"""
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import levels  # noqa: E402
import tools  # noqa: E402
import ui  # noqa: E402
from artlib import Output  # noqa: E402

ROOT = os.path.dirname(HERE)
ASSETS = os.path.join(ROOT, "assets")
SVG = os.path.join(HERE, "svg")
MANIFEST = os.path.join(HERE, "generated.txt")
SCALE = 2  # pixels per SVG unit; 100 SVG units are one world unit


CHECK = "--check" in sys.argv
DRIFT = []


def write_if_changed(path, text):
    if CHECK:
        try:
            with open(path, encoding="utf-8") as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            DRIFT.append(os.path.relpath(path, ROOT))
        return False
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return False
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return True


def render(svg, png):
    os.makedirs(os.path.dirname(png), exist_ok=True)
    subprocess.run(["rsvg-convert", "-z", str(SCALE), "-o", png, svg], check=True)


def main():
    do_render = "--no-render" not in sys.argv and not CHECK
    if do_render and not shutil.which("rsvg-convert"):
        sys.exit("rsvg-convert is missing: run scripts/install-deps.sh (Debian package librsvg2-bin)")
    out = Output(ROOT)
    built = [make(out) for make in levels.ALL]
    tools.build(out, set().union(*(lv.tools for lv in built)))
    ui.build_effects(out)
    ui.build_ui(out)
    out.doc("Data/CharaterDataHolder.json",
            {"listCharacterDatas": ["Characters/" + lv.name for lv in built]})

    made = set()
    todo = []
    for path, (spr, pivot, border) in sorted(out.svgs.items()):
        svg = os.path.join(SVG, path + ".svg")
        png = os.path.join(ASSETS, path + ".png")
        changed = write_if_changed(svg, spr.svg())
        meta = {"pixelsPerUnit": 100 * SCALE}
        if pivot:
            meta["pivot"] = list(pivot)
        if border:
            meta["border"] = [b * SCALE for b in border]
        write_if_changed(png + ".sprite.json", json.dumps(meta) + "\n")
        made.update({"art/svg/" + path + ".svg", "assets/" + path + ".png", "assets/" + path + ".png.sprite.json"})
        if changed or not os.path.exists(png):
            todo.append((svg, png))
    for path, doc in sorted(out.docs.items()):
        write_if_changed(os.path.join(ASSETS, path), json.dumps(doc, indent=1) + "\n")
        made.add("assets/" + path)

    if CHECK:
        missing = [p for _, p in todo if not os.path.exists(p)]
        for p in DRIFT + [os.path.relpath(m, ROOT) for m in missing]:
            print("out of date: " + p)
        if DRIFT or missing:
            sys.exit("art: generated files differ from art/*.py; run scripts/render-art.sh")
        print("art: up to date")
        return
    if do_render and todo:
        with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
            list(pool.map(lambda a: render(*a), todo))
    old = set()
    if os.path.exists(MANIFEST):
        with open(MANIFEST, encoding="utf-8") as f:
            old = {line.strip() for line in f if line.strip()}
    for stale in sorted(old - made):
        p = os.path.join(ROOT, stale)
        if os.path.exists(p):
            os.remove(p)
    write_if_changed(MANIFEST, "".join(m + "\n" for m in sorted(made)))
    print("art: %d sprites (%d rendered), %d documents, %d levels" % (
        len(out.svgs), len(todo) if do_render else 0, len(out.docs), len(built)))


if __name__ == "__main__":
    main()

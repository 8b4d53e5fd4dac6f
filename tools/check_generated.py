#!/usr/bin/env python3
"""Runs every asset generator under tools/ with --check: writes nothing, and fails naming each
generator whose output on disk differs from what it makes today ("run tools/...py").

    python3 tools/check_generated.py                 check the repository's own assets
    python3 tools/check_generated.py --root DIR      check a copy of the repository at DIR

A generator that is added under tools/ must be listed in GENERATORS, and a script that writes
nothing into the repository (a preview, a screenshot helper) in NOT_GENERATORS, so that a new
script is never left out of the check without anyone noticing.
"""
import argparse
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

GENERATORS = [
    "tools/art/make_sprites.py",
    "tools/allies/make_companions.py",
    "tools/enemies/make_bosses.py",
    "tools/enemies/make_bullets.py",
    "tools/enemies/make_templates.py",
    "tools/gen_sounds.py",
    "tools/items/make_pickups.py",
    "tools/items/make_shops.py",
    "tools/levels/make_levels.py",
    "tools/levels/make_rooms.py",
    "tools/player/make_abilities.py",
    "tools/player/make_skins.py",
    "tools/sounds/make_sound_templates.py",
    "tools/ui/hud_buttons.py",
    "tools/ui/make_hud.py",
    "tools/ui/make_service_panels.py",
    "tools/ui/make_title.py",
    "tools/weapons/make_guns.py",
    "tools/world/make_stands.py",
    "tools/world/make_world.py",
]
# Libraries the generators import, and helpers that write outside the repository.
NOT_GENERATORS = [
    "tools/art/abilities.py", "tools/art/bosses.py", "tools/art/characters.py", "tools/art/companions.py", "tools/art/effects.py",
    "tools/art/enemies.py", "tools/art/guns.py", "tools/art/hud.py", "tools/art/minibosses.py",
    "tools/art/specials.py",
    "tools/art/spritekit.py", "tools/art/tiles.py", "tools/generated.py", "tools/check_generated.py",
    "tools/levels/overview.py", "tools/ui/uikit.py",
    "tools/art/mockup.py",  # layouts for sprite_preview, written to a folder of the caller's choice
]


def scripts_under(root):
    found = []
    for folder, _, files in os.walk(os.path.join(root, "tools")):
        found += [os.path.relpath(os.path.join(folder, f), root).replace(os.sep, "/")
                  for f in files if f.endswith(".py")]
    return sorted(found)


def run(root, script):
    proc = subprocess.run([sys.executable, "-B", os.path.join(root, script), "--check"],
                          cwd=root, capture_output=True, text=True)
    return script, proc.returncode, (proc.stdout + proc.stderr).strip()


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)

    unknown = [s for s in scripts_under(root) if s not in GENERATORS + NOT_GENERATORS]
    if unknown:
        print("not listed in tools/check_generated.py (add each to GENERATORS or NOT_GENERATORS):",
              *unknown, sep="\n  ")
        return 1
    with ThreadPoolExecutor(max_workers=4) as pool:
        results = list(pool.map(lambda s: run(root, s), GENERATORS))
    failed = 0
    for script, code, output in results:
        if code == 0:
            continue
        failed += 1
        print(f"run {script}  (its --check exited {code})")
        if output:
            print("  " + output.replace("\n", "\n  "))
    if failed:
        print(f"{failed} of {len(GENERATORS)} generators are out of step with assets/")
        return 1
    print(f"all {len(GENERATORS)} generators are in step with their files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""The generated-assets check on a scratch copy of tools/ and assets/: a one-byte hand edit of a
template, a changed sprite row and a deleted sound must each name the generator to run again, the
untouched generators must pass, and the check must leave every file as it found it."""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def fail(message, output=""):
    print("FAIL:", message)
    if output:
        print(output)
    sys.exit(1)


def snapshot(folder):
    out = {}
    for base, _, files in os.walk(folder):
        for f in files:
            path = os.path.join(base, f)
            with open(path, "rb") as fh:
                out[os.path.relpath(path, folder)] = hashlib.sha256(fh.read()).hexdigest()
    return out


def edit_byte(path, old, new):
    with open(path, "rb") as f:
        data = f.read()
    at = data.index(old)
    with open(path, "wb") as f:
        f.write(data[:at] + new + data[at + len(old):])


def main():
    with tempfile.TemporaryDirectory() as tmp:
        for folder in ("tools", "assets"):
            shutil.copytree(os.path.join(ROOT, folder), os.path.join(tmp, folder),
                            ignore=shutil.ignore_patterns("__pycache__"))
        a = os.path.join(tmp, "assets")
        # One digit of the slime's health, one pixel of the bat, one sound gone.
        edit_byte(os.path.join(a, "templates/prefabs/Enemies/Slime.json"), b'"health": 60', b'"health": 61')
        edit_byte(os.path.join(a, "sprites/bat.sprite"), b"\nframe ", b"\nframe  ")
        os.remove(os.path.join(a, "sounds/coin.wav"))
        before = snapshot(tmp)

        proc = subprocess.run([sys.executable, "-B", os.path.join(tmp, "tools", "check_generated.py"),
                               "--root", tmp], capture_output=True, text=True)
        out = proc.stdout + proc.stderr
        if proc.returncode == 0:
            fail("the check passed over hand-edited files", out)
        expected = {
            "run tools/enemies/make_templates.py": "assets/templates/prefabs/Enemies/Slime.json",
            "run tools/art/make_sprites.py": "assets/sprites/bat.sprite",
            "run tools/gen_sounds.py": "assets/sounds/coin.wav",
        }
        for line, path in expected.items():
            if line not in out or path not in out:
                fail(f"expected '{line}' naming {path}", out)
        for quiet in ("tools/world/make_world.py", "tools/levels/make_levels.py",
                      "tools/ui/make_hud.py"):
            if f"run {quiet}" in out:
                fail(f"{quiet} was named though none of its files changed", out)
        if snapshot(tmp) != before:
            fail("the check wrote into the copy it was checking")
    print("ok")


if __name__ == "__main__":
    main()

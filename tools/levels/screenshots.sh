#!/usr/bin/env bash
# Remakes the README's screenshots (docs/screenshots/) from headless runs of the shipped scenes:
# the pictures at the top of the README, and one of every scene of the scene table, each taken
# after the bot (--autoplay) has played the scene for a few seconds.
#   tools/levels/screenshots.sh [path to the marrowdeep binary]
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${1:-build/marrowdeep}
out=docs/screenshots
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A short walk, so that the shot shows the hero on the move rather than on the start mark.
printf '20 key d down\n70 key d up\n30 mouse move 980 240\n' > "$data/walk.txt"
# Digging: aim right, clear of the HUD's buttons, and hold the fire button once the fade is over.
printf '5 mouse move 900 330\n100 mouse down 0\n' > "$data/dig.txt"
shot() {  # scene, file, seed, script, frames
    "$bin" --headless --frames "$5" --seed "$3" --data-dir "$data/$2" --scene "$1" \
        --input "$data/$4" --screenshot "$out/$2"
}
shot "Title Scene" title.png 1 walk.txt 150
shot 0 camp.png 3 walk.txt 150
shot 1 level1.png 3 dig.txt 200
shot 2 level2.png 1 walk.txt 150
shot 3 level3.png 1 walk.txt 150

# One shot of each scene for the scene table: scene-<name, spaces as dashes>.png. The demo scenes
# of the engine are not part of the game.
count=0
for file in assets/scenes/*.json; do
    scene=$(basename "$file" .json)
    case "$scene" in *Demo) continue ;; esac
    name="scene-${scene// /-}.png"
    "$bin" --headless --no-draw --autoplay --frames 420 --seed 2 --data-dir "$data/$name" \
        --scene "$scene" --screenshot "$out/$name" > /dev/null
    count=$((count + 1))
done
echo "wrote $out/{title,camp,level1,level2,level3}.png and $count scene shots"

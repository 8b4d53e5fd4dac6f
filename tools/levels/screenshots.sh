#!/usr/bin/env bash
# Remakes the README's screenshots (docs/screenshots/) from headless runs of the shipped scenes.
#   tools/levels/screenshots.sh [path to the marrowdeep binary]
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${1:-build/marrowdeep}
out=docs/screenshots
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A short walk so that the shot shows the hero on the move rather than on the start mark.
script="$data/walk.txt"
printf '20 key d down\n70 key d up\n30 mouse move 980 240\n' > "$script"
shot() {  # scene, file, seed
    "$bin" --headless --frames 150 --seed "$3" --data-dir "$data" --scene "$1" --input "$script" \
        --screenshot "$out/$2"
}
shot "Title Scene" title.png 1
shot 0 camp.png 3
shot 1 level1.png 2
shot 2 level2.png 1
shot 3 level3.png 1
echo "wrote $out/{title,camp,level1,level2,level3}.png"

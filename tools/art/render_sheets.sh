#!/usr/bin/env bash
# Regenerates the sprite files and renders the contact sheets and mock-ups in docs/art/.
#   tools/art/render_sheets.sh        (needs a build: ./test or cmake --build --preset release)
set -euo pipefail
cd "$(dirname "$0")/../.."

python3 tools/art/make_sprites.py >/dev/null
tool=build/tools/sprite_preview
[ -x "$tool" ] || cmake --build --preset release --target sprite_preview

s=assets/sprites
sheet() {
    local out=$1 scale=$2
    shift 2
    "$tool" -s "$scale" -w 1400 -o "docs/art/$out.png" "$@"
}
mkdir -p docs/art
sheet heroes 4 $s/{bunny,mole,raccoon,captain,fox,hero_shadow}.sprite
sheet enemies_1 4 $s/{slime,bat,worm,beetle,skeleton,molerat}.sprite
sheet enemies_2 4 $s/{spitter,barrel,mimic,ghost,crab,spider}.sprite
sheet guns 4 $s/guns.sprite
sheet bullets 4 $s/{bullets,muzzle_flashes,enemy_bullets}.sprite
sheet effects 4 $s/{effects,drops}.sprite
sheet tiles 4 $s/tiles.sprite
sheet props 4 $s/props.sprite
sheet hud 3 $s/hud.sprite

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 tools/art/mockup.py "$tmp"
for m in level camp; do
    "$tool" -s 3 --layout "$tmp/mockup_$m.txt" -o "docs/art/mockup_$m.png" $s/*.sprite
done

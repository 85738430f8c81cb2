#!/usr/bin/env bash
# Renders the editor's SVG icon into the PNG sizes of the hicolor icon theme,
# under packaging/icons/. The PNGs are committed; run this again after
# changing the SVG (needs rsvg-convert, from librsvg2-bin).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
app_id=com.quillstead.VelmorraSavesEditor
for size in 16 22 24 32 48 64 128 256; do
    folder="$root/packaging/icons/${size}x${size}"
    mkdir -p "$folder"
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "$folder/$app_id.png" "$root/packaging/$app_id.svg"
done

#!/usr/bin/env bash
# Fails on an include that runs against the layers: each folder may include
# only the folders below it (docs/architecture.md draws them), and only the
# two wrappers in libs/ may include the toolkit.
set -euo pipefail
root="$1"
cd "$root"

libs="support|gameSave|fields|slotFiles|slotJson|prefPath|versions"
# folder : the include prefixes it may use
rules=(
    "libs:($libs)"
    "saves:($libs|saves)"
    "pages:($libs|pages)"
    "frame:($libs|saves|pages|frame|app/appStartData\.h)"
    "app:($libs|saves|pages|frame|app)"
    "slotTool:($libs|slotTool)"
    "fuzz:($libs|fuzz)"
)
toolkitAllowed='^libs/(prefPath/wxPrefPathFinder|support/wideNarrow)\.(h|cpp)$'

status=0
for rule in "${rules[@]}"; do
    folder="${rule%%:*}"
    allowed="${rule#*:}"
    while IFS= read -r line; do
        file="${line%%:*}"
        target="$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${line#*:}")"
        # A file's own neighbour, included by its bare name.
        if [[ "$target" != */* ]]; then
            continue
        fi
        if ! [[ "$target" =~ ^$allowed/ || "$target" =~ ^$allowed$ ]]; then
            echo "FAIL: $file includes \"$target\", above its layer ($folder/ may include $allowed)"
            status=1
        fi
    done < <(grep -rHE '^#include "' "$folder" --include='*.h' --include='*.cpp' --include='*.in' || true)
done

while IFS= read -r file; do
    if ! [[ "$file" =~ $toolkitAllowed ]]; then
        echo "FAIL: $file includes the toolkit; libs/ stays toolkit-free but for its two wrappers"
        status=1
    fi
done < <(grep -rlE '^#include <(wx|gtk|gdk|glib)' libs --include='*.h' --include='*.cpp' || true)

[ "$status" -eq 0 ] && echo "Every include points down its layers."
exit "$status"

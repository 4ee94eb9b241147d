#!/usr/bin/env bash
# Fills the fuzz targets' seed corpora from the generated packs.
#   make-corpora.sh PACK_TOOL DATA_PAK ENGINE_PAK OUT_DIR
# OUT_DIR/corpus-pack: the whole pack, a pack of its first three entries, and
#   single-entry packs of a few entries of different kinds (the glyph page,
#   an animation strip, a large whole picture). Used by the pack walk and the
#   pack tool's reader.
# OUT_DIR/corpus-font: the font file.
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 PACK_TOOL DATA_PAK ENGINE_PAK OUT_DIR" >&2; exit 2; }
tool=$1 data=$2 font=$3 out=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$tool" extract-all "$data" "$work/entries" >/dev/null

rm -rf "$out/corpus-pack" "$out/corpus-font"
mkdir -p "$out/corpus-pack" "$out/corpus-font"
cp "$data" "$out/corpus-pack/data.pak"
cp "$font" "$out/corpus-font/engine.pak"

# A pack of entries: pack_of NAME ENTRY...
pack_of() {
    local name=$1 i=1 folder="$work/$1"
    shift
    mkdir -p "$folder"
    for entry in "$@"; do
        cp "$work/entries/$entry.png" "$folder/$i.png"
        i=$((i + 1))
    done
    "$tool" build "$folder" "$out/corpus-pack/$name.pak" >/dev/null
}
pack_of first-three 1 2 3
for entry in 1 8 27 44; do
    pack_of "entry-$entry" "$entry"
done

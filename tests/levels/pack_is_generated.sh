#!/bin/sh
# The pack is what its generator writes: tools/levels/make_levels.py run again gives the
# level files, the level index and the map table's notes byte for byte, and levels 1, 2,
# 11 and 20 are still the ones first written.
#   tests/levels/pack_is_generated.sh SOURCE_DIR [PYTHON]
set -eu
src=$1
python=${2:-python3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$python" "$src/tools/levels/make_levels.py" --out "$out"
status=0
for f in "$src"/assets/LevelData/Level_*.csv; do
    cmp -s "$f" "$out/$(basename "$f")" || { echo "differs from the generator: $f"; status=1; }
done
[ "$(ls "$out" | grep -c '^Level_')" -eq "$(ls "$src/assets/LevelData" | grep -c '^Level_')" ] ||
    { echo "the generator writes another number of level files"; status=1; }
for f in levelHeaders.json LevelMapData.csv; do
    cmp -s "$src/assets/$f" "$out/$f" || { echo "differs from the generator: assets/$f"; status=1; }
done
(cd "$src/assets/LevelData" && sha256sum -c --quiet) <<'SUMS' || status=1
2e9054c3b38852a3d617e7e24fdb4ad1c4db28d8a62be1a322a4eaf2223be2ba  Level_001.csv
f5ccc8187fcebc99b9a1aec7be5d777f6094b91a524949ac840b6ff1a1f885f0  Level_002.csv
a50d43902dafa236e703c9f7b8348e0709e1cc9133f3c0334642f0c7dd5224d6  Level_011.csv
3b5e81442230159ca7786998d3df8f24355632741737153975c7202d2611d9bd  Level_020.csv
SUMS
[ $status -eq 0 ] && echo "the pack is what tools/levels/make_levels.py writes"
exit $status

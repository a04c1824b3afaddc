#!/usr/bin/env bash
# ANSI art in, measured: cell agreement with ansilove's rendering on a set of files that use every
# sequence the import reads and on the real art that Debian's ansilove package ships, the bytes of
# the IRC text against the file and against a plain SGR-to-mIRC mapping, and the time to open a
# 1 MB file next to ansilove's time to render it. Prints Markdown tables.
# TINTROW names the program to measure; by default a Release build in build/bench.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
if [ -z "${TINTROW:-}" ]; then
    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
    cmake --build build/bench --target tintrow >/dev/null
    TINTROW=build/bench/app/tintrow
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
python3 bench/ansi/samples.py "$work/set"
real=/usr/share/doc/ansilove/examples
files=("$work"/set/*.ans)
[ -d "$real" ] && mapfile -t -O "${#files[@]}" files < <(find "$real" -name '*.ans' | sort)

# The size of Tintrow's cells in its pictures.
printf 'XXXXXXXXXX\r\nX' >"$work/cells.txt"
"$TINTROW" convert "$work/cells.txt" "$work/cells.png" --bare --kind art >/dev/null
read -r width height <<<"$(identify -format '%w %h' "$work/cells.png")"
cell_width=$((width / 10))
cell_height=$((height / 2))

echo "| file | cells agreeing | of | % | file bytes | IRC bytes | plain SGR-to-mIRC bytes |"
echo "|---|---:|---:|---:|---:|---:|---:|"
for file in "${files[@]}"; do
    name=$(basename "$file")
    sauce=$(python3 bench/ansi/sauce.py "$file")
    read -r columns ice <<<"$sauce"
    ice_option=()
    [ "$ice" = 1 ] && ice_option=(-i)
    ansilove -q "${ice_option[@]}" -c "$columns" -o "$work/$name.ansilove.png" "$file" >/dev/null
    "$TINTROW" convert "$file" "$work/$name.png" --bare --rules modern --default 15,1 --force >/dev/null
    "$TINTROW" convert "$file" "$work/$name.txt" --rules modern --force >/dev/null
    read -r agree counted percent < <(python3 bench/ansi/agreement.py "$work/$name.ansilove.png" \
        "$work/$name.png" "$columns" "$cell_width" "$cell_height")
    plain=$(python3 bench/ansi/plain_mapping.py "$file" | wc -c)
    echo "| $name | $agree | $counted | $percent | $(stat -c %s "$file") | $(stat -c %s "$work/$name.txt") | $plain |"
done

# samples.py leaves a file of about a megabyte beside the set.
megabyte="$work/megabyte.ans"
seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N); echo "$end - $start" | bc; }
best() { local best=999 t; for _ in 1 2 3; do t=$(seconds "$@"); best=$(echo "if ($t < $best) $t else $best" | bc); done; echo "$best"; }
echo
echo "| 1 MB .ans ($(stat -c %s "$megabyte") bytes) | seconds |"
echo "|---|---:|"
echo "| Tintrow: read and write as IRC text | $(best "$TINTROW" convert "$megabyte" "$work/mb.txt" --force) |"
echo "| Tintrow: read and draw as a PNG | $(best "$TINTROW" convert "$megabyte" "$work/mb.png" --bare --force) |"
echo "| ansilove: render as a PNG | $(best ansilove -q -o "$work/mb-ansilove.png" "$megabyte") |"

#!/usr/bin/env bash
# Pictures made into art at 80 columns, against img2txt -f irc of caca-utils at the same width
# and height in cells, on ImageMagick's built-in pictures, gradients made here and photographs
# of the mate-backgrounds package. Both texts are drawn by our own PNG export and compared with
# the source scaled to the same pixels (bench/PictureCompare.cpp: SSIM on luminance and the mean
# CIEDE2000); bytes, bytes after Tidy, the longest line and the time of one process each are
# reported beside them. The tools it needs are installed with apt when missing; none of them is
# needed by the tests. TINTROW names the program (build/test's by default, built when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
need() { command -v "$1" >/dev/null || apt-get install -y "$2" >/dev/null; }
need img2txt caca-utils
need convert imagemagick
[ -d /usr/share/backgrounds/mate/nature ] ||
    apt-get install -y --no-install-recommends mate-backgrounds >/dev/null
tintrow=${TINTROW:-$root/build/test/app/tintrow}
[ -x "$tintrow" ] || cmake --build build/test --target tintrow >/dev/null
work=$root/build/pictures
mkdir -p "$work"
cd "$work"
c++ -std=c++20 -O2 -fPIC "$root/bench/PictureCompare.cpp" $(pkg-config --cflags --libs Qt6Gui) \
    -o picture_compare
export QT_QPA_PLATFORM=offscreen
# The identity whose line room --fit keeps to: nick "artist" in #ircart, 410 bytes a line.
printf 'artist\r\nfriend\r\n#ircart\r\n' > Tintrow.set

convert rose: rose.png
convert logo: logo.png
convert wizard: wizard.png
convert granite: granite.png
convert -size 640x160 gradient:black-white -rotate 90 grey-ramp.png
convert -size 480x240 xc: -sparse-color barycentric '0,0 red 479,0 blue 240,239 yellow' \
    colour-field.png
convert -size 360x120 gradient: -rotate 90 \( -size 120x360 gradient:red-blue \) \
    -compose Overlay -composite -rotate -90 hue-ramp.png
cp /usr/share/backgrounds/mate/nature/FreshFlower.jpg flower.jpg
cp /usr/share/backgrounds/mate/nature/LadyBird.jpg ladybird.jpg
cp /usr/share/backgrounds/mate/nature/Dune.jpg dune.jpg
cp /usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg elephants-18mp.jpg

# The median of five runs of a command: its wall time and its CPU time (user and system), in
# milliseconds. The wall time of ours includes the flush of its output to the disk, which
# img2txt, writing to standard output, does not wait for.
times_of() {
    local runs=()
    for _ in 1 2 3 4 5; do
        local start end cpu
        start=$(date +%s%N)
        cpu=$( { TIMEFORMAT='%3U %3S'; time "$@" >/dev/null 2>&1; } 2>&1 |
            awk '{ printf "%d", ($1 + $2) * 1000 }')
        end=$(date +%s%N)
        runs+=("$(((end - start) / 1000000)) $cpu")
    done
    local wall cpus
    wall=$(printf '%s\n' "${runs[@]}" | cut -d' ' -f1 | sort -n | sed -n 3p)
    cpus=$(printf '%s\n' "${runs[@]}" | cut -d' ' -f2 | sort -n | sed -n 3p)
    echo "$wall / $cpus"
}
# The cells of the widest line: its characters less the codes.
columns() {
    python3 -c 'import re,sys
text = open(sys.argv[1], "rb").read().decode("utf-8", "replace")
code = re.compile(r"\x03(\d{1,2}(,\d{1,2})?)?|\x04[0-9a-fA-F]{6}(,[0-9a-fA-F]{6})?|[\x02\x0f\x16\x1d\x1e\x1f\x11]")
print(max(len(code.sub("", line)) for line in text.split("\r\n")))' "$1"
}
longest() { tr -d '\r' < "$1" | awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }'; }
render() { # text rules png
    "$tintrow" convert "$1" "$3" --kind art --bare --rules "$2" --encoding utf-8 --force \
        >/dev/null
}
tidied() { # text rules
    "$tintrow" convert "$1" tidy.txt --kind art --rules "$2" --encoding utf-8 --tidy --force \
        >/dev/null
    wc -c < tidy.txt
}
row() { # picture label text rules milliseconds
    render "$3" "$4" "$3.png"
    read -r ssim de < <(./picture_compare "$1" "$3.png")
    printf '| %s | %s | %s | %s | %s | %s | %s | %s |\n' "$1" "$2" "$ssim" "$de" \
        "$(wc -c < "$3")" "$(tidied "$3" "$4")" "$(longest "$3")" "$5"
}

echo "| picture | made by | SSIM | mean ΔE00 | bytes | after Tidy | longest line | ms wall / CPU |"
echo "|---|---|---|---|---|---|---|---|"
for picture in rose.png logo.png wizard.png granite.png grey-ramp.png colour-field.png \
    hue-ramp.png flower.jpg ladybird.jpg dune.jpg elephants-18mp.jpg; do
    name=${picture%.*}
    ours=(convert "$picture" "$name-half99.txt" --width 80 --half-blocks --palette 99 --force)
    ms=$(times_of "$tintrow" "${ours[@]}")
    "$tintrow" "${ours[@]}"
    rows=$(tr -d '\r' < "$name-half99.txt" | wc -l)
    rows=$((rows + 1))
    ms2=$(times_of img2txt -f irc -W 80 -H "$rows" "$picture")
    img2txt -f irc -W 80 -H "$rows" "$picture" > "$name-img2txt.txt"
    row "$picture" "img2txt -f irc" "$name-img2txt.txt" classic "$ms2"
    "$tintrow" convert "$picture" "$name-whole16.txt" --width 80 --force
    row "$picture" "whole cells, 16" "$name-whole16.txt" classic -
    "$tintrow" convert "$picture" "$name-half16.txt" --width 80 --half-blocks --force
    row "$picture" "half blocks, 16" "$name-half16.txt" classic -
    row "$picture" "half blocks, 99" "$name-half99.txt" modern "$ms"
    "$tintrow" convert "$picture" "$name-half99-diffusion.txt" --width 80 --half-blocks \
        --palette 99 --dither diffusion --force
    row "$picture" "half blocks, 99, diffusion" "$name-half99-diffusion.txt" modern -
    "$tintrow" convert "$picture" "$name-quarter99.txt" --width 80 --quarter-blocks \
        --palette 99 --force
    row "$picture" "quarter blocks, 99" "$name-quarter99.txt" modern -
    "$tintrow" convert "$picture" "$name-fit.txt" --width 80 --half-blocks --palette 99 --fit \
        --force
    row "$picture" "half blocks, 99, --fit: $(columns "$name-fit.txt") columns" \
        "$name-fit.txt" modern -
done

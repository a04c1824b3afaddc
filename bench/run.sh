#!/usr/bin/env bash
# Builds the benchmarks in Release and prints one table: time per item of each benchmark and
# the ratios that matter, each against a reference measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTINTROW_BENCH=ON \
    -DBUILD_TESTING=OFF >/dev/null
cmake --build build/bench >/dev/null
csv=$(mktemp)
for program in build/bench/bench/bench_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    "$program" --benchmark_format=csv --benchmark_min_time="${BENCH_MIN_TIME:-0.5}" 2>/dev/null |
        grep -v '^name,' >> "$csv"
done
awk -F, '
function ns(name) { return per[name] }
# A row of the second table, when both figures were measured in this run.
function Ratio(label, over, under, format) {
    if (ns(over) > 0 && ns(under) > 0)
        printf "| %s | " format " |\n", label, ns(over) / ns(under)
}
{ gsub(/"/, "", $1) }
# Of a row run several times only the median counts, under the name of the row.
$1 ~ /\/repeats:[0-9]+/ { if ($1 !~ /_median$/) next; sub(/\/repeats:[0-9]+/, "", $1) }
$7 != "" { per[$1] = 1e9 / $7; order[n++] = $1 }
$1 ~ /^ConvertMemory/ { rssTenth = $12; rssAll = $11 }
$1 ~ /^TidyArt\/0/ { tidied = $8; gsub(/"/, "", tidied) }
$1 ~ /^TidyArt\/1/ { tidiedOwn = $8; gsub(/"/, "", tidiedOwn) }
$1 ~ /^ShowArtMemory/ { artMemory = $8; gsub(/"/, "", artMemory) }
$1 ~ /^ShowEmptyLinesMemory/ { emptyMemory = $8; gsub(/"/, "", emptyMemory) }
END {
    printf "| benchmark | ns per item |\n|---|---:|\n"
    for (i = 0; i < n; i++) printf "| %s | %.2f |\n", order[i], per[order[i]]
    printf "\n| ratio | value |\n|---|---:|\n"
    Ratio("libvterm per byte / console one Write per character", "LibvtermPerByte", "ConsoleWritePerCharacter", "%.2f")
    Ratio("coloured repaint / one-colour repaint", "ConsoleRepaintColoured", "ConsoleRepaintOneColour", "%.2f")
    Ratio("Show / libvterm per byte, same text", "PreviewShow", "LibvtermPerByteSameText", "%.2f")
    Ratio("Show / libvterm per byte, UTF-8 blocks", "PreviewShowUtf8Blocks", "LibvtermPerByteUtf8Blocks", "%.2f")
    Ratio("Show under the Modern rules / libvterm per byte, same attributes", "PreviewShowModern", "LibvtermPerByteModernText", "%.2f")
    Ratio("Show of 10,000 lines of art / libvterm per byte, same text", "ShowArt/10000", "LibvtermPerByteArt", "%.2f")
    Ratio("one pencil cell / Show, the same 400 x 200 art (medians)", "DrawPencilCell/200_median", "DrawShow/0_median", "%.4f")
    Ratio("flood fill of 80,000 cells / Show, the same 400 x 200 canvas (medians)", "DrawFlood80000_median", "DrawShow/1_median", "%.2f")
    Ratio("flood fill of 80,000 cells / Show of the many-coloured 400 x 200 art (medians)", "DrawFlood80000_median", "DrawShow/0_median", "%.2f")
    if (ns("DrawStroke100_median") > 0 && ns("DrawPencilCell/200_median") > 0)
        printf "| stroke of 100 cells / 100 pencil cells (medians) | %.2f |\n", ns("DrawStroke100_median") / (100 * ns("DrawPencilCell/200_median"))
    Ratio("line tool, 100 cells of one row / one pencil cell (medians)", "DrawLine100_median", "DrawPencilCell/200_median", "%.2f")
    Ratio("pencil cell, canvas of 20,000 rows / of 200 rows (medians)", "DrawPencilCell/20000_median", "DrawPencilCell/200_median", "%.2f")
    if (artMemory != "")
        printf "| Show of 10,000 lines of art, memory | %s |\n", artMemory
    if (emptyMemory != "")
        printf "| Show of a million empty lines of art, memory | %s |\n", emptyMemory
    split("0:key_typed 1:line_break", live, " ")
    for (k = 1; k in live; k++) {
        split(live[k], part, ":")
        gsub(/_/, " ", part[2])
        if (ns("LiveKeystroke/" part[1]) > 0 && ns("PreviewShow") > 0)
            printf "| live preview, one %s / Show, largest popup | %.3f |\n", part[2], ns("LiveKeystroke/" part[1]) / ns("PreviewShow")
    }
    if (ns("CatFolder/real_time") > 0) {
        printf "| batch of 1,000 popups to HTML / cat of the same files, per byte | %.1f |\n", ns("ConvertFolderToHtml/real_time") / ns("CatFolder/real_time")
        printf "| batch of 1,000 popups to .mcp / cat of the same files, per byte | %.1f |\n", ns("ConvertFolderToMcp/real_time") / ns("CatFolder/real_time")
    }
    Ratio("durable copy of the same 1,000 files / cat of them, per byte", "DurableCopyFolder/real_time", "CatFolder/real_time", "%.1f")
    Ratio("batch of 1,000 popups to HTML / durable copy of the same files", "ConvertFolderToHtml/real_time", "DurableCopyFolder/real_time", "%.1f")
    if (rssTenth > 0)
        printf "| batch peak memory, all 1,000 files / the first 100 | %.2f |\n", rssAll / rssTenth
    Ratio("Show, one 10 MB line / the same bytes in 4 KB lines", "Show/0", "Show/4096", "%.2f")
    Ratio("key typed in 300 MB, recovery on / off", "TypeKey/1", "TypeKey/0", "%.3f")
    Ratio("journal write, 300 MB document / 1 MB document", "JournalWrite/300", "JournalWrite/1", "%.2f")
    Ratio("recovery of 100 MB / opening the file", "Recover", "OpenFile", "%.2f")
    split("EditorPaint EditorTyping", editor, " ")
    split("Windows-1252 UTF-8", encoding, " ")
    for (e = 1; e in editor; e++)
        for (u = 0; u < 2; u++)
            if (ns(editor[e] "/0/" u) > 0 && ns(editor[e] "/4096/" u) > 0)
                printf "| %s, %s, one 10 MB line / the same bytes in 4 KB lines | %.2f |\n", editor[e], encoding[u + 1], ns(editor[e] "/0/" u) / ns(editor[e] "/4096/" u)
    # Name, smallest size and unit of the inputs that grow tenfold twice.
    split("Encode:1:MB ReadPopup:1:MB ReadUrls:1:MB FillPlaceholderLine:40:KB ShowArt:1000:lines", grown, " ")
    for (g = 1; g in grown; g++) {
        split(grown[g], part, ":")
        name = part[1]; a = part[2]; b = 10 * a; c = 100 * a; unit = part[3]
        if (ns(name "/" a) > 0 && ns(name "/" b) > 0 && ns(name "/" c) > 0) {
            printf "| %s time, %d %s / %d %s | %.2f |\n", name, b, unit, a, unit, 10 * ns(name "/" b) / ns(name "/" a)
            printf "| %s time, %d %s / %d %s | %.2f |\n", name, c, unit, b, unit, 10 * ns(name "/" c) / ns(name "/" b)
        }
    }
    Ratio("cells written / read, per cell, largest popup", "EncodePopup", "DecodePopup", "%.2f")
    split("1000 10000", art, " ")
    for (k = 1; k <= 2; k++)
        if (ns("DecodeArt/" art[k]) > 0 && ns("EncodeArt/" art[k]) > 0)
            printf "| cells written / read, per cell, %s lines of art | %.2f |\n", art[k], ns("EncodeArt/" art[k]) / ns("DecodeArt/" art[k])
    split("DecodeArt EncodeArt", cellsWork, " ")
    for (k = 1; k <= 2; k++)
        if (ns(cellsWork[k] "/1000") > 0 && ns(cellsWork[k] "/10000") > 0)
            printf "| %s time, 10,000 lines / 1,000 lines | %.2f |\n", cellsWork[k], 10 * ns(cellsWork[k] "/10000") / ns(cellsWork[k] "/1000")
    if (tidied != "")
        printf "| Tidy, 10,000 lines of art | %s |\n", tidied
    if (tidiedOwn != "")
        printf "| Tidy, the same art with its full blocks on their own colour | %s |\n", tidiedOwn
    split("1 10 100", sizes, " ")
    for (k = 1; k <= 3; k++)
        if (ns("ReadPlain/" sizes[k]) > 0)
            printf "| reader / plain read, %s MB | %.2f |\n", sizes[k], ns("ReadPopup/" sizes[k]) / ns("ReadPlain/" sizes[k])
}' "$csv"
rm -f "$csv"

#!/usr/bin/env bash
# Builds every fuzz target with clang and runs each for a bounded time from its seed corpus.
# A crash fails the run; its reproducer stays in build/fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
bash scripts/deps.sh test
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTINTROW_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build/fuzz
mkdir -p build/fuzz/crashes
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
for target in build/fuzz/fuzz/fuzz_*; do
    name=$(basename "$target")
    corpus="build/fuzz/corpus/$name"
    mkdir -p "$corpus"
    cp -n fuzz/seeds/"$name"/* "$corpus"/ 2>/dev/null || true
    echo "== $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -max_len=4096 -artifact_prefix=build/fuzz/crashes/"$name"- \
        "$corpus" 2>&1 | tail -n 3
    [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "$name found a crash: see build/fuzz/crashes/"; exit 1; }
done

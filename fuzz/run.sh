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
export QT_QPA_PLATFORM=offscreen
passed=0
for target in build/fuzz/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="build/fuzz/corpus/$name"
    mkdir -p "$corpus"
    cp -n fuzz/seeds/"$name"/* "$corpus"/ 2>/dev/null || true
    log="build/fuzz/$name.log"
    echo "== $name for ${seconds}s"
    if ! "$target" -max_total_time="$seconds" -timeout=30 -max_len=4096 \
        -artifact_prefix="build/fuzz/crashes/$name-" "$corpus" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "$name found a crash; the reproducer is in build/fuzz/crashes/"
        exit 1
    fi
    grep -E '^Done|stat::number_of_executed_units' "$log" | tail -n 1 || tail -n 1 "$log"
    passed=$((passed + 1))
done
echo "fuzz: $passed passed, 0 failed"

#!/usr/bin/env bash
# Builds Tintrow with its tests and runs every test through CTest.
# TINTROW_SANITIZE=1 builds into build/sanitize with AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
if [ "${TINTROW_SANITIZE:-0}" = 1 ]; then
    dir=build/sanitize
    flags=(-DCMAKE_BUILD_TYPE=Debug -DTINTROW_SANITIZE=ON)
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
else
    dir=build/test
    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir"
ctest --test-dir "$dir" --output-on-failure -j2 "$@"

#!/usr/bin/env bash
# Builds Tintrow in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release --target tintrow
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Tintrow needs a graphical display, and none is available (DISPLAY is not set)." >&2
    exit 1
fi
exec build/release/app/tintrow

#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "test", testing) needs,
# only those that are missing, so a prepared machine starts at once.
set -euo pipefail

packages=(build-essential cmake ninja-build qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core
          fonts-wqy-microhei libutf8proc-dev pkg-config)
if [ "${1:-}" = test ]; then
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev xvfb xauth xdotool
               imagemagick x11-utils libxcb1-dev clang libclang-rt-14-dev chromium)
    # The play tests run a server of their own, with a certificate they make.
    packages+=(ngircd openssl)
    # bench/ansi.sh measures the ANSI import against ansilove's pictures.
    packages+=(ansilove bc)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null

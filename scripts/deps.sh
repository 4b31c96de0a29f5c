#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need.
# One list for the whole project: extend it here, nowhere else.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config git
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  # libraries of the engine
  libcurl4-openssl-dev libxlsxwriter-dev
  # the program
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools
  qt6-webchannel-dev qt6-multimedia-dev qt6-tools-dev libqt6svg6-dev
  libgl-dev libxkbcommon-dev
  # running windows headless, Chinese text
  xvfb xauth fonts-noto-cjk imagemagick xdotool
  # word data sources
  wordnet-base python3-jieba
  # content and page checks; librsvg2-bin draws the skin pictures again (tools/make_skins.py);
  # python3-openpyxl reads the word-frequency workbook back in its test
  python3 librsvg2-bin python3-openpyxl
  # Debian packages and their checks (scripts/package_check.sh)
  dpkg-dev file lintian desktop-file-utils appstream
)
# Node.js comes with npm from Debian unless the machine already has its own.
command -v npm >/dev/null 2>&1 || PACKAGES+=(nodejs npm)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

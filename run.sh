#!/usr/bin/env bash
# Builds and starts a product: ./run.sh (the grammar product) or ./run.sh quenmoor.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
product=${1:-halvery}
case "$product" in
  halvery|quenmoor) ;;
  *) echo "usage: ./run.sh [halvery|quenmoor]" >&2; exit 2 ;;
esac
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
cd "build/dist/$product"
export QTWEBENGINE_DISABLE_SANDBOX=${QTWEBENGINE_DISABLE_SANDBOX:-$([ "$(id -u)" -eq 0 ] && echo 1 || echo 0)}
exec ./pellacor "${@:2}"

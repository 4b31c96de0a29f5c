#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, then the libraries' tests and the
# program's rules' tests (no window library) once more under AddressSanitizer and
# UndefinedBehaviorSanitizer. Both builds treat compiler warnings as errors.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLACOR_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
# Window tests need a display; xvfb-run gives them one. -noreset keeps the server from
# resetting between two short-lived test processes, when a connection could be refused.
# Every test runs once: one that fails once is a fault to find.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELLACOR_SANITIZE=ON -DPELLACOR_LIBS_ONLY=ON \
  -DPELLACOR_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -L 'lib|core' --output-on-failure -j "$jobs"

# Installable products: the Debian packages are built, checked with lintian, desktop-file-validate
# and appstreamcli, and each product starts from a read-only unpacked tree as a new unprivileged
# learner. Then the second product configuration: only its two programs and their data are built
# (Release: no debug information to write), and each reaches its start page.
scripts/package_check.sh build
cmake -S . -B build-second -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLACOR_SECOND_CONFIG=ON -DPELLACOR_BENCH=OFF >/dev/null
cmake --build build-second -j "$jobs" --target pellacor_halvery pellacor_quenmoor product_data second_configuration_data
for product in halvery quenmoor; do
  rm -rf "build-second/dist/$product"/*.ile  # a new learner each time, as in a fresh installation
  home=$(mktemp -d)
  scripts/start_as_learner.sh "build-second/dist/$product/pellacor" "$home" >/dev/null 2>&1 ||
    { echo "second configuration: $product did not reach its start page" >&2; exit 1; }
  rm -rf "$home"
done

#!/usr/bin/env bash
# Builds the libFuzzer target for the question text reader with clang and runs it.
# Not part of the normal build. Usage: scripts/fuzz.sh [seconds [libFuzzer options...]] (default 600 s).
# Crashing inputs land in build-fuzz/; copy them to corvalis/tests/data/import/ as regression cases.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
out=build-fuzz
mkdir -p "$out/corpus"
# Seeds: the kept cases, which are also the regression inputs of the tests.
cp -n corvalis/tests/data/import/* "$out/corpus/"

sources=(corvalis/qtlib/*.cpp corvalis/files/*.cpp common/gbk.cpp common/file_io.cpp)
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Icorvalis/include -Icorvalis -Icommon \
  fuzz/text_import_fuzz.cpp "${sources[@]}" -lcurl -o "$out/text_import_fuzz"

cd "$out"
./text_import_fuzz -max_total_time="$seconds" -max_len=200000 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$@" corpus

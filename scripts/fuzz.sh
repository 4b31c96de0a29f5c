#!/usr/bin/env bash
# Builds one libFuzzer target of the core library with clang and runs it. Not part of the normal build.
# Usage: scripts/fuzz.sh [target [seconds [libFuzzer options...]]]
#   targets: text_import (default), library, dictionary; seconds default 600.
# The library's objects are compiled once into build-fuzz/obj and shared by the targets.
# Crashing inputs land in build-fuzz/<target>/; keep them in corvalis/tests/data/ as regression cases.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-text_import}
seconds=${2:-600}
shift $(( $# < 2 ? $# : 2 ))
out=build-fuzz/$target
mkdir -p "$out/corpus" build-fuzz/obj
# Seeds: the kept cases, which are also the regression inputs of the tests.
seeds=corvalis/tests/data/$target
[ "$target" = text_import ] && seeds=corvalis/tests/data/import
if [ -d "$seeds" ]; then cp -n "$seeds"/* "$out/corpus/"; fi

flags=(-std=c++20 -O1 -g -fsanitize=address,undefined -fno-sanitize-recover=undefined -Icorvalis/include -Icorvalis -Icommon)
objects=()
(
  flock 9
  for src in corvalis/qtlib/*.cpp corvalis/files/*.cpp corvalis/words/*.cpp common/gbk.cpp common/file_io.cpp; do
    obj=build-fuzz/obj/$(echo "$src" | tr / _).o
    # Any header may have changed: rebuild an object older than any source or header.
    if [ ! -f "$obj" ] || [ -n "$(find corvalis/qtlib corvalis/files corvalis/words corvalis/include common -newer "$obj" \( -name '*.cpp' -o -name '*.h' \) -print -quit)" ]; then
      clang++ "${flags[@]}" -fsanitize=fuzzer-no-link -c "$src" -o "$obj"
    fi
  done
) 9>build-fuzz/obj.lock
for src in corvalis/qtlib/*.cpp corvalis/files/*.cpp corvalis/words/*.cpp common/gbk.cpp common/file_io.cpp; do
  objects+=("build-fuzz/obj/$(echo "$src" | tr / _).o")
done
clang++ "${flags[@]}" -fsanitize=fuzzer "fuzz/${target}_fuzz.cpp" "${objects[@]}" -lcurl -o "$out/${target}_fuzz"

cd "$out"
"./${target}_fuzz" -max_total_time="$seconds" -max_len=200000 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$@" corpus

#!/usr/bin/env bash
# Cold start of a product to its start page shown: median of several runs.
#   bench/startup_bench.sh [halvery|quenmoor] [runs] [product folder]
# Runs a copy of the built product folder (or the one given, e.g. an earlier build kept as the
# reference) with its own settings, under one xvfb display.
set -euo pipefail
cd "$(dirname "$0")/.."
product=${1:-halvery}
runs=${2:-7}
dist=${3:-build/dist/$product}
[ -x "$dist/pellacor" ] || { echo "build the product first: $dist/pellacor is missing" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$dist" "$work/product"
mkdir -p "$work/config/pellacor" "$work/runtime" "$work/home"
chmod 700 "$work/runtime"
app=$([ "$product" = quenmoor ] && echo Quenmoor || echo Halvery)
printf '[user]\nUserName=bench\n' > "$work/config/pellacor/$app.ini"
mkdir -p "$work/product/bench.ile"

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime XDG_CACHE_HOME=$work/home/cache
export PELLACOR_QUIT_AFTER_START_PAGE=1
export QTWEBENGINE_DISABLE_SANDBOX=${QTWEBENGINE_DISABLE_SANDBOX:-$([ "$(id -u)" -eq 0 ] && echo 1 || echo 0)}

# The program says when its start page is shown, counted from its own process start (the kernel's
# record, in steps of 10 ms); the whole run up to its exit is kept beside it.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  shown=() whole=()
  for i in $(seq '"$runs"'); do
    start=$EPOCHREALTIME
    line=$("'"$work"'/product/pellacor" 2>/dev/null | grep -m1 "^pellacor: start page shown after" || true)
    end=$EPOCHREALTIME
    whole+=($(( (${end//[.,]/} - ${start//[.,]/}) / 1000 )))
    ms=${line##* after }
    shown+=(${ms%% ms*})
  done
  median() {
    sort -n | awk -v what="$1" "
      { t[NR] = \$1 } END {
        if (NR == 0) { print what \": no run reported it\"; exit 1 }
        m = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
        printf \"%s, median %d ms of %d runs (min %d, max %d)\\n\", what, m, NR, t[1], t[NR]
      }"
  }
  printf "%s\n" "${shown[@]}" | grep . | median "'"$product"': cold start to start page shown"
  printf "%s\n" "${whole[@]}" | median "'"$product"': whole process, start to exit"
'

#!/usr/bin/env bash
# Takes the screenshots the AppStream files name (packaging/screenshots/<product>-start.png and
# <product>-main.png) from the real windows of the installed packages:
#   scripts/take_screenshots.sh [BUILD_DIR]
# Run as root, it gives the learner "xiaoming" the home /home/xiaoming in a private mount
# namespace, so the start page shows the folder a real learner would see. Rerun it after a
# visible change of the start page or the main window.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=$PWD/packaging/screenshots
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for deb in "$build"/pellacor-common_*.deb "$build"/halvery_*.deb "$build"/quenmoor_*.deb; do
  dpkg-deb -x "$deb" "$work/root"
done

# Inside the display: log in, wait for the main window, shoot the start page, enter, shoot again.
cat >"$work/session.sh" <<'SESSION'
#!/bin/sh
program=$1 shots=$2 title=$3 enter_y=$4
shift 4  # then clicks "x,y" inside the window, made before the second shot
"$program" & pid=$!
until wid=$(xdotool search --onlyvisible --name -- "-Dialog\$" | head -n 1) && [ -n "$wid" ]; do sleep 1; done
xdotool windowfocus --sync "$wid"; xdotool type --delay 50 xiaoming; xdotool key Return
until wid=$(xdotool search --onlyvisible --name -- "^$title" | head -n 1) && [ -n "$wid" ]; do sleep 1; done
sleep 5
eval "$(xdotool getwindowgeometry --shell "$wid")"
shot() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"; }
shot "$shots-start.png"
# "开始学习"/"开始练习": in the middle of the start page, enter_y below the window's top.
xdotool mousemove $((X + WIDTH / 2)) $((Y + enter_y)) click 1
sleep 6
for at in "$@"; do
  xdotool mousemove $((X + ${at%,*})) $((Y + ${at#*,})) click 1
  sleep 2
done
shot "$shots-main.png"
kill "$pid"; wait "$pid" || true
SESSION
chmod +x "$work/session.sh"

shoot() {
  local product=$1 title=$2 enter_y=$3
  shift 3
  local home=/home/xiaoming
  local run=(sh -c 'mkdir -p "$HOME" && exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"' shoot)
  if [ "$(id -u)" -eq 0 ]; then
    run=(unshare -m sh -c 'mount -t tmpfs tmpfs /home && mkdir -p "$HOME" && exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"' shoot)
  else
    home=$work/home-$product
  fi
  env HOME="$home" LANG=C.UTF-8 QTWEBENGINE_DISABLE_SANDBOX=1 \
    "${run[@]}" "$work/session.sh" "$work/root/usr/bin/$product" "$out/$product" "$title" "$enter_y" "$@" >/dev/null 2>&1
  optipng -quiet "$out/$product"-*.png 2>/dev/null || true
}
# Halvery: part 1 and chapter 1 of the grammar tree opened, the first grammar point chosen.
shoot halvery Halvery 365 30,188 46,211 120,234
shoot quenmoor Quenmoor 332
ls -l "$out"

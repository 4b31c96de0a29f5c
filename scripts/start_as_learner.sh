#!/usr/bin/env bash
# Starts a product the way a new learner meets it and waits until its start page is shown:
#   scripts/start_as_learner.sh [--nobody] PROGRAM HOME [LEARNER]
# PROGRAM runs under its own virtual display with HOME as a fresh home folder (its XDG folders
# inside); with --nobody and run as root, as the unprivileged user nobody. The login dialog is answered
# with LEARNER (default "tester"). The program quits by itself once the start page is up
# (PELLACOR_QUIT_AFTER_START_PAGE, it then says so); a run that ends otherwise, or does not get
# there within 3 minutes, fails. The program's output is passed on.
set -euo pipefail
nobody=0
if [ "${1:-}" = "--nobody" ]; then
  nobody=1
  shift
fi
program=$1
home=$2
learner=${3:-tester}

mkdir -p "$home"
as_user=()
if [ "$nobody" -eq 1 ] && [ "$(id -u)" -eq 0 ]; then
  chown nobody "$home"
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
fi

# Inside the display: start the program, answer the login dialog ("<title>-Dialog"), wait.
session='
  "$0" & pid=$!
  for _ in $(seq 120); do
    kill -0 "$pid" 2>/dev/null || break
    wid=$(xdotool search --name -- "-Dialog\$" 2>/dev/null | head -n 1) && [ -n "$wid" ] && break
    sleep 1
  done
  if [ -n "${wid:-}" ]; then
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    xdotool type --delay 50 "$1"
    xdotool key Return
  fi
  wait "$pid"'

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$home" LANG=C.UTF-8 \
  QTWEBENGINE_DISABLE_SANDBOX=1 PELLACOR_QUIT_AFTER_START_PAGE=1 \
  timeout 180 "${as_user[@]}" \
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" sh -c "$session" "$program" "$learner" >"$log" 2>&1 || status=$?
cat "$log"
[ "$status" -eq 0 ] && grep -q "^pellacor: start page shown" "$log"

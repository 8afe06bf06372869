#!/usr/bin/env bash
# The real program's cost in one state a player sees: starts it in the data folder on the X
# display in DISPLAY (an Xvfb of your own), drives it there with xdotool, then samples over
# SECONDS its CPU (% of one core), its resident memory, the frames it presented a second (its
# measuring mode, TOUR_MEASURE), how long after the launch its first picture came, and the X
# server's CPU over the same time. Not a test: it prints
# "STATE cpu% rss_kB frames/s first_picture_ms xserver_cpu%".
# Usage: DISPLAY=:NN measure_state.sh PROGRAM DATA_DIR STATE [SECONDS]
# STATE: presents, main_menu, slot_menu, intro, town, walking, rain.
set -euo pipefail
program="$(realpath "$1")"
cd "$2"
state=$3
seconds="${4:-10}"
err="$(mktemp)"
# The window as it opens by default: a settings folder of the measure's own.
config="$(mktemp -d)"
export XDG_CONFIG_HOME="$config"
TOUR_MEASURE="$(date +%s%N)" "$program" >/dev/null 2>"$err" &
pid=$!
walker=""
# Whatever happens, nothing of this run is left behind to take the next one's keys.
trap 'kill "$pid" $walker 2>/dev/null; rm -f "$err"; rm -rf "$config"' EXIT
sleep 1
window="$(xdotool search --onlyvisible --pid "$pid" --name "^$(basename "$program")\$" | head -1 || true)"
[ -n "$window" ] && xdotool windowfocus --sync "$window"
# The presents screen reads no key until it has risen.
sleep 1.5
# Held for a few frames, so that each screen sees it down, but not long enough for the walk
# to take the Enter that started it as a word to talk.
tap() { for key in "$@"; do xdotool keydown "$key"; sleep 0.04; xdotool keyup "$key"; sleep 1.5; done; }
into_town() { tap Return Return Down Down Return; sleep 2; }
case $state in
  presents) sleep 0.5 ;;
  main_menu) tap Return ;;
  slot_menu) tap Return Return ;;
  intro) tap Return Return Return; sleep 8 ;;
  town) into_town ;;
  rain) into_town; tap r ;;
  walking)
    into_town
    # Back and forth along the path left of the start cell, never stopping.
    (while kill -0 "$pid" 2>/dev/null; do
       xdotool keydown Left; sleep 0.5; xdotool keyup Left
       xdotool keydown Right; sleep 0.5; xdotool keyup Right
     done) &
    walker=$!
    sleep 1 ;;
  *) echo "unknown state $state"; kill "$pid"; exit 2 ;;
esac
kill -0 "$pid" 2>/dev/null || { echo "the program ended before it could be measured"; exit 1; }
hz="$(getconf CLK_TCK)"
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
xserver="$(pgrep -f "^Xvfb ${DISPLAY} " | head -1 || true)"
lines_before="$(wc -l <"$err")"
before="$(cpu "$pid")"
[ -n "$xserver" ] && xbefore="$(cpu "$xserver")"
t0="$(date +%s.%N)"
sleep "$seconds"
after="$(cpu "$pid")"
[ -n "$xserver" ] && xafter="$(cpu "$xserver")"
t1="$(date +%s.%N)"
rss="$(awk '/VmRSS/{print $2}' "/proc/$pid/status")"
if [ -n "$walker" ]; then
  kill "$walker" 2>/dev/null || true
  wait "$walker" 2>/dev/null || true
  xdotool keyup Left keyup Right
fi
kill -TERM "$pid"
wait "$pid" || true
fps="$(tail -n +"$((lines_before + 1))" "$err" | awk '/frames presented in/{n += $2; s += $(NF-1)} END {if (s > 0) printf "%.1f", n / s; else print 0}')"
first="$(awk '/first picture presented/{print $(NF-4)}' "$err")"
awk -v a="$after" -v b="$before" -v hz="$hz" -v t0="$t0" -v t1="$t1" -v st="$state" -v rss="$rss" \
  -v fps="$fps" -v first="$first" -v xa="${xafter:-0}" -v xb="${xbefore:-0}" \
  'BEGIN { printf "%s %.2f %d %s %s %.2f\n", st, 100 * (a - b) / hz / (t1 - t0), rss, fps, first,
           100 * (xa - xb) / hz / (t1 - t0) }'

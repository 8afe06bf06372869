#!/usr/bin/env bash
# The program as a player meets it, in a real X server (Xvfb): the window shows, keys typed
# into it reach the program, and each way of ending it ends with status 0.
# Usage: window_session_test.sh PROGRAM CLOSE_WINDOW DATA_DIR. Exit 77 (skipped) without Xvfb
# or xdotool.
set -uo pipefail
program="$1"
close_window="$2"
data_dir="$3"
name="$(basename "$program")"

if [ -z "${TOUR_IN_XVFB:-}" ]; then
  for tool in xvfb-run xdotool xauth; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  TOUR_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x960x24" "$0" "$@"
fi

mkdir -p "$data_dir"
cd "$data_dir" || exit 1
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits up to 20 s for the program to end; prints its status.
wait_end() {
  local pid=$1
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    echo "timeout"
    return
  fi
  wait "$pid"
  echo $?
}

# The window's id once it is shown, or nothing if the program ended first.
window_of() {
  local pid=$1
  for _ in $(seq 100); do
    id="$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -1)"
    [ -n "$id" ] && { echo "$id"; return; }
    kill -0 "$pid" 2>/dev/null || return
    sleep 0.1
  done
}

type_keys() {
  local window=$1
  shift
  xdotool windowfocus --sync "$window" 2>/dev/null
  for key in "$@"; do
    # Held for a tenth of a second, as a finger would, so each screen sees it down.
    xdotool keydown "$key" 2>/dev/null
    sleep 0.1
    xdotool keyup "$key" 2>/dev/null
    sleep 1.5
  done
}

# 1. Typed keys: past the presents screen, then Esc at the main menu, which quits.
"$program" >"$out/typed.txt" 2>"$out/typed.err" &
pid=$!
window="$(window_of $pid)"
[ -n "$window" ] && type_keys "$window" Return Escape
status="$(wait_end $pid)"
[ "$status" = 0 ] || fail "typed keys: status $status"
grep -q "Global Walking Speed set to: " "$out/typed.txt" || fail "typed keys: no start-up lines"
[ "$(tail -1 "$out/typed.txt")" = "That was fun!" ] || fail "typed keys: last line '$(tail -1 "$out/typed.txt")'"

# 2. The window's close button, and 3. SIGTERM: the exit chain ends the program, status 0.
for how in close term; do
  "$program" >"$out/$how.txt" 2>"$out/$how.err" &
  pid=$!
  window="$(window_of $pid)"
  if [ -n "$window" ]; then
    sleep 0.5
    if [ "$how" = close ]; then "$close_window" "$name"; else kill -TERM $pid; fi
  fi
  status="$(wait_end $pid)"
  [ "$status" = 0 ] || fail "$how: status $status"
done

for f in "$out"/*.err; do
  grep -v -e "screenshot" "$f" | grep -q . && { echo "--- $(basename "$f")"; cat "$f"; }
done
[ "$failures" = 0 ] && echo "passed"
exit $((failures > 0))

#!/usr/bin/env bash
# The program as a player meets it, in a real X server (Xvfb): the window shows, keys typed
# into it reach the program, and each way of ending it ends with status 0. After a fatal error,
# with standard output not a terminal, the report's message box is up: each ending signal, and
# the display lost, end the program with the report's status, and no process of it is left. A session recorded
# with --record replays in tourrun to the same end picture, console and status, and plays back
# in the window with --play to the same end; one that cannot be written whole (no room, its
# folder removed) is said once with its reason and ends with status 1, its lines whole. F12
# pressed faster than screenshots are written leaves the window free: SIGTERM is taken at once.
# Started in a folder too deep to be named by a path, the program finds its pack there (or
# takes it from --data) and writes its screenshots there; a screenshot that cannot be written
# says why.
# With settings: a key bound to Left walks and is recorded as Left; the window's size and place
# are remembered from one run to the next; fullscreen with no window manager covers the screen
# and shows the whole picture centred, and Alt+Enter brings the window back.
# Usage: window_session_test.sh PROGRAM CLOSE_WINDOW DATA_DIR TOURRUN SCREEN_SHOWS. Exit 77 (skipped)
# without Xvfb or xdotool. TOUR_FIRST_DISPLAY: the first X display number to try (99 by default).
set -uo pipefail
program="$1"
close_window="$2"
data_dir="$3"
tourrun="$4"
screen_shows="$5"
name="$(basename "$program")"

# Each case runs in an X server of its own, so that one case's leftovers cannot spoil the next.
if [ -z "${TOUR_SESSION_CASE:-}" ]; then
  for tool in xvfb-run xdotool xauth; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  result=0
  log="$(mktemp)"
  trap 'rm -f "$log"' EXIT
  run_case() {
    TOUR_SESSION_CASE=$1 xvfb-run -a -n "${TOUR_FIRST_DISPLAY:-99}" -s "-screen 0 1280x960x24" \
      "$0" "${@:2}" >"$log" 2>&1
  }
  for case in typed close term hup fatal_term fatal_int fatal_hup fatal_lost recorded record_full \
    record_gone shots deep deep_data shot_fails bound remembered fullscreen; do
    # On a busy machine another X server can take the display number xvfb-run chose between its
    # choice and the program's start; the case is then played again in a server of its own.
    run_case "$case" "$@"
    status=$?
    if [ $status != 0 ] && grep -q "no display to open a window on" "$log"; then
      echo "$case: the program found no X server; played again in a new one"
      run_case "$case" "$@"
      status=$?
    fi
    cat "$log"
    [ $status = 0 ] || result=1
  done
  exit $result
fi

mkdir -p "$data_dir"
cd "$data_dir" || exit 1
data_dir_path="$(pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# The settings are the case's own, never the account's.
export XDG_CONFIG_HOME="$out/config"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits up to 20 s for the program to end and sets `status` to its exit status. It runs in
# this shell, not a subshell, since only the shell that started the program can wait for it.
wait_end() {
  local pid=$1
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    status="timeout"
    return
  fi
  wait "$pid"
  status=$?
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

# The processes started by `pid` (the message box's), once there are some.
children_of() {
  local pid=$1
  for _ in $(seq 100); do
    kids="$(pgrep -P "$pid")"
    [ -n "$kids" ] && { echo "$kids"; return; }
    kill -0 "$pid" 2>/dev/null || return
    sleep 0.1
  done
}

# Whether any of the processes is still running (an ended one may be a zombie for a moment).
any_running() {
  local state
  for kid in "$@"; do
    state="$(ps -o stat= -p "$kid" 2>/dev/null)"
    [ -n "$state" ] && [ "${state#Z}" = "$state" ] && return 0
  done
  return 1
}

# The recording replayed in tourrun and played back in the window ends as the session did.
check_recording() {
  local session="$out/session" recorded_status=$status
  [ "$(tail -2 "$session/session.txt" | tr '\n' ' ')" = "snap end quit " ] ||
    fail "recorded: the session does not end with snap end and quit"
  grep -q "^press Left" "$session/session.txt" || fail "recorded: no walk in the session"
  "$tourrun" --speed 2 --script "$session/session.txt" --snap-dir "$out/replay" \
    >"$out/replay.txt" 2>"$out/cut.log"
  local replayed=$?
  [ "$replayed" = "$recorded_status" ] ||
    fail "recorded: tourrun's status $replayed, the window's $recorded_status"
  for file in end.scr end.pal end.png; do
    cmp -s "$session/$file" "$out/replay/$file" || fail "recorded: tourrun's $file differs"
  done
  cmp -s "$out/$how.txt" "$out/replay.txt" || fail "recorded: tourrun's console differs"
  "$program" --play "$session/session.txt" >"$out/played.txt" 2>"$out/played.err" &
  wait_end $!
  [ "$status" = "$replayed" ] || fail "played: status $status"
  cmp -s "$out/$how.txt" "$out/played.txt" || fail "played: the console differs"
}

how=$TOUR_SESSION_CASE
case $how in
  fatal_*)
    # The first font is there but empty: status 100, and the box shows the report.
    empty="$(mktemp -d)"
    : >"$empty/CL7X8.Fnt"
    if [ "$how" = fatal_lost ]; then
      # An X server of this case's own, to be ended under the box.
      Xvfb -displayfd 9 -screen 0 640x480x24 9>"$out/display" 2>/dev/null &
      server=$!
      for _ in $(seq 50); do
        [ -s "$out/display" ] && break
        sleep 0.1
      done
      export DISPLAY=":$(cat "$out/display")"
    fi
    (cd "$empty" && exec "$program" >"$out/$how.txt" 2>"$out/$how.err") &
    pid=$!
    kids="$(children_of $pid)"
    [ -n "$kids" ] || fail "$how: no message box process"
    sleep 0.5
    signal=${how#fatal_}
    if [ "$signal" = lost ]; then
      kill -TERM "$server"
      wait "$server"
    else
      kill -"${signal^^}" $pid
    fi
    wait_end $pid
    rm -r "$empty"
    [ "$status" = 100 ] || fail "$how: status $status"
    [ "$(tail -1 "$out/$how.txt")" = "Runtime error 100 at LoadFont7x8 (CL7X8.Fnt)." ] ||
      fail "$how: last line '$(tail -1 "$out/$how.txt")'"
    for _ in $(seq 20); do
      # shellcheck disable=SC2086
      any_running $kids || break
      sleep 0.1
    done
    # shellcheck disable=SC2086
    any_running $kids && fail "$how: the message box outlived the program"
    ;;
  record_*)
    # Room for a kilobyte of recording, or its folder removed as the player types.
    session="$out/session"
    (
      trap '' XFSZ
      [ "$how" = record_full ] && ulimit -f 1
      exec "$program" --record "$session" >"$out/$how.txt" 2>"$out/$how.err"
    ) &
    pid=$!
    window="$(window_of $pid)"
    sleep 2.5
    [ "$how" = record_gone ] && rm -r "$session"
    xdotool windowfocus --sync "$window" 2>/dev/null
    # shellcheck disable=SC2046
    xdotool key --delay 40 $(printf 'a %.0s' $(seq 80)) 2>/dev/null
    sleep 0.5
    "$close_window" "$name"
    wait_end $pid
    [ "$status" = 1 ] || fail "$how: status $status"
    said="$(grep -c "^${name}: recording: cannot write " "$out/$how.err")"
    [ "$said" = 1 ] || fail "$how: said $said times"
    if [ "$how" = record_full ]; then
      grep -q "session.txt': File too large" "$out/$how.err" || fail "$how: no reason given"
      [ -z "$(tail -c 1 "$session/session.txt")" ] || fail "$how: the last line is cut"
      [ "$(wc -l <"$session/session.txt")" -gt 20 ] || fail "$how: too little was kept"
      "$tourrun" --script "$session/session.txt" --max-seconds 1 >/dev/null 2>"$out/cut.log"
      [ $? != 2 ] || fail "$how: tourrun refuses the recording: $(cat "$out/cut.log")"
    fi
    ;;
  shots)
    "$program" >"$out/$how.txt" 2>"$out/$how.err" &
    pid=$!
    window="$(window_of $pid)"
    sleep 2.5
    xdotool windowfocus --sync "$window" 2>/dev/null
    # shellcheck disable=SC2046
    xdotool key --delay 5 $(printf 'F12 %.0s' $(seq 100)) 2>/dev/null
    asked=$(date +%s%N)
    kill -TERM $pid
    wait_end $pid
    took=$((($(date +%s%N) - asked) / 1000000))
    [ "$status" = 0 ] || fail "$how: status $status"
    [ "$took" -lt 2000 ] || fail "$how: SIGTERM took $took ms"
    grep -q "^${name}: screenshot dropped: " "$out/$how.err" || fail "$how: no press dropped"
    written="$(grep -c "^${name}: screenshot ${name}-" "$out/$how.err")"
    [ "$(find . -maxdepth 1 -name "${name}-*.png" | wc -l)" = "$written" ] ||
      fail "$how: $written screenshots said, others on disk"
    [ "$written" -ge 1 ] || fail "$how: no screenshot written"
    rm -f ./"${name}"-*.png
    ;;
  deep | deep_data)
    # 25 folders of 200 bytes each: a path of over 5000 bytes, past PATH_MAX. The pack is in
    # it, or (deep_data) named with --data: the screenshots go into it all the same.
    level="$(printf 'd%.0s' $(seq 200))"
    (
      cd "$out" || exit 1
      for _ in $(seq 25); do mkdir "$level" && cd "$level" || exit 1; done
      if [ "$how" = deep ]; then
        cp "$data_dir_path"/* . || exit 1
        exec "$program" >"$out/$how.txt" 2>"$out/$how.err"
      fi
      exec "$program" --data "$data_dir_path" >"$out/$how.txt" 2>"$out/$how.err"
    ) &
    pid=$!
    window="$(window_of $pid)"
    sleep 2.5
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key F12 2>/dev/null
    sleep 1
    "$close_window" "$name"
    wait_end $pid
    [ "$status" = 0 ] || fail "$how: status $status $(head -1 "$out/$how.err")"
    shots="$(
      cd "$out" || exit 1
      for _ in $(seq 25); do cd "$level" || exit 1; done
      ls "${name}"-*.png 2>/dev/null
    )"
    [ "$shots" = "${name}-0000.png" ] || fail "$how: screenshots '$shots'"
    ;;
  shot_fails)
    # A captures folder that cannot be made (a file stands where its parent should be): the
    # screenshot says why it is not there.
    : >"$out/blocked"
    "$program" --captures "$out/blocked/shots" >"$out/$how.txt" 2>"$out/$how.err" &
    pid=$!
    window="$(window_of $pid)"
    sleep 2.5
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key F12 2>/dev/null
    sleep 1
    "$close_window" "$name"
    wait_end $pid
    [ "$status" = 0 ] || fail "$how: status $status"
    grep -q "^${name}: could not write screenshot ${name}-0000.png: Not a directory$" \
      "$out/$how.err" || fail "$how: no reason given"
    ;;
  remembered)
    # Sized and moved in the first run (no window manager: the window goes where it is put),
    # opened so in the second.
    "$program" --window 640x480 >"$out/first.txt" 2>"$out/first.err" &
    pid=$!
    window="$(window_of $pid)"
    sleep 1
    [ -n "$window" ] && xdotool windowmove "$window" 100 50
    sleep 1
    "$close_window" "$name"
    wait_end $pid
    [ "$status" = 0 ] || fail "remembered: first status $status"
    settings="$XDG_CONFIG_HOME/tourdemo/tourdemo.ini"
    grep -qx "size = 640x480" "$settings" && grep -qx "position = 100,50" "$settings" ||
      fail "remembered: the settings say $(tr '\n' ' ' <"$settings")"
    "$program" >"$out/second.txt" 2>"$out/second.err" &
    pid=$!
    window="$(window_of $pid)"
    sleep 1
    geometry="$(xdotool getwindowgeometry "$window" 2>/dev/null | tr -s ' \n' ' ')"
    [[ "$geometry" == *"Position: 100,50 "*"Geometry: 640x480"* ]] ||
      fail "remembered: the second window is $geometry"
    "$close_window" "$name"
    wait_end $pid
    [ "$status" = 0 ] || fail "remembered: second status $status"
    ;;
  fullscreen)
    # No window manager takes the request: the window covers the 1280x960 screen itself, and
    # the presents screen is all of it, 3 x 4 for each pixel, centred, black around. Alt+Enter
    # gives the window back at its size before.
    printf 'wait 3 s\nsnap presents\nquit\n' >"$out/presents.txt"
    "$tourrun" --speed 2 --script "$out/presents.txt" --snap-dir "$out" >/dev/null
    "$program" --fullscreen --display integer >"$out/$how.txt" 2>"$out/$how.err" &
    pid=$!
    window="$(window_of $pid)"
    sleep 3.5
    geometry="$(xdotool getwindowgeometry "$window" 2>/dev/null | tr -s ' \n' ' ')"
    [[ "$geometry" == *"Position: 0,0 "*"Geometry: 1280x960"* ]] ||
      fail "fullscreen: the window is $geometry"
    shown="$("$screen_shows" "$out/presents.scr" "$out/presents.pal" 160 80 3 4)" ||
      fail "fullscreen: $shown"
    grep -q "display integer 3 x 4 (960x800 of 1280x960)" "$out/$how.err" ||
      fail "fullscreen: no line of the mode at the screen's size"
    xdotool keydown alt+Return; sleep 0.1; xdotool keyup alt+Return; sleep 1
    geometry="$(xdotool getwindowgeometry "$window" 2>/dev/null | tr -s ' \n' ' ')"
    [[ "$geometry" == *"Geometry: 960x720"* ]] || fail "fullscreen: back as $geometry"
    "$close_window" "$name"
    wait_end $pid
    [ "$status" = 0 ] || fail "fullscreen: status $status"
    ;;
  *)
    # Typed keys: once the presents screen has risen (a key during its fades is not read),
    # Enter passes it, then Esc at the main menu quits. Closing the window, SIGTERM and SIGHUP:
    # the exit chain ends the program, status 0.
    options=()
    [ "$how" = recorded ] && options=(--record "$out/session")
    if [ "$how" = bound ]; then
      options=(--record "$out/session")
      mkdir -p "$XDG_CONFIG_HOME/tourdemo"
      printf '[keys]\nA = Left\n' >"$XDG_CONFIG_HOME/tourdemo/tourdemo.ini"
    fi
    # A renderer's name SDL does not know is no choice, and the line says so.
    driver=""
    [ "$how" = close ] && driver=bogus
    SDL_RENDER_DRIVER="$driver" "$program" "${options[@]}" >"$out/$how.txt" 2>"$out/$how.err" &
    pid=$!
    window="$(window_of $pid)"
    if [ -n "$window" ]; then
      case $how in
        typed) sleep 2.5; type_keys "$window" Return Escape ;;
        close) sleep 0.5; "$close_window" "$name" ;;
        term) sleep 0.5; kill -TERM $pid ;;
        hup) sleep 0.5; kill -HUP $pid ;;
        # Through the presents screen and the main menu into the first empty slot, a few steps
        # of the walk, one key held long enough to repeat, and the window closed.
        recorded)
          sleep 2.5
          type_keys "$window" Return Return Down Down Return
          sleep 1.5
          xdotool keydown Left; sleep 0.8; xdotool keyup Left; sleep 0.5
          type_keys "$window" Up
          "$close_window" "$name" ;;
        bound)
          sleep 2.5
          type_keys "$window" Return Return Down Down Return
          sleep 1.5
          xdotool keydown a; sleep 0.8; xdotool keyup a; sleep 0.5
          "$close_window" "$name" ;;
      esac
    fi
    wait_end $pid
    [ "$status" = 0 ] || fail "$how: status $status"
    # Xvfb has no GPU, only GL drawn by the CPU: the window presents through its surface.
    grep -q "^${name}: presenting through the window surface (" "$out/$how.err" ||
      fail "$how: not presenting through the window surface"
    [ "$how" != close ] || grep -q "; SDL_RENDER_DRIVER=bogus is no renderer SDL knows); display sharp " "$out/$how.err" ||
      fail "$how: SDL_RENDER_DRIVER=bogus not named as unknown: $(cat "$out/$how.err")"
    if [ "$how" = typed ]; then
      grep -q "Global Walking Speed set to: " "$out/typed.txt" || fail "typed keys: no start-up lines"
      [ "$(tail -1 "$out/typed.txt")" = "That was fun!" ] ||
        fail "typed keys: last line '$(tail -1 "$out/typed.txt")'"
    fi
    [ "$how" = recorded ] && check_recording
    if [ "$how" = bound ]; then
      grep -q "^press A" "$out/session/session.txt" && fail "bound: the session names the key A"
      check_recording
    fi
    ;;
esac

for f in "$out"/*.err; do
  grep -v -e "screenshot" -e "presenting through" -e "recording: cannot write" -e "^X connection" -e "^XIO: " -e " requests (" "$f" | grep -q . && { echo "--- $(basename "$f")"; cat "$f"; }
done
[ "$failures" = 0 ] && echo "$TOUR_SESSION_CASE passed"
exit $((failures > 0))

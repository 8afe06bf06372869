#!/usr/bin/env bash
# The scripts' command lines as a newcomer types them: scripts/play with the program's
# options first and with each program's name, quiet while it builds, paths taken from the
# folder it was started in; scripts/web on a busy port and with a bad one. Needs the release
# build's configuration (scripts/play makes it) and python3 (scripts/web's tools).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
version="$(sed -n 's/^project(tour VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
work="$(mktemp -d)"
listener=""
cleanup() {
  [ -n "$listener" ] && kill "$listener" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs a script from the work folder: its status, standard output and standard error.
run() {
  status=0
  (cd "$work" && "$@") >"$work/out.txt" 2>"$work/err.txt" || status=$?
  out="$(cat "$work/out.txt")"
  err="$(cat "$work/err.txt")"
}
expect() {  # WHAT STATUS OUT-EXACTLY ERR-HOLDS
  [ "$status" = "$2" ] || fail "$1: status $status, not $2 ($err)"
  [ "$out" = "$3" ] || fail "$1: standard output '$out', not '$3'"
  [[ "$err" == *"$4"* ]] || fail "$1: standard error '$err' without '$4'"
  [ "$(wc -l <"$work/err.txt")" -le 1 ] || fail "$1: more than one line on standard error: $err"
}

# Options before any program's name are tourdemo's; each program by its name.
run bash "$root/scripts/play" --version
expect "play --version" 0 "tourdemo $version" ""
run bash "$root/scripts/play" --scale 3 --version
expect "play --scale 3 --version" 0 "tourdemo $version" ""
for program in tourdemo tourslow tourrun tourdata; do
  run bash "$root/scripts/play" "$program" --version
  expect "play $program --version" 0 "$program $version" ""
done
run bash "$root/scripts/play" --scale 0
[ "$status" = 2 ] && [[ "$err" == *"tourdemo: bad value '0' for --scale"* ]] ||
  fail "play --scale 0: status $status, $err"
run bash "$root/scripts/play" tourtown
expect "play tourtown" 2 "" "play: no program 'tourtown' (tourdemo, tourslow, tourrun or tourdata)"

# tourrun through play runs over the build's data, with the script and snapshots named from
# the folder play was started in.
printf 'wait 3 s\ntap Enter\nwait 1 s\nsnap menu\nquit\n' >"$work/menu.txt"
run bash "$root/scripts/play" tourrun --script menu.txt --snap-dir shots
[ "$status" = 0 ] || fail "play tourrun --script menu.txt: status $status ($err)"
[ -s "$work/shots/menu.png" ] || fail "play tourrun: no shots/menu.png in the starting folder"
[[ "$out" == *"Init mode 13h" ]] || fail "play tourrun: console '$out'"

# A busy port is one line and status 1, before anything is built or served; so is a bad one.
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 -c "import socket, time
s = socket.socket(); s.bind(('127.0.0.1', $port)); s.listen(); print('listening', flush=True); time.sleep(600)" \
  >"$work/listener.txt" &
listener=$!
for _ in $(seq 50); do [ -s "$work/listener.txt" ] && break; sleep 0.1; done
run env PORT="$port" bash "$root/scripts/web"
expect "web on the busy port $port" 1 "" "web: cannot serve on 127.0.0.1:$port (Address already in use)"
run env PORT=http bash "$root/scripts/web"
expect "web with PORT=http" 1 "" "web: PORT=http is not a port (1 to 65535)"
run bash "$root/scripts/web" serve-it
expect "web serve-it" 2 "" "usage: bash scripts/web [build|test]"

[ "$failures" = 0 ] || { echo "$failures failed"; exit 1; }
echo "scripts' arguments: all passed"

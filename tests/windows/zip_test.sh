#!/usr/bin/env bash
# The Windows zip as a player meets it, under Wine: its listing (every file named, nothing
# from the build machine, no DLL but Windows' own), unpacked into a folder whose name has a
# space and a non-ASCII letter; tourrun.exe reads a script with CRLF line ends as with LF and
# gives bad input the statuses the Linux build gives; in an X server (Xvfb), tourdemo.exe
# started from another folder shows the presents screen (its screenshot, scaled, is tourrun's
# snapshot), keys reach the menus, closing the window ends it with status 0; without its data
# pack it says so in one line with status 1; after a fatal error its report is shown in a box.
# Usage: zip_test.sh BUILD_DIR WINE_RUN WINE_PREFIX. Exit 77 (skipped) without Xvfb or xdotool.
# TOUR_FIRST_DISPLAY: the first X display number to try (99 by default).
set -uo pipefail
build="$(cd "$1" && pwd)"
wine_run="$2"
prefix="$3"
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"

if [ -z "${TOUR_ZIP_IN_X:-}" ]; then
  for tool in xvfb-run xdotool xauth unzip python3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  TOUR_ZIP_IN_X=1 exec xvfb-run -a -n "${TOUR_FIRST_DISPLAY:-99}" -s "-screen 0 1280x960x24" \
    "$0" "$@"
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
wine() { "$wine_run" "$prefix" "$@"; }

# The zip, made afresh from this build, as scripts/windows makes it.
cpack --config "$build/CPackConfig.cmake" -B "$scratch/pack" >/dev/null ||
  { echo "FAIL: cpack"; exit 1; }
zip="$(ls "$scratch"/pack/tourdemo-*-windows-x86_64.zip)"
top="$(basename "$zip" .zip)"

# Every file in it is one named here, and each named one is in it.
expected="$scratch/expected.txt"
{
  echo "$top/"
  for f in LICENSE.txt README.txt tourdata.exe tourdemo.exe tourrun.exe tourslow.exe data/; do
    echo "$top/$f"
  done
  for f in BW26X22.Fnt CL7X8.Fnt CL7X9.Fnt LGB.GRD OverLay.Grd PopTxtBk.Grd Oxlit.Btm destown.set \
    grid.Btm icebk.Btm map.btm newtown.map oasis01.btm pelkfin0.Btm rain.spr tavrin.Spr \
    tavrstat.btm wrpbk2.Btm; do
    echo "$top/data/$f"
  done
} | LC_ALL=C sort >"$expected"
unzip -Z1 "$zip" | LC_ALL=C sort >"$scratch/listed.txt"
# A zip need not list the folders it holds.
grep -v '/$' "$expected" >"$scratch/expected_files.txt"
grep -v '/$' "$scratch/listed.txt" >"$scratch/listed_files.txt"
diff "$scratch/expected_files.txt" "$scratch/listed_files.txt" >"$scratch/listing.diff" ||
  fail "listing: $(cat "$scratch/listing.diff")"

# Unpacked where a player might put it.
place="$scratch/Tour Démo games"
mkdir -p "$place" "$scratch/elsewhere"
(cd "$place" && unzip -q "$zip") || fail "unzip"
game="$place/$top"

# Nothing of the build machine's: no path of its folders inside, no DLL but the system's.
for f in "$game"/*.exe "$game"/*.txt; do
  if grep -a -q -e "$build" -e "$source_dir" -e "/usr/x86_64-w64-mingw32" "$f"; then
    fail "$(basename "$f") holds a path of the build machine"
  fi
done
system_dlls=" ADVAPI32.dll GDI32.dll IMM32.dll KERNEL32.dll msvcrt.dll ole32.dll OLEAUT32.dll"
system_dlls+=" SETUPAPI.dll SHELL32.dll USER32.dll VERSION.dll WINMM.dll "
for f in "$game"/*.exe; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p'); do
    [[ "$system_dlls" == *" $dll "* ]] || fail "$(basename "$f") needs $dll"
  done
done
for f in tourdemo tourslow tourrun; do
  x86_64-w64-mingw32-objdump -h "$game/$f.exe" | grep -q '\.rsrc' || fail "$f.exe has no resources"
done
grep -q $'\r$' "$game/README.txt" || fail "README.txt has no Windows line ends"

# The programs say the version their file properties give.
version="$(sed -n 's/^project(tour VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")"
for f in tourdemo tourslow tourrun tourdata; do
  said="$(wine "$game/$f.exe" --version 2>&1 | tr -d '\r')"
  [ "$said" = "$f $version" ] || fail "$f.exe --version says '$said'"
  # The properties' FileVersion string, in UTF-16 as resources keep it.
  python3 -c 'import re, sys
text = open(sys.argv[1], "rb").read().decode("utf-16-le", "replace")
sys.exit(re.search("FileVersion\0+" + re.escape(sys.argv[2]) + "\0", text) is None)' \
    "$game/$f.exe" "$version" || fail "$f.exe: no FileVersion $version in its properties"
done

cd "$scratch/elsewhere" || exit 1
# A script with CRLF line ends reads as with LF: the same console, snapshots and status.
script='wait 1500 ms\nsnap presents\ntap Enter\nwait 1500 ms\nsnap menu\ntap Esc\nwait 3 s\n'
printf "$script" >lf.txt
printf "$script" | sed 's/$/\r/' >crlf.txt
wine "$game/tourrun.exe" --data "$game/data" --script lf.txt --snap-dir lf >lf.out 2>lf.err
lf_status=$?
wine "$game/tourrun.exe" --data "$game/data" --script crlf.txt --snap-dir crlf >crlf.out \
  2>crlf.err
crlf_status=$?
[ "$lf_status" = 0 ] || fail "tourrun: status $lf_status for the LF script: $(cat lf.err)"
[ "$crlf_status" = "$lf_status" ] || fail "tourrun: status $crlf_status for CRLF"
cmp -s lf.out crlf.out || fail "tourrun: the CRLF script's console differs"
grep -q $'\r' lf.out && fail "tourrun: its console has CR line ends"
for f in presents.scr presents.pal menu.scr menu.pal; do
  cmp -s "lf/$f" "crlf/$f" || fail "tourrun: the CRLF script's $f differs"
done

# Bad input: the statuses of the Linux build.
mkdir -p folder "bad data"
cp "$game"/data/* "bad data/"
rm "bad data/CL7X9.Fnt"
mkdir "bad data/CL7X9.Fnt"
expect_status() {
  local want="$1" what="$2"
  shift 2
  wine "$game/tourrun.exe" "$@" >bad.out 2>bad.err
  local got=$?
  [ "$got" = "$want" ] || fail "tourrun $what: status $got, not $want ($(cat bad.err))"
}
expect_status 2 "a bad option" --bogus
expect_status 2 "a huge --max-seconds" --max-seconds 99999999999999999999999
expect_status 2 "a folder as the script" --script folder
expect_status 2 "a missing script" --script missing.txt
expect_status 5 "a folder as a data file" --data "bad data" --script lf.txt
tail -n 1 bad.out | tr -d '\r' | grep -q '^Runtime error 005 at ' ||
  fail "a folder as a data file: last line '$(tail -n 1 bad.out)'"

# The window, started from another folder than the game's.
window_of() {
  local pid=$1 id
  for _ in $(seq 300); do
    id="$(xdotool search --onlyvisible --name '^tourdemo$' 2>/dev/null | tail -1)"
    [ -n "$id" ] && { echo "$id"; return; }
    kill -0 "$pid" 2>/dev/null || return
    sleep 0.1
  done
}
wait_end() {
  local pid=$1
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    status=timeout
    return
  fi
  wait "$pid"
  status=$?
}
key() {
  xdotool windowfocus --sync "$1" 2>/dev/null
  xdotool keydown "$2" 2>/dev/null
  sleep 0.1
  xdotool keyup "$2" 2>/dev/null
  sleep 1.5
}

# The presents screen, then Enter to the main menu and Esc to the end.
wine "$game/tourdemo.exe" >typed.out 2>typed.err &
pid=$!
window="$(window_of $pid)"
[ -n "$window" ] || fail "typed: no window"
sleep 4
key "$window" F12
key "$window" Return
key "$window" Escape
wait_end $pid
[ "$status" = 0 ] || fail "typed: status $status"
[ "$(tail -n 1 typed.out | tr -d '\r')" = "That was fun!" ] ||
  fail "typed: last line '$(tail -n 1 typed.out)'"
grep -q "^tourdemo: presenting through the window surface (" typed.err ||
  fail "typed: a software rasteriser does not take the window surface: $(head -n 1 typed.err)"
if [ -f tourdemo-0000.png ]; then
  python3 "$here/same_picture.py" tourdemo-0000.png lf/presents ||
    fail "typed: the window's presents screen is not tourrun's"
else
  fail "typed: no screenshot where the program was started"
fi

# Closing the window: status 0.
wine "$game/tourdemo.exe" >closed.out 2>closed.err &
pid=$!
window="$(window_of $pid)"
sleep 1
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key alt+F4 2>/dev/null
wait_end $pid
[ "$status" = 0 ] || fail "closed: status $status"

# No data pack anywhere it looks: one line, status 1.
mkdir -p bare
cp "$game"/*.exe bare/
wine bare/tourdemo.exe >bare.out 2>bare.err
status=$?
[ "$status" = 1 ] || fail "no data: status $status"
[ "$(wc -l <bare.err)" = 1 ] && grep -q '^tourdemo: no data pack (CL7X8.Fnt) in ' bare.err ||
  fail "no data: said '$(cat bare.err)'"

# A fatal error: the report on the console and in a box, which Enter dismisses; status 100.
mkdir -p empty
: >empty/CL7X8.Fnt
wine "$game/tourdemo.exe" --data empty >fatal.out 2>fatal.err &
pid=$!
box=""
for _ in $(seq 300); do
  [ -s fatal.out ] && grep -q "Runtime error" fatal.out &&
    box="$(xdotool search --onlyvisible --name '^tourdemo$' 2>/dev/null | tail -1)"
  [ -n "$box" ] && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
[ -n "$box" ] || fail "fatal: no box with the report"
sleep 1
[ -n "$box" ] && key "$box" Return
wait_end $pid
[ "$status" = 100 ] || fail "fatal: status $status"
[ "$(tail -n 1 fatal.out | tr -d '\r')" = "Runtime error 100 at LoadFont7x8 (CL7X8.Fnt)." ] ||
  fail "fatal: last line '$(tail -n 1 fatal.out)'"

[ "$failures" = 0 ] && echo "the zip passed"
exit $((failures > 0))

#!/usr/bin/env bash
# CPU use of the real program while it waits for a key: starts it under Xvfb in the data
# folder, types KEYS (default: Return, past the presents screen to the main menu), then
# samples the process's CPU time over SECONDS of waiting. Not a test: it prints a figure.
# Usage: measure_cpu.sh PROGRAM DATA_DIR [SECONDS] [KEYS...]
set -euo pipefail
if [ -z "${TOUR_IN_XVFB:-}" ]; then
  TOUR_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x960x24" "$0" "$@"
fi
program="$(realpath "$1")"
cd "$2"
seconds="${3:-10}"
shift $(( $# >= 3 ? 3 : $# ))
keys=("${@:-Return}")
# The window as it opens by default: a settings folder of the measure's own.
config="$(mktemp -d)"
export XDG_CONFIG_HOME="$config"
trap 'rm -rf "$config"' EXIT
"$program" >/dev/null &
pid=$!
sleep 2
window="$(xdotool search --onlyvisible --name "^$(basename "$program")\$" | head -1 || true)"
[ -n "$window" ] && xdotool windowfocus --sync "$window"
for key in "${keys[@]}"; do xdotool key "$key"; sleep 2; done
kill -0 "$pid" 2>/dev/null || { echo "the program ended before it could be measured"; exit 1; }
ticks_per_second="$(getconf CLK_TCK)"
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before="$(cpu)"
sleep "$seconds"
after="$(cpu)"
kill -TERM "$pid"
wait "$pid" || true
awk -v a="$after" -v b="$before" -v hz="$ticks_per_second" -v s="$seconds" \
  'BEGIN { printf "CPU while waiting %d s: %.2f %% of one core\n", s, 100 * (a - b) / hz / s }'

#!/usr/bin/env bash
# The first-run test of the real program on a virtual X11 display, in a home, a session bus, an
# accessibility bus and a keyring of its own, against the demo's stand-in services, with a stand-in
# desktop portal that answers the folder picker.
# Usage: run_first_run.sh VIDARIUM VIDARIUM_CLI VIDARIUM_DEMO FAKE_FILE_CHOOSER DRIVER OUTPUT_DIR
set -euo pipefail

if [ "${1:-}" != --inside ]; then
  sandbox=$(mktemp -d)
  trap 'rm -rf "$sandbox"' EXIT
  mkdir -p "$sandbox/home/.local/share" "$sandbox/home/.cache" "$sandbox/home/.config" "$sandbox/runtime"
  chmod 700 "$sandbox/runtime"
  export HOME="$sandbox/home" XDG_RUNTIME_DIR="$sandbox/runtime"
  export XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache" XDG_CONFIG_HOME="$HOME/.config"
  unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME
  export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
  dbus-run-session -- xvfb-run -a -s "-screen 0 1400x900x24" "$0" --inside "$@"
  exit $?
fi
shift
app=$1 cli=$2 demo=$3 chooser=$4 driver=$5 output=$6
mkdir -p "$output"
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

printf '%s' e2e-keyring | gnome-keyring-daemon --unlock --components=secrets >/dev/null
"$demo" library "$HOME/Videos" >/dev/null
"$demo" serve >"$output/serve.txt" 2>"$output/serve.log" & server=$!; pids+=("$server")
for _ in $(seq 100); do [ -s "$output/serve.txt" ] && break; sleep 0.1; done
base=$(head -n 1 "$output/serve.txt")
export VIDARIUM_IMDB_SUGGEST_URL=$base VIDARIUM_CINEMETA_URL=$base VIDARIUM_TVMAZE_URL=$base VIDARIUM_TMDB_API_URL=$base

"$chooser" "$HOME/Videos" >"$output/portal.log" 2>&1 & pids+=($!)
for _ in $(seq 100); do grep -q ready "$output/portal.log" 2>/dev/null && break; sleep 0.1; done
# The accessibility bus, started before the program looks for it.
/usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0)'

"$app" >"$output/app.log" 2>&1 & appPid=$!; pids+=("$appPid")
status=0
/usr/bin/python3 "$driver" "A Paper Archive" "$output/report.json" || status=$?
import -window root "$output/last.png" 2>/dev/null || true
kill "$appPid"; wait "$appPid" 2>/dev/null || true
kill "$server"; wait "$server" 2>/dev/null || true
[ $status -eq 0 ] || { cat "$output/app.log" >&2; exit $status; }

# The picker was the portal's, asked for a folder.
grep -q '"call":"OpenFile".*"directory":true' "$output/portal.log" || { echo "FAIL: no folder request reached the portal" >&2; exit 1; }
# With the services gone, the engine's own reading of what the program stored: every title on the
# wall was identified by the program, and the wall counted them all.
summary=$("$cli" scan 2>&1 >/dev/null | grep -E '^[0-9]+ titles' || true)
count=$(/usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["count"])' "$output/report.json")
echo "wall: $count titles; engine: $summary"
[[ "$summary" == "$count titles: $count identified"* ]] || { echo "FAIL: the wall and the stored library differ" >&2; exit 1; }

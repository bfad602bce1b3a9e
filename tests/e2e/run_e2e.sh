#!/usr/bin/env bash
# Runs one end-to-end driver against the real program on a virtual X11 display, in a home, a
# session bus, an accessibility bus and a keyring of its own, against the demo's stand-in services
# and sample library, with a stand-in desktop portal whose folder picker answers with that library.
# START: "first-run" (nothing set up), "library" (set up, the sample library its one folder) or
# "no-portal" (set up, no folders, and no desktop portal: Qt's own folder picker shows).
# Usage: run_e2e.sh START DRIVER OUTPUT_DIR VIDARIUM VIDARIUM_CLI VIDARIUM_DEMO FAKE_FILE_CHOOSER
set -euo pipefail

if [ "${1:-}" != --inside ]; then
  sandbox=$(mktemp -d)
  trap 'rm -rf "$sandbox"' EXIT
  mkdir -p "$sandbox/home/.local/share" "$sandbox/home/.cache" "$sandbox/home/.config" "$sandbox/runtime"
  chmod 700 "$sandbox/runtime"
  export HOME="$sandbox/home" XDG_RUNTIME_DIR="$sandbox/runtime"
  export XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache" XDG_CONFIG_HOME="$HOME/.config"
  unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME VIDARIUM_TMDB_KEY
  export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  dbus-run-session -- xvfb-run -a -s "-screen 0 1400x900x24" "$0" --inside "$@"
  exit $?
fi
shift
start=$1 driver=$2 output=$3 app=$4 cli=$5 demo=$6 chooser=$7
rm -rf "$output"
mkdir -p "$output"
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

printf '%s' e2e-keyring | gnome-keyring-daemon --unlock --components=secrets >/dev/null
library="$HOME/Videos"
"$demo" library "$library" >/dev/null
"$demo" serve >"$output/serve.txt" 2>"$output/serve.log" & server=$!; pids+=("$server")
for _ in $(seq 100); do [ -s "$output/serve.txt" ] && break; sleep 0.1; done
base=$(head -n 1 "$output/serve.txt")
export VIDARIUM_IMDB_SUGGEST_URL=$base VIDARIUM_CINEMETA_URL=$base VIDARIUM_TVMAZE_URL=$base VIDARIUM_TMDB_API_URL=$base
if [ "$start" = library ]; then
  data=$("$cli" store dump | /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)["directory"])')
  printf '{"folders": ["%s"], "setupDone": true}\n' "$library" >"$data/settings.json"
fi

if [ "$start" = no-portal ]; then
  data=$("$cli" store dump | /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)["directory"])')
  printf '{"folders": [], "setupDone": true}\n' >"$data/settings.json"
else
  "$chooser" "$library" >"$output/portal.log" 2>&1 & pids+=($!)
  for _ in $(seq 100); do grep -q ready "$output/portal.log" 2>/dev/null && break; sleep 0.1; done
fi
# The accessibility bus, started before the program looks for it.
/usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0)'

"$app" >"$output/app.log" 2>&1 & pids+=($!)
export E2E_APP_PID=$! E2E_SERVER_PID=$server E2E_CLI=$cli E2E_LIBRARY=$library E2E_OUTPUT=$output
status=0
/usr/bin/python3 "$driver" || status=$?
import -window root "$output/last.png" 2>/dev/null || true
[ $status -eq 0 ] || cat "$output/app.log" >&2
exit $status

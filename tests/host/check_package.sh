#!/usr/bin/env bash
# The Debian package as a user gets it. cpack makes it into a folder of this run's own, it is
# unpacked into a throwaway root (installed_files.py checks what is there), and the program
# installed there runs on a virtual X11 display, in a home, a session bus and an accessibility bus
# of its own (no desktop portal on the bus, so Qt's own folder picker shows), against the demo's
# stand-in services and sample library, traced for the files it opens. installed_window.py checks
# the window from outside, then installed_dependencies.py that every file of another package it
# opened comes with the package's dependencies. Reports, logs and screenshots stay in OUTPUT_DIR.
# Usage: check_package.sh CPACK BUILD_DIR OUTPUT_DIR VIDARIUM_DEMO E2E_DRIVERS BANNER_IMAGE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" != --inside ]; then
  cpack=$1 build=$2 output=$3
  rm -rf "$output"
  mkdir -p "$output"
  sandbox=$(mktemp -d)
  trap 'rm -rf "$sandbox"' EXIT

  if ! (cd "$build" && "$cpack" -G DEB -B "$sandbox/package") >"$output/cpack.log" 2>&1; then
    cat "$output/cpack.log" >&2
    echo "FAIL: cpack made no package" >&2
    exit 1
  fi
  packages=("$sandbox"/package/vidarium_*.deb)
  if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ]; then
    echo "FAIL: cpack made ${packages[*]}, not one vidarium_*.deb" >&2
    exit 1
  fi
  package=${packages[0]}
  root=$sandbox/root
  dpkg-deb --extract "$package" "$root"
  dpkg-deb --field "$package" >"$output/control.txt"
  /usr/bin/python3 "$here/installed_files.py" "$root"
  # The installed programs find their application library through their own RUNPATH, not the build's.
  for program in vidarium vidarium-cli; do
    if ! version=$("$root/usr/bin/$program" --version 2>&1) || [[ $version != "Vidarium "* ]]; then
      echo "FAIL: the installed $program --version answers: $version" >&2
      exit 1
    fi
  done

  mkdir -p "$sandbox/home/.local/share" "$sandbox/home/.cache" "$sandbox/home/.config" "$sandbox/runtime" \
    "$sandbox/services"
  chmod 700 "$sandbox/runtime"
  # A session bus that can start the accessibility bus and nothing else: no desktop portal.
  accessibility=/usr/share/dbus-1/services/org.a11y.Bus.service
  if [ ! -f "$accessibility" ]; then
    echo "FAIL: $accessibility is missing (at-spi2-core)" >&2
    exit 1
  fi
  cp "$accessibility" "$sandbox/services/"
  cat >"$sandbox/session.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$sandbox/runtime</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$sandbox/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
  export HOME="$sandbox/home" XDG_RUNTIME_DIR="$sandbox/runtime"
  export XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache" XDG_CONFIG_HOME="$HOME/.config"
  unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME VIDARIUM_TMDB_KEY LANGUAGE
  export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C.UTF-8
  dbus-run-session --config-file="$sandbox/session.conf" -- \
    xvfb-run -a -s "-screen 0 1400x900x24" "$0" --inside "$root" "$package" "${@:3}"
  exit $?
fi
shift
root=$1 package=$2 output=$3 demo=$4 drivers=$5 banner=$6
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

library="$HOME/Videos"
"$demo" library "$library" >/dev/null
"$demo" serve >"$output/serve.txt" 2>"$output/serve.log" & pids+=($!)
for _ in $(seq 100); do [ -s "$output/serve.txt" ] && break; sleep 0.1; done
if [ ! -s "$output/serve.txt" ]; then
  echo "FAIL: the stand-in services did not start within 10 s" >&2
  exit 1
fi
base=$(head -n 1 "$output/serve.txt")
export VIDARIUM_IMDB_SUGGEST_URL=$base VIDARIUM_CINEMETA_URL=$base VIDARIUM_TVMAZE_URL=$base \
  VIDARIUM_TMDB_API_URL=$base
data=$("$root/usr/bin/vidarium-cli" store dump | /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)["directory"])')
printf '{"folders": ["%s"], "setupDone": true}\n' "$library" >"$data/settings.json"
# The accessibility bus, started before the program looks for it.
/usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0)'

# Started in the home folder, where Qt's folder picker opens. The traced shell hands its process id
# on to the program (killing strace would leave its tracee running).
mkdir -p "$output/trace"
(cd "$HOME" && exec strace --follow-forks --output-separately --decode-fds=path --seccomp-bpf --string-limit=4096 \
  --trace=open,openat --status=successful --output="$output/trace/open" \
  /bin/sh -c 'echo $$ >"$0"; exec "$1"' "$output/app.pid" "$root/usr/bin/vidarium") >"$output/app.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$output/app.pid" ] && break; sleep 0.1; done
if [ ! -s "$output/app.pid" ]; then
  echo "FAIL: the program did not start under strace within 10 s" >&2
  cat "$output/app.log" >&2
  exit 1
fi
app=$(cat "$output/app.pid")
pids=("$app" "${pids[@]}")
export E2E_APP_PID=$app E2E_OUTPUT=$output E2E_DRIVERS=$drivers PACKAGE_ROOT=$root BANNER_IMAGE=$banner
status=0
/usr/bin/python3 "$here/installed_window.py" || status=$?
if [ $status -eq 0 ]; then
  for message in "Unsupported image format" "is not installed"; do
    if grep -q "$message" "$output/app.log"; then
      echo "FAIL: the program says: $(grep -m 1 "$message" "$output/app.log")" >&2
      status=1
    fi
  done
fi
if [ $status -eq 0 ]; then
  /usr/bin/python3 "$here/installed_dependencies.py" "$output/trace" "$output/maps.txt" "$package" "$root" \
    "$output/dependencies.json" || status=$?
fi
[ $status -eq 0 ] || cat "$output/app.log" >&2
exit $status

#!/usr/bin/env bash
# Sets everything up and runs the station against the demo restaurant: packages, build, an
# installed station folder, a private POS database server loaded with the demo data, then
# Quorvel from the station folder. The server stops when the station closes.
#   scripts/demo.sh [STATION_DIR]      (default: ./station)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QV_BUILD_DIR:-$root/build}
station=${1:-$root/station}

bash "$root/scripts/setup.sh" "$build"
cmake --install "$build" --prefix "$station" > /dev/null

# Settings of a station that serves every kitchen and shows both names and the quantity.
if [ ! -f "$station/SetSystem.ini" ]; then
  cat > "$station/SetSystem.ini" <<'INI'
[SETING]
Language=1
TimeOut=20
RefreshTime=10
PrintCount=1
ServingPrint=1
DetailTime=24
FullScreen=0
CXSCREEN=1366
CYSCREEN=768
DishListChecked0=0
DishListChecked1=1
DishListChecked2=2
DishListCount=3
ClassListChecked=0
ClassListCount=1
PrinterListChecked0=1
PrintListCount=1
INI
fi

export QV_POSDB_DIR=$root/.posdb-demo
bash "$root/scripts/posdb.sh" stop --dir "$QV_POSDB_DIR" > /dev/null 2>&1 || true
bash "$root/scripts/posdb.sh" start --dir "$QV_POSDB_DIR" --data demo
trap 'bash "$root/scripts/posdb.sh" stop --dir "$QV_POSDB_DIR"' EXIT
# shellcheck disable=SC1091
. "$QV_POSDB_DIR/env.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "demo: no display found; running under Qt's offscreen platform (set DISPLAY to see the window)"
  export QT_QPA_PLATFORM=offscreen
fi
cd "$station"
./Quorvel

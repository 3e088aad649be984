#!/usr/bin/env bash
# A live evening at the demo restaurant: packages, build, an installed station folder, a private
# POS database server loaded with the demo data, the POS simulator (new orders every few
# seconds), the print-service simulator (takes the serving tickets, answers status requests),
# and Quorvel from the station folder. Everything stops when the station closes or on Ctrl-C.
#
#   scripts/demo.sh [options] [STATION_DIR]          (default station folder: ./station)
#     --headless         no window: run for a set time on a virtual display, save screenshots
#                        and slips (the default when there is no display)
#     --seconds N        how long a headless run lasts (default 60)
#     --out DIR          where this run's screenshots, slips and logs go (default: a new
#                        folder ./demo-output/YYYY-MM-DD_HH-MM-SS for every run)
#     --speed X          pace of the POS simulator (default 1; 3 is three times as busy)
#     --seed N           the POS simulator's seed (default 20261218: two runs are alike)
#     --print-mode M     rows: tickets as print_task rows, with status requests (default);
#                        files: tickets as .pf files in a print folder
#     --no-setup         use the build as it is (no package check, no build)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QV_BUILD_DIR:-$root/build}

headless=""
seconds=60
out=""
speed=1
seed=20261218
print_mode=rows
setup=1
station=""
while [ $# -gt 0 ]; do
  case "$1" in
    --headless) headless=1; shift ;;
    --seconds) seconds=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --speed) speed=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --print-mode) print_mode=$2; shift 2 ;;
    --no-setup) setup=0; shift ;;
    -h|--help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "demo: unknown option $1" >&2; exit 2 ;;
    *) station=$1; shift ;;
  esac
done
case "$print_mode" in rows|files) ;; *) echo "demo: --print-mode is rows or files" >&2; exit 2 ;; esac
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "demo: --seconds takes whole seconds" >&2; exit 2; }
station=${station:-$root/station}
# Each run keeps its own pictures and slips: a new folder unless --out names one.
if [ -z "$out" ]; then
  out=$root/demo-output/$(date +%Y-%m-%d_%H-%M-%S)
  [ -e "$out" ] && out=$out-$$
  mkdir -p "$out"
  ln -sfn "$(basename "$out")" "$root/demo-output/latest"
elif [ -d "$out/screenshots" ] || [ -d "$out/slips" ]; then
  echo "demo: $out holds an earlier run: its screenshots and slips are replaced by this run's"
fi
if [ -z "$headless" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: no display found; running headless for $seconds s (set DISPLAY to see the window)"
  headless=1
fi

[ "$setup" = 1 ] && bash "$root/scripts/setup.sh" "$build"
mkdir -p "$station" "$out"
station=$(cd "$station" && pwd)
out=$(cd "$out" && pwd)
cmake --install "$build" --prefix "$station" > /dev/null

# Settings of a station that serves every kitchen, prints serving tickets to the pass printer
# and shows both names and the quantity.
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
timeout_minutes=$(sed -n 's/^TimeOut=\([0-9]*\).*/\1/p' "$station/SetSystem.ini" | head -n1)

# Everything of this run lives in one folder; what the user looks at goes to $out. Every
# process of the run inherits QV_DEMO_OUT, which tells them apart from any other.
work=$(mktemp -d /tmp/quorvel-demo.XXXXXX)
export QV_DEMO_OUT=$out
rm -rf "$out/screenshots" "$out/slips"
mkdir -p "$out/screenshots" "$out/slips"
pids=()
xvfb_pid=""
quorvel_pid=""
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  if [ -n "$quorvel_pid" ] && kill -0 "$quorvel_pid" 2>/dev/null; then
    kill "$quorvel_pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$quorvel_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$quorvel_pid" 2>/dev/null || true
  fi
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
  [ -n "$headless" ] && [ -f "$work/posdb/env.sh" ] && dump_orders "$out/orders-at-end.tsv"
  bash "$root/scripts/posdb.sh" stop --dir "$work/posdb" > /dev/null 2>&1 || true
  [ -f "$station/logs/trace.log" ] && cp "$station/logs/trace.log" "$out/station-trace.log"
  rm -rf "$work"
  echo "demo: the logs are in $out (pos.log, print-service.log, station-trace.log)"
  if [ -n "$headless" ]; then
    echo "demo: screenshots are in $out/screenshots"
    echo "demo: slips are in $out/slips (slips.txt readable, NNN.json as received)"
  fi
  exit $status
}
# Every order line with its dish, condiments and order, as the evening left it (headless runs
# keep one of the start and one of the end beside the slips).
dump_orders() {
  MYSQL_PWD=$QV_DB_PASSWORD mariadb --no-defaults -h "$QV_DB_HOST" -P "$QV_DB_PORT" -u "$QV_DB_USER" \
    --default-character-set=utf8mb4 brisko_pos \
    -e "SELECT d.order_detail_id, d.order_head_id, d.menu_item_id, d.menu_item_name, m.item_name2, d.unit,
               d.quantity, d.ready_qty, d.end_time, d.product_price, d.description,
               (SELECT GROUP_CONCAT(c.menu_item_name ORDER BY c.order_detail_id SEPARATOR '|') FROM order_detail c
                 WHERE c.condiment_belong_item = d.order_detail_id) AS condiments,
               h.table_name, h.open_employee_name, h.check_number, h.customer_num, h.check_name
          FROM order_detail d LEFT JOIN menu_item m ON m.item_id = d.menu_item_id
          LEFT JOIN order_head h ON h.order_head_id = d.order_head_id
         WHERE d.condiment_belong_item = 0 ORDER BY d.order_detail_id;" > "$1" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# In row mode the POS server plays a computer of its own (another loopback address), so the
# station inserts print_task rows and asks that address's print service for printer problems.
address=127.0.0.1
if [ "$print_mode" = rows ]; then
  address=$(python3 - <<'PY'
import random, socket
for _ in range(50):
    a = f"127.0.{random.randint(2, 250)}.{random.randint(2, 250)}"
    s = socket.socket()
    try:
        s.bind((a, 2011)); print(a); break
    except OSError:
        pass
    finally:
        s.close()
PY
)
fi
bash "$root/scripts/posdb.sh" start --dir "$work/posdb" --data demo --address "$address" > /dev/null
# shellcheck disable=SC1091
. "$work/posdb/env.sh"
[ -n "$headless" ] && dump_orders "$out/orders-at-start.tsv"
# The POS installation's print folder (PrintDir), as the station reads it on Linux.
export XDG_CONFIG_DIRS=$work/xdg
mkdir -p "$work/xdg/KESTRAVO" "$work/print"
printf '[General]\nPrintDir=%s/\n' "$work/print" > "$work/xdg/KESTRAVO/BriskoPOS.conf"

print_args=(--listen "$address" --out "$out/slips" --seed "$seed")
if [ "$print_mode" = rows ]; then print_args+=(--rows); else print_args+=(--folder "$work/print" --port 0); fi
: > "$out/print-service.log"
: > "$out/pos.log"
python3 "$root/tools/demo/print_simulator.py" "${print_args[@]}" --log "$out/print-service.log" &
pids+=($!)

rm -f "$station/logs/trace.log"
# The station's single-instance lock lives in the temporary folder: the demo's station keeps
# its own, so it runs beside a station (or a test) already running on this computer.
mkdir -p "$work/tmp" "$work/runtime"
chmod 700 "$work/runtime"
export TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/runtime
cd "$station"
# The POS simulator starts once the station shows its first board, so every order it opens
# arrives while the station is watching.
start_pos() {
  for _ in $(seq 1 300); do
    grep -q "DishesListAddAllItem end" logs/trace.log 2>/dev/null && break
    kill -0 "$quorvel_pid" 2>/dev/null || { echo "demo: the station ended early" >&2; exit 1; }
    sleep 0.1
  done
  grep -q "DishesListAddAllItem end" logs/trace.log 2>/dev/null \
    || { echo "demo: the station showed no board within 30 s" >&2; exit 1; }
  python3 "$root/tools/demo/pos_simulator.py" --seed "$seed" --speed "$speed" --timeout-minutes "${timeout_minutes:-20}" \
    --log "$out/pos.log" &
  pids+=($!)
}
if [ -z "$headless" ]; then
  ./Quorvel &
  quorvel_pid=$!
  echo "demo: the station runs in its window; close it (退出, top right) or press Ctrl-C here to stop the demo"
  start_pos
  wait "$quorvel_pid" || true
  exit 0
fi

# Headless: a virtual display of the station's size, the real program on it, and a few
# moments of the evening grabbed as pictures.
screen_w=$(sed -n 's/^CXSCREEN=\([0-9][0-9]*\).*/\1/p' SetSystem.ini | head -n1)
screen_h=$(sed -n 's/^CYSCREEN=\([0-9][0-9]*\).*/\1/p' SetSystem.ini | head -n1)
[ "${screen_w:-0}" -ge 640 ] && [ "${screen_h:-0}" -ge 480 ] || { screen_w=1366; screen_h=768; }
exec 3< <(Xvfb -displayfd 1 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp -noreset 2>/dev/null)
xvfb_pid=$!
read -r -t 20 display <&3 || { echo "demo: the virtual display did not start" >&2; exit 1; }
export DISPLAY=:$display
QT_QPA_PLATFORM=xcb ./Quorvel > "$out/station-output.log" 2>&1 &
quorvel_pid=$!

start_pos
started=$(date +%s)
elapsed() { echo $(( $(date +%s) - started )); }
board=$(timeout 20 xdotool search --sync --onlyvisible --pid "$quorvel_pid" 2>/dev/null | head -n1 || true)
[ -n "$board" ] || { echo "demo: the board window did not show on the virtual display" >&2; exit 1; }
previous_shot=""
shot() {
  "$build/tools/screengrab/qv_screengrab" "$out/screenshots/$1.png" 2>> "$out/station-output.log" \
    && echo "demo: screenshot $1.png at $(elapsed) s"
  # Each step is meant to show a change; say so when one did not.
  if [ -n "$previous_shot" ] && cmp -s "$previous_shot" "$out/screenshots/$1.png"; then
    echo "demo: $1.png shows nothing new since $(basename "$previous_shot")"
  fi
  previous_shot=$out/screenshots/$1.png
}
# A click at a point of the board's design space (1920 x 1080, scaled to the window as the
# board scales its controls).
eval "$(xdotool getwindowgeometry --shell "$board")"
click() { xdotool mousemove --window "$board" $(( WIDTH * $1 / 1920 )) $(( HEIGHT * $2 / 1080 )) click 1; sleep 0.5; }
wait_until() { while [ "$(elapsed)" -lt "$1" ] && kill -0 "$quorvel_pid" 2>/dev/null; do sleep 0.2; done; }

sleep 1
shot 01-first-board
wait_until $(( seconds / 3 ))
# The refresh button reads the new orders at once (the timer does every 2 x RefreshTime s).
click 1607 27
shot 02-orders-arriving
# The pass serves a dish at its first table: the second dish button (the first is selected
# already), its first table button, Complete.
click 355 103
click 120 696
shot 03-dish-selected
click 1358 1054
for _ in $(seq 1 50); do [ -f "$out/slips/000001.json" ] && break; sleep 0.2; done
sleep 1.5
shot 04-after-serving
# A printer problem reported by the print service stands in a message box: close it.
for win in $(xdotool search --onlyvisible --pid "$quorvel_pid" 2>/dev/null); do
  if [ "$win" != "$board" ]; then xdotool windowfocus "$win" key Return 2> /dev/null || true; fi
done
wait_until $(( seconds * 2 / 3 ))
shot 05-later
wait_until $(( seconds - 2 ))
click 202 25
shot 06-timeout-view
click 65 25
wait_until "$seconds"
shot 07-end

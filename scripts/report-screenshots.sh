#!/usr/bin/env bash
# The report dialog at both layouts in each language and its HTML export rendered by a
# headless browser, into docs/ (or the folder given). Needs a build and the Debian package
# chromium; starts the development database server if it is not running.
#   scripts/report-screenshots.sh [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "${1:-$root/docs}")
mkdir -p "$out"
source "$root/scripts/posdb-env.sh"
"$root/build/bench/report/report_screenshots" "$out" "$root/build/station"
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "report-screenshots: no chromium to render the HTML export (apt-get install chromium)" >&2
  exit 1
fi
flags=(--headless --disable-gpu --hide-scrollbars --window-size=1280,1800)
# Chromium refuses to run as root inside its sandbox.
[ "$(id -u)" = 0 ] && flags+=(--no-sandbox)
"$browser" "${flags[@]}" --screenshot="$out/report-example-html.png" "file://$out/report-example.html" 2>/dev/null
echo "wrote $out/report-example-html.png"

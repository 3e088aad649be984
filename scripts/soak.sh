#!/usr/bin/env bash
# The evening soak against a private POS database server: two stations serving the same
# lines as they arrive, the server stopped and started again, the print service going away
# and coming back; prints the figures and exits non-zero on a lost or doubled serving.
#   scripts/soak.sh [SECONDS]   (default 120)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QV_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh" "$build"
cmake --build "$build" --target evening_soak > /dev/null
# shellcheck source=scripts/posdb-session.sh
. "$root/scripts/posdb-session.sh"
posdb_session "$root" 1
export QT_QPA_PLATFORM=offscreen
"$build/tests/soak/evening_soak" "${1:-120}"

#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: packages, build, a private POS database
# server, every test under Qt's offscreen platform; then the same suite under
# AddressSanitizer + UndefinedBehaviorSanitizer and the threaded tests under ThreadSanitizer
# (scripts/test-sanitizers.sh, a build folder each; QV_SANITIZERS=0 leaves them out).
# The server is stopped afterwards. Exits non-zero when anything fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QV_BUILD_DIR:-$root/build}
started=$(date +%s)

bash "$root/scripts/setup.sh" "$build"
# The includes follow the layer order (also a CTest case; here it fails before any test runs).
bash "$root/scripts/check-layers.sh" "$root"

# shellcheck source=scripts/posdb-session.sh
. "$root/scripts/posdb-session.sh"
posdb_session "$root"

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
status=0
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600 || status=$?
echo "test.sh: plain suite done after $(( $(date +%s) - started )) s"
if [ "${QV_SANITIZERS:-1}" != 0 ]; then
  bash "$root/scripts/test-sanitizers.sh" asan || status=1
  bash "$root/scripts/test-sanitizers.sh" tsan || status=1
fi
echo "test.sh: finished in $(( $(date +%s) - started )) s"
exit $status

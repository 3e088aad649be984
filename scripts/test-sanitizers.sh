#!/usr/bin/env bash
# The test suite under the sanitizers, each configuration in a build folder of its own:
#   scripts/test-sanitizers.sh asan   every test under AddressSanitizer + UndefinedBehaviorSanitizer
#   scripts/test-sanitizers.sh tsan   the tests that run threads (label "threaded") under ThreadSanitizer
# Uses the POS database server of the calling environment (QV_DB_PORT, as scripts/test.sh
# and scripts/posdb-env.sh export it) or starts a private one. Exits non-zero on a failure.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kind=${1:?usage: scripts/test-sanitizers.sh asan|tsan}
started=$(date +%s)

case "$kind" in
  asan)
    build=${QV_ASAN_BUILD_DIR:-$root/build-asan}
    bash "$root/scripts/setup.sh" "$build" -DQUORVEL_SANITIZE=address,undefined -DQUORVEL_BUILD_BENCH=OFF
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    select=()
    ;;
  tsan)
    build=${QV_TSAN_BUILD_DIR:-$root/build-tsan}
    bash "$root/scripts/setup.sh" --packages-only
    if [ ! -f "$build/CMakeCache.txt" ]; then
      cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_SANITIZE=thread \
        -DQUORVEL_BUILD_BENCH=OFF > /dev/null
    fi
    cmake --build "$build" -j "${QV_BUILD_JOBS:-$(nproc)}" --target qv_threaded_tests
    # Qt and unixODBC are not built with ThreadSanitizer; only their own internals are suppressed.
    # die_after_fork=0: the board starts Hostwick with fork + exec from a process with threads.
    export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:suppressions=$root/scripts/tsan.supp}
    select=(-L threaded)
    ;;
  *)
    echo "usage: scripts/test-sanitizers.sh asan|tsan" >&2
    exit 2
    ;;
esac

# shellcheck source=scripts/posdb-session.sh
. "$root/scripts/posdb-session.sh"
posdb_session "$root" 1

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
status=0
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 900 "${select[@]}" || status=$?
echo "test-sanitizers.sh $kind: finished in $(( $(date +%s) - started )) s"
exit $status

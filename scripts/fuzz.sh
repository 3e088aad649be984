#!/usr/bin/env bash
# Builds the fuzzers (clang, libFuzzer, AddressSanitizer + UndefinedBehaviorSanitizer) and
# runs each for a bounded time, starting from its stored inputs in tests/fuzz/inputs/<name>/.
#   scripts/fuzz.sh [SECONDS_PER_FUZZER [NAME...]]   (default 60 s, every fuzzer)
# A crash leaves its input in build-fuzz/crashes/; copied into tests/fuzz/inputs/<name>/ it
# becomes part of that fuzzer's replay test in the ordinary suite.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
build=${QV_FUZZ_BUILD_DIR:-$root/build-fuzz}
fuzzers=(language_file settings_ini numbers row_reader json_writer status_reply)
[ $# -gt 1 ] && fuzzers=("${@:2}")
jobs=${QV_BUILD_JOBS:-$(nproc)}

bash "$root/scripts/setup.sh" --packages-only
if [ ! -f "$build/CMakeCache.txt" ]; then
  CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCH=OFF -DQUORVEL_BUILD_FUZZERS=ON \
    -DQUORVEL_SANITIZE=address,undefined > /dev/null
fi
cmake --build "$build" -j "$jobs" --target "${fuzzers[@]/#/fuzz_}"

mkdir -p "$build/crashes"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export QT_QPA_PLATFORM=offscreen
failed=()
for f in "${fuzzers[@]}"; do
  corpus="$build/corpus/$f"
  mkdir -p "$corpus"
  echo "fuzz.sh: $f for $seconds s"
  if ! "$build/tests/fuzz/fuzz_$f" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -artifact_prefix="$build/crashes/$f-" -print_final_stats=1 "$corpus" "$root/tests/fuzz/inputs/$f" \
      > "$build/fuzz-$f.log" 2>&1; then
    failed+=("$f")
    tail -40 "$build/fuzz-$f.log"
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/fuzz-$f.log" | sed "s/^/  /"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: crashes in ${failed[*]}; inputs in $build/crashes/" >&2
  exit 1
fi
echo "fuzz.sh: no crash"

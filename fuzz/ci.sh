#!/usr/bin/env bash
# Checked runs for CI, as two functions to source (or run this file with
# their names as arguments):
#
#   sanitizer_suite  builds the native tree with AddressSanitizer and
#                    UndefinedBehaviorSanitizer and runs every native test
#   short_fuzz       builds the fuzz targets and runs each one briefly from
#                    its saved corpus, or without one from the inputs that
#                    once showed a fault; any finding fails the step
#
# Both print one closing line and return non-zero on failure.
# Environment: ZEMRAK_BUILD_ROOT (build trees, default build-test/ in the
# checkout; the trees are sanitize/ and fuzz/ in it), ZEMRAK_JOBS (default 2),
# ZEMRAK_FUZZ_SECONDS (per target, default 60).

zemrak_ci_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

sanitizer_suite() {
  local build_root=${ZEMRAK_BUILD_ROOT:-$zemrak_ci_root/build-test}
  local jobs=${ZEMRAK_JOBS:-2}
  local dir="$build_root/sanitize" log="$build_root/sanitize.log"
  mkdir -p "$build_root"
  echo "== sanitize: building in $dir"
  if ! { cmake -S "$zemrak_ci_root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZEMRAK_SANITIZE=ON && cmake --build "$dir" -j"$jobs"; } >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "sanitize: build failed (see $log)"
    return 1
  fi
  echo "== sanitize: testing"
  # Leaks are findings too; a finding ends the program with a report. Left
  # to the plain build: the filter's peak-memory bound (the sanitizer's own
  # memory would swamp it) and the install check (its programs, built
  # without the sanitizer, cannot load the checked library).
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$dir" --output-on-failure --timeout 1800 -j"$jobs" \
    -E '^(cli_install|Streams\.MemoryStaysBoundedWhateverTheInputSize)$'; then
    echo "sanitize: every test passed"
  else
    echo "sanitize: tests failed"
    return 1
  fi
}

short_fuzz() {
  local build_root=${ZEMRAK_BUILD_ROOT:-$zemrak_ci_root/build-test}
  local seconds=${ZEMRAK_FUZZ_SECONDS:-60}
  local runner="$zemrak_ci_root/fuzz/run.sh" log="$build_root/fuzz.log"
  export ZEMRAK_FUZZ_BUILD="$build_root/fuzz"
  # A fresh work corpus each run: the saved corpus is only read.
  export ZEMRAK_FUZZ_WORK="$build_root/fuzz/ci-work"
  mkdir -p "$build_root"
  echo "== fuzz: building in $ZEMRAK_FUZZ_BUILD"
  if ! bash "$runner" build >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: build failed (see $log)"
    return 1
  fi
  rm -rf "$ZEMRAK_FUZZ_WORK"
  local target failed=()
  for target in kernel driver filter text; do
    [ -x "$ZEMRAK_FUZZ_BUILD/fuzz/fuzz_$target" ] || continue
    echo "== fuzz: $target for ${seconds}s"
    if ! bash "$runner" run "$target" "$seconds" >"$build_root/fuzz-$target.log" 2>&1; then
      tail -n 40 "$build_root/fuzz-$target.log"
      failed+=("$target")
    fi
    grep -h '^stat::\(number_of_executed_units\|new_units_added\)' \
      "$build_root/fuzz-$target.log" || true
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: findings in ${failed[*]} (inputs in $ZEMRAK_FUZZ_WORK/findings)"
    return 1
  fi
  echo "fuzz: no findings"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  status=0
  for step in "$@"; do
    "$step" || status=1
  done
  exit $status
fi

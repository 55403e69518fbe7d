#!/usr/bin/env bash
# Builds zemrak and runs every test, one step per runner:
#   native  the Linux build (libzemrak.so, zemrak-unfold) and its tests
#   win64   the x86_64 Windows build, its test programs run under Wine
#   win32   the i686 Windows build (the shipped DLLs): export/import checks
#   identical the benchmark build's output and verdicts on the mail corpus
#            against bench/identical.sha256 (bench/check_identical.sh), when
#            the corpus is there (../shared/corpus beside the checkout, or
#            ZEMRAK_BENCH_CORPUS)
#   wasm    the WebAssembly module, the single-file page and the Thunderbird
#            add-on (emcmake): the module's Node tests against the native
#            filter, the page's tests in headless Chromium and the add-on's
#            in a headless Thunderbird
#   checked the test suite under the sanitizers, and a short run of every
#            fuzz target
#   packages the release zip, the source archive and the Debian packages,
#            built and checked (packaging/ci.sh)
# Installs missing Debian packages first. Prints one closing line per step
# and exits non-zero if anything failed. With step names as arguments
# (bash scripts/test.sh wasm) it runs only those.
#
# Environment: ZEMRAK_BUILD_ROOT (build trees, default build-test/ in the
# checkout), ZEMRAK_JOBS (parallel jobs, default 2), ZEMRAK_BENCH_CORPUS (the
# benchmark corpus, default ../shared/corpus/bench-mail.sjis.gz).
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_root=${ZEMRAK_BUILD_ROOT:-$root/build-test}
jobs=${ZEMRAK_JOBS:-2}
wine_run="$root/cmake/wine-run.sh"
# Wine keeps per-user files under HOME, which a bare CI environment may lack.
: "${HOME:=$(getent passwd "$(id -u)" | cut -d: -f6)}"
export HOME
# A Wine prefix of this run's own, created on first use.
export WINEPREFIX="$build_root/wine"
source "$root/scripts/prerequisites.sh"
source "$root/packaging/ci.sh"

summaries=()
details=() # what failed tests printed when run again
failures=0

# note NAME TEXT: records the closing line of one step.
note() {
  summaries+=("$1: $2")
}

# build NAME [CMAKE-ARG...]: configures and builds one tree; the log goes to
# NAME.log beside it and its end is shown when the build fails.
build() {
  local name=$1
  shift
  local dir="$build_root/$name" log="$build_root/$name.log"
  mkdir -p "$build_root"
  echo "== $name: building in $dir"
  if ! { cmake -S "$root" -B "$dir" "$@" && cmake --build "$dir" -j"$jobs"; } >"$log" 2>&1; then
    tail -n 60 "$log"
    note "$name" "build failed (see $log)"
    failures=$((failures + 1))
    return 1
  fi
}

# run_ctest NAME [CTEST-ARG...]: runs the tests of a built tree and records
# "NAME: P passed, F failed" from CTest's own count.
run_ctest() {
  local name=$1
  shift
  local dir="$build_root/$name" out
  echo "== $name: testing"
  out=$(ctest --test-dir "$dir" --output-on-failure --timeout 900 "$@" 2>&1)
  local status=$?
  printf '%s\n' "$out"
  local count
  count=$(printf '%s\n' "$out" | sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\)/\1 \2/p' | tail -n 1)
  if [ -z "$count" ]; then
    note "$name" "no tests ran"
    failures=$((failures + 1))
    return 1
  fi
  local failed=${count% *} total=${count#* }
  if [ "$status" -ne 0 ] || [ "$failed" -ne 0 ]; then
    name_failed "$name" "$dir" "$out"
    note "$name" "$((total - failed)) passed, $failed failed$failed_names"
    failures=$((failures + 1))
    return 1
  fi
  note "$name" "$((total - failed)) passed, $failed failed"
}

# name_failed NAME DIR OUTPUT: sets failed_names to ": TEST, TEST" for the
# tests CTest's OUTPUT names as failed, each marked "(passed when run again)"
# where a second run passes. The end of the second run goes to `details`,
# shown last of all, so that a failure can be read where only the end of the
# log is kept. The step fails all the same.
name_failed() {
  local name=$1 dir=$2 out=$3 tests test list=
  tests=$(printf '%s\n' "$out" | sed -n '/The following tests FAILED:/,$s/^[[:space:]]*[0-9]* - \([^ ]*\) (.*/\1/p')
  for test in $tests; do
    local again
    again=$(ctest --test-dir "$dir" --output-on-failure --timeout 900 -R "^${test}\$" 2>&1)
    if [ $? -eq 0 ]; then
      list+=", $test (passed when run again)"
    else
      list+=", $test"
    fi
    details+=("== $name: $test run again" "$(printf '%s\n' "$again" | tail -n 40)")
  done
  failed_names=${list:+: ${list#, }}
}

step_native() {
  build native && run_ctest native -j"$jobs"
}

wine_started=
stop_wine() {
  [ -n "$wine_started" ] && sh "$wine_run" --stop >/dev/null 2>&1
  wine_started=
}
trap stop_wine EXIT

step_win64() {
  build win64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" || return 1
  # One wineserver for all test programs: each run then starts in a blink.
  sh "$wine_run" --start && wine_started=1
  run_ctest win64 -j"$jobs"
  local status=$?
  stop_wine
  return $status
}

# Every output byte and verdict on the benchmark corpus as recorded; skipped
# without the corpus, which is not part of the checkout.
step_identical() {
  local corpus=${ZEMRAK_BENCH_CORPUS:-$root/../shared/corpus/bench-mail.sjis.gz}
  if [ ! -f "$corpus" ]; then
    echo "== identical: no benchmark corpus at $corpus, skipped"
    return 0
  fi
  build identical -DZEMRAK_BUILD_BENCH=ON -DZEMRAK_BUILD_TESTS=OFF \
    -DZEMRAK_BENCH_CORPUS="$corpus" || return 1
  echo "== identical: checking"
  if bash "$root/bench/check_identical.sh" "$build_root/identical"; then
    note identical "every output and verdict as recorded"
  else
    note identical "output or verdicts differ from bench/identical.sha256"
    failures=$((failures + 1))
    return 1
  fi
}

# node_count OUTPUT WORD: N from the closing line "# WORD N" of node --test's
# TAP output; 0 without one.
node_count() {
  local n
  n=$(printf '%s\n' "$1" | sed -n "s/^# $2 \([0-9]*\)\$/\1/p" | tail -n 1)
  echo "${n:-0}"
}

# The module's and the page's tests (node --test) run against the native
# filter; when the native step has not built it, the filter alone is built
# in its tree. The benchmark corpus, when there, is converted to UTF-8 once.
step_wasm() {
  local dir="$build_root/wasm" log="$build_root/wasm.log"
  local filter="$build_root/native/cli/zemrak-unfold"
  local corpus=${ZEMRAK_BENCH_CORPUS:-$root/../shared/corpus/bench-mail.sjis.gz}
  local corpus_utf8="$dir/bench-mail.utf8.txt"
  mkdir -p "$build_root"
  echo "== wasm: building in $dir"
  # em++ runs its tools under Node, which finds Debian's acorn there.
  export NODE_PATH=/usr/share/nodejs
  if ! {
    # The filter the module is held to, brought up to date: a stale one
    # would differ from a module built from newer sources.
    { [ -f "$build_root/native/CMakeCache.txt" ] || cmake -S "$root" -B "$build_root/native"; } &&
      cmake --build "$build_root/native" -j"$jobs" --target zemrak-unfold &&
      emcmake cmake -S "$root" -B "$dir" && cmake --build "$dir" -j"$jobs"
  } >"$log" 2>&1; then
    tail -n 60 "$log"
    note wasm "build failed (see $log)"
    failures=$((failures + 1))
    return 1
  fi
  if [ -f "$corpus" ] && [ ! -s "$corpus_utf8" ]; then
    zcat "$corpus" | iconv -c -f CP932 -t UTF-8 >"$corpus_utf8.part" && mv "$corpus_utf8.part" "$corpus_utf8"
  fi
  echo "== wasm: testing"
  local out
  local tarball
  tarball=$(ls "$dir"/npm/zemrak-*.tgz 2>/dev/null | head -n 1)
  out=$(ZEMRAK_WASM_DIR="$dir/wasm" ZEMRAK_PAGE="$dir/web/zemrak.html" ZEMRAK_FILTER="$filter" \
    ZEMRAK_BENCH_UTF8="$corpus_utf8" ZEMRAK_NPM_TARBALL="$tarball" node --test --test-reporter=tap \
    "$root/wasm/tests/" "$root/web/tests/" 2>&1)
  local status=$?
  printf '%s\n' "$out"
  # A test cancelled (when its suite's setup failed) counts as failed.
  local passed failed
  passed=$(node_count "$out" pass)
  failed=$(($(node_count "$out" fail) + $(node_count "$out" cancelled)))
  if [ "$passed" -eq 0 ]; then
    note wasm-node "no tests ran"
    failures=$((failures + 1))
    return 1
  fi
  note wasm-node "$passed passed, $failed failed"
  if [ "$status" -ne 0 ] || [ "$failed" -ne 0 ]; then
    failures=$((failures + 1))
    return 1
  fi
  # The Thunderbird add-on's tests, registered with CTest in the tree.
  run_ctest wasm
}

step_packages() {
  packages
}

step_win32() {
  build win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" &&
    run_ctest win32 -j"$jobs"
}

# The test suite under AddressSanitizer and UndefinedBehaviorSanitizer, then
# a short run of every fuzz target (fuzz/ci.sh).
step_checked() {
  source "$root/fuzz/ci.sh"
  local check
  for check in sanitizer_suite short_fuzz; do
    if "$check"; then
      note "$check" "passed"
    else
      note "$check" "failed"
      failures=$((failures + 1))
    fi
  done
}

main() {
  install_prerequisites || {
    echo "could not install the prerequisites" >&2
    exit 1
  }
  local steps=("$@") step
  [ ${#steps[@]} -gt 0 ] || steps=(native win64 win32 identical wasm checked packages)
  for step in "${steps[@]}"; do
    if ! declare -F "step_$step" >/dev/null; then
      echo "no step '$step'" >&2
      exit 2
    fi
    "step_$step"
  done
  echo
  [ ${#details[@]} -eq 0 ] || printf '%s\n' "${details[@]}" ""
  printf '%s\n' "${summaries[@]}"
  [ "$failures" -eq 0 ]
}

main "$@"

#!/usr/bin/env bash
# Builds the fuzz targets and runs one of them.
#
#   fuzz/run.sh build                      configure and build every target
#   fuzz/run.sh run TARGET SECONDS [ARG…]  fuzz TARGET (kernel, driver, filter)
#                                          for SECONDS; new inputs go to the
#                                          work corpus, findings to the
#                                          findings folder
#   fuzz/run.sh merge TARGET               add to the saved corpus
#                                          fuzz/corpus/TARGET the work inputs
#                                          that reach something new
#
# The saved corpora are campaign results kept on the machine that ran them
# (fuzz/corpus is neither in git nor in the source archive). Without one, a
# run starts from the inputs that once showed a fault, fuzz/regressions.
#
# Environment: ZEMRAK_FUZZ_BUILD (build tree, default build-fuzz/ in the
# checkout), ZEMRAK_FUZZ_WORK (work corpora and findings, default
# ZEMRAK_FUZZ_BUILD/work), ZEMRAK_JOBS (build jobs, default 2).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${ZEMRAK_FUZZ_BUILD:-$root/build-fuzz}
work=${ZEMRAK_FUZZ_WORK:-$build/work}
jobs=${ZEMRAK_JOBS:-2}

build_targets() {
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZEMRAK_FUZZ=ON -DZEMRAK_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j"$jobs" --target $(targets)
}

# The targets whose sources are there (the filter's needs the cli parts).
targets() {
  local name
  for name in kernel driver filter text; do
    [ -f "$root/fuzz/fuzz_$name.cpp" ] && echo "fuzz_$name"
  done
}

run_target() {
  local target=$1 seconds=$2
  shift 2
  local saved="$root/fuzz/corpus/$target" corpus="$work/$target" findings="$work/findings/$target"
  # Inputs that once showed a fault, each named after it, are read too.
  local regressions=()
  [ -d "$root/fuzz/regressions/$target" ] && regressions=("$root/fuzz/regressions/$target")
  mkdir -p "$corpus" "$findings" "$work/logs/$target"
  # With -jobs, libFuzzer writes its fuzz-N.log files into the current folder.
  cd "$work/logs/$target"
  local seeds=("${regressions[@]}")
  [ -d "$saved" ] && seeds=("$saved" "${seeds[@]}")
  # The first folder takes the new inputs; the saved corpus is only read.
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/" -max_len=65536 -timeout=60 -rss_limit_mb=4096 \
    "$@" "$corpus" "${seeds[@]}"
}

# Adds to the saved corpus only the work inputs that reach something new.
merge_target() {
  local target=$1
  mkdir -p "$root/fuzz/corpus/$target"
  "$build/fuzz/fuzz_$target" -merge=1 -max_len=65536 "$root/fuzz/corpus/$target" "$work/$target"
}

case ${1:-} in
build) build_targets ;;
run) shift && run_target "$@" ;;
merge) merge_target "$2" ;;
*)
  sed -n '2,15p' "$0" >&2
  exit 2
  ;;
esac

#!/usr/bin/env bash
# Proves that a build judges the benchmark corpus exactly as recorded: the
# sha256 of the filter's output (CP932, UTF-8, and the verdict margins of
# --explain) and of the kernel's verdict dump (every verdict and the whole
# window after every line) are compared with bench/identical.sha256.
#
# Usage: bench/check_identical.sh BUILD_DIR [--record]
#   BUILD_DIR  a build configured with -DZEMRAK_BUILD_BENCH=ON and built
#   --record   write the current sums as the expected ones instead
# Exits 0 when every sum matches, 1 otherwise.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:?usage: check_identical.sh BUILD_DIR [--record]}
record=${2:-}
expected="$here/identical.sha256"

filter="$build/cli/zemrak-unfold"
dump="$build/bench/zemrak_dump_verdicts"
sjis="$build/bench/bench-mail.sjis"
utf8="$build/bench/bench-mail.utf8"
for file in "$filter" "$dump" "$sjis" "$utf8"; do
  [ -e "$file" ] || { echo "missing $file: build $build with ZEMRAK_BUILD_BENCH=ON" >&2; exit 1; }
done

sum() { sha256sum | cut -d' ' -f1; }

actual=$(
  echo "$("$filter" --rules=plugin -e cp932 <"$sjis" | sum)  filter-cp932"
  echo "$("$filter" --rules=plugin -e utf-8 <"$utf8" | sum)  filter-utf-8"
  echo "$("$filter" --rules=plugin -e cp932 --explain <"$sjis" | sum)  filter-explain"
  echo "$("$dump" "$sjis" | sum)  kernel-dump"
)

if [ "$record" = "--record" ]; then
  printf '%s\n' "$actual" >"$expected"
  echo "recorded in $expected:"
  printf '%s\n' "$actual"
  exit 0
fi

if diff <(cat "$expected") <(printf '%s\n' "$actual"); then
  echo "identical: every output and verdict matches $expected"
else
  echo "DIFFERENT: the lines above differ from $expected (< expected, > this build)" >&2
  exit 1
fi

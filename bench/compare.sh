#!/usr/bin/env bash
# Times zemrak-unfold against common text tools on the benchmark corpus and
# prints MB/s and the ratios of the filter to each of them.
#
# Usage: bench/compare.sh BUILD_DIR [RUNS]
#   BUILD_DIR  a native build holding cli/zemrak-unfold
#   RUNS       runs per command (default 5)
# Environment: ZEMRAK_BENCH_CORPUS, the gzip-compressed Shift-JIS corpus
# (default ../shared/corpus/bench-mail.sjis.gz beside the checkout).
#
# Every command reads the decompressed corpus (or its UTF-8 form, made with
# iconv -c: a few damaged lines do not convert) from a file and writes to
# /dev/null. A command's time is the median over RUNS runs of its CPU time
# (user + system), which other work on a loaded machine disturbs far less
# than the wall clock; the best wall-clock time is shown beside it. MB/s is
# input bytes (10^6) per second of CPU time.
set -euo pipefail

build=${1:?usage: compare.sh BUILD_DIR [RUNS]}
runs=${2:-5}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
corpus=${ZEMRAK_BENCH_CORPUS:-$root/../shared/corpus/bench-mail.sjis.gz}
filter="$build/cli/zemrak-unfold"
[ -x "$filter" ] || { echo "no $filter" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sjis="$work/corpus.sjis"
utf8="$work/corpus.utf8"
gzip -dc "$corpus" >"$sjis"
iconv -c -f CP932 -t UTF-8 "$sjis" >"$utf8"

# measure NAME INPUT COMMAND...: runs the command RUNS times on INPUT and
# appends "NAME BYTES CPU WALL" to the results.
results=()
measure() {
  local name=$1 input=$2
  shift 2
  local cpus=() walls=() times real user sys
  local TIMEFORMAT='%R %U %S'
  for ((i = 0; i < runs; ++i)); do
    times=$({ time "$@" <"$input" >/dev/null; } 2>&1)
    read -r real user sys <<<"$times"
    cpus+=("$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')")
    walls+=("$real")
  done
  local cpu wall
  cpu=$(printf '%s\n' "${cpus[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p")
  wall=$(printf '%s\n' "${walls[@]}" | sort -g | head -n 1)
  results+=("$name $(stat -c %s "$input") $cpu $wall")
}

measure zemrak-unfold-cp932 "$sjis" "$filter" -e cp932
measure zemrak-unfold-utf-8 "$utf8" "$filter" -e utf-8
measure plugin-rules-cp932 "$sjis" "$filter" -e cp932 --rules=plugin
measure plugin-rules-utf-8 "$utf8" "$filter" -e utf-8 --rules=plugin
measure cat "$sjis" cat
measure iconv-cp932-to-utf-8 "$sjis" iconv -c -f CP932 -t UTF-8
measure iconv-utf-8-to-cp932 "$utf8" iconv -f UTF-8 -t CP932
measure fmt-w70-utf-8 "$utf8" fmt -w 70
measure fmt-w70-cp932 "$sjis" fmt -w 70

echo "corpus: $(stat -c %s "$sjis") bytes CP932, $(stat -c %s "$utf8") bytes UTF-8;" \
  "median CPU time (user + sys) of $runs runs"
printf '%s\n' "${results[@]}" | awk '
  { name[NR] = $1; bytes[NR] = $2; cpu[NR] = $3; wall[NR] = $4
    rate[NR] = $2 / 1e6 / ($3 > 0 ? $3 : 0.001) }
  END {
    printf "%-22s %10s %8s %9s %11s %11s %10s\n", "command", "bytes", "cpu_s", "MB/s",
      "cp932/this", "utf-8/this", "best_wall"
    for (i = 1; i <= NR; ++i)
      printf "%-22s %10d %8.3f %9.1f %11.2f %11.2f %10.3f\n", name[i], bytes[i], cpu[i],
        rate[i], rate[1] / rate[i], rate[2] / rate[i], wall[i]
  }'
echo "cp932/this, utf-8/this: the MB/s of zemrak-unfold in CP932 and in UTF-8 mode over this command's"

# Per message: a mail reader starts the filter once for each message it
# shows, so what the user waits for is mostly start-up. The message is the
# corpus's first 3 KB, cut at a line end, in CP932 and in UTF-8.
head -c 3072 "$sjis" | sed '$d' >"$work/message.sjis"
iconv -c -f CP932 -t UTF-8 "$work/message.sjis" >"$work/message.utf8"
echo
echo "per message of $(stat -c %s "$work/message.sjis") bytes: median CPU time of a start over $runs rounds of 100, against cat"
python3 "$root/bench/per_message.py" "$runs" 100 "$work/message.sjis" \
  "cat=cat" "zemrak-unfold-cp932=$filter -e cp932" "plugin-rules-cp932=$filter -e cp932 --rules=plugin"
python3 "$root/bench/per_message.py" "$runs" 100 "$work/message.utf8" \
  "cat=cat" "zemrak-unfold-utf-8=$filter -e utf-8" "plugin-rules-utf-8=$filter -e utf-8 --rules=plugin" |
  tail -n +2
if command -v valgrind >/dev/null; then
  # instructions of one start, the dynamic loader's included
  instructions() {
    valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
      sed -n 's/.*I *refs: *//p' | tr -d ,
  }
  echo "instructions per start: cat $(instructions cat <"$work/message.sjis")," \
    "zemrak-unfold CP932 $(instructions "$filter" -e cp932 <"$work/message.sjis")," \
    "UTF-8 $(instructions "$filter" -e utf-8 <"$work/message.utf8")"
fi
echo

# Memory: the filter's peak resident size on a quarter of the corpus and on
# all of it.
if [ -x /usr/bin/time ]; then
  head -c $(($(stat -c %s "$sjis") / 4)) "$sjis" >"$work/quarter.sjis"
  for input in "$work/quarter.sjis" "$sjis"; do
    kb=$(/usr/bin/time -f %M "$filter" -e cp932 <"$input" 2>&1 >/dev/null)
    echo "zemrak-unfold peak RSS on $(stat -c %s "$input") bytes: $kb KB"
  done
fi

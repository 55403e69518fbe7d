#!/bin/bash
# Builds the filter zemrak-unfold and runs it on the bundled sample message,
# so the joined text shows in the terminal (in UTF-8). On a fresh Debian 12
# it first installs the missing build tools (as root).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-demo

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v g++ >/dev/null || missing+=(g++)
command -v make >/dev/null || missing+=(make)
[ -f /usr/share/unicode/EastAsianWidth.txt ] || missing+=(unicode-data)
if ((${#missing[@]})); then
    if [ "$(id -u)" -ne 0 ]; then
        echo "demo: please install ${missing[*]} (or run this script as root)" >&2
        exit 1
    fi
    echo "Installing ${missing[*]} ..."
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

echo "Building zemrak-unfold in build-demo ..."
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEMRAK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target zemrak-unfold -j2 >/dev/null
unfold=$build/cli/zemrak-unfold

rule() { printf '\n==== %s ====\n' "$1"; }
rule "samples/mail.utf8.txt as the mail program folded it"
cat "$root/samples/mail.utf8.txt"
rule "zemrak-unfold --mail samples/mail.utf8.txt"
"$unfold" --mail "$root/samples/mail.utf8.txt"
rule "the same message in CP932 (samples/mail.sjis.txt), joined, shown in UTF-8"
"$unfold" --mail "$root/samples/mail.sjis.txt" | iconv -f CP932 -t UTF-8
rule "why each break stayed or went (zemrak-unfold --explain, body only)"
sed '1,/^$/d' "$root/samples/mail.utf8.txt" | "$unfold" --explain

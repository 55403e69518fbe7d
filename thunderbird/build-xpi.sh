#!/bin/bash
# Packs the Thunderbird add-on.
#
#   build-xpi.sh OUT.xpi MODULE-FILE...
#
# MODULE-FILEs are the joining module's files, put beside the add-on's own at
# the top of the package: the ES module zemrak.mjs, the files it imports and
# zemrak.wasm. The add-on's version is the project's, read from the top
# CMakeLists.txt.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 OUT.xpi MODULE-FILE..." >&2
    exit 2
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$(realpath -m "$1")
shift

version=$(sed -n 's/^project(zemrak VERSION \([0-9.]*\).*/\1/p' "$here/../CMakeLists.txt")
if [ -z "$version" ]; then
    echo "$0: no project version in CMakeLists.txt" >&2
    exit 1
fi

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp -r "$here/_locales" "$here/icons" "$stage/"
cp "$here"/{background.js,settings.js,join_plan.js,display.js,display.css,options.html,options.css,options.js} "$stage/"
sed "s/@VERSION@/$version/" "$here/manifest.json" >"$stage/manifest.json"
for file in "$@"; do
    cp "$file" "$stage/"
done
for needed in zemrak.mjs zemrak.wasm; do
    if [ ! -e "$stage/$needed" ]; then
        echo "$0: the module files lack $needed" >&2
        exit 1
    fi
done

rm -f "$out"
mkdir -p "$(dirname "$out")"
# Fixed times and order, so the same sources make the same package.
find "$stage" -exec touch -h -d @0 {} +
(cd "$stage" && find . -type f | LC_ALL=C sort | sed 's|^\./||' | zip -X -q -@ "$out")

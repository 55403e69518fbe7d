#!/bin/bash
# Packs the Thunderbird add-on.
#
#   build-xpi.sh OUT.xpi MODULE-DIR
#
# MODULE-DIR is the wasm/ folder of the WebAssembly build (emcmake), whose
# module files go beside the add-on's own at the top of the package. The
# add-on's version is the project's, read from the top CMakeLists.txt.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 OUT.xpi MODULE-DIR" >&2
    exit 2
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$(realpath -m "$1")
module_dir=$2
module_files=(zemrak.mjs zemrak-core.mjs zemrak-core.wasm)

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
for file in "${module_files[@]}"; do
    if [ ! -e "$module_dir/$file" ]; then
        echo "$0: no $file in $module_dir" >&2
        exit 1
    fi
    cp "$module_dir/$file" "$stage/"
done

rm -f "$out"
mkdir -p "$(dirname "$out")"
# Fixed times and order, so the same sources make the same package.
find "$stage" -exec touch -h -d @0 {} +
(cd "$stage" && find . -type f | LC_ALL=C sort | sed 's|^\./||' | zip -X -q -@ "$out")

#!/bin/sh
# check_source.sh TGZ SOURCE-ROOT [--no-build]
#
# Checks the source archive zemrak-<release>.tar.gz:
# - everything lies in one folder named after the archive;
# - it holds every file that git tracks in SOURCE-ROOT (when that is a git
#   work tree), and nothing from .git or from build trees;
# - unless --no-build is given, the unpacked sources build zemrak-unfold,
#   which then joins the sample message with the plug-ins' rules as its
#   tests expect.
# Prints one line per fault and exits 1 if there is any.
set -u

if [ $# -lt 2 ]; then
  echo "usage: $0 TGZ SOURCE-ROOT [--no-build]" >&2
  exit 2
fi
tgz=$1
root=$2
build=${3:-}
jobs=${ZEMRAK_JOBS:-2}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

fault() {
  echo "$tgz: $*"
  status=1
}

if ! tar -tzf "$tgz" >"$work/listing" 2>"$work/err"; then
  fault "cannot be read: $(cat "$work/err")"
  exit 1
fi
folder=$(basename "$tgz" .tar.gz)

grep -v "^$folder/" "$work/listing" | sed 's/^/outside the folder: /' >"$work/faults"
sed -n "s|^$folder/||p" "$work/listing" | grep -v '/$' | sort >"$work/actual"
grep -E '^(\.git|build[^/]*)/' "$work/actual" | sed 's/^/should not be there: /' >>"$work/faults"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Tracked files that the work tree still has.
  git -C "$root" ls-files | while read -r file; do
    [ -e "$root/$file" ] && printf '%s\n' "$file"
  done | sort >"$work/tracked"
  comm -23 "$work/tracked" "$work/actual" | sed 's/^/missing file: /' >>"$work/faults"
fi
while read -r line; do fault "$line"; done <"$work/faults"

if [ "$build" != --no-build ] && [ $status -eq 0 ]; then
  tar -xzf "$tgz" -C "$work"
  # Built as the README installs the filter alone: without the tests, and
  # so without GoogleTest.
  if ! { cmake -S "$work/$folder" -B "$work/build" -DZEMRAK_BUILD_TESTS=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON &&
    cmake --build "$work/build" -j"$jobs" --target zemrak-unfold; } >"$work/build.log" 2>&1; then
    tail -n 30 "$work/build.log"
    fault "the unpacked sources do not build zemrak-unfold"
  elif ! "$work/build/cli/zemrak-unfold" --rules=plugin --mail <"$root/samples/mail.utf8.txt" |
    cmp -s - "$root/tests/cli/data/mail.joined.txt"; then
    fault "zemrak-unfold built from it joins samples/mail.utf8.txt otherwise than tests/cli/data/mail.joined.txt"
  fi
fi

if [ $status -eq 0 ]; then
  if [ "$build" = --no-build ]; then
    echo "$tgz: files as expected"
  else
    echo "$tgz: files as expected, and they build"
  fi
fi
exit $status

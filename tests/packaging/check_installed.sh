#!/bin/sh
# check_installed.sh DIR SOURCE-ROOT
#
# Installs the Debian packages libzemrak2, libzemrak-dev and zemrak-unfold
# of DIR on this machine with dpkg -i (as root), checks them as their users
# find them, and purges them again:
# - each test of debian/tests/control passes, run from SOURCE-ROOT as
#   autopkgtest runs it: the packages it depends on must be installed, and a
#   test without the allow-stderr restriction fails if it writes to standard
#   error;
# - zemrak-unfold is on the PATH, and pkg-config --cflags --libs gives the
#   flags to link the library for zemrak and the text library for
#   zemrak-text;
# - once purged, no file is left that was not there before (under /usr,
#   /etc, /opt and /var/lib/dpkg/info), nothing of theirs is left in dpkg's
#   records, and the linker's cache no longer knows the library.
# Refuses to start when one of the packages is installed already, since the
# purge would take it away. Prints one line per fault and exits 1 if there
# is any.
set -u

if [ $# -ne 2 ]; then
  echo "usage: $0 DIR SOURCE-ROOT" >&2
  exit 2
fi
dir=$1
root=$2
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
package=$dir
. "$here/check_common.sh"
packages="libzemrak2 libzemrak-dev zemrak-unfold"

if [ "$(id -u)" -ne 0 ]; then
  fault "installing the packages needs root"
  exit 1
fi
for name in $packages; do
  if dpkg-query -W -f '${db:Status-Status}' "$name" 2>/dev/null | grep -qv '^not-installed$'; then
    fault "$name is installed already; not touching it"
  fi
done
[ $status -eq 0 ] || exit 1

# Every file and folder that could be left behind.
snapshot() {
  find /usr /etc /opt /var/lib/dpkg/info -xdev 2>/dev/null | sort
}
snapshot >"$work/before"

purge() {
  # shellcheck disable=SC2086 # the names are words on purpose
  dpkg --purge $packages >"$work/purge.log" 2>&1
}
trap 'purge; rm -rf "$work"' EXIT

debs=
for name in $packages; do
  debs="$debs $(ls "$dir/${name}"_*.deb 2>/dev/null | head -n 1)"
done
# shellcheck disable=SC2086
if ! dpkg -i $debs >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  fault "dpkg -i failed"
  exit 1
fi

# The tests of debian/tests/control, one "NAME|DEPENDS|RESTRICTIONS" line
# each (continuation lines joined, comments left out).
awk '
  function flush() {
    if (f["tests"] != "") print f["tests"] "|" f["depends"] "|" f["restrictions"]
    delete f
  }
  /^#/ { next }
  /^[[:space:]]*$/ { flush(); next }
  /^[[:space:]]/ { f[field] = f[field] " " $0; next }
  { field = tolower($1); sub(/:$/, "", field); $1 = ""; f[field] = $0 }
  END { flush() }' "$root/debian/tests/control" >"$work/tests"
[ -s "$work/tests" ] || fault "debian/tests/control names no test"

while IFS='|' read -r names depends restrictions; do
  for dependency in $(printf '%s\n' "$depends" | tr ',' '\n' | sed 's/[|(].*//'); do
    dpkg-query -W -f '${db:Status-Status}' "$dependency" 2>/dev/null | grep -qx installed ||
      fault "autopkgtest needs $dependency, which is not installed"
  done
  for test in $names; do
    mkdir -p "$work/tmp-$test"
    if ! (cd "$root" && env -u LD_LIBRARY_PATH AUTOPKGTEST_TMP="$work/tmp-$test" \
      "./debian/tests/$test") >"$work/$test.out" 2>"$work/$test.err" </dev/null; then
      while read -r line; do fault "autopkgtest $test: $line"; done <"$work/$test.out"
      while read -r line; do fault "autopkgtest $test: $line"; done <"$work/$test.err"
      fault "autopkgtest $test failed"
    elif [ -s "$work/$test.err" ] && ! printf '%s\n' "$restrictions" | grep -q allow-stderr; then
      while read -r line; do fault "autopkgtest $test: $line"; done <"$work/$test.err"
      fault "autopkgtest $test wrote to standard error"
    else
      sed "s/^/autopkgtest $test: /" "$work/$test.out"
    fi
  done
done <"$work/tests"

found=$(command -v zemrak-unfold)
[ "$found" = /usr/bin/zemrak-unfold ] ||
  fault "zemrak-unfold on the PATH is ${found:-missing}, not /usr/bin/zemrak-unfold"
for pc in "zemrak -lzemrak" "zemrak-text -lzemrak_text"; do
  set -- $pc
  if flags=$(pkg-config --cflags --libs "$1" 2>&1); then
    printf '%s\n' "$flags" | grep -Eq -- "(^| )$2( |\$)" ||
      fault "pkg-config --cflags --libs $1 gives \"$flags\", without $2"
    echo "pkg-config --cflags --libs $1: $flags"
  else
    fault "pkg-config --cflags --libs $1 failed: $flags"
  fi
done

if ! purge; then
  cat "$work/purge.log"
  fault "dpkg --purge failed"
fi
for name in $packages; do
  state=$(dpkg-query -W -f '${db:Status-Status}' "$name" 2>/dev/null)
  [ -z "$state" ] || [ "$state" = not-installed ] || fault "$name is still $state after the purge"
done
snapshot | comm -13 "$work/before" - | sed 's/^/left behind: /' >"$work/left"
while read -r line; do fault "$line"; done <"$work/left"
ldconfig -p | grep -q 'libzemrak\.so' && fault "the linker's cache still knows libzemrak after the purge"

[ $status -eq 0 ] && echo "$dir: installed, tested and purged without a trace"
exit $status

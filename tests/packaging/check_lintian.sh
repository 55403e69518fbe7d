#!/bin/sh
# check_lintian.sh FILE...
#
# Runs lintian on Debian packages or a .changes file (which takes in the
# source package and every binary package it lists) and reports each error
# (E:) and warning (W:) as a fault; notes (I:, N:) are shown and pass.
# Exits 1 on any fault, and when lintian itself fails.
set -u

if [ $# -lt 1 ]; then
  echo "usage: $0 FILE..." >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# lintian warns that it runs as root; that says nothing of the packages.
if ! lintian --fail-on none "$@" >"$work/out" 2>"$work/err"; then
  grep -v 'running with root privileges' "$work/err"
  echo "lintian failed on $*"
  exit 1
fi
grep -v 'running with root privileges' "$work/err"
cat "$work/out"

grep -Eq '^[EW]: ' "$work/out" && status=1
[ $status -eq 0 ] && echo "lintian: no error and no warning on $(for file in "$@"; do basename "$file"; done | tr '\n' ' ')"
exit $status

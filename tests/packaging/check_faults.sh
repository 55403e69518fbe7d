#!/bin/sh
# check_faults.sh zip|debian|lintian|installed|source PACKAGE SOURCE-ROOT
#
# Shows that the package checks see the faults they are there for. Each case
# of data/faults-<kind>.txt unpacks a good PACKAGE, damages it, packs it
# again and expects the kind's check to give the case's message (and to
# fail, except for the undamaged case, which must pass). Exits 1 if any case
# goes otherwise. For debian, lintian and installed, PACKAGE is the folder
# holding the Debian packages, each unpacked into a folder named after it.
set -u

if [ $# -ne 3 ]; then
  echo "usage: $0 zip|debian|lintian|installed|source PACKAGE SOURCE-ROOT" >&2
  exit 2
fi
kind=$1
package=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
root=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/pe_version.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Per kind: unpack PACKAGE into $work/case (printing the folder to damage),
# pack $work/case into $1, and check $1.
case $kind in
zip)
  name=$(basename "$package")
  unpack() {
    unzip -q "$package" -d "$work/case"
    find "$work/case" -mindepth 1 -maxdepth 1 -type d
  }
  pack() { (cd "$work/case" && cmake -E tar cf "$1" --format=zip -- *); }
  check() { sh "$here/check_zip.sh" "$1" "$here/data/win32-zip.txt" "$root"; }
  ;;
debian | lintian | installed)
  name=$(basename "$package")
  unpack() {
    for deb in "$package"/libzemrak2_*.deb "$package"/libzemrak-dev_*.deb "$package"/zemrak-unfold_*.deb; do
      dpkg-deb --raw-extract "$deb" "$work/case/$(dpkg-deb --field "$deb" Package)"
    done
    echo "$work/case"
  }
  pack() {
    mkdir -p "$1"
    for folder in "$work/case"/*/; do
      dpkg-deb --root-owner-group --build "$folder" "$1" >/dev/null
    done
  }
  case $kind in
  debian) check() { sh "$here/check_debian.sh" "$1" "$root"; } ;;
  lintian) check() { sh "$here/check_lintian.sh" "$1"/*.deb; } ;;
  installed) check() { sh "$here/check_installed.sh" "$1" "$root"; } ;;
  esac
  ;;
source)
  name=$(basename "$package")
  unpack() {
    tar -xzf "$package" -C "$work/case"
    echo "$work/case/$(basename "$package" .tar.gz)"
  }
  pack() { (cd "$work/case" && tar -czf "$1" -- *); }
  check() { sh "$here/check_source.sh" "$1" "$root" --no-build; }
  ;;
*)
  echo "$0: unknown kind $kind" >&2
  exit 2
  ;;
esac

# set_fixed_minor DLL N: writes N as the minor file version in the fixed
# part of the DLL's version resource.
set_fixed_minor() {
  offset=$(fixed_version_offset "$1")
  printf "\\$(printf '%03o' "$2")\\000" |
    dd of="$1" bs=1 seek=$((offset + 8)) conv=notrunc 2>/dev/null
}

failures=0
grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$' "$here/data/faults-$kind.txt" >"$work/cases"
while IFS='|' read -r case_name damage expected; do
  case_name=$(echo $case_name)
  expected=$(printf '%s' "$expected" | sed 's/^ *//; s/ *$//')
  rm -rf "$work/case" "$work/out"
  mkdir -p "$work/case" "$work/out"
  damaged=$work/out/$name
  folder=$(unpack)
  (cd "$folder" && eval "$damage") </dev/null
  pack "$damaged"
  out=$(check "$damaged" 2>&1 </dev/null)
  result=$?
  if [ "$case_name" = undamaged ]; then want=0; else want=1; fi
  if [ $result -ne $want ] || ! printf '%s\n' "$out" | grep -Eq -- "$expected"; then
    echo "FAILED: $kind, $case_name: expected status $want and /$expected/, got $result:"
    printf '%s\n' "$out" | sed 's/^/  /'
    failures=$((failures + 1))
  else
    echo "ok: $kind, $case_name"
  fi
done <"$work/cases"

[ $failures -eq 0 ]

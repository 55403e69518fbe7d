#!/bin/sh
# check_debian.sh DIR SOURCE-ROOT
#
# Checks the Debian packages libzemrak2, libzemrak-dev and zemrak-unfold,
# which dpkg-buildpackage left in DIR:
# - their control fields (data/debian-control.txt), the dependencies
#   included, which dh_shlibdeps reads from the binaries and the symbols file;
# - each holds exactly its files of data/debian-files.txt;
# - libzemrak2's symbols file lists the eleven calls of
#   tests/exports/zemrak.exports, and the library exports exactly these;
# - neither the library nor the filter carries a run path;
# - the filter, which has the kernel linked in, neither depends on
#   libzemrak2 nor needs libzemrak.so.2;
# - unpacked together into a scratch root: zemrak.pc and zemrak-text.pc
#   name the folders that hold their headers and libraries, and the filter
#   passes the autopkgtest debian/tests/joins-sample.
# Prints one line per fault and exits 1 if there is any.
set -u

if [ $# -ne 2 ]; then
  echo "usage: $0 DIR SOURCE-ROOT" >&2
  exit 2
fi
dir=$1
root=$2
here=$(cd "$(dirname "$0")" && pwd)
data=$here/data

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
package=$dir
. "$here/check_common.sh"

version=$(sed -n 's/^project(zemrak VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null)
packages="libzemrak2 libzemrak-dev zemrak-unfold"

# The .deb of each package, or a fault when there is none.
for name in $packages; do
  deb=$dir/${name}_${version}_$arch.deb
  if ! dpkg-deb --info "$deb" >/dev/null 2>"$work/err"; then
    fault "no package ${name}_${version}_$arch.deb: $(cat "$work/err")"
    exit 1
  fi
done
deb_of() { echo "$dir/${1}_${version}_$arch.deb"; }

escaped_version=$(printf '%s' "$version" | sed 's/\./\\./g')
entries "$data/debian-control.txt" >"$work/control"
while read -r name field pattern; do
  pattern=$(printf '%s' "$pattern" | sed "s/VERSION/$escaped_version/g; s/ARCH/$arch/g")
  value=$(dpkg-deb --field "$(deb_of "$name")" "$field")
  printf '%s\n' "$value" | grep -Eq -- "$pattern" ||
    fault "$name: control field $field is \"$value\", which does not match /$pattern/"
done <"$work/control"
dpkg-deb --field "$(deb_of zemrak-unfold)" Depends | grep -q libzemrak2 &&
  fault "zemrak-unfold: Depends names libzemrak2, which the filter does not load"

# Files and links, directories aside, as "PACKAGE PATH".
for name in $packages; do
  dpkg-deb --contents "$(deb_of "$name")" | awk -v p="$name" '$1 !~ /^d/ {
    line = p ": " $6; for (i = 7; i <= NF; i++) line = line " " $i; print line }'
done | sort >"$work/actual"
entries "$data/debian-files.txt" | sed "s/MULTIARCH/$multiarch/g" |
  awk '{ line = $1 ": " $2; for (i = 3; i <= NF; i++) line = line " " $i; print line }' |
  sort >"$work/expected"
compare_file_lists "$work/expected" "$work/actual"

top=$work/root
for name in $packages; do
  dpkg-deb --extract "$(deb_of "$name")" "$top"
done
dpkg-deb --control "$(deb_of libzemrak2)" "$work/libzemrak2.control"
libdir=$top/usr/lib/$multiarch

# The symbols file and the dynamic symbol table against the export list.
awk '$1 ~ /^[0-9]+$/ { print $2 }' "$root/tests/exports/zemrak.exports" | sort >"$work/exports"
if [ -f "$work/libzemrak2.control/symbols" ]; then
  sed -n 's/^ \([^@ ]*\)@Base .*/\1/p' "$work/libzemrak2.control/symbols" | sort >"$work/symbols"
  comm -23 "$work/exports" "$work/symbols" | sed 's/^/libzemrak2: symbols file lacks /' >"$work/symbol.faults"
  comm -13 "$work/exports" "$work/symbols" | sed 's/^/libzemrak2: symbols file adds /' >>"$work/symbol.faults"
  while read -r line; do fault "$line"; done <"$work/symbol.faults"
else
  fault "libzemrak2: no symbols file"
fi
if [ -f "$libdir/libzemrak.so.2" ]; then
  nm -D --defined-only "$libdir/libzemrak.so.2" | awk '$2 == "T" { print $3 }' | sort >"$work/dynamic"
  cmp -s "$work/exports" "$work/dynamic" ||
    fault "libzemrak2: libzemrak.so.2 exports $(tr '\n' ' ' <"$work/dynamic")instead of the calls of tests/exports/zemrak.exports"
fi

for binary in "$top/usr/bin/zemrak-unfold" "$libdir/libzemrak.so.2"; do
  [ -f "$binary" ] || continue
  runpath=$(readelf -d "$binary" 2>/dev/null | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
  [ -z "$runpath" ] || fault "${binary#"$top"/} carries the run path $runpath"
done

# The .pc files from the multiarch folder: the libdir and includedir of
# each, inside the scratch root, hold its library and its header.
pc_dir=$libdir/pkgconfig
for pc in "zemrak libzemrak.so zemrak.h" "zemrak-text libzemrak_text.a zemrak_text.h"; do
  set -- $pc
  [ -f "$pc_dir/$1.pc" ] || continue
  pc_libdir=$(PKG_CONFIG_LIBDIR=$pc_dir pkg-config --variable=libdir "$1")
  pc_includedir=$(PKG_CONFIG_LIBDIR=$pc_dir pkg-config --variable=includedir "$1")
  [ -e "$top$pc_libdir/$2" ] ||
    fault "$1.pc: libdir ${pc_libdir:-(none)} holds no $2"
  [ -f "$top$pc_includedir/$3" ] ||
    fault "$1.pc: includedir ${pc_includedir:-(none)} holds no $3"
done

filter=$top/usr/bin/zemrak-unfold
if [ ! -x "$filter" ]; then
  fault "zemrak-unfold: holds no usr/bin/zemrak-unfold"
  exit 1
fi
# The kernel is linked into the filter: it needs no libzemrak.so.2, and
# joins without the packages' library (the system's has no say either).
readelf -d "$filter" 2>/dev/null | grep -q 'NEEDED.*\[libzemrak\.so' &&
  fault "the filter needs libzemrak.so.2, which it should have linked in"
(cd "$root" && env -u LD_LIBRARY_PATH PATH=$top/usr/bin:$PATH sh debian/tests/joins-sample) >"$work/joins" 2>&1 ||
  while read -r line; do fault "joins-sample: $line"; done <"$work/joins"

[ $status -eq 0 ] && echo "$dir: control fields, files, symbols and the unpacked filter as expected"
exit $status

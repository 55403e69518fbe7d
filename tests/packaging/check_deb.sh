#!/bin/sh
# check_deb.sh DEB SOURCE-ROOT
#
# Checks the Debian package:
# - its control fields (data/deb-control.txt), the dependencies included,
#   which dpkg-shlibdeps reads from the binaries;
# - it holds exactly the files of data/deb-files.txt;
# - unpacked into a scratch root, the installed filter finds the installed
#   library and joins the sample message, in UTF-8 and in Shift-JIS, as the
#   filter's own tests expect.
# Prints one line per fault and exits 1 if there is any.
set -u

if [ $# -ne 2 ]; then
  echo "usage: $0 DEB SOURCE-ROOT" >&2
  exit 2
fi
deb=$1
root=$2
here=$(cd "$(dirname "$0")" && pwd)
data=$here/data

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
package=$deb
. "$here/check_common.sh"

if ! dpkg-deb --info "$deb" >/dev/null 2>"$work/err"; then
  fault "not a Debian package: $(cat "$work/err")"
  exit 1
fi

arch=$(dpkg --print-architecture)
entries "$data/deb-control.txt" >"$work/control"
while read -r field pattern; do
  pattern=$(printf '%s' "$pattern" | sed "s/ARCH/$arch/")
  value=$(dpkg-deb --field "$deb" "$field")
  printf '%s\n' "$value" | grep -Eq -- "$pattern" ||
    fault "control field $field is \"$value\", which does not match /$pattern/"
done <"$work/control"

# Files and links; directories aside. A link is listed as "name -> target".
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/actual"
entries "$data/deb-files.txt" | sort >"$work/expected"
compare_file_lists "$work/expected" "$work/actual"

top=$work/root
dpkg-deb --extract "$deb" "$top"
filter=$top/usr/bin/zemrak-unfold
if [ ! -x "$filter" ]; then
  fault "holds no usr/bin/zemrak-unfold"
  exit 1
fi

# The filter finds the library of the package by its run path, with no help.
library=$(env -u LD_LIBRARY_PATH ldd "$filter" | awk '$1 == "libzemrak.so.2" && $3 ~ /^\// { print $3 }')
case $library in
"$top"/*) ;;
*) fault "the installed filter loads libzemrak.so.2 from ${library:-nowhere}, not from the package" ;;
esac

# The sample message in each of its encodings: the filter's output is the
# joined text its tests expect, in the same encoding. The samples differ in
# their Content-Type line only, so that line is left out of the comparison.
for sample in "mail.utf8.txt UTF-8" "mail.sjis.txt CP932"; do
  set -- $sample
  if ! LD_LIBRARY_PATH=$top/usr/lib "$filter" --mail <"$root/samples/$1" >"$work/out" 2>"$work/err"; then
    fault "zemrak-unfold --mail failed on samples/$1: $(cat "$work/err")"
    continue
  fi
  iconv -f UTF-8 -t "$2" "$root/tests/cli/data/mail.joined.txt" | grep -av '^Content-Type:' >"$work/expected"
  grep -av '^Content-Type:' "$work/out" | cmp -s - "$work/expected" ||
    fault "zemrak-unfold --mail joins samples/$1 otherwise than tests/cli/data/mail.joined.txt"
done

[ $status -eq 0 ] && echo "$deb: control, files and the installed filter as expected"
exit $status

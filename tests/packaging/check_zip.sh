#!/bin/sh
# check_zip.sh ZIP MANIFEST SOURCE-ROOT
#
# Checks the Windows release zip against MANIFEST (see data/win32-zip.txt):
# - it holds exactly the files the manifest names;
# - each DLL is a 32-bit Windows DLL with the export table of its EXPORTS
#   file, imports only system DLLs and its allowed ones (checked by
#   tests/exports/check_dll.sh), and carries its version resource: the
#   fixed file version, FileVersion and OriginalFilename;
# - each text is its source from the source tree, in its encoding, with
#   CRLF line ends.
# Prints one line per fault and exits 1 if there is any.
set -u

if [ $# -ne 3 ]; then
  echo "usage: $0 ZIP MANIFEST SOURCE-ROOT" >&2
  exit 2
fi
zip=$1
manifest=$2
root=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/pe_version.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
package=$zip
. "$here/check_common.sh"

# The file list, without directory entries.
if ! unzip -Z1 "$zip" >"$work/listing" 2>"$work/unzip.err"; then
  fault "cannot be read: $(cat "$work/unzip.err")"
  exit 1
fi
grep -v '/$' "$work/listing" | sort >"$work/actual"
entries "$manifest" | awk '{ print $2 }' | sort >"$work/expected"
compare_file_lists "$work/expected" "$work/actual"

mkdir "$work/unpacked"
unzip -q "$zip" -d "$work/unpacked" || fault "cannot be unpacked"

check_dll() {
  path=$1 exports=$2 file_version=$3 version_text=$4
  shift 4
  dll=$work/unpacked/$path
  name=$(basename "$path")
  if ! i686-w64-mingw32-objdump -f "$dll" 2>/dev/null | grep -q 'file format pei-i386'; then
    fault "$path: not a 32-bit Windows DLL"
    return
  fi
  OBJDUMP=i686-w64-mingw32-objdump sh "$root/tests/exports/check_dll.sh" \
    "$dll" "$root/$exports" "$@" >"$work/check_dll.out" 2>&1 ||
    while read -r line; do fault "$path: ${line#"$dll": }"; done <"$work/check_dll.out"
  actual=$(fixed_version "$dll")
  [ "$actual" = "$file_version" ] ||
    fault "$path: file version ${actual:-missing}, expected $file_version"
  actual=$(version_string "$dll" FileVersion)
  [ "$actual" = "$version_text" ] ||
    fault "$path: FileVersion ${actual:-missing}, expected $version_text"
  actual=$(version_string "$dll" OriginalFilename)
  [ "$actual" = "$name" ] ||
    fault "$path: OriginalFilename ${actual:-missing}, expected $name"
}

check_text() {
  path=$1 source=$2 encoding=$3
  text=$work/unpacked/$path
  # Every line, the last one included, ends in CR LF.
  if LC_ALL=C grep -q -v "$(printf '\r')\$" "$text" ||
    [ "$(tail -c 2 "$text" | od -An -tx1 | tr -d ' ')" != 0d0a ]; then
    fault "$path: line ends are not CRLF"
    return
  fi
  if ! iconv -f "$encoding" -t UTF-8 "$text" >"$work/decoded" 2>/dev/null; then
    fault "$path: not $encoding text"
    return
  fi
  tr -d '\r' <"$work/decoded" | cmp -s - "$root/$source" ||
    fault "$path: differs from $source"
}

entries "$manifest" >"$work/entries"
while read -r kind path rest; do
  [ -f "$work/unpacked/$path" ] || continue
  case $kind in
  dll) check_dll "$path" $rest ;;
  text) check_text "$path" $rest ;;
  *) fault "$manifest: unknown kind $kind" ;;
  esac
done <"$work/entries"

[ $status -eq 0 ] && echo "$zip: files, DLLs and texts as expected"
exit $status

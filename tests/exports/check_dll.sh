#!/bin/sh
# check_dll.sh DLL EXPECTED-EXPORTS [ALLOWED-DLL...]
#
# Checks the export and import tables of a Windows DLL (or program):
# - its export table holds exactly the lines of EXPECTED-EXPORTS, each
#   "ORDINAL NAME" (blank lines and lines starting with # are skipped);
# - every DLL it imports from is a system DLL (KERNEL32, USER32, msvcrt) or
#   one of ALLOWED-DLL (compared without regard to case).
# Prints what differs and exits 1 on any mismatch.
#
# The objdump of the DLL's architecture is found by itself; set OBJDUMP to
# choose one. A plug-in registers its check in its own CMakeLists.txt:
#
#   add_test(NAME zemrakAL_exports
#     COMMAND sh ${PROJECT_SOURCE_DIR}/tests/exports/check_dll.sh
#             $<TARGET_FILE:zemrakAL> ${CMAKE_CURRENT_SOURCE_DIR}/zemrakAL.exports
#             zemrak.dll)
set -u

if [ $# -lt 2 ]; then
  echo "usage: $0 DLL EXPECTED-EXPORTS [ALLOWED-DLL...]" >&2
  exit 2
fi
dll=$1
expected=$2
shift 2
system_dlls="KERNEL32.dll USER32.dll msvcrt.dll"

if [ -z "${OBJDUMP:-}" ]; then
  for tool in x86_64-w64-mingw32-objdump i686-w64-mingw32-objdump; do
    if "$tool" -f "$dll" 2>/dev/null | grep -q 'file format pei-'; then
      OBJDUMP=$tool
      break
    fi
  done
fi
if [ -z "${OBJDUMP:-}" ]; then
  echo "$dll: no objdump reads this file" >&2
  exit 2
fi

tables=$("$OBJDUMP" -p "$dll") || exit 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The name table lists "[index] name" with index = ordinal - base; newer
# binutils print "[index] +base[ordinal] hint name" instead.
printf '%s\n' "$tables" | awk '
  /^Ordinal Base/ { base = $3 }
  /^Export Address Table -- Ordinal Base/ { base = $NF }
  /^\[Ordinal\/Name Pointer\] Table/ { names = 1; next }
  names && /^[[:space:]]*$/ { names = 0 }
  names {
    line = $0
    gsub(/[][]/, " ", line)
    n = split(line, f, " ")
    if (f[2] == "+base") print f[3], f[n]
    else print f[1] + base, f[n]
  }' | sort >"$work/actual"
grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$' "$expected" |
  awk '{ print $1, $2 }' | sort >"$work/expected"

status=0
if ! cmp -s "$work/expected" "$work/actual"; then
  echo "$dll: export table differs from $expected"
  comm -23 "$work/expected" "$work/actual" | sed 's/^/  missing: /'
  comm -13 "$work/expected" "$work/actual" | sed 's/^/  unexpected: /'
  status=1
fi

allowed=$(printf '%s\n' $system_dlls "$@" | tr '[:upper:]' '[:lower:]')
for import in $(printf '%s\n' "$tables" | awk '/^[[:space:]]*DLL Name:/ { print $3 }'); do
  lower=$(printf '%s' "$import" | tr '[:upper:]' '[:lower:]')
  if ! printf '%s\n' "$allowed" | grep -qxF "$lower"; then
    echo "$dll: imports $import, which is not allowed"
    status=1
  fi
done

[ $status -eq 0 ] && echo "$dll: exports and imports as expected"
exit $status

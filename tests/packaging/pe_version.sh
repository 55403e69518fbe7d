# Reading the version resource of a Windows DLL without Windows; sourced by
# the package checks.
#
# fixed_version_offset DLL: prints the byte offset of the fixed part of the
#   version resource (VS_FIXEDFILEINFO, found by its signature 0xFEEF04BD),
#   or nothing.
# fixed_version DLL: prints its file version, "major.minor.build.revision".
# version_string DLL KEY: prints the value of KEY (e.g. FileVersion) in the
#   resource's string table; keys and values are UTF-16LE strings, one right
#   after the other.

# The DLL as one hexadecimal byte per line.
dll_bytes() {
  od -An -v -tx1 "$1" | tr -s ' ' '\n' | grep -v '^$'
}

fixed_version_offset() {
  dll_bytes "$1" | LC_ALL=C awk '
    { b[NR - 1] = $1 }
    END {
      for (i = 0; i + 3 < NR; i++)
        if (b[i] == "bd" && b[i + 1] == "04" && b[i + 2] == "ef" && b[i + 3] == "fe") {
          print i
          exit
        }
    }'
}

fixed_version() {
  local offset
  offset=$(fixed_version_offset "$1")
  [ -n "$offset" ] || return 1
  # After the signature and the structure version: the file version as two
  # little-endian 32-bit words, major << 16 | minor and build << 16 | revision.
  od -An -v -tu2 -j $((offset + 8)) -N 8 "$1" |
    awk '{ printf "%d.%d.%d.%d\n", $2, $1, $4, $3 }'
}

version_string() {
  strings -el -n 1 "$1" | LC_ALL=C awk -v key="$2" 'found { print; exit } $0 == key { found = 1 }'
}

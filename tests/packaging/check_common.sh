# Shell functions shared by the package checks, sourced after they set
# `package` (the name each fault is reported under) and `work` (a scratch
# directory).

status=0

# Reports one fault; the check exits 1 at the end.
fault() {
  echo "$package: $*"
  status=1
}

# The entries of a list file: its lines that are neither blank nor comments.
entries() {
  grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$' "$1"
}

# compare_file_lists EXPECTED ACTUAL: a fault for each file of the sorted list
# EXPECTED missing from the sorted list ACTUAL, and for each one it adds.
compare_file_lists() {
  comm -23 "$1" "$2" | sed 's/^/missing file: /' >"$work/file-list.diff"
  comm -13 "$1" "$2" | sed 's/^/unexpected file: /' >>"$work/file-list.diff"
  while read -r line; do fault "$line"; done <"$work/file-list.diff"
}

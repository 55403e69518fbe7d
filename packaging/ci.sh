#!/usr/bin/env bash
# Builds the release packages and checks them:
#   zemrak-2.1-win32.zip  in the 32-bit Windows tree  (target win32-zip)
#   zemrak_2.1_<arch>.deb in the Linux tree           (target package)
#   zemrak-2.1.tar.gz     in the Linux tree           (target package_source)
# Each package is checked (tests/packaging/check_*.sh), and each check is
# shown to catch the faults it is there for (tests/packaging/check_faults.sh).
#
# scripts/test.sh sources this file and calls `packages` after its build
# steps: the trees BUILD-ROOT/win32 and BUILD-ROOT/native are then built,
# and the closing line goes through its `note`. Run alone,
#   bash packaging/ci.sh [BUILD-ROOT]
# configures and builds whichever of the two trees is missing (BUILD-ROOT
# defaults to build-test/ in the checkout).

# Helpers of `packages`, which sets top, builds, parallel, log, passed and
# failed for them.

# _packages_tree NAME: configures BUILD-ROOT/NAME (win32 or native) unless
# it exists.
_packages_tree() {
  local dir="$builds/$1" args=()
  [ "$1" = win32 ] && args=(-DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-mingw-i686.cmake")
  [ -f "$dir/CMakeCache.txt" ] || cmake -S "$top" -B "$dir" "${args[@]}" >>"$log" 2>&1
}
# _packages_target NAME TARGET: builds a target of a tree.
_packages_target() {
  cmake --build "$builds/$1" -j"$parallel" --target "$2" >>"$log" 2>&1
}
# _packages_run WHAT COMMAND...: one check; its output is shown.
_packages_run() {
  local what=$1
  shift
  echo "-- packages: $what"
  if "$@"; then
    passed=$((passed + 1))
  else
    echo "-- packages: $what FAILED"
    failed=$((failed + 1))
  fi
}
# _packages_built WHAT NAME TARGET: configures the tree if need be and builds
# the target; a failure counts as a failed check.
_packages_built() {
  local what=$1
  shift
  if _packages_tree "$1" && _packages_target "$@"; then
    return 0
  fi
  tail -n 40 "$log"
  echo "-- packages: building $what FAILED (see $log)"
  failed=$((failed + 1))
  return 1
}

# packages: uses root, build_root and jobs when the caller set them.
packages() {
  local top=${root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
  local builds=${build_root:-$top/build-test}
  local parallel=${jobs:-2}
  local checks="$top/tests/packaging"
  local log="$builds/packages.log"
  local passed=0 failed=0
  mkdir -p "$builds"
  : >"$log"

  echo "== packages: building and checking in $builds"
  local release zip deb tgz
  release=$(sed -n 's/^project(zemrak VERSION \([0-9]*\.[0-9]*\).*/\1/p' "$top/CMakeLists.txt")
  zip="$builds/win32/zemrak-$release-win32.zip"
  deb="$builds/native/zemrak_${release}_$(dpkg --print-architecture).deb"
  tgz="$builds/native/zemrak-$release.tar.gz"

  if _packages_built "the zip" win32 win32-zip; then
    _packages_run "zip contents" sh "$checks/check_zip.sh" "$zip" "$checks/data/win32-zip.txt" "$top"
    _packages_run "zip check sees its faults" sh "$checks/check_faults.sh" zip "$zip" "$top"
  fi
  if _packages_built "the .deb" native package; then
    _packages_run ".deb contents and installed filter" sh "$checks/check_deb.sh" "$deb" "$top"
    _packages_run ".deb check sees its faults" sh "$checks/check_faults.sh" deb "$deb" "$top"
  fi
  if _packages_built "the source archive" native package_source; then
    _packages_run "source archive contents and build" env ZEMRAK_JOBS="$parallel" sh "$checks/check_source.sh" "$tgz" "$top"
    _packages_run "source check sees its faults" sh "$checks/check_faults.sh" source "$tgz" "$top"
  fi

  local summary="$passed passed, $failed failed"
  if declare -F note >/dev/null; then
    note packages "$summary"
  else
    echo "packages: $summary"
  fi
  if [ "$failed" -ne 0 ]; then
    failures=$((${failures:-0} + 1))
    return 1
  fi
  echo "-- packages: $zip"
  echo "-- packages: $deb"
  echo "-- packages: $tgz"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  build_root=${1:-$root/build-test}
  jobs=${ZEMRAK_JOBS:-2}
  packages
fi

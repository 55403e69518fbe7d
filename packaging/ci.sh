#!/usr/bin/env bash
# Builds the release packages and checks them:
#   zemrak-2.1-win32.zip  in the 32-bit Windows tree  (target win32-zip)
#   zemrak-2.1.tar.gz     in the Linux tree           (target package_source)
#   the Debian packages libzemrak2, libzemrak-dev and zemrak-unfold (with
#   the source package zemrak), built by dpkg-buildpackage from the source
#   archive unpacked in BUILD-ROOT/debian, where they are left: nothing is
#   written outside BUILD-ROOT, and the checkout stays as it was.
# Each package is checked (tests/packaging/check_*.sh), and each check is
# shown to catch the faults it is there for (tests/packaging/check_faults.sh).
# The Debian packages also go through lintian, and are installed on this
# machine with dpkg -i (as root; CI runs so), tested with their autopkgtests
# and purged (check_installed.sh).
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

# _packages_debian TGZ: unpacks the source archive into a fresh
# BUILD-ROOT/debian and builds the source and binary packages there with
# dpkg-buildpackage, which writes them beside the unpacked tree; a failure
# counts as a failed check.
_packages_debian() {
  rm -rf "$debian"
  mkdir -p "$debian/zemrak-$version"
  if tar -xzf "$1" -C "$debian/zemrak-$version" --strip-components=1 &&
    (cd "$debian/zemrak-$version" && dpkg-buildpackage -us -uc -j"$parallel") >"$debian.log" 2>&1; then
    return 0
  fi
  tail -n 40 "$debian.log"
  echo "-- packages: building the Debian packages FAILED (see $debian.log)"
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
  local release version zip tgz debian changes
  release=$(sed -n 's/^project(zemrak VERSION \([0-9]*\.[0-9]*\).*/\1/p' "$top/CMakeLists.txt")
  version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
  zip="$builds/win32/zemrak-$release-win32.zip"
  tgz="$builds/native/zemrak-$release.tar.gz"
  debian="$builds/debian"
  changes="$debian/zemrak_${version}_$(dpkg --print-architecture).changes"

  if _packages_built "the zip" win32 win32-zip; then
    _packages_run "zip contents" sh "$checks/check_zip.sh" "$zip" "$checks/data/win32-zip.txt" "$top"
    _packages_run "zip check sees its faults" sh "$checks/check_faults.sh" zip "$zip" "$top"
  fi
  if _packages_built "the source archive" native package_source; then
    _packages_run "source archive contents and build" env ZEMRAK_JOBS="$parallel" sh "$checks/check_source.sh" "$tgz" "$top"
    _packages_run "source check sees its faults" sh "$checks/check_faults.sh" source "$tgz" "$top"
    if _packages_debian "$tgz"; then
      _packages_run "lintian on the Debian packages" sh "$checks/check_lintian.sh" "$changes"
      _packages_run "lintian check sees its faults" sh "$checks/check_faults.sh" lintian "$debian" "$top"
      _packages_run "Debian packages' fields, files and symbols" sh "$checks/check_debian.sh" "$debian" "$top"
      _packages_run "Debian check sees its faults" sh "$checks/check_faults.sh" debian "$debian" "$top"
      _packages_run "Debian packages installed, tested and purged" sh "$checks/check_installed.sh" "$debian" "$top"
      _packages_run "installed check sees its faults" sh "$checks/check_faults.sh" installed "$debian" "$top"
    fi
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
  echo "-- packages: $tgz"
  echo "-- packages: $changes"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  build_root=${1:-$root/build-test}
  jobs=${ZEMRAK_JOBS:-2}
  packages
fi

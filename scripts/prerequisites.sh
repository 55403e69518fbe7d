# Debian packages and the locale that building and testing zemrak need
# (debhelper and lintian build and check the Debian packages; emacs-nox,
# neomutt, aerc and tmux run the tests in real mail clients; emscripten and
# nodejs build the WebAssembly module, whose tests run in nodejs and
# chromium, and npm packs it; python3 and thunderbird run the Thunderbird
# add-on's test, and xvfb, xauth and fonts-ipafont-gothic show it on a
# screen for its screenshot; valgrind counts the benchmarks' instructions).
# Source this file and call install_prerequisites, or run it as a script.
# Installs only what is missing; runs apt-get update only when it must install.

ZEMRAK_PACKAGES=(
  cmake make g++ pkgconf unicode-data libgtest-dev libbenchmark-dev valgrind
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine64
  locales clang libclang-rt-dev
  zip unzip dpkg-dev file
  build-essential debhelper lintian
  emacs-nox neomutt aerc tmux
  emscripten nodejs npm chromium python3 thunderbird xvfb xauth fonts-ipafont-gothic
)

# Whether a package's program is there from elsewhere: another distribution
# of Node.js brings its own npm, and its nodejs package refuses Debian's.
provided_otherwise() {
  case $1 in
  npm) command -v npm >/dev/null ;;
  *) return 1 ;;
  esac
}

missing_packages() {
  local package
  for package in "${ZEMRAK_PACKAGES[@]}"; do
    dpkg -s "$package" >/dev/null 2>&1 || provided_otherwise "$package" || echo "$package"
  done
}

install_prerequisites() {
  local missing
  missing=$(missing_packages)
  if [ -n "$missing" ]; then
    echo "Installing:" $missing
    local sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -q || return 1
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends \
      $missing || return 1
  fi
  # Windows programs under Wine take their code page (932) from this locale.
  if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
    echo "Generating the ja_JP.UTF-8 locale"
    local sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo localedef -i ja_JP -f UTF-8 ja_JP.UTF-8 || return 1
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  install_prerequisites
fi

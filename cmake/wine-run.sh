#!/bin/sh
# Runs a Windows test program under wine64 with ANSI code page 932.
# WINEPREFIX defaults to a prefix beside the build tree's tests.
: "${WINEPREFIX:=${ZEMRAK_WINEPREFIX:-$HOME/.wine-zemrak}}"
export WINEPREFIX
export LC_ALL=ja_JP.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec /usr/lib/wine/wine64 "$@"

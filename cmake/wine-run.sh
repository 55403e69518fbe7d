#!/bin/sh
# Runs Windows test programs under wine64 with the Japanese locale, so the
# ANSI code page is 932, quietly and without any window or dialog.
#
#   wine-run.sh PROGRAM [ARG...]  run one program (CTest's emulator)
#   wine-run.sh --start           create the prefix if needed and keep one
#                                 wineserver alive, so each run starts fast
#   wine-run.sh --stop            end that wineserver
#
# The prefix is $ZEMRAK_WINEPREFIX, or $WINEPREFIX, or ~/.wine-zemrak.
: "${WINEPREFIX:=${ZEMRAK_WINEPREFIX:-$HOME/.wine-zemrak}}"
export WINEPREFIX
export LC_ALL=ja_JP.UTF-8 WINEDEBUG=-all
# No Mono or Gecko installers, no menu entries, and no debugger dialog when a
# test crashes: the program just ends with an error.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,winedbg.exe=d"
unset DISPLAY WAYLAND_DISPLAY
wine=/usr/lib/wine

case "${1:-}" in
--start)
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$wine/wine64" wineboot --init >/dev/null 2>&1
    "$wine/wineserver" -w # the prefix is complete once its server has ended
  fi
  # Fails harmlessly when a server for the prefix is running already.
  "$wine/wineserver" -p 2>/dev/null
  # Start Wine's own background processes now, detached from any output:
  # started by a test instead, they would keep its output pipe open for as
  # long as the server lives, and CTest would wait for that pipe forever.
  "$wine/wine64" wineboot </dev/null >/dev/null 2>&1
  exit 0
  ;;
--stop)
  exec "$wine/wineserver" -k
  ;;
esac
# Now and then Wine fails to start a program at all: it ends at once, with
# an error and not a byte of output. Such a run is tried once more; a test
# program always prints something, so a real failure is never repeated.
output=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
trap 'rm -f "$output"' EXIT
for attempt in 1 2; do
  "$wine/wine64" "$@" >"$output" 2>&1
  status=$?
  [ "$status" -ne 0 ] && [ ! -s "$output" ] && [ "$attempt" -eq 1 ] && continue
  break
done
cat "$output"
exit "$status"

#!/bin/bash
# zemrak.el in Emacs: byte-compiled with every warning an error, then its
# ERT suite (contrib/emacs/zemrak-tests.el) run with emacs --batch against
# the built filter.
#
#   emacs_ert.sh ZEMRAK-UNFOLD
#
# Exits 77, which CTest counts as skipped, when emacs is not installed.
set -euo pipefail
unfold=$(realpath "$1")
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../contrib/emacs" && pwd)

if ! command -v emacs >/dev/null; then
    echo "emacs is not installed: skipped"
    exit 77
fi

# A home of its own, so no user or site init file is read or written.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir/zemrak.el" "$source_dir/zemrak-tests.el" "$work/"
export HOME=$work

emacs --batch -Q --eval '(setq byte-compile-error-on-warn t)' \
    -f batch-byte-compile "$work/zemrak.el"
ZEMRAK_UNFOLD=$unfold emacs --batch -Q -L "$work" -l zemrak-tests \
    -f ert-run-tests-batch-and-exit

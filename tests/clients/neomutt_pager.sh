#!/bin/bash
# zemrak-unfold as neomutt's display filter, seen on neomutt's own screen.
#
#   neomutt_pager.sh ZEMRAK-UNFOLD
#
# Writes one Maildir per message (ISO-2022-JP 7bit, UTF-8 quoted-printable,
# UTF-8 base64, Shift_JIS 8bit, multipart/alternative with an attachment, a
# reply with a quotation and a signature), opens each in neomutt running in
# a detached tmux session of a fixed size, and reads the pager with
# `tmux capture-pane -p`. Every message is shown twice: with the display
# filter of the README, whose soft wraps must be joined, and without it,
# where they must not be, which shows that the joins come from the filter.
# Both times the header lines and neomutt's attachment markers
# ("[-- ... --]") must be on screen exactly alike.
#
# HOME, the configuration and the tmux server are the test's own; nothing
# goes over the network. Exits 77, which CTest counts as skipped, when
# neomutt or tmux is missing.
set -euo pipefail
unfold=$(realpath "$1")

source "$(dirname "${BASH_SOURCE[0]}")/messages.sh"
source "$(dirname "${BASH_SOURCE[0]}")/tmux_screen.sh"
source "$(dirname "${BASH_SOURCE[0]}")/screen_checks.sh"
screen_workspace neomutt tmux iconv base64
export HOME=$work
write_maildirs "$work/mail"

# The filter is found on PATH, so the configuration line is the README's.
mkdir -p "$work/bin"
ln -s "$unfold" "$work/bin/zemrak-unfold"
common_settings="set mbox_type = Maildir
set folder = $work/mail
set spoolfile = +iso2022
set header_cache = ''
set message_cachedir = ''
set charset = utf-8
set help = no
set wait_key = no
set sleep_time = 0
set mail_check_stats = no
set pager_stop = yes
set pager_format = 'PAGER-READY %s'
ignore *
unignore from: to: subject: date:
unset smart_wrap"
printf '%s\n' "$common_settings" >"$work/without-filter.muttrc"
# The README's lines: smart_wrap is unset in both.
printf '%s\nset display_filter = "zemrak-unfold --mail"\ncolor body brightblack default "‐"\n' \
    "$common_settings" >"$work/with-filter.muttrc"

screen_server

# show CONFIG NAME: opens the message of Maildir NAME in neomutt with the
# configuration CONFIG and prints the screen once the pager has drawn it.
show() {
    local config=$1 name=$2 session="$1-$2"
    screen_start "$session" "$columns" "$rows" \
        env PATH="$work/bin:$PATH" neomutt -n -F "$work/$config.muttrc" \
        -f "$work/mail/$name" -e 'push <display-message>'
    screen_wait "$session" PAGER-READY || true
    screen_stop "$session"
}

# markers SCREEN: neomutt's attachment marker lines on SCREEN.
markers() {
    grep -E '^\[-- .* --\]$' <<<"$1" || true
}

for name in "${message_names[@]}"; do
    with=$(show with-filter "$name")
    without=$(show without-filter "$name")
    if [[ $with != *PAGER-READY* || $without != *PAGER-READY* ]]; then
        fail "$name: neomutt's pager did not appear"
        printf '%s\n' "$with"
        continue
    fi

    check_paragraph "$name" "$with" "$without"

    for screen in with without; do
        for line in "Subject: ${subject[$name]}" "From: 佐藤 花子 <hanako.sato@example.co.jp>" \
            "To: ichiro.tanaka@example.com" "田中様" "よろしくお願いいたします。"; do
            [ "$name" = reply ] && [ "$line" = "よろしくお願いいたします。" ] && continue
            has_line "${!screen}" "$line" || fail "$name ($screen the filter): no line '$line'"
        done
    done
    if [ "$(markers "$with")" != "$(markers "$without")" ]; then
        fail "$name: the attachment markers changed"
        diff <(markers "$without") <(markers "$with") || true
    fi

    case $name in
    alternative)
        # The attachment's markers are there.
        grep -q '^\[-- Attachment #2: mitsumori.pdf --\]$' <<<"$with" ||
            fail "alternative: no marker of the attachment"
        ;;
    esac
    check_message_body "$name" "$with" "$without"
    echo "checked: $name"
done

finish neomutt "$with"

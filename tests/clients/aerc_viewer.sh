#!/bin/bash
# zemrak-unfold as aerc's text/plain filter, seen on aerc's own screen.
#
#   aerc_viewer.sh ZEMRAK-UNFOLD
#
# aerc reads the test messages (tests/clients/messages.sh) from a Maildir
# account, so no mail server is involved; it runs in a detached tmux session
# of a fixed size, and its message viewer is read with
# `tmux capture-pane -p`. Every message is shown twice: with the filter line
# of the README, `text/plain = zemrak-unfold | colorize`, whose soft wraps
# must be joined, and with aerc's shipped `text/plain=colorize`, where they
# must not be. Both times the header lines and aerc's list of the message's
# parts must be on screen alike.
#
# HOME, the configuration and the tmux server are the test's own; nothing
# goes over the network. Exits 77, which CTest counts as skipped, when aerc
# or tmux is missing.
set -euo pipefail
unfold=$(realpath "$1")

source "$(dirname "${BASH_SOURCE[0]}")/messages.sh"
source "$(dirname "${BASH_SOURCE[0]}")/tmux_screen.sh"
source "$(dirname "${BASH_SOURCE[0]}")/screen_checks.sh"
screen_workspace aerc tmux iconv base64
write_maildirs "$work/mail"

# The filter is found on PATH, so the configuration line is the README's.
mkdir -p "$work/bin"
ln -s "$unfold" "$work/bin/zemrak-unfold"

# One home per configuration. The viewer's pager is cat: the messages fit
# on the screen.
for config in with-filter without-filter; do
    mkdir -p "$work/$config/.config/aerc"
    {
        printf '[viewer]\npager = cat\n\n[filters]\n'
        if [ "$config" = with-filter ]; then
            printf 'text/plain = zemrak-unfold | colorize\n'
        else
            printf 'text/plain=colorize\n'
        fi
    } >"$work/$config/.config/aerc/aerc.conf"
done

screen_server

# show CONFIG NAME: opens the message in Maildir folder NAME in aerc with
# the configuration CONFIG and prints the viewer's screen.
show() {
    local config=$1 name=$2 session="$1-$2" home=$work/$1
    # aerc opens the account's default folder; it refuses an accounts.conf
    # that others may read.
    printf '[test]\nsource = maildir://%s\nfrom = Ichiro Tanaka <ichiro.tanaka@example.com>\noutgoing = /bin/false\ndefault = %s\n' \
        "$work/mail" "$name" >"$home/.config/aerc/accounts.conf"
    chmod 600 "$home/.config/aerc/accounts.conf"
    screen_start "$session" "$columns" "$rows" \
        env HOME="$home" PATH="$work/bin:$PATH" aerc
    if screen_wait "$session" "${subject[$name]}" >/dev/null; then
        screen_keys "$session" Enter
        screen_wait "$session" 田中様 || true
    fi
    screen_stop "$session"
}

# parts SCREEN: the lines of aerc's list of the message's parts.
parts() {
    grep -E '^ *(multipart|text|application)/[a-z]+( |$)' <<<"$1" || true
}

for name in "${message_names[@]}"; do
    with=$(show with-filter "$name")
    without=$(show without-filter "$name")
    if [[ $with != *田中様* || $without != *田中様* ]]; then
        fail "$name: aerc's message viewer did not appear"
        printf '%s\n' "$with"
        continue
    fi

    check_paragraph "$name" "$with" "$without"

    for screen in with without; do
        has_line "${!screen}" "Subject: ${subject[$name]}" ||
            fail "$name ($screen the filter): no Subject line"
        grep -q '^From: "佐藤 花子" <hanako.sato@example.co.jp>' <<<"${!screen}" ||
            fail "$name ($screen the filter): no From line"
    done
    if [ "$(parts "$with")" != "$(parts "$without")" ]; then
        fail "$name: the list of parts changed"
    fi

    case $name in
    alternative)
        grep -q '^ *application/pdf (mitsumori.pdf)$' <<<"$with" ||
            fail "alternative: the attachment is not listed"
        ;;
    esac
    check_message_body "$name" "$with" "$without"
    echo "checked: $name"
done

finish aerc "$with"

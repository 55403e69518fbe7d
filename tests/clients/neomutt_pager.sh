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

for program in neomutt tmux iconv base64; do
    if ! command -v "$program" >/dev/null; then
        echo "$program is not installed: skipped"
        exit 77
    fi
done

work=$(mktemp -d)
socket=$work/tmux.socket
# neomutt's terminal: a UTF-8 locale every Debian system has, and room for
# a joined paragraph on one screen line.
columns=240
rows=50
export HOME=$work LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color
unset TMUX
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

failures=0
# fail TEXT: records one failed check.
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# --- The messages -----------------------------------------------------------

# Each message has one paragraph of two soft-wrapped lines; its lines are
# kept here for the checks.
declare -A paragraph subject

# quoted_printable: standard input encoded as quoted-printable.
quoted_printable() {
    od -An -v -tu1 | tr -s ' ' '\n' | awk '
        function flush(soft) { print line (soft ? "=" : ""); line = "" }
        NF == 0 { next }
        $1 == 10 { flush(0); next }
        {
            piece = ($1 >= 33 && $1 <= 126 && $1 != 61) ? sprintf("%c", $1) : sprintf("=%02X", $1)
            if (length(line) + length(piece) > 75) flush(1)
            line = line piece
        }
        END { if (line != "") flush(0) }'
}

# encoded_word TEXT: TEXT as a MIME encoded word for a header.
encoded_word() {
    printf '=?UTF-8?B?%s?=' "$(printf '%s' "$1" | base64 -w0)"
}

# header NAME TYPE ENCODING: prints the header of message NAME with that
# Content-Type and Content-Transfer-Encoding (none when empty).
header() {
    local name=$1 type=$2 encoding=$3
    printf 'From: %s <hanako.sato@example.co.jp>\n' "$(encoded_word '佐藤 花子')"
    printf 'To: ichiro.tanaka@example.com\n'
    printf 'Subject: %s\n' "$(encoded_word "${subject[$name]}")"
    printf 'Date: Tue, 14 Apr 2026 10:15:00 +0900\n'
    printf 'Message-ID: <%s@example.co.jp>\n' "$name"
    printf 'MIME-Version: 1.0\n'
    printf 'Content-Type: %s\n' "$type"
    [ -z "$encoding" ] || printf 'Content-Transfer-Encoding: %s\n' "$encoding"
    printf '\n'
}

# maildir NAME: the file of the Maildir NAME's one message.
maildir() {
    mkdir -p "$work/mail/$1"/{cur,new,tmp}
    echo "$work/mail/$1/cur/1776129300.1.zemrak:2,S"
}

# body NAME: the plain text of message NAME, in UTF-8.
body() {
    printf '田中様\n\n%s\n\nよろしくお願いいたします。\n' "${paragraph[$1]}"
}

subject[iso2022]='日程のご相談'
paragraph[iso2022]='お世話になっております。来週の打ち合わせの日程について、候補を
いくつかお送りいたしますので、ご都合のよい日時をお知らせください。'
{
    header iso2022 'text/plain; charset=ISO-2022-JP' 7bit
    body iso2022 | iconv -f UTF-8 -t ISO-2022-JP
} >"$(maildir iso2022)"

subject[quoted]='資料のご確認'
paragraph[quoted]='ご依頼の資料を添付いたします。内容をご確認のうえ、修正が必要な
箇所がございましたら、今週中にご連絡いただけますと幸いです。'
{
    header quoted 'text/plain; charset=UTF-8' quoted-printable
    body quoted | quoted_printable
} >"$(maildir quoted)"

subject[base64]='議事録の送付'
paragraph[base64]='先日の会議の議事録をお送りします。次回までに各担当者が作業の進
み具合をまとめ、共有フォルダに保存しておくことになりました。'
{
    header base64 'text/plain; charset=UTF-8' base64
    body base64 | base64 -w 76
} >"$(maildir base64)"

subject[sjis]='請求書の件'
paragraph[sjis]='請求書の発行日について確認いたしました。月末締めの翌月十日払い
で問題ございませんので、そのまま手続きを進めていただけますか。'
{
    header sjis 'text/plain; charset=Shift_JIS' 8bit
    body sjis | iconv -f UTF-8 -t SHIFT_JIS
} >"$(maildir sjis)"

subject[alternative]='見積書の送付'
paragraph[alternative]='お見積書を添付いたしましたので、ご査収のほどよろしくお願いいた
します。ご不明な点がございましたら、佐藤までお問い合わせください。'
{
    header alternative 'multipart/mixed; boundary="outer"' ''
    printf -- '--outer\nContent-Type: multipart/alternative; boundary="inner"\n\n'
    printf -- '--inner\nContent-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: 8bit\n\n'
    body alternative
    printf -- '--inner\nContent-Type: text/html; charset=UTF-8\nContent-Transfer-Encoding: 8bit\n\n'
    printf '<html><body><p>%s</p></body></html>\n' "${paragraph[alternative]}"
    printf -- '--inner--\n'
    printf -- '--outer\nContent-Type: application/pdf; name="mitsumori.pdf"\n'
    printf 'Content-Disposition: attachment; filename="mitsumori.pdf"\n'
    printf 'Content-Transfer-Encoding: base64\n\n'
    printf '%%PDF-1.4\n%%%%EOF\n' | base64 -w 76
    printf -- '--outer--\n'
} >"$(maildir alternative)"

subject[reply]='Re: 日程のご相談'
paragraph[reply]='ご連絡ありがとうございます。それでは木曜日の午後二時からでお願い
いたします。会議室は当日までにこちらで予約しておきます。'
quotation=('> お世話になっております。来週の打ち合わせの日程について、候補を'
    '> いくつかお送りいたしますので、ご都合のよい日時をお知らせください。')
signature=('株式会社サンプル商事　営業部' '佐藤 花子' '電話：03-1234-5678')
{
    header reply 'text/plain; charset=UTF-8' 8bit
    printf '田中様\n\n'
    printf '%s\n' "${quotation[@]}"
    printf '\n%s\n\n-- \n' "${paragraph[reply]}"
    printf '%s\n' "${signature[@]}"
} >"$(maildir reply)"

# --- neomutt ----------------------------------------------------------------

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
printf '%s\nset display_filter = "zemrak-unfold --mail"\n' "$common_settings" \
    >"$work/with-filter.muttrc"

tmux -S "$socket" -f /dev/null start-server \; set-option -g exit-empty off

# show CONFIG NAME: opens the message of Maildir NAME in neomutt with the
# configuration CONFIG and prints the screen once the pager has drawn it.
show() {
    local config=$1 name=$2 session="$1-$2" screen previous=
    tmux -S "$socket" new-session -d -s "$session" -x "$columns" -y "$rows" \
        env PATH="$work/bin:$PATH" neomutt -n -F "$work/$config.muttrc" \
        -f "$work/mail/$name" -e 'push <display-message>'
    local tries
    for ((tries = 0; tries < 100; tries++)); do
        sleep 0.1
        screen=$(tmux -S "$socket" capture-pane -p -t "$session")
        # Drawn when the status line is there and the screen stays put.
        if [[ $screen == *PAGER-READY* && $screen == "$previous" ]]; then
            break
        fi
        previous=$screen
    done
    tmux -S "$socket" kill-session -t "$session"
    printf '%s\n' "$screen"
}

# has_line SCREEN LINE: whether SCREEN has LINE as one of its lines.
has_line() {
    grep -qxF -- "$2" <<<"$1"
}

# markers SCREEN: neomutt's attachment marker lines on SCREEN.
markers() {
    grep -E '^\[-- .* --\]$' <<<"$1" || true
}

for name in iso2022 quoted base64 sjis alternative reply; do
    with=$(show with-filter "$name")
    without=$(show without-filter "$name")
    if [[ $with != *PAGER-READY* || $without != *PAGER-READY* ]]; then
        fail "$name: neomutt's pager did not appear"
        printf '%s\n' "$with"
        continue
    fi

    first_line=${paragraph[$name]%%$'\n'*}
    joined=${paragraph[$name]//$'\n'/}
    # The joined paragraph is one screen line; the join mark aside, its text
    # is that of the wrapped lines.
    if ! has_line "$(sed 's/‐//g' <<<"$with")" "$joined"; then
        fail "$name: the paragraph's soft wrap was not joined"
    fi
    if ! has_line "$without" "$first_line" || has_line "$without" "$joined"; then
        fail "$name: without the display filter the paragraph should stay wrapped"
    fi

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
        # The attachment's markers are there, and the HTML part is not shown.
        grep -q '^\[-- Attachment #2: mitsumori.pdf --\]$' <<<"$with" ||
            fail "alternative: no marker of the attachment"
        [[ $with != *'<html>'* ]] || fail "alternative: the HTML part is shown"
        ;;
    reply)
        # The quotation and the signature keep their lines.
        for line in "${quotation[@]}" "--" "${signature[@]}"; do
            has_line "$with" "$line" || fail "reply: the line '$line' did not stay"
        done
        ;;
    esac
    echo "checked: $name"
done

if ((failures)); then
    echo "$failures checks failed; the last screen with the filter:"
    printf '%s\n' "$with"
    exit 1
fi
echo "neomutt: every check passed"

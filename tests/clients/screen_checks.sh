# The checks that every client test makes on its screens, for sourcing after
# messages.sh and tmux_screen.sh: a message shown with the filter and without
# it. `fail` records a failed check; `finish CLIENT` ends the test.

failures=0
# fail TEXT: records one failed check.
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# check_paragraph NAME WITH WITHOUT: the soft wrap of message NAME's
# paragraph is joined on the screen WITH (the join mark aside) and stays on
# the screen WITHOUT.
check_paragraph() {
    local name=$1 with=$2 without=$3
    local first_line=${paragraph[$name]%%$'\n'*} joined=${paragraph[$name]//$'\n'/}
    if ! has_line "$(sed 's/‐//g' <<<"$with")" "$joined"; then
        fail "$name: the paragraph's soft wrap was not joined"
    fi
    if ! has_line "$without" "$first_line" || has_line "$without" "$joined"; then
        fail "$name: without the filter the paragraph should stay wrapped"
    fi
}

# check_message_body NAME WITH WITHOUT: what the body of message NAME must
# show beyond its paragraph: no HTML part of the alternative message, and in
# the reply, the folded quoted lines as one line with one quote prefix while
# the deeper quotation, the greeting and the signature keep their lines.
check_message_body() {
    local name=$1 with=$2 without=$3 line
    case $name in
    alternative)
        [[ $with != *'<html>'* ]] || fail "alternative: the HTML part is shown"
        ;;
    reply)
        for line in "$joined_quotation" "$nested_quotation" 田中様 "--" "${signature[@]}"; do
            has_line "$with" "$line" || fail "reply: no line '$line'"
        done
        for line in "${quotation[@]}"; do
            has_line "$without" "$line" || fail "reply (without the filter): no line '$line'"
        done
        ;;
    esac
}

# finish CLIENT LAST-SCREEN: exits 1, showing the last screen, when a check
# failed.
finish() {
    if ((failures)); then
        echo "$failures checks failed; the last screen with the filter:"
        printf '%s\n' "$2"
        exit 1
    fi
    echo "$1: every check passed"
}

# Helpers of the client tests, for sourcing: a program run in a detached tmux
# session of a fixed size, and its screen read with `tmux capture-pane -p`.
# The caller sets `socket` (the tmux server's socket, in its own folder).

# screen_workspace PROGRAM...: exits 77 (skipped) when a PROGRAM is missing;
# otherwise makes the test's own folder `work` and tmux socket `socket`, in a
# UTF-8 terminal of 240 x 50 (`columns`, `rows`: room for a joined paragraph
# on one screen line), all ended and removed at exit.
screen_workspace() {
    local program
    for program in "$@"; do
        if ! command -v "$program" >/dev/null; then
            echo "$program is not installed: skipped"
            exit 77
        fi
    done
    work=$(mktemp -d)
    socket=$work/tmux.socket
    columns=240
    rows=50
    export LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color
    unset TMUX
    trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
}

# screen_server: starts the tmux server, without any configuration file.
screen_server() {
    tmux -S "$socket" -f /dev/null start-server \; set-option -g exit-empty off
}

# screen_start SESSION COLUMNS ROWS COMMAND...: runs COMMAND in a new session.
screen_start() {
    local session=$1 columns=$2 rows=$3
    shift 3
    tmux -S "$socket" new-session -d -s "$session" -x "$columns" -y "$rows" "$@"
}

# screen_wait SESSION TEXT: prints the screen of SESSION once it shows TEXT
# and stays the same for a tenth of a second; after 30 s, prints it as it is
# and fails. A client's first start on a new, loaded machine (cold caches,
# other tests beside it) can be slow; where all is well the wait ends as
# soon as the text shows.
screen_wait() {
    local session=$1 text=$2 screen previous= tries
    for ((tries = 0; tries < 300; tries++)); do
        sleep 0.1
        screen=$(tmux -S "$socket" capture-pane -p -t "$session")
        if [[ $screen == *"$text"* && $screen == "$previous" ]]; then
            printf '%s\n' "$screen"
            return 0
        fi
        previous=$screen
    done
    printf '%s\n' "$screen"
    return 1
}

# screen_keys SESSION KEY...: types the keys (tmux send-keys names).
screen_keys() {
    tmux -S "$socket" send-keys -t "$@"
}

# screen_stop SESSION: ends the session and the program in it.
screen_stop() {
    tmux -S "$socket" kill-session -t "$1"
}

# has_line SCREEN LINE: whether SCREEN has LINE as one of its lines.
has_line() {
    grep -qxF -- "$2" <<<"$1"
}

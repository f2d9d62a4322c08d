# Sourced by the end-to-end tests: a work folder and the processes started in it, both removed
# on exit, and a private X server of their own (Xvfb; the screen size may be given).
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    # Give them a few seconds to go, so that none still writes into the folder being removed.
    for _ in $(seq 50); do
        local alive=0
        for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
        [ "$alive" -eq 0 ] && break
        sleep 0.1
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# -noreset: an X server starts over when its last client goes, refusing connections meanwhile;
# a test that closes one program before starting the next would find no display.
start_x() {
    Xvfb -displayfd 3 -screen 0 "${1:-1280x800x24}" -nolisten tcp -noreset 3>"$work/display" \
        2>/dev/null &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$work/display")"
}

# Ends a program started here and waits until the server has destroyed its windows: xdotool stops
# at an X error when a window it looks at is destroyed meanwhile, so the next program's window is
# searched for only after.
stop_program() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    for _ in $(seq 50); do
        [ -z "$(xdotool search --pid "$1" 2>/dev/null)" ] && break
        sleep 0.1
    done
}

# The first window that `xdotool search --sync ARGS…` finds within SECONDS. xdotool stops at an
# X error when a window it looks at is destroyed meanwhile (Wine's come and go): the search is
# then made again, until the time is up. Prints nothing where none is found.
#   find_window SECONDS ARGS…
find_window() {
    local until=$((SECONDS + $1)) found
    shift
    while [ "$SECONDS" -lt "$until" ]; do
        if found=$(timeout $((until - SECONDS)) xdotool search --sync "$@" 2>/dev/null); then
            head -n 1 <<<"$found"
            return 0
        fi
        sleep 0.2
    done
    return 0
}

#!/bin/bash
# A virtual X display for the tests that need a real screen (screen grabs,
# OpenGL views). ctest starts it once as a fixture and stops it afterwards:
#   xvfb_fixture.sh start STATE [WxH]
#                                 start Xvfb on a free display, record it
#                                 (a screen of 1024x768 pixels unless given)
#   xvfb_fixture.sh stop STATE    stop the Xvfb recorded in STATE
#   xvfb_fixture.sh run STATE CMD...   run CMD on that display (platform xcb)
set -u
action=${1:-}
state=${2:-}
if [ -z "$action" ] || [ -z "$state" ]; then
    echo "usage: $0 start|stop|run STATE [CMD...]" >&2
    exit 2
fi

# True while the process runs (a finished one not yet reaped counts as gone).
alive() {
    local stat
    stat=$(ps -o stat= -p "$1" 2>/dev/null)
    [ -n "$stat" ] && [ "${stat:0:1}" != "Z" ]
}

case "$action" in
start)
    if [ -f "$state" ]; then
        # A display left by an interrupted run: stop it first.
        "$0" stop "$state"
    fi
    if ! command -v Xvfb >/dev/null; then
        echo "Xvfb not found: run scripts/install-deps.sh (package xvfb)" >&2
        exit 1
    fi
    screen=${3:-1024x768}
    if ! [[ "$screen" =~ ^[0-9]+x[0-9]+$ ]]; then
        echo "bad screen size $screen (WIDTHxHEIGHT)" >&2
        exit 2
    fi
    fdfile="$state.displayfd"
    rm -f "$fdfile"
    # Xvfb chooses a free display and writes its number to fd 5 when ready.
    setsid Xvfb -displayfd 5 -screen 0 "$screen"x24 -nolisten tcp -noreset \
        5>"$fdfile" >"$state.log" 2>&1 </dev/null &
    pid=$!
    for _ in $(seq 1 100); do
        if [ -s "$fdfile" ] && grep -q '^[0-9][0-9]*$' "$fdfile"; then
            break
        fi
        if ! alive "$pid"; then
            echo "Xvfb ended while starting:" >&2
            cat "$state.log" >&2
            exit 1
        fi
        sleep 0.05
    done
    display=$(head -n 1 "$fdfile" 2>/dev/null)
    rm -f "$fdfile"
    if [ -z "$display" ]; then
        echo "Xvfb did not report a display within 5 s" >&2
        kill "$pid" 2>/dev/null
        exit 1
    fi
    echo "$pid $display" >"$state"
    echo "Xvfb $pid on :$display"
    ;;
stop)
    [ -f "$state" ] || exit 0
    read -r pid display <"$state"
    if [ -n "${pid:-}" ] && alive "$pid"; then
        kill "$pid"
        for _ in $(seq 1 40); do
            alive "$pid" || break
            sleep 0.05
        done
    fi
    rm -f "$state" "$state.log"
    ;;
run)
    shift 2
    if [ ! -f "$state" ]; then
        echo "no virtual display (the fixture did not start)" >&2
        exit 1
    fi
    read -r pid display <"$state"
    export DISPLAY=":$display"
    export QT_QPA_PLATFORM=xcb
    exec "$@"
    ;;
*)
    echo "unknown action $action" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# Runs the desktop tests while other desktop sessions, and bare X servers in network namespaces
# of their own, start and stop beside them, as on a machine shared by CI, people and
# containers. Fails when a desktop test or one of the other sessions fails.
#
#   tests/desktop/parallel_sessions.sh <build folder> [ctest options...]
#
# Beside the suite (ctest -L desktop -j2, then the options given), until it ends:
#   - two loops of harness sessions; each session marks its root window and checks a few times,
#     from a network namespace of its own (tests/e2e/netns.sh), that its X server is its own;
#   - a loop of bare X servers (Xvfb, nothing else), each in a network namespace of its own, up
#     for a few seconds at a time, on :0 and on every display a server of this network namespace
#     listens on, that is the suite's own display numbers.
# Everything here shares one /tmp/.X11-unix, kept in a mount namespace of its own: the bare
# servers meet this run's sessions, never sessions started elsewhere on the machine. Needs root.
set -euo pipefail

readonly SELF=$(readlink -f "${BASH_SOURCE[0]}")
readonly HERE=$(dirname "$SELF")
readonly HARNESS=$HERE/harness.sh
readonly NETNS=$HERE/../e2e/netns.sh
readonly SESSION_LOOPS=2
readonly BARE_SERVER_UP_SECONDS=4
readonly BARE_SERVER_DOWN_SECONDS=2
readonly MARK_PROPERTY=TAVREL_SESSION_MARK

say() { echo "parallel sessions: $*" >&2; }

usage() {
    say "usage: parallel_sessions.sh <build folder> [ctest options...]"
    exit 2
}

# Inside a harness session: marks the root window, then reads the mark back through the socket
# file, from a network namespace where no abstract socket can stand in for it.
check_own_server() {
    local mark=$TAVREL_DESKTOP_TMP
    xprop -root -f "$MARK_PROPERTY" 8s -set "$MARK_PROPERTY" "$mark"
    "$NETNS" sh -c 'for round in 1 2 3 4 5 6 7 8; do
            seen=$(xprop -root "$1" 2>&1) || true
            case $seen in
                *"\"$2\""*) ;;
                *) echo "round $round on $DISPLAY: $seen" >&2; exit 1 ;;
            esac
            sleep 0.5
        done' sh "$MARK_PROPERTY" "$mark"
}

session_loop() {
    local number=$1 log=$WORK/session-$1.log harness=""
    trap '[ -z "$harness" ] || kill -TERM "$harness" 2>/dev/null || true; wait; exit 0' TERM
    while [ ! -e "$WORK/stop" ]; do
        echo x >>"$WORK/sessions"
        "$HARNESS" -- "$SELF" --check-own-server >"$log" 2>&1 &
        harness=$!
        if ! wait "$harness"; then
            echo x >>"$WORK/failed-sessions"
            {
                echo "--- another session (loop $number) failed:"
                cat "$log"
            } >>"$WORK/session-failures"
        fi
        harness=""
    done
}

# :0, and each display number an X server listens on in this network namespace (abstract
# sockets "@/tmp/.X11-unix/X<n>").
busy_displays() {
    {
        echo 0
        sed -n 's|.* @/tmp/\.X11-unix/X\([0-9]\+\)$|\1|p' /proc/net/unix
    } | sort -nu
}

bare_server_loop() {
    local pids=() display
    trap 'kill -TERM "${pids[@]}" 2>/dev/null || true; wait; exit 0' TERM
    while [ ! -e "$WORK/stop" ]; do
        pids=()
        for display in $(busy_displays); do
            echo x >>"$WORK/bare-servers"
            setpriv --pdeathsig TERM -- unshare --net -- Xvfb ":$display" -nolisten tcp \
                -screen 0 640x480x24 >/dev/null 2>&1 &
            pids+=("$!")
        done
        sleep "$BARE_SERVER_UP_SECONDS" &
        wait "$!"
        kill -TERM "${pids[@]}" 2>/dev/null || true
        wait "${pids[@]}" 2>/dev/null || true
        pids=()
        sleep "$BARE_SERVER_DOWN_SECONDS" &
        wait "$!"
    done
}

count() { if [ -e "$1" ]; then wc -l <"$1"; else echo 0; fi; }

# Global: the exit trap stops them.
loops=()

# Stops the loops and removes the work folder, keeping the run's status: the loops may have
# ended already, and a failing kill must not turn a pass into a failure under set -e.
stop_loops() {
    local status=$?
    touch "$WORK/stop"
    kill -TERM "${loops[@]}" 2>/dev/null || true
    wait || true
    rm -rf -- "$WORK"
    exit "$status"
}

run() {
    [ $# -ge 1 ] || usage
    local build=$1
    shift
    [ -f "$build/CTestTestfile.cmake" ] || usage
    unset TAVREL_STRESS_STAGE
    mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs /tmp/.X11-unix

    WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavrel-parallel-sessions.XXXXXX")
    local i
    trap stop_loops EXIT
    for ((i = 1; i <= SESSION_LOOPS; i++)); do
        session_loop "$i" &
        loops+=("$!")
    done
    bare_server_loop &
    loops+=("$!")

    local status=0 started=$SECONDS
    ctest --test-dir "$build" -L desktop -j2 --output-on-failure "$@" || status=1
    touch "$WORK/stop"
    wait "${loops[@]}" || true
    if [ -s "$WORK/session-failures" ]; then
        cat "$WORK/session-failures" >&2
        status=1
    fi
    say "$(count "$WORK/sessions") other sessions ($(count "$WORK/failed-sessions") failed)," \
        "$(count "$WORK/bare-servers") bare X servers, $((SECONDS - started)) s:" \
        "$([ "$status" -eq 0 ] && echo passed || echo FAILED)"
    return "$status"
}

case ${TAVREL_STRESS_STAGE:-} in
    namespace) run "$@" ;;
    *)
        if [ "${1:-}" = --check-own-server ]; then
            check_own_server
            exit
        fi
        [ "$(id -u)" -eq 0 ] || { say "needs root (mount and network namespaces)"; exit 2; }
        TAVREL_STRESS_STAGE=namespace exec unshare --mount --propagation private -- "$SELF" "$@"
        ;;
esac

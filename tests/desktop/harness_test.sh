#!/usr/bin/env bash
# Checks the harness's own promises: the command's exit status comes back, a signal or a
# service that fails to start still tears everything down, nothing outlives the harness (not
# even a daemon that left its process group), --home never empties a folder it does not own,
# and two harnesses run side by side. Runs both with and without the private PID namespace.
set -uo pipefail

readonly HARNESS=$(readlink -f "$(dirname "${BASH_SOURCE[0]}")/harness.sh")
readonly NETNS=$(readlink -f "$(dirname "${BASH_SOURCE[0]}")/../e2e/netns.sh")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavrel-harness-test.XXXXXX")
readonly WORK
trap 'rm -rf -- "$WORK"' EXIT

passed=0
failed=0

check() {
    local name=$1
    shift
    local reason
    if reason=$("$@" 2>&1); then
        echo "PASS $name"
        passed=$((passed + 1))
    else
        echo "FAIL $name: $reason"
        failed=$((failed + 1))
    fi
}

fail() {
    echo "$*"
    return 1
}

# Each run gets a temporary folder of its own, where the harness makes its session folder.
new_tmpdir() {
    local dir
    dir=$(mktemp -d "$WORK/tmp.XXXXXX")
    echo "$dir"
}

# expect_clean TMPDIR: the session's folders are gone and none of its processes is left (each
# carries the scratch folder its session exported).
expect_clean() {
    local dir=$1 left
    [ -z "$(ls -A "$dir")" ] || fail "left in $dir: $(ls -A "$dir")" || return 1
    left=$(env -u TAVREL_DESKTOP_TMP grep -lzF -- "TAVREL_DESKTOP_TMP=$dir/" \
        /proc/[0-9]*/environ 2>/dev/null)
    [ -z "$left" ] || fail "processes left behind: $left" || return 1
}

wait_for_file() {
    local deadline=$((SECONDS + 60))
    until [ -s "$1" ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

exit_status_comes_back() {
    local tmp status=0
    tmp=$(new_tmpdir)
    TMPDIR=$tmp "$HARNESS" sh -c 'exit 7' >/dev/null 2>&1 || status=$?
    [ "$status" -eq 7 ] || fail "exit status $status instead of 7" || return 1
    expect_clean "$tmp"
}

# The command leaves a daemon of its own in a new session, outside every process group the
# harness knows; TERM then reaches the harness while the command still runs.
signal_tears_down() {
    local tmp out=$WORK/signal.$RANDOM status=0 harness
    tmp=$(new_tmpdir)
    TMPDIR=$tmp "$HARNESS" sh -c 'setsid sleep 600 & echo started >"$1"; sleep 600' sh "$out" \
        >/dev/null 2>&1 &
    harness=$!
    wait_for_file "$out" || fail "the command never started" || return 1
    kill -TERM "$harness"
    wait "$harness" || status=$?
    [ "$status" -eq 143 ] || fail "exit status $status instead of 143" || return 1
    expect_clean "$tmp"
}

failed_service_is_named() {
    local tmp shims=$WORK/shims.$RANDOM status=0 log=$WORK/failed.$RANDOM
    tmp=$(new_tmpdir)
    mkdir "$shims"
    printf '#!/bin/sh\necho "cannot start" >&2\nexit 1\n' >"$shims/pulseaudio"
    chmod +x "$shims/pulseaudio"
    TMPDIR=$tmp PATH=$shims:$PATH "$HARNESS" true >"$log" 2>&1 || status=$?
    [ "$status" -eq 125 ] || fail "exit status $status instead of 125" || return 1
    grep -q 'harness: pulseaudio exited before answering' "$log" ||
        fail "no message naming pulseaudio: $(cat "$log")" || return 1
    grep -q 'cannot start' "$log" || fail "the service's own log was not shown" || return 1
    expect_clean "$tmp"
}

home_is_kept_and_guarded() {
    local home=$WORK/home.$RANDOM status=0
    "$HARNESS" --home "$home" sh -c 'touch "$HOME/from-first-run"' >/dev/null 2>&1 ||
        fail "first run failed" || return 1
    [ -e "$home/from-first-run" ] || fail "--home was not kept after the run" || return 1
    "$HARNESS" --home "$home" sh -c '! [ -e "$HOME/from-first-run" ]' >/dev/null 2>&1 ||
        fail "--home was not emptied for the next run" || return 1

    local foreign=$WORK/foreign.$RANDOM
    mkdir -p "$foreign" && touch "$foreign/precious"
    "$HARNESS" --home "$foreign" true >/dev/null 2>&1 || status=$?
    [ "$status" -eq 125 ] || fail "a foreign --home gave $status instead of 125" || return 1
    [ -e "$foreign/precious" ] || fail "a foreign --home was emptied" || return 1
}

side_by_side() {
    local first=$WORK/first.$RANDOM second=$WORK/second.$RANDOM a b
    # Each waits for the other, so both sessions are up at the same time.
    "$HARNESS" sh -c 'echo "$DISPLAY $PULSE_SERVER" >"$1"; while [ ! -s "$2" ]; do sleep 0.1; done
        xdpyinfo >/dev/null && pactl info >/dev/null' sh "$first" "$second" >/dev/null 2>&1 &
    a=$!
    "$HARNESS" sh -c 'echo "$DISPLAY $PULSE_SERVER" >"$1"; while [ ! -s "$2" ]; do sleep 0.1; done
        xdpyinfo >/dev/null && pactl info >/dev/null' sh "$second" "$first" >/dev/null 2>&1 &
    b=$!
    wait "$a" || fail "the first harness failed" || return 1
    wait "$b" || fail "the second harness failed" || return 1
    read -r display_a _ <"$first"
    read -r display_b _ <"$second"
    [ "$display_a" != "$display_b" ] || fail "both sessions got display $display_a" || return 1
}

# A bare X server in another network namespace takes the session's display number (its abstract
# socket lives in that namespace) and, in a shared /tmp/.X11-unix, the socket file too; the
# session's clients in network namespaces of their own (tests/e2e/netns.sh) must still reach
# the session's server, which marked its root window.
socket_folder_is_own() {
    local display=$WORK/display.$RANDOM bare_ready=$WORK/bare.$RANDOM out=$WORK/own.$RANDOM
    local harness bare status=0
    "$HARNESS" sh -c 'xprop -root -f TAVREL_MARK 8s -set TAVREL_MARK session
        echo "$DISPLAY" >"$1"
        while [ ! -s "$2" ]; do sleep 0.1; done
        "$3" xprop -root TAVREL_MARK' sh "$display" "$bare_ready" "$NETNS" >"$out" 2>&1 &
    harness=$!
    if ! wait_for_file "$display"; then
        kill -TERM "$harness"
        wait "$harness"
        fail "the session never reported its display: $(cat "$out")"
        return 1
    fi
    setpriv --pdeathsig TERM -- unshare --net -- Xvfb "$(cat "$display")" -nolisten tcp \
        -displayfd 3 3>"$bare_ready" >/dev/null 2>&1 &
    bare=$!
    # Lets the session go on should the bare server not start.
    wait_for_file "$bare_ready" || echo "none" >"$bare_ready"
    wait "$harness" || status=$?
    kill -TERM "$bare" 2>/dev/null
    wait "$bare" 2>/dev/null
    grep -qx '[0-9]\+' "$bare_ready" ||
        fail "no bare server started on $(cat "$display")" || return 1
    [ "$status" -eq 0 ] && grep -qF 'TAVREL_MARK(STRING) = "session"' "$out" ||
        fail "status $status; a client in its own network namespace met: $(cat "$out")"
}

for mode in 1 0; do
    export TAVREL_DESKTOP_PID_NAMESPACE=$mode
    label=$([ "$mode" = 1 ] && echo "PID namespace" || echo "process groups only")
    check "exit status comes back ($label)" exit_status_comes_back
    check "a signal tears everything down ($label)" signal_tears_down
    check "a service that cannot start is named ($label)" failed_service_is_named
    check "the X socket folder is the session's own ($label)" socket_folder_is_own
done
unset TAVREL_DESKTOP_PID_NAMESPACE
check "--home is kept and guarded" home_is_kept_and_guarded
check "two harnesses side by side" side_by_side

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# Runs the road of close_after_saved_key.py again and again, each time in a fresh private desktop
# session and private network, while one busy loop per core keeps the machine busy, and counts
# the closes lost. --listen: the road listens to accessibility events, as a screen reader does.
#
#   tests/app/close_under_load.sh <tavrel> [--runs N] [--window-manager none|openbox]
#                                 [--listen] [--no-load] [--logs DIR]
#
# Each busy loop runs in a session of its own: the kernel shares CPU time out by session, so
# loops in this script's own session would barely slow tavrel. The logs of every run that did
# not close go to DIR/run-N (default: a temporary folder, printed). Exit status: 0 when every
# run reached the close and the window closed at once; 1 when a close was lost; 2 when a road
# failed before its close. Needs root (the private network).
set -euo pipefail

readonly HERE=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
readonly HARNESS=$HERE/../desktop/harness.sh
readonly NETNS=$HERE/../e2e/netns.sh
readonly ROAD=$HERE/close_after_saved_key.py

say() { echo "close under load: $*" >&2; }

usage() {
    say "usage: close_under_load.sh <tavrel> [--runs N] [--window-manager none|openbox]" \
        "[--listen] [--no-load] [--logs DIR]"
    exit 2
}

[ $# -ge 1 ] || usage
tavrel=$(readlink -f "$1")
shift
runs=10
window_manager=none
load=1
road_options=()
logs=
while [ $# -gt 0 ]; do
    case $1 in
        --runs) runs=$2; shift 2 ;;
        --window-manager) window_manager=$2; shift 2 ;;
        --listen) road_options+=(--listen); shift ;;
        --no-load) load=0; shift ;;
        --logs) logs=$2; shift 2 ;;
        *) usage ;;
    esac
done
[ -x "$tavrel" ] || { say "$tavrel is not a program"; exit 2; }
[ -n "$logs" ] || logs=$(mktemp -d /tmp/tavrel-close-under-load.XXXXXX)
mkdir -p "$logs"

load_pids=$(mktemp)
stop_load() {
    local pid
    while read -r pid; do
        kill "$pid" 2>/dev/null || true
    done <"$load_pids"
    rm -f "$load_pids"
}
trap stop_load EXIT

if [ $load -eq 1 ]; then
    for _ in $(seq "$(nproc)"); do
        setsid --fork sh -c 'echo $$ >>"$1"; while :; do :; done' sh "$load_pids"
    done
fi

closed=0
lost=0
failed=0
for run in $(seq "$runs"); do
    run_logs=$logs/run-$run
    status=0
    outcome=$("$HARNESS" -- "$NETNS" -- /usr/bin/python3 "$ROAD" "$tavrel" "${road_options[@]}" \
        --window-manager "$window_manager" --logs "$run_logs" 2>"$logs/run-$run.stderr") ||
        status=$?
    case $status in
        0) closed=$((closed + 1)); rm -rf "$run_logs" "$logs/run-$run.stderr" ;;
        1) lost=$((lost + 1)) ;;
        *) failed=$((failed + 1)) ;;
    esac
    say "run $run of $runs ($window_manager): ${outcome:-no outcome (status $status)}"
done
say "$closed closed, $lost lost, $failed roads failed before the close, of $runs runs" \
    "(window manager: $window_manager, load: $([ $load -eq 1 ] && echo "$(nproc) busy loops" ||
        echo none)); logs of the others: $logs"
[ $lost -eq 0 ] || exit 1
[ $failed -eq 0 ] || exit 2

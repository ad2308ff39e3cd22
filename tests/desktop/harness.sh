#!/usr/bin/env bash
# Runs a command inside a private desktop session and tears the session down afterwards.
#
#   tests/desktop/harness.sh [--home DIR] [--] <command...>
#
# The session: a virtual X server (Xvfb, first free display, its socket in a /tmp/.X11-unix of
# the session's own where the system allows a private mount namespace), a D-Bus session bus, the
# accessibility bus with accessibility enabled, a PulseAudio server whose default source is a
# virtual microphone, and an unlocked Secret Service (gnome-keyring). The command gets:
#   DISPLAY, XAUTHORITY             the virtual X server
#   DBUS_SESSION_BUS_ADDRESS        the private session bus
#   XDG_RUNTIME_DIR                 private (0700): the sound server's and buses' sockets
#   HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME
#                                   private, empty at the start (config, data, cache under HOME)
#   PULSE_SERVER                    the sound server; its default source is the microphone
#   TAVREL_TEST_MIC_FIFO            raw 16 kHz mono s16le PCM written here is what the
#                                   microphone hears, at real-time speed; silence otherwise.
#                                   Open and close it at will (opening never blocks); it is
#                                   drained at 32000 bytes/s, so a write of more than ~2 s of
#                                   sound returns only as the sound plays. Sound played while
#                                   nothing records is lost, as with a real microphone.
#   TAVREL_DESKTOP_TMP              a private scratch folder
#   GTK_MODULES=gail:atk-bridge, QT_QPA_PLATFORM=xcb, GSETTINGS_BACKEND=keyfile
# and never NO_AT_BRIDGE, WAYLAND_DISPLAY, AT_SPI_BUS_ADDRESS or the unit-test switch.
#
# --home DIR keeps HOME in DIR (emptied at the start, kept afterwards for inspection) instead
# of a temporary folder. Exit status: the command's; 125 when the session cannot start;
# 128+N after signal N. Nothing started here outlives the harness: every service runs in its
# own process group, the whole session runs in a private PID namespace that the kernel empties
# when the harness ends (where the system allows one; TAVREL_DESKTOP_PID_NAMESPACE=0 goes
# without), and a last sweep ends any process still carrying this session's
# TAVREL_DESKTOP_TMP. TAVREL_DESKTOP_STARTUP_TIMEOUT bounds each service's start (seconds).
set -euo pipefail

readonly HARNESS=$(readlink -f "${BASH_SOURCE[0]}")
readonly HARNESS_DIR=$(dirname "$HARNESS")
readonly STARTUP_TIMEOUT=${TAVREL_DESKTOP_STARTUP_TIMEOUT:-30}
readonly STOP_GRACE_SECONDS=5
readonly SETUP_FAILURE=125
# Marks a home folder the harness made, so --home never empties a folder it does not own.
readonly HOME_MARKER=.tavrel-desktop-home

say() { echo "harness: $*" >&2; }

fail_setup() {
    say "$*"
    exit "$SETUP_FAILURE"
}

# Service bookkeeping: names, process ids (each its own process group) and log files.
service_names=()
service_pids=()

# start_service NAME COMMAND...: starts COMMAND in its own process group, output to a log.
start_service() {
    local name=$1
    shift
    # Run straight from the fork, so $! is the service itself and leads its own process group;
    # it is sent TERM should the harness die without cleaning up.
    setsid setpriv --pdeathsig TERM -- "$@" >>"$LOG_DIR/$name.log" 2>&1 </dev/null &
    service_names+=("$name")
    service_pids+=("$!")
}

service_pid() {
    local i
    for i in "${!service_names[@]}"; do
        if [ "${service_names[$i]}" = "$1" ]; then
            echo "${service_pids[$i]}"
            return
        fi
    done
}

show_log() {
    local log="$LOG_DIR/$1.log"
    [ -s "$log" ] || return 0
    say "last lines of the $1 log:"
    tail -n 20 "$log" | sed "s/^/  $1: /" >&2
}

# wait_for NAME WHAT PROBE...: polls PROBE until it succeeds; fails naming the service when
# it exits or does not answer within the start-up time-out.
wait_for() {
    local name=$1 what=$2
    shift 2
    local pid deadline=$((SECONDS + STARTUP_TIMEOUT))
    pid=$(service_pid "$name")
    until "$@" >/dev/null 2>&1; do
        if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
            show_log "$name"
            fail_setup "$name exited before $what"
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            show_log "$name"
            fail_setup "$name: no answer within ${STARTUP_TIMEOUT}s ($what)"
        fi
        sleep 0.1
    done
}

# stop_group PID: TERM to the process group, KILL after a grace period.
stop_group() {
    local pid=$1 waited=0
    kill -TERM -- "-$pid" 2>/dev/null || return 0
    while kill -0 -- "-$pid" 2>/dev/null; do
        if [ "$waited" -ge $((STOP_GRACE_SECONDS * 10)) ]; then
            kill -KILL -- "-$pid" 2>/dev/null || true
            break
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    wait "$pid" 2>/dev/null || true
}

stop_services() {
    local i
    for ((i = ${#service_pids[@]} - 1; i >= 0; i--)); do
        stop_group "${service_pids[$i]}"
    done
    service_names=()
    service_pids=()
}

# A name is probed before it is called: a call to a name nobody owns yet would start a second
# copy of the service through bus activation.
name_has_owner() {
    output_has '   boolean true' bus_call --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner "string:$1"
}

file_has_line() { [ -s "$1" ] && grep -q . "$1"; }

# output_has TEXT COMMAND...: COMMAND succeeds and prints a line equal to TEXT.
output_has() {
    local wanted=$1 output
    shift
    output=$("$@") || return 1
    grep -qxF -- "$wanted" <<<"$output"
}

# Probes are bounded: a hung service must not hang the harness.
bus_call() {
    timeout 5 dbus-send --session --print-reply --reply-timeout=4000 "$@"
}

# ---------------------------------------------------------------------------------------------
# Outer stage: temporary folders and the X server, then the rest of the session.

signal_received=""

# Ends whatever escaped its process group (a daemon started by the command, say): every
# process of the session inherited this session's TAVREL_DESKTOP_TMP.
kill_stragglers() {
    local marker="TAVREL_DESKTOP_TMP=$ROOT/scratch" environ pids=()
    for environ in $(env -u TAVREL_DESKTOP_TMP grep -lzxF -- "$marker" /proc/[0-9]*/environ \
        2>/dev/null); do
        environ=${environ#/proc/}
        pids+=("${environ%/environ}")
    done
    [ ${#pids[@]} -eq 0 ] && return 0
    say "ending ${#pids[@]} process(es) left behind by the session"
    kill -KILL "${pids[@]}" 2>/dev/null || true
}

outer_cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    stop_services
    [ -z "${ROOT:-}" ] || kill_stragglers
    if [ -n "${ROOT:-}" ] && [ -d "$ROOT" ]; then
        rm -rf --one-file-system -- "$ROOT"
    fi
    if [ -n "$signal_received" ]; then
        exit $((128 + $(kill -l "$signal_received")))
    fi
    exit "$status"
}

# The session stage in outer numbering: the child of unshare, or the stage itself.
session_stage_pid() {
    local children="/proc/$1/task/$1/children"
    if [ "$IN_PID_NAMESPACE" = 1 ] && [ -r "$children" ]; then
        read -r first _ <"$children" || true
        echo "${first:-$1}"
    else
        echo "$1"
    fi
}

forward_signal() {
    signal_received=$1
    [ -n "${session_pid:-}" ] || exit $((128 + $(kill -l "$1")))
    kill -TERM "$(session_stage_pid "$session_pid")" 2>/dev/null || true
}

prepare_home() {
    local home=$1
    if [ -e "$home" ]; then
        [ -d "$home" ] || fail_setup "--home $home is not a folder"
        if [ -n "$(ls -A "$home")" ] && [ ! -e "$home/$HOME_MARKER" ]; then
            fail_setup "--home $home is not empty and was not made by this harness; refusing to empty it"
        fi
        rm -rf --one-file-system -- "$home"
    fi
    mkdir -p -m 0700 "$home"
    touch "$home/$HOME_MARKER"
}

start_x_server() {
    local cookie
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    # The server takes every cookie in its file whatever the display number, which is only
    # known once it has chosen a free one.
    touch "$ROOT/xserver.auth" "$ROOT/Xauthority"
    xauth -q -f "$ROOT/xserver.auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
    # The first free display, not a fixed one: clients try the abstract socket first, which
    # every X server of this network namespace shares, private socket folder or not.
    start_service Xvfb Xvfb -displayfd 3 -auth "$ROOT/xserver.auth" -nolisten tcp -noreset \
        -screen 0 1280x1024x24 3>"$ROOT/display"
    wait_for Xvfb "reporting its display number" file_has_line "$ROOT/display"
    DISPLAY=:$(head -n 1 "$ROOT/display")
    XAUTHORITY=$ROOT/Xauthority
    xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"
    export DISPLAY XAUTHORITY
    wait_for Xvfb "answering on $DISPLAY" timeout 5 xdpyinfo
}

# Fails early, naming what is missing, rather than half-way through the start-up.
require_programs() {
    local entry missing=()
    for entry in Xvfb:xvfb xauth:xauth xdpyinfo:x11-utils dbus-daemon:dbus dbus-send:dbus \
        gsettings:libglib2.0-bin /usr/libexec/at-spi-bus-launcher:at-spi2-core \
        pulseaudio:pulseaudio pactl:pulseaudio-utils gnome-keyring-daemon:gnome-keyring \
        /usr/bin/python3:python3 setpriv:util-linux unshare:util-linux mount:mount; do
        command -v "${entry%%:*}" >/dev/null 2>&1 || missing+=("${entry%%:*} (${entry#*:})")
    done
    [ ${#missing[@]} -eq 0 ] ||
        fail_setup "missing programs: ${missing[*]}; scripts/test installs every package needed"
}

# The session's X socket folder is its own: a server in another network namespace may take
# the session's display number (abstract sockets live in a network namespace), and in a shared
# /tmp/.X11-unix it replaces the session's socket file, the way in for the session's clients in
# network namespaces of their own. The outer stage moves into a private mount namespace, which
# the X server and every process of the session inherit, and mounts a folder of its own there.
enter_private_socket_folder() {
    if [ "${TAVREL_DESKTOP_STAGE:-}" != outer ]; then
        if unshare --mount --propagation private true >/dev/null 2>&1; then
            TAVREL_DESKTOP_STAGE=outer exec unshare --mount --propagation private -- \
                "$HARNESS" "$@"
        fi
        say "no private mount namespace here; the X socket folder /tmp/.X11-unix is shared"
        return
    fi
    unset TAVREL_DESKTOP_STAGE
    mkdir -p -m 1777 /tmp/.X11-unix
    mount -t tmpfs -o mode=1777,nosuid,nodev,noexec,size=64k tmpfs /tmp/.X11-unix ||
        say "cannot mount a private /tmp/.X11-unix; the X socket folder is shared"
}

pid_namespace_available() {
    [ "${TAVREL_DESKTOP_PID_NAMESPACE:-1}" != 0 ] || return 1
    unshare --pid --fork --mount-proc --kill-child true >/dev/null 2>&1
}

run_outer() {
    enter_private_socket_folder "$@"
    local home=""
    while [ $# -gt 0 ]; do
        case $1 in
            --home)
                [ $# -ge 2 ] || fail_setup "--home needs a folder"
                home=$(readlink -m "$2")
                shift 2
                ;;
            --) shift; break ;;
            -*) fail_setup "unknown option $1" ;;
            *) break ;;
        esac
    done
    [ $# -gt 0 ] || fail_setup "usage: harness.sh [--home DIR] [--] <command...>"
    require_programs

    trap outer_cleanup EXIT
    trap 'forward_signal INT' INT
    trap 'forward_signal TERM' TERM
    trap 'forward_signal HUP' HUP

    ROOT=$(mktemp -d "${TMPDIR:-/tmp}/tavrel-desktop.XXXXXX")
    chmod 0700 "$ROOT"
    LOG_DIR=$ROOT/logs
    mkdir -m 0700 "$LOG_DIR" "$ROOT/run" "$ROOT/scratch"
    home=${home:-$ROOT/home}
    prepare_home "$home"
    # Every process of the session carries this, which also lets a check find stragglers.
    export TAVREL_DESKTOP_TMP=$ROOT/scratch

    start_x_server

    IN_PID_NAMESPACE=0
    local launcher=(setsid setpriv --pdeathsig TERM --)
    if pid_namespace_available; then
        IN_PID_NAMESPACE=1
        # unshare holds TERM back, so it is killed outright; its child then gets TERM.
        launcher=(setsid setpriv --pdeathsig KILL -- unshare --pid --fork --mount-proc --kill-child=SIGTERM)
    else
        say "no private PID namespace here; relying on process groups"
    fi
    export TAVREL_DESKTOP_STAGE=session TAVREL_DESKTOP_ROOT=$ROOT TAVREL_DESKTOP_HOME=$home
    "${launcher[@]}" "$HARNESS" "$@" &
    session_pid=$!
    local status=0
    while :; do
        wait "$session_pid" && status=0 || status=$?
        kill -0 "$session_pid" 2>/dev/null || break
    done
    session_pid=""
    return "$status"
}

# ---------------------------------------------------------------------------------------------
# Session stage: buses, sound, keyring, then the command.

command_pid=""

session_cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    if [ -n "$command_pid" ]; then
        stop_group "$command_pid"
    fi
    if [ "$status" -ne 0 ] && [ "$status" -ne "$SETUP_FAILURE" ]; then
        local name
        for name in "${service_names[@]}"; do
            show_log "$name"
        done
    fi
    stop_services
    exit "$status"
}

start_session_bus() {
    start_service dbus-daemon dbus-daemon --session --nofork --nopidfile \
        --address="unix:path=$XDG_RUNTIME_DIR/bus" --print-address=3 3>"$ROOT/bus-address"
    wait_for dbus-daemon "printing its address" file_has_line "$ROOT/bus-address"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$ROOT/bus-address")
    export DBUS_SESSION_BUS_ADDRESS
    wait_for dbus-daemon "answering" \
        bus_call --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetId
}

a11y_enabled() {
    output_has '   variant       boolean true' bus_call --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Get string:org.a11y.Status string:IsEnabled
}

a11y_registry_answers() {
    local address
    address=$(bus_call --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
        sed -n 's/^ *string "\(.*\)"$/\1/p')
    [ -n "$address" ] || return 1
    dbus-send --bus="$address" --print-reply --reply-timeout=4000 \
        --dest=org.a11y.atspi.Registry /org/a11y/atspi/accessible/root \
        org.freedesktop.DBus.Properties.Get string:org.a11y.atspi.Accessible string:Name
}

start_accessibility_bus() {
    # The launcher keeps IsEnabled and this setting in step; toolkits read either.
    gsettings set org.gnome.desktop.interface toolkit-accessibility true
    start_service at-spi-bus-launcher /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1
    wait_for at-spi-bus-launcher "owning org.a11y.Bus" name_has_owner org.a11y.Bus
    bus_call --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
    wait_for at-spi-bus-launcher "reporting accessibility enabled" a11y_enabled
    wait_for at-spi-bus-launcher "starting the accessibility registry" a11y_registry_answers
}

default_source_is_mic() {
    output_has 'Default Source: tavrel_mic' timeout 5 pactl info
}

start_sound_server() {
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR/pulse" "$XDG_CONFIG_HOME/pulse"
    # Clients never start a server of their own behind the harness's back.
    echo "autospawn = no" >"$XDG_CONFIG_HOME/pulse/client.conf"
    PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
    export PULSE_SERVER
    local pipe=$ROOT/pulse-mic.pipe
    # Run as root it only warns; it is a private per-session server, not a system one.
    start_service pulseaudio pulseaudio -n --daemonize=no --exit-idle-time=-1 \
        --use-pid-file=no --realtime=no --high-priority=no --log-target=stderr \
        -L "module-native-protocol-unix socket=$XDG_RUNTIME_DIR/pulse/native" \
        -L "module-null-sink sink_name=tavrel_speaker" \
        -L "module-pipe-source source_name=tavrel_mic file=$pipe format=s16le rate=16000 channels=1"
    wait_for pulseaudio "answering" timeout 5 pactl info
    [ -p "$pipe" ] || fail_setup "pulseaudio did not create the microphone pipe $pipe"
    timeout 5 pactl set-default-source tavrel_mic
    timeout 5 pactl set-default-sink tavrel_speaker
    wait_for pulseaudio "making the microphone the default source" default_source_is_mic

    TAVREL_TEST_MIC_FIFO=$ROOT/mic.fifo
    mkfifo -m 0600 "$TAVREL_TEST_MIC_FIFO"
    export TAVREL_TEST_MIC_FIFO
    start_service virtual-mic /usr/bin/python3 "$HARNESS_DIR/virtual_mic.py" \
        --input "$TAVREL_TEST_MIC_FIFO" --output "$pipe" --ready-file "$ROOT/mic.ready"
    wait_for virtual-mic "opening the microphone pipes" test -e "$ROOT/mic.ready"
}

default_collection_unlocked() {
    local path
    path=$(bus_call --dest=org.freedesktop.secrets /org/freedesktop/secrets \
        org.freedesktop.Secret.Service.ReadAlias string:default |
        sed -n 's/^ *object path "\(.*\)"$/\1/p')
    [ -n "$path" ] && [ "$path" != / ] || return 1
    output_has '   variant       boolean false' bus_call --dest=org.freedesktop.secrets "$path" \
        org.freedesktop.DBus.Properties.Get string:org.freedesktop.Secret.Collection string:Locked
}

start_secret_service() {
    printf '%s' "tavrel-desktop" >"$ROOT/keyring.password"
    start_service gnome-keyring-daemon sh -c \
        'exec gnome-keyring-daemon --foreground --unlock --components=secrets <"$1"' \
        sh "$ROOT/keyring.password"
    wait_for gnome-keyring-daemon "owning org.freedesktop.secrets" \
        name_has_owner org.freedesktop.secrets
    wait_for gnome-keyring-daemon "unlocking its default collection" default_collection_unlocked
}

clean_environment() {
    unset NO_AT_BRIDGE WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS XCTestConfigurationFilePath \
        SESSION_MANAGER DBUS_STARTER_ADDRESS DBUS_STARTER_BUS_TYPE GNOME_KEYRING_CONTROL \
        SSH_AUTH_SOCK PULSE_COOKIE PULSE_CLIENTCONFIG
    if [ -z "${LANG:-}" ] && [ -z "${LC_ALL:-}" ]; then
        export LANG=C.UTF-8
    fi
    export HOME=$TAVREL_DESKTOP_HOME
    export XDG_CONFIG_HOME=$HOME/config XDG_DATA_HOME=$HOME/data XDG_CACHE_HOME=$HOME/cache
    export XDG_RUNTIME_DIR=$ROOT/run
    mkdir -p -m 0700 "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    export GTK_MODULES=gail:atk-bridge QT_QPA_PLATFORM=xcb XDG_SESSION_TYPE=x11
    export GSETTINGS_BACKEND=keyfile
}

run_session() {
    ROOT=$TAVREL_DESKTOP_ROOT
    LOG_DIR=$ROOT/logs
    unset TAVREL_DESKTOP_STAGE TAVREL_DESKTOP_ROOT
    trap session_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP

    clean_environment
    unset TAVREL_DESKTOP_HOME
    start_session_bus
    start_accessibility_bus
    start_sound_server
    start_secret_service

    setsid setpriv --pdeathsig TERM -- "$@" &
    command_pid=$!
    local status=0
    wait "$command_pid" || status=$?
    return "$status"
}

if [ "${TAVREL_DESKTOP_STAGE:-}" = session ]; then
    run_session "$@"
else
    run_outer "$@"
fi

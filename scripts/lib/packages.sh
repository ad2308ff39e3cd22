# Debian 12 packages Tavrel needs, and a helper that installs the missing ones.

BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qcoro-qt6-dev
    libatspi2.0-dev libsecret-1-dev libcurl4-openssl-dev libsqlite3-dev
    libx11-dev libxtst-dev libxi-dev libxcb1-dev libxcb-xkb-dev libxcb-xfixes0-dev libxcb-xinput-dev
    libpulse-dev libicu-dev libglib2.0-dev
)

RUN_PACKAGES=(
    qt6-qpa-plugins libqt6svg6 at-spi2-core xdg-utils
)

# What the unit tests and the desktop tests run against: a virtual X server, a session bus,
# the accessibility bus, a sound server, a Secret Service and a GTK window to dictate into.
TEST_PACKAGES=(
    qt6-qpa-plugins libqt6svg6
    xvfb xauth x11-utils x11-xserver-utils xdotool dbus dbus-x11 dbus-session-bus-common
    at-spi2-core
    libglib2.0-bin gsettings-desktop-schemas
    pulseaudio pulseaudio-utils gnome-keyring libsecret-tools
    espeak-ng sox python3 python3-gi gir1.2-gtk-3.0 gir1.2-atspi-2.0
    openssl ca-certificates iproute2 util-linux mount
    chromium firefox-esr
    xfce4-terminal xterm gir1.2-gtk-4.0
    openbox trayer python3-xlib xcompmgr
)

ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local install=(apt-get install -y --no-install-recommends "${missing[@]}")
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update
        DEBIAN_FRONTEND=noninteractive "${install[@]}"
    elif command -v sudo >/dev/null 2>&1; then
        sudo apt-get update
        sudo DEBIAN_FRONTEND=noninteractive "${install[@]}"
    else
        echo "Missing packages. Install them as root, then run this again:" >&2
        echo "  apt-get update && ${install[*]}" >&2
        exit 1
    fi
}

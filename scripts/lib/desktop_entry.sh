# Installs the user's desktop entry that makes Tavrel the handler of "tavrel:" links.

# Quotes one Exec argument by the desktop entry rules, then escapes it as a string value.
desktop_exec_quote() {
    local arg="${1//%/%%}"
    case "$arg" in
        *[[:space:]\"\'\\\>\<~\|\&\;\$\*\?\#\(\)\`]*)
            arg=$(printf '%s' "$arg" | sed -e 's/[\\"`$]/\\&/g')
            arg="\"$arg\""
            ;;
    esac
    printf '%s' "${arg//\\/\\\\}"
}

install_desktop_entry() {
    local binary="$1"
    local dir="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
    mkdir -p "$dir"
    local entry="$dir/tavrel.desktop"
    local tmp
    tmp=$(mktemp "$dir/.tavrel.desktop.XXXXXX")
    cat > "$tmp" <<ENTRY
[Desktop Entry]
Type=Application
Name=Tavrel
Comment=Dictation in any application
Exec=$(desktop_exec_quote "$binary") %u
Icon=audio-input-microphone
Terminal=false
Categories=Utility;Accessibility;
MimeType=x-scheme-handler/tavrel;
ENTRY
    mv "$tmp" "$entry"
    if command -v update-desktop-database >/dev/null 2>&1; then
        update-desktop-database "$dir" >/dev/null 2>&1 || true
    fi
    if command -v xdg-mime >/dev/null 2>&1; then
        xdg-mime default tavrel.desktop x-scheme-handler/tavrel >/dev/null 2>&1 || true
    fi
}

#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Scrivolt
# need, and only those that are missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools
    libqt6webenginecore6-bin libgl-dev
    qtkeychain-qt6-dev libsecret-1-0 libsodium-dev
    fonts-dejavu-core librsvg2-bin
)
if [ "${1:-}" = "--test" ]; then
    # Headless tests: a private D-Bus session with a real keyring, an X
    # server for screenshots, clang for the fuzzing and sanitizer runs, and
    # what checks the installed program folder: the menu entry validators and
    # the WebSockets the start-page probe talks to the browser through.
    packages+=(dbus dbus-x11 gnome-keyring xvfb xauth clang libclang-rt-14-dev
        desktop-file-utils appstream qt6-websockets-dev)
    # npm fetches the pinned web libraries that the browser tests build their
    # pages on (scripts/fetch-web-libraries.sh); any npm already installed will do.
    if ! command -v npm >/dev/null; then
        packages+=(nodejs npm)
    fi
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"

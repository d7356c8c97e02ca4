#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Scrivolt
# need, and only those that are missing. The names are those of the running
# release: where a package's name differs between releases, the first of its
# names that the release offers is taken (Debian 12 and 13, and the Ubuntu
# releases that share their packages).
set -euo pipefail

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
updated=false
update() {
    if ! $updated; then
        "${sudo[@]}" apt-get update
        updated=true
    fi
}
# (grep reads to the end: one that stopped at the first match could fail the
# pipe of a long record.)
installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep 'install ok installed' >/dev/null
}
offered() {
    apt-cache show --no-all-versions "$1" 2>/dev/null | grep '^Version:' >/dev/null
}
# Sets chosen to the first of the names given that is installed or that the
# release offers, reading the package lists afresh once when none is; to
# nothing where the release offers none of them.
choose() {
    local name
    chosen=
    for name in "$@"; do
        installed "$name" && { chosen=$name; return; }
    done
    for name in "$@"; do
        offered "$name" && { chosen=$name; return; }
    done
    if ! $updated; then
        update
        choose "$@"
    fi
}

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
    # ccache keeps the test builds' objects between runs.
    packages+=(dbus dbus-x11 gnome-keyring xvfb xauth clang
        desktop-file-utils appstream qt6-websockets-dev ccache)
    # The sanitizer and fuzzer runtimes of the release's own clang, under the
    # name that follows its version where there is one; where the release has
    # none of these names, clang's own packages hold them.
    choose libclang-rt-dev
    if [ -z "$chosen" ]; then
        clang_version=$(apt-cache show --no-all-versions clang 2>/dev/null |
            sed -n 's/^Depends:.*clang-\([0-9][0-9]*\).*/\1/p')
        if [ -n "$clang_version" ]; then
            choose "libclang-rt-$clang_version-dev"
        fi
    fi
    if [ -n "$chosen" ]; then
        packages+=("$chosen")
    fi
    # npm fetches the pinned web libraries that the browser tests build their
    # pages on (scripts/fetch-web-libraries.sh); any npm already installed will do.
    if ! command -v npm >/dev/null; then
        packages+=(nodejs npm)
    fi
fi

missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"

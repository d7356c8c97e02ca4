#!/usr/bin/env bash
# Runs scripts/test.sh again inside a Debian 13 (trixie) root, so that every
# test also runs against the Qt and the browser engine that release ships.
#
# The root is made with debootstrap from Debian's archive the first time and
# kept for the runs after it, with the packages test.sh installed there and
# its compiler cache: $SCRIVOLT_DEBIAN13_ROOT, /var/cache/scrivolt/debian13 by
# default. A root whose making did not finish is made again. What is built
# there is a copy of this working tree without its build folders, so the
# builds of this machine stay as they are.
#
# Needs root (through sudo when not run as root): debootstrap, the mounts
# and chroot do. The mounts live in a mount namespace of their own and end
# with the run, whatever way it ends.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [ "$(id -u)" -ne 0 ]; then
    exec sudo --preserve-env=CI,SCRIVOLT_FUZZ_SECONDS,SCRIVOLT_DEBIAN13_ROOT "$0" "$@"
fi

root=${SCRIVOLT_DEBIAN13_ROOT:-/var/cache/scrivolt/debian13}
mark=etc/scrivolt-debian13-root
mirror=http://deb.debian.org/debian
inside=/home/scrivolt

# One run at a time uses the root; a second one waits for the first. The
# lock is this script's alone: nothing started inside the root holds it.
mkdir -p "$(dirname "$root")"
exec 9>"$root.lock"
if ! flock -n 9; then
    echo "== Waiting for the run that uses $root"
    flock 9
fi

if [ ! -f "$root/$mark" ]; then
    echo "== Making the Debian 13 root in $root"
    # Debian's own keys check the archive, also on a system of another family.
    keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    if ! command -v debootstrap >/dev/null || [ ! -f "$keyring" ]; then
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
            debootstrap debian-archive-keyring
    fi
    rm -rf "$root.new"
    debootstrap --variant=minbase --keyring="$keyring" trixie "$root.new" "$mirror"
    # Marks the root as made, and tells test.sh inside that it runs there.
    echo "trixie" >"$root.new/$mark"
    rm -rf "$root"
    mv "$root.new" "$root"
fi

# The machine's own certificate authorities are trusted inside as outside, so
# npm reaches its registry from there wherever it does from here.
if [ -d /usr/local/share/ca-certificates ]; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp -a /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
fi
cp --remove-destination -L /etc/resolv.conf "$root/etc/resolv.conf"

rm -rf "${root:?}$inside"
mkdir -p "$root$inside"
tar -C "$top" --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=./.cache -cf - . |
    tar -C "$root$inside" -xf -

# In a mount namespace of its own: /proc, /sys, /dev and a fresh /dev/shm
# (the browser's shared memory) for the root, then the test script as root
# there. The compiler cache is the root's own and stays with it.
unshare --mount --propagation private -- bash -euo pipefail -c '
    root=$1
    inside=$2
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
    run() {
        chroot "$root" /usr/bin/env -i \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" \
            ${SCRIVOLT_FUZZ_SECONDS:+SCRIVOLT_FUZZ_SECONDS=$SCRIVOLT_FUZZ_SECONDS} \
            DEBIAN_FRONTEND=noninteractive \
            CCACHE_DIR=/var/cache/ccache CCACHE_BASEDIR="$inside" CCACHE_NOHASHDIR=1 \
            CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache \
            "$@"
    }
    if ! run sh -c "command -v ccache >/dev/null"; then
        run apt-get update
        run apt-get install -y --no-install-recommends ccache
    fi
    if run sh -c "command -v update-ca-certificates >/dev/null"; then
        run update-ca-certificates >/dev/null
    fi
    run "$inside/scripts/test.sh"
' bash "$root" "$inside" 9>&-

#!/usr/bin/env bash
# Proves the program folder a user keeps, from a built tree (default build/):
# installing into an empty folder and again over one that holds a profile and
# added links, which stay byte for byte as they were; the menu entry and
# metainfo for the installed folder; and the release archive, unpacked and
# started, and unpacked over the folder in use. Every program started here
# must load its start page.
#
#     scripts/check-package.sh [build dir]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build=$(cd "${1:-$top/build}" && pwd)
probe="$build/tests/package/start_page_probe"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Nothing here touches the user's own desktop, browser data or keyring files.
export XDG_DATA_HOME="$work/user/data" XDG_CONFIG_HOME="$work/user/config"
export XDG_CACHE_HOME="$work/user/cache"
export QT_QPA_PLATFORM=offscreen

die() {
    echo "check-package: $*" >&2
    exit 1
}
passed() { echo "-- package: $*"; }

[ -x "$probe" ] || die "$probe is missing: build with Qt WebSockets (Debian: qt6-websockets-dev)"
for tool in desktop-file-validate appstreamcli cpack; do
    command -v "$tool" >/dev/null || die "$tool is missing (scripts/install-deps.sh --test installs it)"
done

# What a program folder holds: its entries and their kinds, as the build lays
# them out. Tests may leave profiles in build/program/Info; only the top counts.
# Browser/ is made by the program on its first run and settings.txt when its
# window closes (a benchmark run from the build does both), never by the build.
layout() {
    (cd "$1" && find . -mindepth 1 -maxdepth 1 ! -name Browser ! -name settings.txt -printf '%y %P\n' |
        LC_ALL=C sort)
}
same_layout() {
    diff -u <(layout "$build/program") <(layout "$1") >&2 ||
        die "$1 is not laid out as $build/program"
}
# Content, size and modification time of everything that belongs to the user:
# a file rewritten with the same bytes still shows.
user_files() { (cd "$1" && find addedlinks.txt Info -printf '%y %p %s %T@\n' | LC_ALL=C sort &&
    find addedlinks.txt Info -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum); }
shipped_files_current() {
    for file in art.txt scrivolthelp.html; do
        cmp -s "$build/program/$file" "$1/$file" || die "$1/$file is not this version's"
    done
}
starts() { "$probe" "$1/scrivolt" 60 || die "the program in $1 did not load its start page"; }

# A space in the folder's name, as many users' folders have.
folder="$work/Scrivolt program"

echo "installing into an empty folder"
cmake --install "$build" --prefix "$folder" >/dev/null
same_layout "$folder"
shipped_files_current "$folder"
[ -d "$folder/Info" ] && [ -f "$folder/addedlinks.txt" ] && [ ! -s "$folder/addedlinks.txt" ] ||
    die "a new program folder needs an empty Info/ and an empty addedlinks.txt"
if grep -qx 'SCRIVOLT_DESKTOP_ENTRY:BOOL=OFF' "$build/CMakeCache.txt"; then
    [ ! -e "$XDG_DATA_HOME" ] || die "installing the program folder wrote into the user's data folder unasked"
fi
starts "$folder"
passed "installed into an empty folder, which starts"

echo "installing again over a folder in use"
printf 'My first article\r\nA summary\r\nThe body\r\n' >"$folder/Info/My first article.txt"
printf 'Second\r\n' >"$folder/Info/Second.txt"
printf 'kept as it is\n' >"$folder/Info/notes of my own"
printf 'https://example.org/submit\r\nhttps://example.net/add-article' >"$folder/addedlinks.txt"
# An older version's shipped files, which the new one must replace.
printf 'an older catalogue\r\n' >"$folder/art.txt"
printf '<p>an older help page</p>' >"$folder/scrivolthelp.html"
touch -d '2020-01-02 03:04:05' "$folder/addedlinks.txt" "$folder/Info"/* "$folder/Info"
user_files "$folder" >"$work/before"
cmake --install "$build" --prefix "$folder" >/dev/null
user_files "$folder" >"$work/after"
diff -u "$work/before" "$work/after" >&2 || die "installing again changed the user's files"
shipped_files_current "$folder"
same_layout "$folder"
starts "$folder"
user_files "$folder" >"$work/after"
diff -u "$work/before" "$work/after" >&2 || die "starting the program changed the user's files"
passed "installed over a folder in use: profiles and added links kept, program files replaced"

echo "adding the menu entry"
cmake --install "$build" --prefix "$folder" --component desktop_entry >/dev/null
entry="$XDG_DATA_HOME/applications/com.scrivolt.Scrivolt.desktop"
metainfo="$XDG_DATA_HOME/metainfo/com.scrivolt.Scrivolt.metainfo.xml"
desktop-file-validate "$entry" || die "$entry does not validate"
appstreamcli validate --no-net "$metainfo" >&2 || die "$metainfo does not validate"
grep -qxF "Exec=\"$folder/scrivolt\"" "$entry" || die "$entry does not start $folder/scrivolt"
for size in 16 32 48 256; do
    [ -s "$XDG_DATA_HOME/icons/hicolor/${size}x${size}/apps/com.scrivolt.Scrivolt.png" ] ||
        die "the ${size} px icon is missing"
done
passed "menu entry and metainfo for the installed folder validate"

echo "building and starting the release archive"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name="scrivolt-$version-Linux-$(uname -m)"
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
[ -f "$work/package/$name.tar.gz" ] ||
    die "cpack made $(ls "$work/package"/*.tar.gz 2>/dev/null || echo nothing), not $name.tar.gz"
mkdir "$work/unpacked"
tar -xzf "$work/package/$name.tar.gz" -C "$work/unpacked"
[ "$(ls "$work/unpacked")" = "$name" ] || die "the archive does not hold just the folder $name"
same_layout "$work/unpacked/$name"
shipped_files_current "$work/unpacked/$name"
starts "$work/unpacked/$name"
passed "release archive $name.tar.gz unpacks into a program folder that starts"

echo "unpacking the release archive over the folder in use, as the README says"
printf 'an older catalogue\r\n' >"$folder/art.txt"
user_files "$folder" >"$work/before"
tar -xzf "$work/package/$name.tar.gz" -C "$folder" --strip-components=1 \
    --exclude='*/addedlinks.txt' --exclude='*/Info'
user_files "$folder" >"$work/after"
diff -u "$work/before" "$work/after" >&2 || die "unpacking over the folder changed the user's files"
shipped_files_current "$folder"
passed "release archive unpacked over a folder in use keeps profiles and added links"

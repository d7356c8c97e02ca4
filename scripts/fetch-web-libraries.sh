#!/usr/bin/env bash
# Fetches the web libraries that the browser tests build their pages on, at
# fixed versions, from the npm registry into a folder of the build tree:
#   scripts/fetch-web-libraries.sh <folder>
# Each package is unpacked as it is published into <folder>/<name>/, and no
# package script runs. Editors that sites put together with a bundler (the
# React components) are installed with their dependencies in a scratch
# folder and bundled by esbuild, itself from npm, into <folder>/bundles/. A folder that already holds these
# versions is kept as it is, so a run without the network after one with it
# still has everything.
#
# When the registry cannot be reached the folder is left without its stamp
# file and the tests that need it say so and skip; under CI (CI=true) this is
# a failure instead.
set -uo pipefail

dest=${1:?usage: fetch-web-libraries.sh <folder>}

# folder name and package, with its exact version
libraries=(
    "react react@18.3.1"
    "react-dom react-dom@18.3.1"
    "vue vue@3.4.38"
    "jquery jquery@3.7.1"
    "jquery-validation jquery-validation@1.22.1"
    "tinymce-4 tinymce@4.9.11"
    "tinymce-6 tinymce@6.8.6"
    "tinymce-7 tinymce@7.9.1"
    "tinymce-8 tinymce@8.11.1"
    "ckeditor4 ckeditor4@4.22.1"
    "ckeditor5 @ckeditor/ckeditor5-build-classic@44.3.0"
    "quill quill@2.0.3"
    "quill-1 quill@1.3.7"
    "summernote summernote@0.9.1"
    "suneditor suneditor@3.3.3"
    "jodit jodit@4.18.7"
    "easymde easymde@2.21.0"
    "toastui-editor @toast-ui/editor@3.2.2"
    "trix trix@2.1.19"
    "trumbowyg trumbowyg@2.31.0"
    "prosemirror-commands prosemirror-commands@1.7.2"
    "prosemirror-history prosemirror-history@1.5.3"
    "prosemirror-inputrules prosemirror-inputrules@1.7.0"
    "prosemirror-keymap prosemirror-keymap@1.2.3"
    "prosemirror-model prosemirror-model@1.26.0"
    "prosemirror-state prosemirror-state@1.4.4"
    "prosemirror-transform prosemirror-transform@1.14.0"
    "prosemirror-view prosemirror-view@1.46.0"
    "orderedmap orderedmap@2.1.1"
    "rope-sequence rope-sequence@1.3.4"
    "w3c-keyname w3c-keyname@2.2.8"
    "codemirror-view @codemirror/view@6.44.5"
    "codemirror-state @codemirror/state@6.7.6"
    "style-mod style-mod@4.1.5"
    "crelt crelt@1.0.7"
    "find-cluster-break @marijn/find-cluster-break@1.0.4"
    "squire squire-rte@2.4.11"
    "dompurify dompurify@3.5.3"
    "editorjs @editorjs/editorjs@2.31.7"
    "ace ace-builds@1.45.2"
    "wangeditor @wangeditor/editor@5.1.23"
    "medium-editor medium-editor@5.23.3"
    "froala froala-editor@5.4.0"
    "monaco-editor monaco-editor@0.58.0"
)

# What the bundles are made of, installed together; the pages that use them
# are in tests/filler/editor_bundles/ (with what they share in its common/
# folder, and the Svelte pages, which Svelte's compiler builds, in its
# svelte/ folder). The block editor's packages are pinned
# as one release: a newer @wordpress/core-data would bring a second copy of
# the block editor with it. Its image processing in the browser
# (@wordpress/vips, some 15 MB, loaded only when an image is uploaded) stays
# out of the bundle, as a site would load it apart.
bundled=(
    react@18.3.1 react-dom@18.3.1
    draft-js@0.11.7
    react-quill@2.0.0
    ckeditor5@49.2.0 @ckeditor/ckeditor5-react@11.2.0
    @wordpress/block-editor@17.1.0 @wordpress/block-library@11.0.0
    @wordpress/components@40.1.0 @wordpress/blocks@16.1.0
    @wordpress/element@8.8.0 @wordpress/data@10.56.0 @wordpress/core-data@8.0.0
    lexical@0.53.0 @lexical/react@0.53.0 @lexical/html@0.53.0
    slate@0.147.7 slate-react@0.146.1 slate-history@0.115.0 slate-dom@0.147.3
    @milkdown/kit@7.23.0
    bytemd@1.22.0
    @tiptap/core@3.35.4 @tiptap/pm@3.35.4 @tiptap/starter-kit@3.35.4
    @tiptap/react@3.35.4 @tiptap/vue-3@3.35.4 @floating-ui/dom@1.8.1
    vue@3.5.49 @ckeditor/ckeditor5-vue@8.1.1 @tinymce/tinymce-vue@6.3.0 @tinymce/tinymce-react@6.3.0
    @vueup/vue-quill@1.5.5 react-quill-new@3.8.3 quill-delta@5.1.0
    @uiw/react-md-editor@4.2.6 md-editor-v3@7.0.0
    jodit-react@5.5.18 jodit@4.18.7
    platejs@53.5.2
    @angular/core@22.3.4 @angular/common@22.3.4 @angular/compiler@22.3.4
    @angular/platform-browser@22.3.4 @angular/forms@22.3.4 rxjs@7.8.2
    @tinymce/tinymce-angular@9.1.1 @ckeditor/ckeditor5-angular@11.1.2
    svelte@5.65.0 @tinymce/tinymce-svelte@4.0.0 esbuild-svelte@0.9.5
    esbuild@0.28.2
)

# BlockNote, bundled on its own: its optional collaboration packages ask for
# prereleases that nothing else here can agree with, so it is installed
# without them, beside its own React and Mantine.
bundled_apart_entries=(blocknote.js)
bundled_apart=(
    react@18.3.1 react-dom@18.3.1
    @blocknote/core@0.57.0 @blocknote/react@0.57.0 @blocknote/mantine@0.57.0
    @mantine/core@8.3.18 @mantine/hooks@8.3.18
    esbuild@0.28.2
)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
entries="$here/../tests/filler/editor_bundles"

stamp="$dest/versions.txt"
wanted=$( (printf '%s\n' "${libraries[@]}" "${bundled[@]}" "${bundled_apart[@]}"; cat "$entries"/*.js "$entries"/common/*.js "$entries"/svelte/*) | sha256sum | cut -d' ' -f1)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    exit 0
fi

fail() {
    echo "fetch-web-libraries: $*" >&2
    if [ "${CI:-}" = "true" ]; then
        exit 1
    fi
    echo "fetch-web-libraries: the tests that need these libraries will be skipped" >&2
    exit 0
}

command -v npm >/dev/null || fail "npm is not installed (scripts/install-deps.sh --test installs it)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/packed" "$work/unpacked"

for entry in "${libraries[@]}"; do
    folder=${entry%% *}
    package=${entry#* }
    # --prefer-offline answers from npm's own cache when it can.
    if ! tarball=$(cd "$work/packed" && npm pack --silent --prefer-offline --ignore-scripts \
        "$package" 2>"$work/npm.log" | tail -n 1) || [ ! -f "$work/packed/$tarball" ]; then
        cat "$work/npm.log" >&2
        fail "could not fetch $package from the npm registry"
    fi
    mkdir -p "$work/unpacked/$folder"
    tar -xzf "$work/packed/$tarball" -C "$work/unpacked/$folder" --strip-components=1 \
        || fail "could not unpack $package"
done

# Installs packages into a scratch folder and bundles entry files there:
#   bundle <folder> <npm option or ""> <entry files, space-parted> <packages...>
bundle() {
    local folder=$1 option=$2 files=$3
    shift 3
    mkdir -p "$folder/entries"
    echo '{"name": "editor-bundles", "private": true}' >"$folder/package.json"
    if ! (cd "$folder" && npm install --silent --no-audit --no-fund --ignore-scripts --prefer-offline \
        ${option:+"$option"} "$@") >"$work/npm.log" 2>&1; then
        cat "$work/npm.log" >&2
        fail "could not install the packages to bundle from the npm registry"
    fi
    cp -r "$entries"/common "$folder/entries/"
    local file
    for file in $files; do
        cp "$entries/$file" "$folder/entries/"
    done
    (cd "$folder" && node_modules/.bin/esbuild entries/*.js --bundle --minify --format=iife \
        --define:process.env.NODE_ENV='"production"' --define:global=globalThis --log-level=warning \
        --external:@wordpress/vips --outdir="$work/unpacked/bundles") || fail "could not bundle the editors"
}

together=""
for file in "$entries"/*.js; do
    file=$(basename "$file")
    [[ " ${bundled_apart_entries[*]} " == *" $file "* ]] || together="$together $file"
done
bundle "$work/bundle" "" "$together" "${bundled[@]}"
cp -r "$entries"/svelte "$work/bundle/entries/" \
    && (cd "$work/bundle" && node entries/svelte/build.mjs "$work/unpacked/bundles") \
    || fail "could not bundle the Svelte pages"
bundle "$work/bundle-apart" --legacy-peer-deps "${bundled_apart_entries[*]}" "${bundled_apart[@]}"
# CKEditor 5 as a page loads it without a bundler.
mkdir -p "$work/unpacked/ckeditor5-49"
cp -r "$work/bundle/node_modules/ckeditor5/dist/browser" "$work/unpacked/ckeditor5-49/" \
    || fail "could not copy CKEditor 5"

# Swap the whole set in at once, so a folder never mixes two sets.
rm -rf "$dest.new"
mkdir -p "$(dirname "$dest")"
mv "$work/unpacked" "$dest.new" || fail "could not write $dest"
printf '%s\n' "$wanted" >"$dest.new/versions.txt"
rm -rf "$dest"
mv "$dest.new" "$dest" || fail "could not write $dest"
echo "fetch-web-libraries: ${#libraries[@]} packages and $((${#bundled[@]} + ${#bundled_apart[@]})) bundled in $dest"

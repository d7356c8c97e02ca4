#!/usr/bin/env bash
# Writes tests/data/forms-frozen/labels.sha256: for each page of the frozen
# part of the form collection, the SHA-256 of its labels (the data-expect
# values in document order, each ended by a line feed) and of its bytes, then
# one SHA-256 over those lines. test_frozen_forms fails whenever a page or a
# label differs from what this file holds, so a page and its hashes change in
# one commit, never one without the other.
set -euo pipefail

folder=${1:-$(cd "$(dirname "$0")/.." && pwd)/tests/data/forms-frozen}
cd "$folder"

lines=$(find . -mindepth 2 -name '*.html' -type f | sed 's|^\./||' | LC_ALL=C sort |
    while IFS= read -r page; do
        labels=$( (grep -o 'data-expect="[^"]*"' "$page" || true) |
            sed 's/^data-expect="//; s/"$//' | sha256sum | cut -d' ' -f1)
        bytes=$(sha256sum "$page" | cut -d' ' -f1)
        printf '%s %s %s\n' "$labels" "$bytes" "$page"
    done)

{
    echo "# The frozen part of the form collection: the SHA-256 of each page's labels"
    echo "# (its data-expect values in document order, one a line) and of its bytes,"
    echo "# then one over those lines. Written by scripts/frozen-labels.sh."
    printf '%s\n' "$lines"
    printf 'manifest %s\n' "$(printf '%s\n' "$lines" | sha256sum | cut -d' ' -f1)"
} >labels.sha256

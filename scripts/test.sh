#!/usr/bin/env bash
# Installs what is missing, builds Scrivolt and runs every test headless.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$top/scripts/install-deps.sh" --test
configure_and_build "$top/build"

export QT_QPA_PLATFORM=offscreen
"$top/scripts/with-keyring.sh" \
    ctest --test-dir "$top/build" --output-on-failure -j "$jobs"

#!/usr/bin/env bash
# Installs what is missing, builds Scrivolt, installs it into a folder of
# your own (~/Scrivolt, or the folder given) and starts it from there. The
# profiles, submissions.csv, the site memory and the settings live in that
# folder beside the program, never in build/: removing the build removes
# none of them, and the next run installs over the folder without touching
# them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

folder=${1:-$HOME/Scrivolt}

"$top/scripts/install-deps.sh"
configure_and_build "$top/build"
cmake --install "$top/build" --prefix "$folder"
exec "$folder/scrivolt"

#!/usr/bin/env bash
# Installs what is missing, builds Scrivolt and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$top/scripts/install-deps.sh"
configure_and_build "$top/build"
exec "$top/build/program/scrivolt"

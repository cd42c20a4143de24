#!/usr/bin/env bash
# Installs what the build needs (Debian), builds into build/ and runs the tests headless.
# Its exit status is the tests'.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts/deps.sh
install_deps
configure_and_build
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"

#!/usr/bin/env bash
# Installs what is missing (Debian), builds into build/ and starts the host program on the
# embedded demo database (build/bin/demo.db, made on the first start). Arguments go to the
# host program, for example: ./run.sh --open 201 --rights 高权限
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts/deps.sh
install_deps
configure_and_build
exec ./build/bin/textile-host "$@"

#!/usr/bin/env bash
# Installs what the build needs (Debian), builds into build/, starts a throwaway PostgreSQL
# server for the server tests (removed on exit, also when tests fail) and runs the tests
# headless. Its exit status is the tests'.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts/deps.sh
source ./scripts/pgcluster.sh
install_deps
configure_and_build
start_pg_cluster
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"

#!/usr/bin/env bash
# Installs what is needed, builds, installs Zandrel for this user
# (scripts/install.sh, default ~/.local/opt/zandrel) and starts the installed program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build -DZANDREL_BUILD_TESTS=OFF -DZANDREL_BUILD_BENCH=OFF
prefix="${HOME}/.local/opt/zandrel"
scripts/install.sh --prefix "$prefix" --build-dir build
exec "$prefix/zandrel" "$@"

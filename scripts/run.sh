#!/usr/bin/env bash
# Installs what is needed, builds, and starts Zandrel.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build -DZANDREL_BUILD_TESTS=OFF -DZANDREL_BUILD_BENCH=OFF
exec build/zandrel "$@"

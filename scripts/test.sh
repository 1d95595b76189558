#!/usr/bin/env bash
# Installs what is needed, checks formatting, builds with warnings as errors, and runs
# the whole test suite twice: once in a normal build, once under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

scripts/format.sh --check

export QT_QPA_PLATFORM=offscreen
scripts/build.sh build -DZANDREL_WERROR=ON
(cd build && ctest --output-on-failure -j"$(nproc)")

scripts/build.sh build-asan -DZANDREL_WERROR=ON -DZANDREL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
(cd build-asan && ctest --output-on-failure -j"$(nproc)")

#!/usr/bin/env bash
# Static checks with clang-tidy over the project's own sources, using the
# compile commands of a build (default: build). Exits non-zero on findings.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
command -v run-clang-tidy >/dev/null || { echo "lint: install clang-tidy" >&2; exit 2; }
[ -f "$dir/compile_commands.json" ] || scripts/build.sh "$dir"
out=$(run-clang-tidy -quiet -p "$dir" -j"$(nproc)" "$PWD/src/" 2>/dev/null | grep -E '(warning|error):' | sort -u || true)
if [ -n "$out" ]; then
  printf '%s\n' "$out"
  exit 1
fi
echo "lint: no findings"

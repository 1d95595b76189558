#!/usr/bin/env bash
# Runs two builds of bench_textfiles alternately and prints the median time of the
# whole import into the Text tab's box (read + decode + box) for each, and their ratio.
#   bench/compare_textfiles.sh REFERENCE_BENCH NEW_BENCH [runs] [megabytes]
set -euo pipefail
ref="$1"; new="$2"; runs="${3:-5}"; mb="${4:-20}"
import_ms() {  # the sum of the three import steps of one run
  "$1" "$mb" 2>/dev/null | awk '/^read file|^decode \+ split|^text box/ { s += $(NF-1) } END { print s }'
}
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
r=(); n=()
for ((i = 0; i < runs; i++)); do
  r+=("$(import_ms "$ref")")
  n+=("$(import_ms "$new")")
done
rm_=$(printf '%s\n' "${r[@]}" | median); nm=$(printf '%s\n' "${n[@]}" | median)
echo "reference runs (ms): ${r[*]}"
echo "new runs (ms):       ${n[*]}"
awk -v a="$rm_" -v b="$nm" 'BEGIN { printf "median %s MB import: reference %.0f ms, new %.0f ms, ratio %.3f\n", '"$mb"', a, b, b / a }'

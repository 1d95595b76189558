#!/usr/bin/env bash
# Builds a Release tree and measures the cipher and file runs against OpenSSL:
# block routine throughput, a 256 MiB file through zandrel-cli and openssl enc
# (byte-identical check), peak memory of 1 MiB and 1 GiB runs, and the File tab's
# run offscreen (time, largest event-loop gap, Cancel latency), and a batch of four
# files on two threads against four single runs.
# Large files go to a temporary folder under /tmp and are removed at the end.
#
# Usage: scripts/bench.sh [cipher] [batch] [file]   (no argument: every section)
#
# The kernel shares the CPU equally between login sessions (autogroups), so on a
# machine that others use too, a session gets about one core's share however many
# threads it runs. BENCH_AUTOGROUP_NICE=-15 (as root) runs the script in a session
# of its own with that larger share, so that both cores can be measured.
set -euo pipefail
if [[ -n ${BENCH_AUTOGROUP_NICE:-} && -z ${ZANDREL_BENCH_SESSION:-} ]]; then
    exec setsid --wait env ZANDREL_BENCH_SESSION=1 bash -c \
        'echo "$1" > /proc/self/autogroup && exec bash "$2" "${@:3}"' _ "$BENCH_AUTOGROUP_NICE" "$0" "$@" </dev/null
fi
cd "$(dirname "$0")/.."
root=$PWD
build="$root/build-release"
sections=" ${*:-cipher batch file} "
want() { [[ $sections == *" $1 "* ]]; }

targets=(zandrel-cli bench_rc4)
if want file; then targets+=(bench_filerun bench_gui_run); fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZANDREL_BUILD_TESTS=OFF -DZANDREL_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >/dev/null

work=$(mktemp -d /tmp/zandrel-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
cli="$build/zandrel-cli"
gui="$build/bench/bench_gui_run"
ossl=(openssl enc -rc4 -provider legacy -provider default)
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

password='Sixteen-char-pw!'               # 16 characters: the same 16-byte RC4 key
printf '%s\n' "$password" > "$work/pw"
key=$(printf '%s' "$password" | od -An -tx1 | tr -d ' \n')

# Best (lowest) of three wall-clock times of a command, in seconds.
best_of_3() {
    local best="" t
    for _ in 1 2 3; do
        rm -f "$work/out"
        sync
        /usr/bin/time -f '%e' -o "$work/time" "$@" >/dev/null 2>&1
        t=$(tail -1 "$work/time")
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    done
    echo "$best"
}
peak_kb() { /usr/bin/time -f '%M' -o "$work/time" "$@" >/dev/null 2>&1; tail -1 "$work/time"; }

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now_ns() { date +%s%N; }

if want cipher; then
    # Both sides by CPU time on 16 KiB blocks, one after the other, five times; the
    # ratio of each pair, then their median.
    echo "== Cipher core: CryptBlock against openssl speed -evp rc4 (16 KiB blocks)"
    ratios=()
    for round in 1 2 3 4 5; do
        o=$(openssl speed -evp rc4 -provider legacy -provider default -bytes 16384 -seconds 2 2>/dev/null |
            awk '/^RC4/ { v=$NF; sub(/k$/, "", v); printf "%.1f", v * 1000 / 1e6 }')
        z=$("$build/bench/bench_rc4" --benchmark_filter='BM_CryptBlock/16384$' --benchmark_min_time=2 \
              --benchmark_format=json 2>/dev/null |
            python3 -c 'import json,sys; b=json.load(sys.stdin)["benchmarks"][0]; print("%.1f" % (b["bytes_per_second"]/1e6))')
        r=$(awk -v a="$z" -v b="$o" 'BEGIN { printf "%.3f", a / b }')
        ratios+=("$r")
        echo "round $round: openssl $o MB/s, CryptBlock $z MB/s, ratio $r"
    done
    echo "median ratio CryptBlock / openssl:  $(printf '%s\n' "${ratios[@]}" | median)  (bar: >= 0.95)"
    "$build/bench/bench_rc4" --benchmark_filter='BM_CryptByte' 2>/dev/null | tail -1
fi

if want batch; then
    # Four 96 MiB files: four single runs one after another, against one batch on
    # two threads. Nine rounds, the order swapped every round, each side after a
    # sync and with fresh outputs; the ratio of each round, then their median.
    echo "== Batch: crypt --out-dir -j 2 on four 96 MiB files against four single runs"
    mkdir -p "$work/batch-in"
    for n in 1 2 3 4; do head -c 96M /dev/urandom > "$work/batch-in/f$n"; done
    singles() {
        rm -rf "$work/single"; mkdir -p "$work/single"; sync
        local t0; t0=$(now_ns)
        for n in 1 2 3 4; do
            "$cli" crypt "$work/batch-in/f$n" "$work/single/f$n" --password-file "$work/pw" --quiet
        done
        awk -v a="$t0" -v b="$(now_ns)" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'
    }
    batch() {
        rm -rf "$work/batch"; sync
        local t0; t0=$(now_ns)
        "$cli" crypt --out-dir "$work/batch" -j 2 "$work/batch-in"/f{1,2,3,4} --password-file "$work/pw" --quiet
        awk -v a="$t0" -v b="$(now_ns)" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'
    }
    ratios=()
    for round in 1 2 3 4 5 6 7 8 9; do
        if (( round % 2 )); then single=$(singles); batch=$(batch); else batch=$(batch); single=$(singles); fi
        r=$(awk -v a="$batch" -v b="$single" 'BEGIN { printf "%.3f", a / b }')
        ratios+=("$r")
        echo "round $round: four single runs $single s, batch -j 2 $batch s, ratio $r"
    done
    same=yes
    for n in 1 2 3 4; do cmp -s "$work/single/f$n" "$work/batch/f$n" || same=NO; done
    echo "byte-identical to single runs: $same"
    echo "median ratio batch / singles:       $(printf '%s\n' "${ratios[@]}" | median)  (bar: <= 0.65)"
    rm -rf "$work/batch-in" "$work/single" "$work/batch"
fi

if ! want file; then exit 0; fi

echo "== 256 MiB file (best of 3, fresh output each time)"
head -c 256M /dev/urandom > "$work/in256"
t_ossl=$(best_of_3 "${ossl[@]}" -K "$key" -in "$work/in256" -out "$work/out")
t_cli=$(best_of_3 "$cli" crypt "$work/in256" "$work/out" --password-file "$work/pw")
"${ossl[@]}" -K "$key" -in "$work/in256" -out "$work/ossl.out"
"$cli" crypt "$work/in256" "$work/cli.out" --password-file "$work/pw"
if cmp -s "$work/ossl.out" "$work/cli.out"; then same=yes; else same=NO; fi
rm -f "$work/ossl.out" "$work/cli.out"
rm -f "$work/out"
gui_line=$("$gui" "$work/in256" "$work/out" "$password")
t_gui=$(awk '/^run_seconds/ { print $2 }' <<<"$gui_line")
gap=$(awk '/^max_gap_ms/ { print $2 }' <<<"$gui_line")
rm -f "$work/out"
echo "openssl enc -rc4:         $t_ossl s"
echo "zandrel-cli crypt:        $t_cli s"
echo "byte-identical:           $same"
echo "File tab offscreen:       $t_gui s (x$(awk -v a="$t_gui" -v b="$t_cli" 'BEGIN { printf "%.2f", a / b }') of the CLI)"
echo "largest event-loop gap:   $gap ms"

echo "== Peak memory, 1 MiB against 1 GiB"
head -c 1M /dev/urandom > "$work/in1m"
truncate -s 1G "$work/in1g"
cli_small=$(peak_kb "$cli" crypt "$work/in1m" "$work/out" --password-file "$work/pw"); rm -f "$work/out"
cli_large=$(peak_kb "$cli" crypt "$work/in1g" "$work/out" --password-file "$work/pw"); rm -f "$work/out"
gui_small=$(peak_kb "$gui" "$work/in1m" "$work/out" "$password"); rm -f "$work/out"
gui_large=$(peak_kb "$gui" "$work/in1g" "$work/out" "$password"); rm -f "$work/out"
echo "zandrel-cli:              ${cli_small} KiB / ${cli_large} KiB (+$(( (cli_large - cli_small) / 1024 )) MiB)"
echo "File tab offscreen:       ${gui_small} KiB / ${gui_large} KiB (+$(( (gui_large - gui_small) / 1024 )) MiB)"

echo "== Cancel (1 GiB run, Cancel clicked after 300 ms)"
"$gui" "$work/in1g" "$work/out" "$password" 300 | grep -E 'cancel_latency_ms|max_gap_ms'
if [ -e "$work/out" ]; then echo "output left behind: YES"; else echo "output left behind: no"; fi

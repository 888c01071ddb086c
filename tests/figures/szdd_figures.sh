#!/bin/sh
# Expansion throughput of our SZDD decoder against msexpand (Debian's mscompress package) on a
# 50 MB file compressed by mscompress: both expand the same file into a new one, five runs each,
# medians compared in the same run. Usage: sh tests/figures/szdd_figures.sh [megabytes]
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
megabytes=${1:-50}
work=$root/build/figures/szdd
ours=$root/build/native/tests/bench/szdd_expand
mkdir -p "$work"
command -v msexpand >/dev/null || { echo "msexpand missing: apt-get install mscompress"; exit 1; }
[ -x "$ours" ] || cmake --build --preset native --target szdd_expand >/dev/null
# Text-like data with repeats and some noise, so that both literals and references occur.
python3 - "$work/data.bin" "$megabytes" <<'PY'
import random, sys
random.seed(7)
words = [bytes(random.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(random.randint(2, 9)))
         for _ in range(4000)]
out, size, target = [], 0, int(sys.argv[2]) * 1024 * 1024
while size < target:
    line = b" ".join(random.choice(words) for _ in range(12)) + b"\r\n"
    if random.random() < 0.1:
        line += random.randbytes(40)
    out.append(line)
    size += len(line)
open(sys.argv[1], "wb").write(b"".join(out)[:target])
PY
rm -f "$work/data.bin_"
mscompress "$work/data.bin"
echo "data: $(stat -c %s "$work/data.bin") bytes, compressed $(stat -c %s "$work/data.bin_")"
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
time_runs() {
  for i in 1 2 3 4 5; do
    rm -f "$work/out"
    start=$(date +%s%N)
    sh -c "$1"
    end=$(date +%s%N)
    echo $(( (end - start) / 1000 ))
  done | median
}
# msexpand expands standard input to standard output; ours writes the named file.
theirs_us=$(time_runs "msexpand < '$work/data.bin_' > '$work/out'")
cmp -n "$(stat -c %s "$work/data.bin")" "$work/out" "$work/data.bin"
ours_us=$(time_runs "'$ours' '$work/data.bin_' '$work/out'")
cmp "$work/out" "$work/data.bin"
awk -v mb="$megabytes" -v t="$theirs_us" -v o="$ours_us" 'BEGIN {
  printf "msexpand: %.1f ms (%.0f MB/s)\nours:     %.1f ms (%.0f MB/s)\nthroughput ratio ours/msexpand: %.2fx\n",
    t / 1000, mb / (t / 1e6), o / 1000, mb / (o / 1e6), t / o }'

#!/bin/sh
# Expansion throughput of our SZDD decoder against msexpand (Debian's mscompress package) on a
# 50 MB file compressed by mscompress: both expand the same file into a new one
# in the same run (ours five times, the median). Usage: sh tests/figures/szdd_figures.sh [megabytes]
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
# Microseconds of one run of a shell command.
time_once() {
  start=$(date +%s%N)
  sh -c "$1"
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
# msexpand writes NAME for NAME_ beside it, a byte at a time (minutes for 50 MB): one run.
mkdir -p "$work/msexpand"
cp "$work/data.bin_" "$work/msexpand/"
rm -f "$work/msexpand/data.bin"
theirs_us=$(time_once "cd '$work/msexpand' && msexpand data.bin_")
cmp "$work/msexpand/data.bin" "$work/data.bin"
ours_us=$(for i in 1 2 3 4 5; do time_once "'$ours' '$work/data.bin_' '$work/out'"; done | median)
cmp "$work/out" "$work/data.bin"
awk -v mb="$megabytes" -v t="$theirs_us" -v o="$ours_us" 'BEGIN {
  printf "msexpand: %.1f ms (%.1f MB/s)\nours:     %.1f ms (%.1f MB/s, median of 5)\nthroughput ratio ours/msexpand: %.1fx\n",
    t / 1000, mb / (t / 1e6), o / 1000, mb / (o / 1e6), t / o }'

#!/bin/sh
# Builds the fuzz targets with clang's libFuzzer (plus ASan and UBSan) and runs each briefly
# on its kept corpus. Usage: tests/fuzz/run.sh [seconds per target]
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/build/fuzz
seconds=${1:-20}
mkdir -p "$out"
flags="-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I$root"
clang++ $flags -o "$out/record_fuzz" "$root/tests/fuzz/record_fuzz.cpp" \
  "$root/keyboard/window/record_format.cpp" "$root/keyboard/window/help_text.cpp" \
  "$root/platform/posix/text_iconv.cpp"
clang++ $flags -o "$out/szdd_fuzz" "$root/tests/fuzz/szdd_fuzz.cpp" "$root/platform/lz/szdd.cpp"
clang++ $flags -o "$out/script_fuzz" "$root/tests/fuzz/script_fuzz.cpp" "$root"/setup/install/*.cpp \
  "$root"/setup/util/*.cpp "$root/platform/text_mapping.cpp" "$root/platform/profile_document.cpp" \
  "$root/platform/private_profile.cpp" "$root"/platform/posix/*.cpp
clang++ $flags -o "$out/profile_fuzz" "$root/tests/fuzz/profile_fuzz.cpp" \
  "$root/platform/profile_document.cpp" "$root/platform/posix/text_iconv.cpp"
for target in record szdd script profile; do
  work=$out/${target}_corpus
  mkdir -p "$work"
  "$out/${target}_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=5 "$work" \
    "$root/tests/fuzz/corpus/$target" 2>&1 | tail -n 1
done

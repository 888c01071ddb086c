#!/bin/sh
# Builds the fuzz targets with clang's libFuzzer (plus ASan and UBSan) and runs each briefly
# on its kept corpus. Usage: tests/fuzz/run.sh [seconds per target]
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/build/fuzz
seconds=${1:-20}
mkdir -p "$out"
# The simulated back end's file services (drives, search, files, checksums, their faults,
# texts), without its windows.
sim_files=""
for f in digest drives file_faults file_search file_system system_message text whole_file; do
  sim_files="$sim_files $root/platform/sim/$f.cpp"
done
flags="-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I$root"
clang++ $flags -o "$out/record_fuzz" "$root/tests/fuzz/record_fuzz.cpp" \
  "$root/keyboard/record/record_format.cpp" "$root/keyboard/record/help_text.cpp" \
  "$root/platform/sim/text.cpp" "$root/platform/core/text.cpp"
# The whole of keyboard/record: the MIDI file's reading, track choice and record building.
clang++ $flags -o "$out/midi_fuzz" "$root/tests/fuzz/midi_file_fuzz.cpp" "$root"/keyboard/record/*.cpp \
  "$root/platform/sim/text.cpp" "$root/platform/core/text.cpp"
clang++ $flags -o "$out/szdd_fuzz" "$root/tests/fuzz/szdd_fuzz.cpp" "$root/platform/files/lz/szdd.cpp"
clang++ $flags -o "$out/szdd_encode_fuzz" "$root/tests/fuzz/szdd_encode_fuzz.cpp" \
  "$root/setup/package/szdd_encoder.cpp" "$root/platform/files/lz/szdd.cpp"
clang++ $flags -o "$out/script_fuzz" "$root/tests/fuzz/script_fuzz.cpp" "$root"/setup/install/script/*.cpp \
  "$root"/setup/util/*.cpp "$root/platform/core/text_mapping.cpp" \
  "$root"/platform/files/*.cpp "$root/platform/core/text.cpp" \
  "$root/platform/core/error.cpp" $sim_files -lnettle
clang++ $flags -o "$out/unsetup_fuzz" "$root/tests/fuzz/unsetup_fuzz.cpp" \
  "$root/setup/uninstall/recorded_entries.cpp" "$root/setup/uninstall/uninstall_tables.cpp" \
  "$root"/setup/install/script/*.cpp "$root"/setup/util/*.cpp "$root/platform/core/text_mapping.cpp" \
  "$root"/platform/files/*.cpp "$root/platform/core/text.cpp" \
  "$root/platform/core/error.cpp" $sim_files -lnettle
package=""
for f in disk_sources folder_listing install_checks pe_exports script_check script_findings \
    script_layout script_vocabulary szdd_encoder value_checks; do
  package="$package $root/setup/package/$f.cpp"
done
clang++ $flags -o "$out/script_check_fuzz" "$root/tests/fuzz/script_check_fuzz.cpp" $package \
  "$root"/setup/install/script/*.cpp "$root"/setup/util/*.cpp "$root/platform/core/text_mapping.cpp" \
  "$root"/platform/files/*.cpp "$root/platform/files/lz/szdd.cpp" "$root/platform/core/text.cpp" \
  "$root/platform/core/error.cpp" $sim_files -lnettle
clang++ $flags -o "$out/profile_fuzz" "$root/tests/fuzz/profile_fuzz.cpp" \
  "$root/platform/files/profile_document.cpp" "$root/platform/sim/text.cpp" "$root/platform/core/text.cpp"
for target in record midi szdd szdd_encode script script_check unsetup profile; do
  work=$out/${target}_corpus
  mkdir -p "$work"
  "$out/${target}_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=5 "$work" \
    "$root/tests/fuzz/corpus/$target" 2>&1 | tail -n 1
done

#!/usr/bin/env bash
# Runs midicap_selftest.exe under Wine against the capture winmm.dll beside it, once for each
# configuration the dll can be given, and prints one summary line per run and a total.
#
# Usage: run_selftest.sh DIR    (DIR holds midicap_selftest.exe and winmm.dll; builds nothing)
# Honours WINE (default: wine64, wine or /usr/lib/wine/wine64), MIDICAP_WINEPREFIX (default: a prefix of
# its own under TMPDIR) and WINEDEBUG (default: -all).
#
# The dll reads, once at load:
#   MIDICAP_DEVICES    product names separated by ';' (unset: "Capture A;Capture B"; empty: none)
#   MIDICAP_MAPPER     0 hides the mapper "Capture Mapper" (default 1)
#   MIDICAP_EXCLUSIVE  1 makes an open device refuse further opens with MMSYSERR_ALLOCATED
#   MIDICAP_HOLD       1 keeps long messages queued until midiOutReset
#   MIDICAP_FAIL       comma-separated calls forced to fail: open, prepare, long, short
#   MIDICAP_LOG        file that every call is appended to, one line each

set -u

dir=${1:?usage: run_selftest.sh DIR-WITH-midicap_selftest.exe-AND-winmm.dll}
for file in midicap_selftest.exe winmm.dll; do
  if [[ ! -f $dir/$file ]]; then
    echo "run_selftest.sh: $dir/$file is missing" >&2
    exit 2
  fi
done

wine=${WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}
# A prefix of its own, always: without a display it is switched to the null graphics driver,
# which must never reach a prefix that programs with windows use.
export WINEPREFIX=${MIDICAP_WINEPREFIX:-${TMPDIR:-/tmp}/midicap-wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# Native first, so that the winmm.dll beside the program wins over Wine's own.
export WINEDLLOVERRIDES="winmm=n,b${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"

# Without an X display Wine can create the callback window only with its null graphics driver.
# The session that sets it (and that creates a new prefix) keeps a desktop that failed to start,
# so the runs wait for that session to end and get a fresh one.
if [[ -z ${DISPLAY:-} ]]; then
  key='HKCU\Software\Wine\Drivers'
  if ! "$wine" reg query "$key" /v Graphics 2>/dev/null | grep -qi 'REG_SZ[[:space:]]*null'; then
    "$wine" reg add "$key" /v Graphics /d null /f >/dev/null 2>&1
    wineserver=${WINESERVER:-$(command -v wineserver || echo "$(dirname "$wine")/wineserver")}
    "$wineserver" -w
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

total_passed=0
total_failed=0

# launch NAME MODE [VAR=VALUE...]: one process with exactly the given MIDICAP_* settings (its log
# is NAME.log unless a MIDICAP_LOG is given); output and exit code land in $work/NAME.*.
launch() {
  local name=$1 mode=$2
  shift 2
  (cd "$dir" &&
    env -u MIDICAP_DEVICES -u MIDICAP_MAPPER -u MIDICAP_EXCLUSIVE -u MIDICAP_HOLD \
      -u MIDICAP_FAIL MIDICAP_LOG="$work/$name.log" "$@" \
      "$wine" ./midicap_selftest.exe "$mode") >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.rc"
}

# report NAME: prints the run's summary, adds its counts to the totals, shows details on failure.
report() {
  local name=$1
  local rc
  rc=$(cat "$work/$name.rc")
  local summary
  summary=$(grep -aE '^[0-9]+ passed, [0-9]+ failed' "$work/$name.out" | tail -n 1)
  local passed=0 failed=1
  if [[ $summary =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed ]]; then
    passed=${BASH_REMATCH[1]}
    failed=${BASH_REMATCH[2]}
  fi
  # A crash or a nonzero exit counts as a failure even when the counts looked fine.
  if [[ $rc -ne 0 && $failed -eq 0 ]]; then failed=1; fi
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  echo "$name: ${summary:-no summary} (exit $rc)"
  if [[ $rc -ne 0 ]]; then
    sed -e 's/^/    /' "$work/$name.out"
    grep -av '^ALSA lib' "$work/$name.err" | tail -n 20 | sed -e 's/^/    stderr: /'
    if [[ -f $work/$name.log ]]; then sed -e 's/^/    log: /' "$work/$name.log"; fi
  fi
}

run() {
  launch "$1" "$@"
  report "$1"
}

run default
run exclusive MIDICAP_EXCLUSIVE=1
run nodevices MIDICAP_MAPPER=0 MIDICAP_DEVICES=
run hold MIDICAP_HOLD=1 \
  'MIDICAP_DEVICES=Synthé ♪ with a product name that is far too long;123456789012345678901234567890𝄞x;;12345678901234567890123456789012;'
run failopen MIDICAP_FAIL=open
run failsend 'MIDICAP_FAIL= short , prepare,bogus'
run faillong MIDICAP_FAIL=long

# Two processes writing one log at once: every line of both must arrive whole.
shared=$work/burst.log
launch burst1 burst MIDICAP_LOG="$shared" &
launch burst2 burst MIDICAP_LOG="$shared" &
wait
report burst1
report burst2
lines=$(wc -l 2>/dev/null <"$shared" || echo 0)
malformed=$(grep -cvE '^[0-9]+\.[0-9]{3} (start pid=[0-9]+|clock counter_us=[0-9]+|open dev=0 handle=1 callback=null flags=0x0|short handle=1 msg=0x[0-9a-f]{8}|close handle=1)$' "$shared" 2>/dev/null)
unpaired=$(grep -oE 'msg=0x[0-9a-f]{8}$' "$shared" 2>/dev/null | sort | uniq -c | awk '$1 != 2' | wc -l)
if [[ $lines -eq $((2 * 2004)) && ${malformed:-1} -eq 0 && $unpaired -eq 0 ]]; then
  echo "shared log: 1 passed, 0 failed"
  total_passed=$((total_passed + 1))
else
  echo "shared log: 0 passed, 1 failed ($lines lines, $malformed malformed, $unpaired messages" \
    "not logged exactly once per process)"
  total_failed=$((total_failed + 1))
fi

echo "$total_passed passed, $total_failed failed"
[[ $total_failed -eq 0 ]]

#!/usr/bin/env bash
# Runs midicap_selftest.exe under Wine against the capture winmm.dll beside it, once for each
# configuration the dll can be given, and prints one summary line per run and a total.
#
# Usage: run_selftest.sh DIR    (DIR holds midicap_selftest.exe and winmm.dll; builds nothing)
# Honours WINE (default: wine64, wine or /usr/lib/wine/wine64), WINEPREFIX (default: a prefix of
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
export WINEPREFIX=${WINEPREFIX:-${TMPDIR:-/tmp}/midicap-wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# Native first, so that the winmm.dll beside the program wins over Wine's own.
export WINEDLLOVERRIDES="winmm=n,b${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"

# Without an X display Wine can create the callback window only with its null graphics driver.
if [[ -z ${DISPLAY:-} ]]; then
  "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

total_passed=0
total_failed=0

# run MODE [VAR=VALUE...]: one process with exactly the given MIDICAP_* settings.
run() {
  local mode=$1
  shift
  local out=$work/$mode.out err=$work/$mode.err
  (cd "$dir" &&
    env -u MIDICAP_DEVICES -u MIDICAP_MAPPER -u MIDICAP_EXCLUSIVE -u MIDICAP_HOLD \
      -u MIDICAP_FAIL "$@" MIDICAP_LOG="$work/$mode.log" \
      "$wine" ./midicap_selftest.exe "$mode") >"$out" 2>"$err"
  local rc=$?
  local summary
  summary=$(grep -aE '^[0-9]+ passed, [0-9]+ failed' "$out" | tail -n 1)
  local passed=0 failed=1
  if [[ $summary =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed ]]; then
    passed=${BASH_REMATCH[1]}
    failed=${BASH_REMATCH[2]}
  fi
  # A crash or a nonzero exit counts as a failure even when the counts looked fine.
  if [[ $rc -ne 0 && $failed -eq 0 ]]; then failed=1; fi
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  echo "$mode: ${summary:-no summary} (exit $rc)"
  if [[ $rc -ne 0 ]]; then
    sed -e 's/^/    /' "$out"
    grep -av '^ALSA lib' "$err" | tail -n 20 | sed -e 's/^/    stderr: /'
    if [[ -f $work/$mode.log ]]; then sed -e 's/^/    log: /' "$work/$mode.log"; fi
  fi
}

run default
run exclusive MIDICAP_EXCLUSIVE=1
run nodevices MIDICAP_MAPPER=0 MIDICAP_DEVICES=
run hold MIDICAP_HOLD=1 \
  'MIDICAP_DEVICES=Synthé ♪ with a product name that is far too long;123456789012345678901234567890𝄞x'
run failopen MIDICAP_FAIL=open
run failsend 'MIDICAP_FAIL= short , prepare,bogus'
run faillong MIDICAP_FAIL=long

echo "$total_passed passed, $total_failed failed"
[[ $total_failed -eq 0 ]]

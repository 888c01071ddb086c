#!/bin/sh
# KaedeDisk on the command line: its exit status for clean scripts, warnings (with and without
# --werror), errors and wrong use; the brief form; paths relative to the current folder; the help.
# Usage: kaede_disk_test.sh PATH-TO-KaedeDisk
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
passes=0

expect() {  # expect STATUS WHAT ARGS...: runs the tool, compares its exit status
  want=$1
  what=$2
  shift 2
  "$tool" "$@" >out 2>err
  got=$?
  if [ "$got" = "$want" ]; then
    passes=$((passes + 1))
  else
    failures=$((failures + 1))
    echo "FAIL: $what: exit status $got, not $want"
    cat out err
  fi
}

holds() {  # holds WHAT FILE TEXT: the file holds the line
  if grep -qxF -- "$3" "$2"; then
    passes=$((passes + 1))
  else
    failures=$((failures + 1))
    echo "FAIL: $1: no line '$3' in:"
    cat "$2"
  fi
}

expect 0 "help" --help
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES; do
  holds "help heading" out "$heading"
done
expect 2 "no command"
expect 2 "check without a script" check
expect 2 "an unknown option" check SETUP.INI --fast
expect 2 "a script that is not there" check none/SETUP.INI
expect 2 "build, not yet there" build
grep -q "not yet" err || { failures=$((failures + 1)); echo "FAIL: build says nothing of 'not yet'"; }

mkdir disk
printf 'MZ' >disk/SETUP.EXE
printf 'text' >disk/A.TXT
printf '[ProgramID]\r\nID=T\r\n[CopyFile]\r\nFile1=(App)\\A.TXT\r\n' >disk/SETUP.INI
expect 0 "a clean script, its folder as the disk" check --brief --werror disk/SETUP.INI
[ -s out ] && { failures=$((failures + 1)); echo "FAIL: a clean script gives output:"; cat out; }

printf '[ProgramID]\r\nID=T\r\n[CopyFile]\r\nFile1=(App)\\A.TXT\r\nFile3=(App)\\B.TXT\r\n' \
  >disk/SETUP.INI
printf 'text' >disk/B.TXT
expect 0 "warnings only" check --brief disk/SETUP.INI
holds "the brief form" out \
  "disk/SETUP.INI:5: warning: no File2 before File3 (missing or empty): SETUP skips the number; was an entry lost?"
expect 1 "warnings with --werror" check disk/SETUP.INI --werror

mkdir other
printf '[ProgramID]\r\nID=T\r\n[CopyFile]\r\nFile1=(App)\\C.TXT\r\n' >other/SETUP.INI
expect 1 "a source missing from the folder given" check other/SETUP.INI --source disk --brief
holds "the error's line" out \
  "other/SETUP.INI:4: error: C.TXT is in no source folder: SETUP skips it without a word (a source is looked for in its disk's own folder, by its name only)"
printf 'text' >other/C.TXT
expect 0 "the same file on a relative --source" check other/SETUP.INI --source other
expect 1 "for people" check other/SETUP.INI --source disk
holds "the summary" out "other/SETUP.INI: 1 error, 0 warnings"
holds "the quoted line" out "      | File1=(App)\\C.TXT"

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]

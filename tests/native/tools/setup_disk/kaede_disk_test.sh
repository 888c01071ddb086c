#!/bin/sh
# KaedeDisk on the command line: its exit status for clean scripts, warnings (with and without
# --werror), errors and wrong use; the brief form; paths relative to the current folder; the help;
# check --files; build: a set made from relative paths, refusals that publish nothing, wrong sizes.
# Usage: kaede_disk_test.sh PATH-TO-KaedeDisk SETUP-VERSION
set -u
tool=$1
version=$2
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
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES "SEE ALSO"; do
  holds "help heading" out "$heading"
done
[ "$(tail -n 1 out)" = "    The setup script's sections, keys, tags and macros: docs/script-reference.md" ] ||
  { failures=$((failures + 1)); echo "FAIL: the help does not end with the script reference"; }
holds "the help names --version" out "    --version"
expect 0 "version" --version
holds "KaedeDisk's version" out "KaedeDisk $version"
holds "the setup program's version" out "for SETUP.EXE $version (Kaede Installer)"
expect 2 "no command"
expect 2 "check without a script" check
expect 2 "an unknown option" check SETUP.INI --fast
expect 2 "a script that is not there" check none/SETUP.INI
expect 2 "build without a script" build --out set
expect 2 "build without --out" build SETUP.INI
for size in 0 12X -5 K 99999999999999999999G; do
  expect 2 "build with the disk size '$size'" build SETUP.INI --out set --disk-size "$size"
done
expect 2 "build with a unit of 0" build SETUP.INI --out set --unit 0
expect 2 "--sign-sources without --sign" build SETUP.INI --out set --sign-sources
expect 2 "a password on the command line" build SETUP.INI --out set --sign c.pfx --sign-password hunter2x
grep -q "hunter2x" out err && { failures=$((failures + 1)); echo "FAIL: the password was printed:"; cat err; }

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

mkdir files
printf 'MZ' >files/SETUP.EXE
printf 'text' >files/A.TXT
head -c 3000 /dev/urandom >files/PROG.EXE  # it does not shrink below 1 KiB
printf '[ProgramID]\r\nID=T\r\n[CopyFile]\r\nFile1=(App)\\A.TXT\r\nFile2=(App)\\PROG.EX_\r\n' \
  >files/SETUP.INI
expect 2 "--files together with --source" check files/SETUP.INI --files files --source files
expect 1 "a compressed source without its original" check files/SETUP.INI --source files --brief
expect 0 "the folder of files as build takes it" check files/SETUP.INI --files files --brief
expect 0 "a build from relative paths" build files/SETUP.INI --out set
holds "the summary" out "KaedeDisk: 1 disk, 5 files in $work/set"
for file in SETUP.EXE SETUP.INI A.TXT PROG.EX_ SHA256.SUM; do
  [ -f "set/DISK1/$file" ] || { failures=$((failures + 1)); echo "FAIL: no set/DISK1/$file"; }
done
(cd set && sha256sum --quiet -c SHA256SUMS) || { failures=$((failures + 1)); echo "FAIL: SHA256SUMS"; }
(cd set/DISK1 && sha256sum --quiet -c SHA256.SUM) ||
  { failures=$((failures + 1)); echo "FAIL: DISK1/SHA256.SUM"; }
cp -r set before
expect 1 "a disk smaller than a file" build files/SETUP.INI --out set --disk-size 1K --unit 1 \
  --files files
grep -q "^KaedeDisk: error: File2 (PROG.EX_) takes [0-9]* bytes, more than the 1024 bytes a disk holds" err ||
  { failures=$((failures + 1)); echo "FAIL: no reason for the refused size:"; cat err; }
diff -r before set >/dev/null || { failures=$((failures + 1)); echo "FAIL: a refused build changed the set"; }
[ -e set.partial ] && { failures=$((failures + 1)); echo "FAIL: set.partial left behind"; }
expect 1 "an output folder of other files" build files/SETUP.INI --out disk
[ -f disk/A.TXT ] || { failures=$((failures + 1)); echo "FAIL: the other folder was touched"; }

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]

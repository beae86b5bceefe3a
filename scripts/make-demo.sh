#!/bin/sh
# Makes a fresh demo workspace for ZORVIK and prints its path: a short
# new directory under /tmp holding today's sample capture log (Shift-JIS,
# CR LF, named by the log name template), ZVFILE.INI and ZVWORD.INI.
# Nothing outside that new directory is written. With --today, an
# existing demo workspace only gets today's sample log where it has none.
#   usage: scripts/make-demo.sh [NEW-DIRECTORY]
#          scripts/make-demo.sh --today DEMO-DIRECTORY
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
samples="$here/samples/demo"

today_only=
if [ "$1" = --today ]; then
  today_only=1
  dir=$(cd "$2" && pwd)
elif [ -n "$1" ]; then
  dir=$1
  if [ -e "$dir" ]; then
    echo "make-demo.sh: $dir exists already; give a new directory" >&2
    exit 1
  fi
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
else
  dir=$(mktemp -d /tmp/zvdemo.XXXXXX)
fi

yy=$(date +%y); mm=$(date +%m); dd=$(date +%d)

# UTF-8 with LF in the repository; Shift-JIS with CR LF on disk.
to_dos() {
  iconv -f UTF-8 -t CP932 | sed 's/$/\r/'
}

log="$dir/KZ$yy$mm$dd.LOG"
if [ -n "$today_only" ]; then
  [ -e "$log" ] || sed -e "s|@YY@|$yy|g" -e "s|@MM@|$mm|g" -e "s|@DD@|$dd|g" \
    "$samples/capture-log.txt" | to_dos >"$log"
  echo "$dir"
  exit 0
fi
sed -e "s|@YY@|$yy|g" -e "s|@MM@|$mm|g" -e "s|@DD@|$dd|g" \
  "$samples/capture-log.txt" | to_dos >"$log"
to_dos <"$samples/ZVWORD.txt" >"$dir/ZVWORD.INI"
# Paths are file-system bytes, stored unconverted. The log is kept after
# a run, so the demo can be run again and browsed.
sed 's/$/\r/' >"$dir/ZVFILE.INI" <<INI
[DefLog]
Path=$dir
File=KZyymmdd.LOG
Back=KZyymmdd.***
Flag=2
[DefOld]
Path=$dir
[DefWok]
Path=$dir
[Count]
Mal=1
Msg=2
Oth=1
INI
echo "$dir"

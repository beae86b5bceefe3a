#!/bin/sh
# make run: starts ZORVIK on the demo workspace of this user (never your
# own files): /tmp/zvdemo-UID, made the first time and used again by
# every later run, today's sample log added where it is missing. Where
# that name is taken by something else (another user's, a link), a
# fresh one is made and removed at exit. Without the desktop program or
# a display, runs 'zorvik-cli extract --yes' there and shows what was
# stored.
set -e
BUILD=${1:-build}
build=$(cd "$BUILD" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
demo="${TMPDIR:-/tmp}/zvdemo-$(id -u)"
if [ -d "$demo" ] && [ ! -L "$demo" ] && [ -O "$demo" ] &&
  [ -f "$demo/ZVFILE.INI" ]; then
  sh "$here/scripts/make-demo.sh" --today "$demo" >/dev/null
elif [ ! -e "$demo" ] && [ ! -L "$demo" ]; then
  sh "$here/scripts/make-demo.sh" "$demo" >/dev/null
else
  demo=$(sh "$here/scripts/make-demo.sh")
  trap 'rm -rf "$demo"' EXIT INT TERM
fi
echo "Demo workspace: $demo"
cd "$demo"

if [ -x "$build/zorvik" ] && { [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; }; then
  status=0
  "$build/zorvik" "$demo" || status=$?
  exit $status
fi

if [ ! -x "$build/zorvik" ]; then
  echo "The desktop program 'zorvik' is not built yet;"
else
  echo "No display (\$DISPLAY / \$WAYLAND_DISPLAY) is set;"
fi
echo "running 'zorvik-cli extract --yes' in the demo workspace instead."
echo
status=0
"$build/zorvik-cli" extract --yes || status=$?
echo
echo "zorvik-cli extract exited with status $status."
for f in *.ADD; do
  [ -e "$f" ] || continue
  echo
  echo "===== $demo/$f (converted to UTF-8) ====="
  iconv -f CP932 -t UTF-8 "$f" | tr -d '\r'
done

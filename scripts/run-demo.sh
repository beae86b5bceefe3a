#!/bin/sh
# make run: starts ZORVIK on a fresh demo workspace (never your own
# files). Without the desktop program or a display, runs
# 'zorvik-cli extract --yes' there and shows what was stored.
set -e
BUILD=${1:-build}
build=$(cd "$BUILD" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
demo=$(sh "$here/scripts/make-demo.sh")
echo "Demo workspace: $demo"
cd "$demo"

if [ -x "$build/zorvik" ] && { [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; }; then
  exec "$build/zorvik"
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

#!/bin/sh
# Runs the benchmarks built in the given build directory (make bench).
# The start-up benchmark draws on a bare X server of its own (Xvfb, no
# window manager) when xvfb-run is there, else on the offscreen platform.
set -e
build=${1:-build-bench}
for program in "$build"/bench/*_bench; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  case "$(basename "$program")" in
    startup_bench)
      if command -v xvfb-run >/dev/null 2>&1; then
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
          xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$program"
      else
        echo "(xvfb-run is missing: scripts/deps.sh bench installs it)"
        QT_QPA_PLATFORM=offscreen "$program"
      fi
      ;;
    *) "$program" ;;
  esac
done

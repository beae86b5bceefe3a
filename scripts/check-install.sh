#!/bin/sh
# Checks what "make install" puts on a machine: installs the build tree
# BUILD under a temporary DESTDIR with the prefix /usr, then checks the
# programs (zorvik-cli's archive program in /usr/libexec/zorvik among
# them, found from the installed zorvik-cli), the help document, the man
# pages, the bash completion, the desktop entry, the AppStream metadata
# and the icons, and that they all carry the one version of the CMake
# project.
#   scripts/check-install.sh BUILD
# Needs desktop-file-utils, appstream and groff-base (scripts/deps.sh meta).
set -u
BUILD=${1:?usage: check-install.sh BUILD}
SRC=$(cd "$(dirname "$0")/.." && pwd)
failures=0
fail() {
  echo "check-install: $*" >&2
  failures=$((failures + 1))
}
for tool in desktop-file-validate appstreamcli groff bash cmake; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "check-install: $tool is missing (scripts/deps.sh meta)" >&2; exit 1; }
done

root=$(mktemp -d "${TMPDIR:-/tmp}/zorvik-install.XXXXXX")
trap 'rm -rf "$root"' EXIT
if ! DESTDIR="$root" cmake --install "$BUILD" --prefix /usr >"$root.log" 2>&1; then
  cat "$root.log" >&2
  rm -f "$root.log"
  echo "check-install: cmake --install failed" >&2
  exit 1
fi
rm -f "$root.log"
usr=$root/usr
share=$usr/share

for f in bin/zorvik bin/zorvik-cli libexec/zorvik/zorvik-cli-archive; do
  [ -x "$usr/$f" ] || fail "program /usr/$f missing or not executable"
done
# The archive program (export and search) is zorvik-cli's, not a command.
[ -e "$usr/bin/zorvik-cli-archive" ] && fail "zorvik-cli-archive is installed in /usr/bin"
for f in zorvik/help/20000.html man/man1/zorvik.1 man/man1/zorvik-cli.1 \
  bash-completion/completions/zorvik-cli applications/zorvik.desktop \
  metainfo/io.github.zorvik.zorvik.metainfo.xml \
  icons/hicolor/48x48/apps/zorvik.png icons/hicolor/128x128/apps/zorvik.png \
  doc/zorvik/LICENSE; do
  [ -s "$share/$f" ] || fail "/usr/share/$f missing or empty"
done
[ "$(ls "$share/zorvik/help" | wc -l)" -eq "$(ls "$SRC/src/resources/help" | wc -l)" ] ||
  fail "the help document is not installed whole"

# The programs answer without a display, and with one version.
cli=$usr/bin/zorvik-cli
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$cli" --help) || fail "zorvik-cli --help failed"
version=$("$cli" --version | sed -n 's/^zorvik-cli \([0-9][0-9.]*\)$/\1/p')
for command in export search; do
  "$cli" "$command" --help >/dev/null 2>"$root/err" ||
    fail "zorvik-cli $command does not start the installed archive program: $(cat "$root/err")"
done
[ -n "$version" ] || fail "zorvik-cli --version gives no version"
gui_version=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$usr/bin/zorvik" --version)
[ "$gui_version" = "zorvik $version" ] || fail "zorvik --version says '$gui_version', not 'zorvik $version'"
project_version=$(sed -n 's/^project(zorvik VERSION \([0-9.]*\).*/\1/p' "$SRC/CMakeLists.txt")
[ "$version" = "$project_version" ] || fail "version $version is not the project's $project_version"
for page in zorvik zorvik-cli; do
  grep -q "^\.TH .*\"ZORVIK $version\"" "$share/man/man1/$page.1" ||
    fail "$page.1 does not carry version $version"
done
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
  "$share/metainfo/io.github.zorvik.zorvik.metainfo.xml" | head -n 1)
[ "$release" = "$version" ] || fail "the newest release of the metainfo is '$release', not $version"
if [ -f "$SRC/debian/changelog" ]; then
  deb_version=$(sed -n '1s/^zorvik (\([^)]*\)).*/\1/p' "$SRC/debian/changelog")
  [ "$deb_version" = "$version" ] || fail "debian/changelog is at '$deb_version', not $version"
fi

# Man pages: groff finds nothing to warn about.
for page in zorvik zorvik-cli; do
  out=$(groff -man -ww -z -Kutf8 -Tutf8 "$share/man/man1/$page.1" 2>&1)
  [ -z "$out" ] || fail "groff warns on $page.1: $out"
done

# Desktop entry and AppStream metadata pass their validators, without
# a single remark, and point at what is installed.
out=$(desktop-file-validate "$share/applications/zorvik.desktop" 2>&1)
[ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --pedantic --no-net \
  "$share/metainfo/io.github.zorvik.zorvik.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $out"
echo "$out" | grep -q '^[EWIP]: ' && fail "appstreamcli remarks: $out"
icon=$(sed -n 's/^Icon=//p' "$share/applications/zorvik.desktop")
[ -s "$share/icons/hicolor/48x48/apps/$icon.png" ] || fail "no icon '$icon' in the theme"
exec_=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$share/applications/zorvik.desktop")
[ -x "$usr/bin/$exec_" ] || fail "the desktop entry starts '$exec_', which is not installed"
grep -q '<launchable type="desktop-id">zorvik.desktop</launchable>' \
  "$share/metainfo/io.github.zorvik.zorvik.metainfo.xml" || fail "metainfo does not launch zorvik.desktop"
for size in 48 128; do
  # PNG header: width and height, 4 bytes each, at offset 16.
  dims=$(od -An -tu1 -j16 -N8 "$share/icons/hicolor/${size}x$size/apps/zorvik.png" | tr -s ' ')
  [ "$dims" = " 0 0 0 $size 0 0 0 $size" ] || fail "icon ${size}x$size is not $size pixels square"
done

# Completion and man page know every command of "zorvik-cli --help" and
# every option of each command's own --help.
completion=$share/bash-completion/completions/zorvik-cli
bash -n "$completion" || fail "the completion does not parse"
complete_words() {
  bash -c '. "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _zorvik_cli; printf "%s\n" "${COMPREPLY[@]}"' complete "$completion" zorvik-cli "$@"
}
commands=$(echo "$help" | sed -n 's/^  \([a-z][a-z-]*\)\( .*\)\{0,1\}$/\1/p')
[ -n "$commands" ] || fail "zorvik-cli --help lists no commands"
offered=$(complete_words "")
for command in $commands; do
  echo "$offered" | grep -qx "$command" || fail "the completion does not offer '$command'"
  grep -q "^\.SS \"$command " "$share/man/man1/zorvik-cli.1" || fail "zorvik-cli.1 has no section on '$command'"
  # Options: those of the usage lines ("[--x") and of the option
  # lines ("  --x"), not the other commands a text may quote.
  options=$("$cli" "$command" --help | grep -oE -- '(\[|^ +)--[a-z][a-z-]*' |
    sed 's/^[[ ]*//' | sort -u)
  offered_options=$(complete_words "$command" "--")
  for option in $options; do
    echo "$offered_options" | grep -qx -- "$option" ||
      fail "the completion does not offer '$command $option'"
    grep -q -- "$(echo "$option" | sed 's/-/\\\\-/g')" "$share/man/man1/zorvik-cli.1" ||
      fail "zorvik-cli.1 does not mention '$option' of '$command'"
  done
done
[ "$(complete_words titles "")" = "$(printf 'mail\nboard\nother')" ] ||
  fail "the completion does not offer the KIND words after 'titles'"
[ "$(complete_words export --format=m)" = "$(printf -- '--format=mbox\n--format=maildir')" ] ||
  fail "the completion does not offer the formats of 'export --format='"
mkdir "$root/logs" && : >"$root/logs/KZ950612.LOG"
[ "$(complete_words import "$root/logs/KZ")" = "$root/logs/KZ950612.LOG" ] ||
  fail "the completion does not offer files to 'import'"

# Build dependencies of the package are what "make deb" installs.
if [ -f "$SRC/debian/control" ]; then
  sets=$(sed -n '/^deb:/,/^$/s/.*scripts\/deps\.sh \(.*\)$/\1/p' "$SRC/Makefile")
  known=$(for set in $sets; do
    sed -n "s/^ *$set) *pkgs=\"\$pkgs \(.*\)\" ;;\$/\1/p" "$SRC/scripts/deps.sh"
  done)
  needed=$(sed -n '/^Build-Depends:/,/^[A-Z][A-Za-z-]*:/p' "$SRC/debian/control" |
    sed -e 's/^Build-Depends://' -e '/^[A-Z][A-Za-z-]*:/d' | tr ',' '\n' |
    sed -e 's/[(<\[].*//' -e 's/ //g' -e '/^$/d' -e 's/^debhelper-compat$/debhelper/')
  for p in $needed; do
    echo " $known " | tr ' ' '\n' | grep -qx "$p" ||
      fail "Build-Depends '$p' is not in the sets of 'make deb' ($sets)"
  done
  # and the other way round: every library and build tool of those sets
  # is a Build-Depends, or a clean build machine would lack it.
  for p in $known; do
    case $p in
      dpkg-dev) ;; # build-essential, the tools of the build itself
      *-dev | cmake | ninja-build | pkg-config)
        echo "$needed" | grep -qx "$p" ||
          fail "'$p' of scripts/deps.sh is not in the Build-Depends of debian/control" ;;
    esac
  done
fi

if [ "$failures" -gt 0 ]; then
  echo "check-install: $failures failure(s)" >&2
  exit 1
fi
echo "check-install: the installed tree is complete (version $version)"

#!/bin/sh
# staged_run.sh CMAKE BUILD_DIR SOURCE_DIR
#
# Installs the build into a staging folder (cmake --install --prefix), checks
# the desktop entry, metainfo, icons and manual pages it holds, then plays the
# screenshots walk with the installed zorm and asks the installed zorm-solve and
# zorm-words, all in a private mount namespace where the source and build
# folders are covered by empty ones: only what was installed can be found.
set -eu
cmake=$1 build=$(realpath "$2") source=$(realpath "$3")

stage=$(mktemp -d "${TMPDIR:-/tmp}/zorm-stage-XXXXXX")
trap 'rm -rf "$stage"' EXIT
fail() { echo "staged run: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$stage/usr" >"$stage/install.log" || { cat "$stage/install.log"; fail "cmake --install failed"; }
share="$stage/usr/share"
for f in bin/zorm bin/zorm-solve bin/zorm-words lib/zorm/libzorm.so \
         share/applications/fr.qvk.zorm.desktop share/metainfo/fr.qvk.zorm.metainfo.xml \
         share/man/man6/zorm.6.gz share/man/man6/zorm-solve.6.gz share/man/man6/zorm-words.6.gz \
         share/doc/zorm/copyright share/doc/zorm/changelog.gz \
         share/zorm/locale/fr/localizable.strings share/zorm/BIN/ressource_10.rsc; do
  [ -e "$stage/usr/$f" ] || fail "not installed: $f"
done
for n in 16 22 24 32 48 64 128 256; do
  icon="$share/icons/hicolor/${n}x$n/apps/fr.qvk.zorm.png"
  [ -f "$icon" ] || fail "no ${n}x$n icon"
  file "$icon" | grep -q "PNG image data, $n x $n," || fail "the ${n}x$n icon is $(file -b "$icon")"
done
# The fonts are links to the system's DejaVu files, and they lead somewhere.
for font in Thonburi.ttf Thonburi-Bold.ttf; do
  [ -L "$share/zorm/fonts/$font" ] && [ -f "$share/zorm/fonts/$font" ] || fail "fonts/$font is not a working link"
done
desktop-file-validate "$share/applications/fr.qvk.zorm.desktop" || fail "desktop-file-validate refused the desktop entry"
appstreamcli validate --no-net --pedantic "$share/metainfo/fr.qvk.zorm.metainfo.xml" || fail "appstreamcli refused the metainfo"
for page in zorm zorm-solve zorm-words; do
  # man reports what it cannot lay out on its standard error stream.
  warnings=$(MANWIDTH=80 man --warnings -l "$share/man/man6/$page.6.gz" 2>&1 >/dev/null) || fail "man cannot read $page.6.gz"
  [ -z "$warnings" ] || fail "$page.6.gz: $warnings"
done

cp "$source/packaging/screenshots/walk.steps" "$stage/"
mkdir "$stage/shots"
cat >"$stage/inside.sh" <<INSIDE
set -eu
if [ "\${1:-}" = hide ]; then
  mount -t tmpfs none "$source"
  case "$build" in "$source"/*) ;; *) mount -t tmpfs none "$build" ;; esac
  [ ! -e "$build/CMakeCache.txt" ] && [ ! -e "$source/CMakeLists.txt" ] || { echo "the build folder is still in sight"; exit 1; }
fi
export PATH="$stage/usr/bin:/usr/bin:/bin"
cd "$stage/shots"
zorm --offscreen --data-dir "$stage/data" --fixed-time 1700000000 --script "$stage/walk.steps" 2>"$stage/zorm.log"
zorm-solve 379 25 50 75 100 3 6 >"$stage/solve.txt"
zorm-words ertsanilou >"$stage/words.txt"
INSIDE
# A private mount namespace: as root, or as a user mapped to root in a user namespace.
if unshare --mount true 2>/dev/null; then
  hide="unshare --mount"
elif unshare --map-root-user --mount true 2>/dev/null; then
  hide="unshare --map-root-user --mount"
else
  hide=""
  echo "staged run: no mount namespace can be made here; the build folder stays in sight"
fi
if [ -n "$hide" ]; then set -- $hide sh "$stage/inside.sh" hide; else set -- sh "$stage/inside.sh"; fi
"$@" || { cat "$stage/zorm.log" 2>/dev/null; fail "the installed programs failed out of sight of the build"; }

! grep "missing:" "$stage/zorm.log" || fail "the installed game missed some of its content"
for shot in menu numbers standings letters; do
  [ -s "$stage/shots/$shot.png" ] || fail "no $shot.png from the walk"
done
[ "$(head -1 "$stage/solve.txt")" = 379 ] || fail "zorm-solve answered: $(cat "$stage/solve.txt")"
grep -qx "relations" "$stage/words.txt" || fail "zorm-words answered: $(cat "$stage/words.txt")"
echo "staged run: installed, played and answered from $stage/usr"

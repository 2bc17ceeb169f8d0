#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed game headless from
# there: it must find its assets beside itself (../share/riverbloom/assets), not in the source
# tree. Checks the desktop entry, the metainfo (with the validators when they are installed),
# the icons and the man page too.
set -euo pipefail
build="$1"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install test: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$prefix/install.log" 2>&1 || { cat "$prefix/install.log"; fail "install failed"; }

id=org.riverbloom.Riverbloom
for f in bin/riverbloom share/riverbloom/assets/scenes/DirectorScene.json share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml share/man/man6/riverbloom.6 share/icons/hicolor/scalable/apps/$id.svg; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
for size in 16 24 32 48 64 128 256 512; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -s "$png" ] || fail "missing the ${size}px icon"
  # A PNG's width and height sit at bytes 16..23 of its header.
  w=$(od -An -tu1 -j16 -N4 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  [ "$w" -eq "$size" ] || fail "the ${size}px icon is ${w}px wide"
done

if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metainfo does not validate"
else
  echo "appstreamcli is missing; the metainfo was not validated"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "the desktop entry does not validate"
fi
grep -q "^Exec=riverbloom" "$prefix/share/applications/$id.desktop" || fail "the desktop entry does not start riverbloom"

"$prefix/bin/riverbloom" --version | grep -q "^riverbloom " || fail "--version printed nothing"
# The asset search would fall back to the source tree: run from elsewhere with nothing pointing at it.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
(cd "$prefix" && env -u RIVERBLOOM_ASSETS -u RIVERBLOOM_DATA_DIR SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$prefix/bin/riverbloom" --headless --frames 60 --data-dir "$prefix/data") > "$prefix/run.log" 2>&1 \
  || { cat "$prefix/run.log"; fail "the installed game did not run"; }
log="$prefix/data/riverbloom.log"
[ -f "$log" ] || fail "the installed game wrote no log"
grep -q "assets from $prefix/share/riverbloom/assets" "$log" || { cat "$log"; fail "the installed game did not use its own assets"; }
echo "installed into a prefix and ran from it"

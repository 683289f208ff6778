#!/usr/bin/env bash
# Installs the built program under a scratch prefix and checks what the
# desktop needs: the program folder, the command, the launcher (which must
# pass desktop-file-validate), the icon and the project file type.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
for f in lib/lumora/lumora lib/lumora/Lang/English.lmt lib/lumora/Lang/Espanol.lmt \
         lib/lumora/Config/lmox_settings.ini lib/lumora/Config/bands.lmb lib/lumora/Config/lmoxlabels.xml \
         lib/lumora/Config/lmoxdxf.xml lib/lumora/Config/template.lmj lib/lumora/Icons/lumora-256.png \
         share/applications/lumora.desktop share/mime/packages/lumora.xml \
         share/icons/hicolor/scalable/apps/lumora.svg share/icons/hicolor/48x48/apps/lumora.png \
         share/icons/hicolor/256x256/apps/lumora.png; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
[ -d "$prefix/lib/lumora/Help" ] || fail "Help is not installed"
[ -x "$prefix/lib/lumora/lumora" ] || fail "the program is not executable"
[ "$(readlink -f "$prefix/bin/lumora")" = "$(readlink -f "$prefix/lib/lumora/lumora")" ] \
  || fail "bin/lumora does not start the program"

desktop-file-validate "$prefix/share/applications/lumora.desktop"
grep -qx 'Exec=lumora %f' "$prefix/share/applications/lumora.desktop" || fail "the launcher does not pass the file"
grep -qx 'MimeType=application/x-lumora-project;' "$prefix/share/applications/lumora.desktop" \
  || fail "the launcher does not open project files"
grep -q 'type="application/x-lumora-project"' "$prefix/share/mime/packages/lumora.xml" || fail "no project type"
grep -q '<glob pattern="\*.lmj"/>' "$prefix/share/mime/packages/lumora.xml" || fail "no *.lmj pattern"
echo "installed and valid"

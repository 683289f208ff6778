#!/usr/bin/env bash
# After an install into a prefix the desktop knows the program at once: a
# project opened as a file manager opens it (gio open) starts the installed
# program with that project, for an ordinary user who installed it into a
# prefix of their own. A staged install (DESTDIR) leaves the desktop's caches
# alone.
#   check_desktop_open.sh <build folder>
set -euo pipefail
build="$1"
work="$(mktemp -d)"
started=""
manifest="$build/install_manifest.txt"
cleanup() {
  [ -n "$started" ] && kill "$started" 2>/dev/null || true
  [ -f "$manifest" ] && chmod 644 "$manifest"
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v gio >/dev/null || fail "gio is not installed (libglib2.0-bin)"

# An ordinary user: nobody when this runs as root, else the user running it.
# cmake --install writes its list of installed files into the build folder;
# that one file is lent to the user for the install.
run_as=()
if [ "$(id -u)" = 0 ]; then
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  touch "$manifest"
  chmod 666 "$manifest"
fi
chmod 755 "$work"
home="$work/home"
prefix="$home/.local"
mkdir -p "$prefix" "$home/Documents"
[ ${#run_as[@]} -gt 0 ] && chown -R nobody:nogroup "$home"
as_user() {
  env -i PATH="$prefix/bin:/usr/local/bin:/usr/bin:/bin" HOME="$home" LANG=C.UTF-8 \
      XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
      XDG_DATA_DIRS="$prefix/share:/usr/local/share:/usr/share" \
      QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
      "${run_as[@]}" "$@"
}

as_user cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
  || { cat "$work/install.log" >&2; fail "the install failed"; }
[ -f "$prefix/share/mime/mime.cache" ] || fail "the file type cache was not refreshed"
grep -q 'application/x-lumora-project' "$prefix/share/mime/globs2" || fail "the file type cache lacks the project type"
grep -q '^application/x-lumora-project=.*lumora.desktop' "$prefix/share/applications/mimeinfo.cache" \
  || fail "the launcher cache does not name the program for projects"

# A project in the user's documents, opened by the desktop.
project="$home/Documents/kitchen cabinet.lmj"
cp "$prefix/lib/lumora/Config/template.lmj" "$project"
[ ${#run_as[@]} -gt 0 ] && chown nobody:nogroup "$project"
[ "$(as_user gio info -a standard::content-type "$project" | sed -n 's/^ *standard::content-type: //p')" \
  = application/x-lumora-project ] || fail "the desktop does not see a project in $project"
as_user gio open "$project" >"$work/open.log" 2>&1 || { cat "$work/open.log" >&2; fail "gio open failed"; }

# The program it started: the installed one, with the project as its argument.
program="$(readlink -f "$prefix/lib/lumora/lumora")"
for _ in $(seq 600); do
  for d in /proc/[0-9]*; do
    [ "$(readlink "$d/exe" 2>/dev/null)" = "$program" ] || continue
    mapfile -d '' args <"$d/cmdline" 2>/dev/null || continue
    if [ "${args[1]:-}" = "$project" ]; then started="${d#/proc/}"; break 2; fi
  done
  sleep 0.1
done
[ -n "$started" ] || { cat "$work/open.log" >&2; fail "opening the project did not start the program with it"; }
[ ${#run_as[@]} -eq 0 ] || [ "$(stat -c %U "/proc/$started")" = nobody ] || fail "the program runs as another user"
kill "$started"
for _ in $(seq 100); do kill -0 "$started" 2>/dev/null || break; sleep 0.1; done
started=""

# A staged install refreshes nothing: the caches belong to the target.
stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr/local >"$work/stage.log" 2>&1 \
  || { cat "$work/stage.log" >&2; fail "the staged install failed"; }
[ -f "$stage/usr/local/share/mime/packages/lumora.xml" ] || fail "the staged install lacks the project type"
[ ! -e "$stage/usr/local/share/mime/mime.cache" ] || fail "the staged install wrote a file type cache"
[ ! -e "$stage/usr/local/share/applications/mimeinfo.cache" ] || fail "the staged install wrote a launcher cache"
echo "the desktop opens projects in the installed program"

#!/usr/bin/env bash
# The installed program keeps the user's files in the user's folders: run by
# an ordinary user (and by root, who installed it), it writes nothing into
# the install tree, and what the user has survives a reinstall.
#   check_user_files.sh <build folder>
set -euo pipefail
build="$1"
work="$(mktemp -d)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
install_program() {
  rm -rf "$prefix"
  cmake --install "$build" --prefix "$prefix" >/dev/null
  chmod 755 "$work" "$prefix"
}
# Every file of the install tree with its checksum.
tree_of() { (cd "$prefix" && find . -type f -o -type l | sort | xargs md5sum) ; }

# An ordinary user: nobody when this runs as root, else the user running it.
run_as=()
if [ "$(id -u)" = 0 ]; then
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi

# Starts the installed program with this home and a project that is not
# there: the box that says so comes after the settings and band types are
# loaded, which is when the program is ended.
start_program() {
  local home="$1"; shift
  env -i PATH="$PATH" HOME="$home" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
      ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
      "$@" "$prefix/bin/lumora" "$home/no-such-project.lmj" >"$work/program.log" 2>&1 &
  pid=$!
  for _ in $(seq 1200); do
    if grep -q '^lumora: dialog: ' "$work/program.log"; then
      kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || { cat "$work/program.log" >&2; fail "the program ended at its start"; }
    sleep 0.1
  done
  cat "$work/program.log" >&2
  fail "the program did not finish its start"
}

install_program
installed="$(tree_of)"

home="$work/home"
mkdir -p "$home"
[ ${#run_as[@]} -gt 0 ] && chown nobody:nogroup "$home"
start_program "$home" "${run_as[@]}"
config="$home/.config/Lumora"
for f in lmox_settings.ini bands.lmb lmoxlabels.xml lmoxdxf.xml lmox_drives.ini; do
  [ -f "$config/$f" ] || fail "$f is not in the user's configuration folder"
done
[ ! -e "$config/template.lmj" ] || fail "the project template was copied"
[ -d "$home/Documents/Lumora" ] || fail "no projects folder in the user's documents"
grep -qx "ProjectPath=$home/Documents/Lumora" "$config/lmox_settings.ini" || fail "the projects folder is not the default"
[ "$(tree_of)" = "$installed" ] || fail "the program wrote into the install tree"

# The user's own settings, band types and a project; then a reinstall.
sed -i 's/^CompanyName=.*/CompanyName=Tischlerei Ana/' "$config/lmox_settings.ini"
printf 'Z9\r\n2\r\n\r\n20\r\n1.5\r\n' >>"$config/bands.lmb"
cp "$prefix/lib/lumora/Config/template.lmj" "$home/Documents/Lumora/kitchen.lmj"
[ ${#run_as[@]} -gt 0 ] && chown -R nobody:nogroup "$home"
bands="$(md5sum <"$config/bands.lmb")"
install_program
start_program "$home" "${run_as[@]}"
grep -qx 'CompanyName=Tischlerei Ana' "$config/lmox_settings.ini" || fail "the settings did not survive a reinstall"
[ "$(md5sum <"$config/bands.lmb")" = "$bands" ] || fail "the band types did not survive a reinstall"
[ -f "$home/Documents/Lumora/kitchen.lmj" ] || fail "the project did not survive a reinstall"
[ "$(tree_of)" = "$installed" ] || fail "the program wrote into the install tree"

# Root, who installed it, writes into root's folders, not into the install tree.
if [ ${#run_as[@]} -gt 0 ]; then
  mkdir "$work/root-home"
  start_program "$work/root-home"
  [ -f "$work/root-home/.config/Lumora/lmox_settings.ini" ] || fail "root's settings are not in root's folder"
  [ "$(tree_of)" = "$installed" ] || fail "the program run by root wrote into the install tree"
fi
echo "the user's files live in the user's folders"

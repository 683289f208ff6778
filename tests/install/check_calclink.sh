#!/usr/bin/env bash
# Installs the built program under a scratch prefix and links a workbook
# through the installed spreadsheet link: a probe put beside the installed
# program loads the link as the program does and reads a block of cells
# from a real LibreOffice Calc, which the link starts with a throwaway
# profile on an X display of our own. Both end with the script.
set -euo pipefail
build="$1"
probe="$2"
fixture="$3"
work="$(mktemp -d)"
xvfb=""
cleanup() {
  # The office of our profile, should it run outside a process list of our own.
  for comm in $(grep -lx -e soffice.bin -e oosplash /proc/[0-9]*/comm 2>/dev/null); do
    p="${comm%/comm}"
    if cat "$p/environ" 2>/dev/null | tr '\0' '\n' | grep -qx "HOME=$work/home"; then
      kill -9 "${p#/proc/}" 2>/dev/null || true
    fi
  done
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
program_dir="$work/prefix/lib/lumora"
link="$program_dir/liblumora_calclink.so"
[ -f "$link" ] || fail "the spreadsheet link is not installed beside the program"
! ldd "$link" | grep -q "not found" || fail "the installed link misses libraries: $(ldd "$link" | grep 'not found')"
cp "$probe" "$program_dir/"

: >"$work/display"
Xvfb -displayfd 3 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "no X display (Xvfb)"
mkdir "$work/home"
cp "$fixture" "$work/home/book.fods"

# Into a file: the office the link starts keeps the probe's output open.
(cd "$work" && HOME="$work/home" DISPLAY=":$(head -n1 "$work/display")" LC_ALL=C.UTF-8 \
  "$program_dir/$(basename "$probe")" "$work/home/book.fods" Stock 'A1:B2' >"$work/out" 2>"$work/err") ||
  fail "the workbook was not linked: $(cat "$work/err")"
printf '2438.4\tEiche, hell\n34.4375\tTür Ø 18\n' >"$work/expected"
cmp -s "$work/out" "$work/expected" || fail "the cells read $(cat "$work/out")"
echo "the installed program links a spreadsheet"

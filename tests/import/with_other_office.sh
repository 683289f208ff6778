#!/bin/sh
# Runs a command while an office of the same user runs that has nothing to
# do with it (a profile of its own), as on a desktop where somebody works
# in Calc, and ends that office afterwards.
set -u
other="$(mktemp -d)"
# The office processes of that profile.
others() {
  for comm in $(grep -lx soffice.bin /proc/[0-9]*/comm 2>/dev/null); do
    p="${comm%/comm}"
    if cat "$p/environ" 2>/dev/null | tr '\0' '\n' | grep -qx "HOME=$other"; then
      echo "${p#/proc/}"
    fi
  done
}
cleanup() {
  for pid in $(others); do
    kill -9 "$pid" 2>/dev/null
  done
  rm -rf "$other"
}
trap cleanup EXIT
HOME="$other" soffice --headless --norestore >/dev/null 2>&1 &
# Until its office process runs.
i=0
while [ $i -lt 300 ] && [ -z "$(others)" ]; do
  sleep 0.1
  i=$((i + 1))
done
"$@"
rc=$?
exit $rc

#!/bin/sh
# Runs a command with a process list of its own (a PID namespace): the
# offices it starts are the only ones it sees, whatever else the user runs,
# and whatever it leaves running ends with it. The shell in front reaps the
# processes the command leaves behind. It gets a /tmp of its own too: an X
# server or office inside cannot see the processes that hold the lock files
# and sockets of /tmp, and would take them for stale. Where no namespace can
# be made, the command runs as it is, told so by LUMORA_SHARED_PROCESS_LIST=1.
for isolate in "--user --map-current-user" "--user --map-root-user" ""; do
  # shellcheck disable=SC2086
  if unshare $isolate --pid --fork --mount-proc sh -c 'mount -t tmpfs tmpfs /tmp' 2>/dev/null; then
    # shellcheck disable=SC2086
    exec unshare $isolate --pid --fork --kill-child --mount-proc \
      sh -c 'mount -t tmpfs -o mode=1777 tmpfs /tmp || exit 125; "$@"; exit $?' sh "$@"
  fi
done
LUMORA_SHARED_PROCESS_LIST=1
export LUMORA_SHARED_PROCESS_LIST
exec "$@"

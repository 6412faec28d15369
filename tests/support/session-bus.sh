#!/bin/sh
# Runs a test on a session bus of its own, which ends with it.
#   session-bus.sh keyring COMMAND...  the bus has an unlocked Secret Service (gnome-keyring);
#   session-bus.sh bare COMMAND...     the bus has nothing on it, nor any service it could start.
# Each run keeps its keyrings in a folder of its own, so parallel runs, and the user's own
# keyring, stay apart.
set -eu
kind=$1
shift
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
case $kind in
keyring)
  mkdir -m 0700 "$run/data" "$run/runtime"
  export XDG_DATA_HOME="$run/data" XDG_RUNTIME_DIR="$run/runtime"
  # --unlock makes the login keyring with the password read from its input, and opens it. The
  # daemon takes its name on the bus a little after that returns; the test starts once it has.
  dbus-run-session -- sh -c '
    printf test | gnome-keyring-daemon --unlock --components=secrets >"$0/keyring.log" 2>&1
    tries=0
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets | grep -q "boolean true"; do
      tries=$((tries + 1))
      if [ "$tries" -ge 300 ]; then
        echo "session-bus.sh: the keyring never took its name on the bus" >&2
        cat "$0/keyring.log" >&2
        exit 1
      fi
      sleep 0.1
    done
    exec "$@"' "$run" "$@"
  ;;
bare)
  cat >"$run/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$run</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  dbus-run-session --config-file="$run/bus.conf" -- "$@"
  ;;
*)
  echo "session-bus.sh: unknown kind of bus '$kind'" >&2
  exit 2
  ;;
esac

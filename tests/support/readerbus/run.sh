#!/usr/bin/env bash
# Runs a test program with the platform's accessibility bridge live, as on a
# desktop with a screen reader: a private D-Bus user bus (its own configuration,
# below), the accessibility bus and its registry, an X server; the program on the
# X platform with the bridge on.
set -euo pipefail
work=$(mktemp -d)
cat > "$work/bus.conf" <<CONF
<busconfig>
  <listen>unix:dir=$work</listen>
  <auth>EXTERNAL</auth>
  <standard_session_servicedirs/>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
read -r address pid < <(dbus-daemon --config-file="$work/bus.conf" --fork --print-address=1 --print-pid=1 | paste -sd' ')
export DBUS_SESSION_BUS_ADDRESS="$address"
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
cleanup() {
  kill "$launcher" "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 50); do
  dbus-send --bus="$address" --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.1
done
status=0
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 xvfb-run -a "$@" || status=$?
exit $status

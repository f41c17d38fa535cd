#!/usr/bin/env bash
# Runs a test program with the platform's accessibility bridge live, as on a
# desktop with a screen reader: a private D-Bus user bus, the accessibility bus and
# its registry, an X server; the program on the X platform with the bridge on.
set -euo pipefail
exec dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.1
  done
  status=0
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 xvfb-run -a "$@" || status=$?
  kill "$launcher" 2>/dev/null || true
  exit $status' bash "$@"

#!/usr/bin/env bash
# tests/web/screen_reader_session.sh URL DIR: in a D-Bus session of its own (dbus-run-session)
# on an X display, with the accessibility bus launched and the screen reader enabled, Orca
# reads headed Chromium on URL as tests/web/screen_reader.mjs drives it, its debug output in
# DIR/orca.debug. speech-dispatcher speaks to ALSA's null device, so that nothing is heard.
set -euo pipefail
url=$1 dir=$2
export XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data XDG_CACHE_HOME=$dir/cache XDG_RUNTIME_DIR=$dir/run
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
CONF

/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus=$!
gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true
orca --replace --debug-file="$dir/orca.debug" >"$dir/orca.log" 2>&1 &
orca=$!
trap 'kill "$orca" "$bus" 2>/dev/null || true' EXIT
# Orca is ready once it has said so.
for _ in $(seq 100); do
  grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$dir/orca.debug" 2>/dev/null && break
  sleep 0.1
done
grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$dir/orca.debug" || { echo "Orca did not start ($dir/orca.log)" >&2; exit 1; }
node "$(dirname "$0")/screen_reader.mjs" "$url" "$dir/orca.debug"

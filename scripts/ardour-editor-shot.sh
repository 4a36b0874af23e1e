#!/usr/bin/env bash
# Opens the Linux module's editor in Debian's Ardour on a private X server and saves screenshots:
#   scripts/ardour-editor-shot.sh [MODULE.so] [OUT_DIR]
# (defaults: build/linux/plugins/Sorvane.so and build/ardour). Installs what it needs from
# scripts/packages-ardour.txt. Ardour gets a home of its own in OUT_DIR: its first-run questions
# answered, the dummy audio backend started by itself and the module indexed (Ardour finds Linux
# VST2 modules on LXVST_PATH, here a folder holding a copy of the module). ardour7-lua makes a
# session with one stereo track, the plug-in goes into the track's processors, Ardour opens the
# session, and xdotool opens the plug-in's window from the mixer strip, switches band 1 on,
# types 2500 into band 2's frequency field, hovers the pointer over the spectrogram and then
# over band 1's knob. Writes OUT_DIR/editor.png
# (the plug-in's window, the pointer over the spectrogram), OUT_DIR/screen.png (the whole screen,
# the knob's tooltip shown) and OUT_DIR/ardour.log; exits 1 when the plug-in's window does not
# appear.
set -euo pipefail
# shellcheck source=scripts/host-shot-common.sh
. "$(dirname "$0")/host-shot-common.sh" ardour Ardour "$@"

# Screen positions in Ardour 7.3's default layout on a 1600x1000 screen: the Mixer button, and
# the first processor of the first track's strip in the mixer; in the plug-in's window (the
# editor 40 pixels below its top): band 1's switch, band 2's frequency field, a point of the
# spectrogram and band 1's knob.
mixer_button=(1326 72)
first_processor=(323 214)
band_switch=(97 380)
band2_field=(195 499)
spectrogram_point=(200 240)
band_knob=(46 438)

mkdir -p "$out/home/.config/ardour7"
export LXVST_PATH=$out/vst
# Ardour takes an index for a stale one unless it is newer than the module, and the scanner may
# give it the module's own time: the module's copy is made older.
touch -d @"$(($(date +%s) - 60))" "$plugin"

step "indexing $(basename "$module")"
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst-scanner -f -q "$plugin"
unique_id=$(sed -n 's/.*<VST2Info id="\([0-9]*\)".*/\1/p' "$HOME"/.cache/ardour7/vst/*.v2i | head -n 1)
[ -n "$unique_id" ] || { echo "ardour-editor-shot: the scanner indexed no plug-in" >&2; exit 1; }

step "making the session"
session=$out/session
cat >"$out/make-session.lua" <<EOF
AudioEngine:set_backend("None (Dummy)", "", "")
assert(create_session("$session", "shot", 48000))
Session:new_audio_track(2, 2, nil, 1, "Audio", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
Session:save_state("", false, false, false, false, false)
EOF
ardour7-lua "$out/make-session.lua" >"$out/lua.log" 2>&1
state=$session/shot.ardour
[ -f "$state" ] || { cat "$out/lua.log" >&2; exit 1; }
# The plug-in as the track's first processor before its fader, with an id above every id used.
counter=$(grep -o 'id-counter="[0-9]*"' "$state" | grep -o '[0-9]*')
awk -v id="$((counter + 1))" -v uid="$unique_id" '
  /<Route .*name="Audio 1"/ { track = 1 }
  track && !done && /<Processor .*type="amp"/ {
    printf "      <Processor id=\"%s\" name=\"Plugin\" active=\"1\" user-latency=\"0\" use-user-latency=\"0\" type=\"lxvst\" unique-id=\"%s\" count=\"1\" custom=\"0\"/>\n", id, uid
    done = 1
  }
  { print }' "$state" >"$state.new"
sed -i "s/id-counter=\"$counter\"/id-counter=\"$((counter + 10))\"/" "$state.new"
mv "$state.new" "$state"

# Written after ardour7-lua, which saves a configuration of its own: the first run done, the
# dummy backend shown and remembered, and the scanner's index of the module taken as it is.
touch "$HOME/.config/ardour7/.a7"
mkdir -p "$HOME/.config/ardour7/plugin_metadata"
cat >"$HOME/.config/ardour7/plugin_metadata/scan_log" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<PluginScanLog version="1">
  <PluginScanLogEntry type="LXVST" path="$plugin" scan-log="" scan-result="0"/>
</PluginScanLog>
EOF
cat >"$HOME/.config/ardour7/config" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="try-autostart-engine" value="1"/>
    <Option name="plugin-cache-version" value="7002"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Silence" input-device="" output-device="" sample-rate="48000" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0" lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="1 in, 1 out, Silence" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
EOF

step "starting Ardour"
ardour -n -a "$state" >"$out/ardour.log" 2>&1 &
ardour_pid=$!
trap 'kill "$ardour_pid" 2>/dev/null || true' EXIT

main=$(wait_for_window "^shot - Ardour$" 60 "$ardour_pid") || fail "Ardour's window did not appear"
sleep 3  # the session's last dialogs and the engine
step "opening the plug-in's window from the mixer"
xdotool mousemove "${mixer_button[@]}" click 1
sleep 2
xdotool mousemove "${first_processor[@]}" click --repeat 2 --delay 80 1
editor=$(wait_for_window "^Audio 1: .* \[VST\]$" 15 "$ardour_pid") || fail "the plug-in's window did not appear"
sleep 1
xdotool mousemove --window "$editor" "${band_switch[@]}" click 1
sleep 0.5
xdotool mousemove --window "$editor" "${band2_field[@]}" click 1
sleep 0.5
xdotool key --delay 50 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace 2 5 0 0 Return
sleep 0.5
xdotool mousemove --window "$editor" "${spectrogram_point[@]}"
sleep 2
xwd_png -id "$editor" >"$out/editor.png"
xdotool mousemove --window "$editor" "${band_knob[@]}"
sleep 1.5  # past the tooltip's delay
screenshot screen.png
xwininfo -id "$editor" | sed -n 's/^ *\(Width\|Height\): */\1 /p' | tr '\n' ' '
echo
step "saved $out/screen.png and $out/editor.png (main window $main)"

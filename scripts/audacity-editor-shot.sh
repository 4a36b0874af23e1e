#!/usr/bin/env bash
# Applies the Linux module in Debian's Audacity on a private X server and saves screenshots:
#   scripts/audacity-editor-shot.sh [MODULE.so] [OUT_DIR]
# (defaults: build/linux/plugins/Sorvane.so and build/audacity). Installs what it needs from
# scripts/packages-audacity.txt. Audacity gets a home of its own in OUT_DIR: its scripting pipe
# enabled, no welcome dialog, the module found on VST_PATH (a folder holding a copy of it). The
# pipe makes a 5 s stereo 1 kHz tone; xdotool opens the plug-in's dialog from the Effect menu,
# switches band 2 (1000 Hz) on, types 50 into band 1's frequency field, opens the factory
# presets, loads "Init 3", exports it as OUT_DIR/init3.fxp, switches band 2 on again and
# applies the effect. Writes editor.png (the editor after the clicks), presets.png (the screen
# with the presets' menu), screen.png (the whole screen at the end), before.wav, after.wav and
# audacity.log; prints the preset's name read from the .fxp and the tone's level before and
# after. Exits 1 when a step finds nothing to go on with. The pipe's name is fixed by Audacity
# (/tmp/audacity_script_pipe.*.UID): one run at a time per user.
set -euo pipefail
# shellcheck source=scripts/host-shot-common.sh
. "$(dirname "$0")/host-shot-common.sh" audacity Audacity "$@"

# Positions in Audacity 3.2.4's default layout on a 1600x1000 screen: the Effect menu; in the
# plug-in's dialog, from its top left: the presets button, its Factory Presets and Export
# entries, and "Init 3" in the factory presets' menu; in the editor: band 2's switch, band 1's
# frequency field and a point of the spectrogram.
effect_menu=(659 165)
presets_button=(78 21)
factory_presets=(87 132)
init3=(240 208)
export_entry=(65 184)
band2_switch=(246 341)
band1_field=(47 459)
spectrogram_point=(200 200)

mkdir -p "$out/home/.config/audacity" "$out/tmp"
export VST_PATH=$out/vst
pipe_to=/tmp/audacity_script_pipe.to.$(id -u)
pipe_from=/tmp/audacity_script_pipe.from.$(id -u)
rm -f "$pipe_to" "$pipe_from"

# pipe COMMAND...: each command through Audacity's scripting pipe, its answer on stdout.
pipe() {
  timeout 30 python3 - "$pipe_to" "$pipe_from" "$@" <<'EOF'
import sys
to, answers = open(sys.argv[1], "w"), open(sys.argv[2])
for command in sys.argv[3:]:
    to.write(command + "\n")
    to.flush()
    for line in answers:
        if line.startswith("BatchCommand finished:"):
            if "OK" not in line:
                sys.exit("Audacity refused: " + command)
            break
EOF
}
# click_at WINDOW X Y: a click at a point of a window, the pointer moved there first.
click_at() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.3
  xdotool click 1
}

# prefs SCRIPTING: prefs as Audacity 3.2.4 writes them, so that it keeps them: the scripting
# module on (1) or off (0) for the module file's date, the welcome dialog off, temporary files
# in OUT_DIR.
script_module=/usr/lib/audacity/modules/mod-script-pipe.so
prefs() {
  cat >"$HOME/.config/audacity/audacity.cfg" <<EOF
PrefsVersion=1.1.1r1
[Version]
Major=3
Minor=2
Micro=4
[Directories]
TempDir=$out/tmp
[Module]
mod-script-pipe=$1
[ModulePath]
mod-script-pipe=$script_module
[ModuleDateTime]
mod-script-pipe=$(date -r "$script_module" +%Y-%m-%dT%H:%M:%S)
[GUI]
ShowSplashScreen=0
EOF
}
# start_audacity: Audacity in the background, its main window's id in $main.
start_audacity() {
  audacity >>"$out/audacity.log" 2>&1 &
  audacity_pid=$!
  main=$(wait_for_window --onlyvisible '^Audacity$' 60 "$audacity_pid") && return
  kill -0 "$audacity_pid" 2>/dev/null || fail "Audacity ended"
  fail "Audacity's window did not appear"
}
trap 'kill "${audacity_pid:-}" 2>/dev/null || true' EXIT

# A new module is checked in a second Audacity process, which would make the scripting pipe
# anew under the first one: a first run without scripting registers the module.
step "starting Audacity to register the module"
prefs 0
start_audacity
registry=$HOME/.config/audacity/pluginregistry.cfg
for _ in $(seq 240); do
  grep -qs "^Path=$out/vst/" "$registry" && break
  sleep 0.25
done
grep -qs "^Path=$out/vst/" "$registry" || fail "Audacity registered no module"
sleep 1
kill "$audacity_pid"
wait "$audacity_pid" 2>/dev/null || true
rm -rf "${out:?}/tmp"/*

step "starting Audacity with its scripting pipe"
prefs 1
start_audacity
for _ in $(seq 40); do
  [ -p "$pipe_from" ] && break
  sleep 0.25
done
[ -p "$pipe_from" ] || fail "Audacity's scripting pipe did not appear"

step "making a tone"
pipe "NewStereoTrack:" "Select: Start=0 End=5 Track=0" \
  "Chirp: StartFreq=1000 EndFreq=1000 StartAmp=0.5 EndAmp=0.5" \
  "Export2: Filename=$out/before.wav NumChannels=2" "SelectAll:" || fail "Audacity did not make the tone"

step "opening the plug-in's dialog from the Effect menu"
xdotool mousemove "${effect_menu[@]}" click 1
sleep 1
# The plug-in stands last in the menu, below the groups of the installed effects: a click on
# the last row of the menu's window (its only visible window of a menu's shape).
menu_geometry=
for window in $(xdotool search --onlyvisible --name '^audacity$' 2>/dev/null); do
  geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { if (h > 200 && w < 600) print x, y, w, h }')
  [ -n "$geometry" ] && menu_geometry=$geometry
done
[ -n "$menu_geometry" ] || fail "the Effect menu did not open"
read -r menu_x menu_y menu_w menu_h <<<"$menu_geometry"
xdotool mousemove $((menu_x + menu_w / 3)) $((menu_y + menu_h - 20))
sleep 0.3
xdotool mousemove $((menu_x + menu_w / 3)) $((menu_y + menu_h - 13))
sleep 0.3
xdotool click 1
dialog=$(wait_for_window '^Sorvane$' 10 "$audacity_pid") || fail "the plug-in's dialog did not appear"
sleep 1
# The editor: the dialog's descendant of the editor's size.
editor=$(xwininfo -id "$dialog" -tree | awk '/ 450x517\+/ { print $1; exit }')
[ -n "$editor" ] || fail "the dialog holds no window of the editor's size"

click_at "$editor" "${band2_switch[@]}"
click_at "$editor" "${band1_field[@]}"
sleep 1
xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace 5 0 Return
xdotool mousemove --window "$editor" "${spectrogram_point[@]}"
sleep 1.5
xwd_png -id "$editor" >"$out/editor.png"

step "the factory presets"
click_at "$dialog" "${presets_button[@]}"
sleep 1
xdotool mousemove --window "$dialog" $((factory_presets[0] - 20)) "${factory_presets[1]}"
sleep 0.3
xdotool mousemove --window "$dialog" "${factory_presets[@]}"
sleep 1.5
screenshot presets.png
xdotool mousemove --window "$dialog" $((init3[0] - 40)) "${factory_presets[1]}"
sleep 0.3
click_at "$dialog" "${init3[@]}"
sleep 1

step "exporting the preset"
click_at "$dialog" "${presets_button[@]}"
sleep 1
click_at "$dialog" "${export_entry[@]}"
sleep 2
xdotool key ctrl+a
xdotool type --delay 20 "$out/init3.fxp"
xdotool key Return
sleep 2
[ -f "$out/init3.fxp" ] || fail "no preset was exported"

step "applying: band 2 on again, then Apply"
click_at "$editor" "${band2_switch[@]}"
sleep 0.5
apply_x=$(xwininfo -id "$dialog" | awk '/Width:/ { print $2 - 40 }')
click_at "$dialog" "$apply_x" 21
for _ in $(seq 40); do
  xdotool search --name '^Sorvane$' >/dev/null 2>&1 || break
  sleep 0.25
done
pipe "Export2: Filename=$out/after.wav NumChannels=2" || fail "Audacity did not export the result"
screenshot screen.png

# The preset's name: 28 bytes into the .fxp record.
echo "audacity-editor-shot: preset name in init3.fxp: '$(dd if="$out/init3.fxp" bs=1 skip=28 count=28 2>/dev/null | tr -d '\0')'"
python3 - "$out/before.wav" "$out/after.wav" <<'EOF'
import math, struct, sys, wave
for name in sys.argv[1:]:
    w = wave.open(name)
    rate, frames = w.getframerate(), w.getnframes()
    left = struct.unpack("<%dh" % (frames * w.getnchannels()), w.readframes(frames))[0::w.getnchannels()]
    # the 1 kHz level over the last 4 s, the notch settled (Goertzel)
    part = left[rate:]
    k = 2 * math.cos(2 * math.pi * 1000 / rate)
    s1 = s2 = 0.0
    for x in part:
        s1, s2 = x / 32768 + k * s1 - s2, s1
    level = math.sqrt(max(s1 * s1 + s2 * s2 - k * s1 * s2, 1e-30)) * 2 / len(part)
    print("audacity-editor-shot: 1 kHz in %s: %.1f dB" % (name.split("/")[-1], 20 * math.log10(level)))
EOF
step "saved $out/editor.png, $out/presets.png and $out/screen.png (main window $main)"

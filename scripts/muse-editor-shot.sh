#!/usr/bin/env bash
# Opens the Linux module's editor in Debian's MusE on a private X server and saves screenshots:
#   scripts/muse-editor-shot.sh [MODULE.so] [OUT_DIR]
# (defaults: build/linux/plugins/Sorvane.so and build/muse). Installs what it needs from
# scripts/packages-muse.txt. MusE runs on a JACK server of its own with the dummy driver (MusE's
# own dummy driver needs a timer device, /dev/rtc or ALSA's, that a machine without sound
# hardware lacks), with a home of its own in OUT_DIR, finding the module on LXVST_PATH (a folder
# holding a copy of it). xdotool inserts the plug-in into the output strip's effect rack, opens
# its native editor, switches band 1 on, hovers over the spectrogram, then opens MusE's generic
# view and moves band 2's slider to its end. Writes editor.png (the editor after the click),
# editor-generic.png (the editor after the generic view's change), screen.png (the whole
# screen at the end), muse.log and jack.log; exits 1 when a step finds nothing to go on with.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
module=$(realpath "${1:-$root/build/linux/plugins/Sorvane.so}")
out=$(realpath -m "${2:-$root/build/muse}")

if [ -z "${MUSE_SHOT_DISPLAY_READY:-}" ]; then
  bash "$root/scripts/setup.sh" --muse
  exec env MUSE_SHOT_DISPLAY_READY=1 XVFB_SCREEN=1600x1000x24 "$root/scripts/with-xvfb.sh" "$0" "$module" "$out"
fi

# Positions in MusE 4.1's default layout on a 1600x1000 screen: the tip of the day's Close
# button from the tip's bottom right corner; in the main window, a point of
# the empty track list and the output strip's first effect slot; the context menu's "Show
# Generic GUI" and "Show Native GUI" from the point of the right click; in the editor (moved
# to editor_at): band 1's switch and a point of the spectrogram; in the generic view: band 2's
# slider, its left and right ends.
tip_close_from_corner=(59 27)
track_list=(200 500)
first_slot=(32 197)
generic_entry=(78 129)
native_entry=(76 152)
editor_at=(1100 400)
band1_switch=(98 341)
spectrogram_point=(200 200)
band2_slider=(178 362 279)

rm -rf "$out"
mkdir -p "$out/home" "$out/vst"
cp "$module" "$out/vst/"
export HOME=$out/home LXVST_PATH=$out/vst
export JACK_DEFAULT_SERVER=sorvane-muse-$$ JACK_NO_AUDIO_RESERVATION=1

step() { echo "muse-editor-shot: $*"; }
screenshot() { import -window root "$out/$1"; }
fail() {
  screenshot screen.png
  echo "muse-editor-shot: $* (the screen: $out/screen.png, MusE's output: $out/muse.log)" >&2
  exit 1
}
# wait_for_window NAME: the id of the first visible window whose name matches, or failure.
wait_for_window() {
  local id
  for _ in $(seq 120); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.25
  done
  return 1
}

step "starting JACK and MusE"
jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 1024 >"$out/jack.log" 2>&1 &
jack_pid=$!
trap 'kill "${muse_pid:-}" "$jack_pid" 2>/dev/null || true' EXIT
sleep 1
muse -j -J -F >"$out/muse.log" 2>&1 &
muse_pid=$!
tip=$(wait_for_window '^Did you know') || fail "MusE's window did not appear"
main=$(wait_for_window '^MusE$') || fail "MusE's main window did not appear"
sleep 2  # the song and the tip's text are still being laid out
# The tip's text, and so the window's size, changes from run to run: its Close button is found
# from the bottom right corner.
read -r tip_w tip_h < <(xwininfo -id "$tip" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
xdotool mousemove --window "$tip" $((tip_w - tip_close_from_corner[0])) $((tip_h - tip_close_from_corner[1])) click 1
sleep 1
xdotool search --onlyvisible --name '^Did you know' >/dev/null 2>&1 && fail "the tip of the day stayed"

step "inserting the plug-in"
# A click into the arranger first: it adds its tool bars, which moves the strip down.
xdotool mousemove --window "$main" "${track_list[@]}" click 1
sleep 1
xdotool mousemove --window "$main" "${first_slot[@]}" click --repeat 2 --delay 80 1
chooser=$(wait_for_window 'Select Plugin') || fail "the plug-in chooser did not appear"
xdotool type --delay 30 Sorvane
sleep 1
xdotool mousemove --window "$chooser" 60 62 click --repeat 2 --delay 80 1
sleep 2

# context_entry OFFSET_X OFFSET_Y: the entry of the first slot's context menu at that offset.
context_entry() {
  xdotool mousemove --window "$main" "${first_slot[@]}" click 3
  sleep 1
  xdotool mousemove_relative "$1" "$2"
  sleep 0.3
  xdotool click 1
}

step "opening the native editor"
context_entry "${native_entry[@]}"
editor=$(wait_for_window '^Out 1:Sorvane') || fail "the editor's window did not appear"
xdotool windowmove "$editor" "${editor_at[@]}"
sleep 1
xdotool mousemove --window "$editor" "${band1_switch[@]}" click 1
sleep 0.5
xdotool mousemove --window "$editor" "${spectrogram_point[@]}"
sleep 1.5
import -window "$editor" "$out/editor.png"

step "moving band 2's slider in MusE's generic view"
context_entry "${generic_entry[@]}"
generic=$(wait_for_window '^Out 1: Sorvane') || fail "the generic view did not appear"
sleep 1
xdotool mousemove --window "$generic" "${band2_slider[0]}" "${band2_slider[2]}" mousedown 1
xdotool mousemove --window "$generic" $(((band2_slider[0] + band2_slider[1]) / 2)) "${band2_slider[2]}"
xdotool mousemove --window "$generic" "${band2_slider[1]}" "${band2_slider[2]}" mouseup 1
sleep 1.5
import -window "$editor" "$out/editor-generic.png"
screenshot screen.png
xwininfo -id "$editor" | sed -n 's/^ *\(Width\|Height\): */\1 /p' | tr '\n' ' '
echo
step "saved $out/editor.png, $out/editor-generic.png and $out/screen.png"

# shellcheck shell=bash
# Sourced by scripts/HOST-editor-shot.sh: the start every host's screenshot run shares.
#   source scripts/host-shot-common.sh HOST TITLE "$@"
# HOST is setup.sh's option and the name of the log (OUT_DIR/HOST.log), TITLE the host's name in
# messages; "$@" is the script's [MODULE.so] [OUT_DIR] (defaults: build/linux/plugins/Sorvane.so
# and build/HOST). Installs the host's packages and runs the script again on a private 1600x1000
# X server; then gives root, module, out (emptied, with out/home as HOME and a copy of the module
# in out/vst, named in plugin) and the helpers step, fail, screenshot, xwd_png and
# wait_for_window.
shot_host=$1
shot_title=$2
shift 2
shot_name=$(basename "$0" .sh)
root=$(cd "$(dirname "$0")/.." && pwd)
module=$(realpath "${1:-$root/build/linux/plugins/Sorvane.so}")
out=$(realpath -m "${2:-$root/build/$shot_host}")

if [ "${HOST_SHOT_DISPLAY_READY:-}" != "$shot_name" ]; then
  bash "$root/scripts/setup.sh" "--$shot_host"
  exec env HOST_SHOT_DISPLAY_READY="$shot_name" XVFB_SCREEN=1600x1000x24 "$root/scripts/with-xvfb.sh" "$0" "$module" "$out"
fi

rm -rf "$out"
mkdir -p "$out/home" "$out/vst"
cp "$module" "$out/vst/"
export HOME=$out/home
# shellcheck disable=SC2034 # for the script that sources this file
plugin=$out/vst/$(basename "$module")

step() { echo "$shot_name: $*"; }
# xwd_png XWD_OPTIONS...: the window xwd reads, as PNG on stdout.
xwd_png() { xwd -silent "$@" | xwdtopnm 2>/dev/null | pnmtopng; }
# screenshot FILE: the whole screen in OUT_DIR/FILE, through ImageMagick, which composes the
# windows of GTK's 32-bit visual that a read of the root window leaves black.
screenshot() { import -window root "$out/$1"; }
# fail MESSAGE: the screen as it is in screen.png, the message, exit 1.
fail() {
  screenshot screen.png
  echo "$shot_name: $* (the screen: $out/screen.png, $shot_title's output: $out/$shot_host.log)" >&2
  exit 1
}
# wait_for_window [--onlyvisible] NAME SECONDS [PID]: the id of the first window (of the mapped
# ones with --onlyvisible) whose name matches, or failure after SECONDS or as soon as the process
# PID has ended.
wait_for_window() {
  local search=(search) id
  [ "$1" != --onlyvisible ] || { search+=("$1"); shift; }
  for _ in $(seq $(($2 * 4))); do
    id=$(xdotool "${search[@]}" --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    [ -z "${3:-}" ] || kill -0 "$3" 2>/dev/null || return 1
    sleep 0.25
  done
  return 1
}

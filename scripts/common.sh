# Helpers the scripts source: the build's job count, running a command as root, and quiet stages
# that keep their output in log files and print one line each.

# The job count of every build and test run: JOBS when set, else one job per core.
sorvane_jobs=${JOBS:-$(nproc)}

# export_sanitizer_options: AddressSanitizer and UndefinedBehaviorSanitizer halt on the first
# report, for the sanitizer suite and the fuzz targets alike (and the build-time programs they
# run). Only leaks inside third-party modules (by path) are suppressed.
export_sanitizer_options() {
  local scripts
  scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$scripts/lsan-suppressions.txt:print_suppressions=0"
}

# as_root CMD...: CMD as root: directly when this is root, else through sudo.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "$(basename "$0"): '$*' needs root: run as root, or install sudo" >&2
    return 1
  fi
}

# stage NAME CMD...: runs CMD with its output in $SORVANE_LOG_DIR/NAME.log and prints one line;
# a failed stage prints the end of its log and ends the script.
SORVANE_LOG_DIR=${SORVANE_LOG_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/logs}
stages_passed=0
stage() {
  local name=$1 start=$SECONDS
  shift
  local log=$SORVANE_LOG_DIR/$name.log
  mkdir -p "$SORVANE_LOG_DIR"
  printf '== %-16s ' "$name"
  if "$@" >"$log" 2>&1 </dev/null; then
    printf 'passed (%ds)\n' $((SECONDS - start))
    stages_passed=$((stages_passed + 1))
  else
    printf 'FAILED (%ds); the end of %s:\n' $((SECONDS - start)) "$log"
    tail -n 40 "$log" | sed 's/^/   /'
    exit 1
  fi
}

# The closing line.
all_stages_passed() {
  echo "== all $stages_passed stages passed in $((SECONDS / 60)) min $((SECONDS % 60)) s (logs in $SORVANE_LOG_DIR)"
}

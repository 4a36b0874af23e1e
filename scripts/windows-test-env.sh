# Environment for running the Windows build's programs under wine, without a display or a crash
# debugger. Source it:  . scripts/windows-test-env.sh <windows build tree>
# It makes (once) a private wine prefix inside the build tree; start the server with
# `wineserver -p` before a test run and stop it with `wineserver -k` after.

sorvane_win_tree=$(cd "${1:?usage: . scripts/windows-test-env.sh <windows build tree>}" && pwd)
export WINEPREFIX=$sorvane_win_tree/wineprefix
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko installers, no crash debugger.
export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winedbg.exe=d"
# An English locale: the ANSI code page is then Windows-1252, as the tests expect.
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

if [[ ! -f $WINEPREFIX/.sorvane-ready-v4 ]]; then
  rm -rf "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  # An unhandled exception ends the process (no debugger to start, no dialog).
  wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f \
    >/dev/null 2>&1 || true
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1 || true
  # Arial as Windows has it: Debian's metric-compatible Liberation Sans (GDI+ looks fonts up by
  # family name, and wine ships no Arial).
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f \
    >/dev/null 2>&1 || true
  # Tahoma as Windows has it: wine's own (Debian's fonts-wine), which wine does not find by
  # itself; without it wine draws the native controls' "Tahoma" in Liberation Sans.
  cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  # Windows without a display: wine's null graphics driver.
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 || true
  wineserver -w
  touch "$WINEPREFIX/.sorvane-ready-v4"
fi
unset sorvane_win_tree

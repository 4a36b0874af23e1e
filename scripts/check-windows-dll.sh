#!/usr/bin/env bash
# Checks a Windows plug-in DLL from the Linux side: a PE32+ x86-64 DLL that exports exactly MAIN
# and VSTPluginMain, imports only Windows system DLLs (no compiler run-time DLLs), and carries
# every resource named on the command line.
#
# Usage: scripts/check-windows-dll.sh <file.dll> [TYPE:ID ...]     e.g. BINARY:2001 PNG:1001
set -euo pipefail

dll=${1:?usage: check-windows-dll.sh <file.dll> [TYPE:ID ...]}
shift
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
failures=0
fail() { echo "FAIL $dll: $*" >&2; failures=$((failures + 1)); }

[[ -f $dll ]] || { echo "FAIL $dll: no such file" >&2; exit 1; }

kind=$(file -b "$dll")
[[ $kind == PE32+\ executable\ \(DLL\)*x86-64* ]] || fail "not a PE32+ x86-64 DLL: $kind"

dump=$("$objdump" -p "$dll")

# Export names: the lines after the name pointer table heading, up to the blank line.
exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && NF == 0 { exit }
               on { print $NF }' <<<"$dump" | sort | tr '\n' ' ')
[[ $exports == "MAIN VSTPluginMain " ]] || fail "exports '${exports% }', expected 'MAIN VSTPluginMain'"

# Imported DLLs against the Windows system set.
system_dlls=(advapi32.dll comctl32.dll comdlg32.dll gdi32.dll gdiplus.dll imm32.dll kernel32.dll
  msimg32.dll msvcrt.dll ntdll.dll ole32.dll oleaut32.dll shell32.dll shlwapi.dll user32.dll
  uxtheme.dll version.dll winmm.dll ws2_32.dll)
imports=$(awk '/DLL Name:/ { print tolower($3) }' <<<"$dump" | sort -u)
for name in $imports; do
  [[ " ${system_dlls[*]} " == *" $name "* || $name == api-ms-win-* ]] || fail "imports $name"
done

# Resources: "TYPE:ID" pairs of the resource directory (named types, integer ids).
resources=$(awk '
  /Resource Directory section/ { on = 1; next }
  on && /^[0-9a-f]+   Entry: name: / { sub(/,.*/, ""); type = $NF; next }
  on && /^[0-9a-f]+   Entry: ID: /   { type = ""; next }
  on && type != "" && /^[0-9a-f]+     Entry: ID: / { id = $4; sub(/,/, "", id); print type, id }
' <<<"$dump" | while read -r type id; do echo "$type:$((id))"; done)
for wanted in "$@"; do
  grep -qx -- "$wanted" <<<"$resources" || fail "lacks resource $wanted"
done

if (( failures )); then
  exit 1
fi
echo "ok $dll: PE32+ DLL, exports MAIN and VSTPluginMain, imports $(echo $imports)${*:+, resources $*}"

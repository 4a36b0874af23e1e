#!/usr/bin/env bash
# Installs the Debian packages that are missing: scripts/packages-demo.txt for the Linux demo
# (setup.sh --demo), and scripts/packages.txt on top for the full test run (setup.sh), which also
# adds a comma-decimal locale (de_DE.UTF-8) for the tests that read numbers independently of it;
# setup.sh --ardour: only scripts/packages-ardour.txt, for scripts/ardour-editor-shot.sh;
# setup.sh --audacity and --muse: only scripts/packages-audacity.txt or packages-muse.txt, for
# scripts/audacity-editor-shot.sh or muse-editor-shot.sh.
# Needs root or sudo, and the network, only when something is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/common.sh
. "$here/common.sh"

lists=("$here/packages-demo.txt")
case "${1:-}" in
  --demo) ;;
  --ardour) lists=("$here/packages-ardour.txt") ;;
  --audacity) lists=("$here/packages-audacity.txt") ;;
  --muse) lists=("$here/packages-muse.txt") ;;
  *) lists+=("$here/packages.txt") ;;
esac
mapfile -t wanted < <(cat "${lists[@]}" | grep -v -E '^\s*(#|$)' | sort -u)
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${#missing[@]} packages: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: all ${#wanted[@]} packages are installed"
fi

if [ -z "${1:-}" ] && command -v localedef >/dev/null && ! locale -a 2>/dev/null | grep -qi '^de_DE.utf8$'; then
  echo "setup: adding the locale de_DE.UTF-8"
  as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true
fi

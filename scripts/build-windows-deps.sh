#!/usr/bin/env bash
# Cross-builds the Windows dependencies (zlib, expat, libpng, libsndfile) as static libraries
# from Debian's source packages into a prefix inside the Windows build tree.
#
# Usage: scripts/build-windows-deps.sh [prefix]      (default: <repo>/build/windows/deps)
#
# A prefix that already holds a complete build is left alone. The first run needs the network,
# and root or sudo when the system has no deb-src entry yet: it then adds one derived from the
# system's own apt sources (sorvane-deb-src.sources or .list in /etc/apt/sources.list.d) and
# updates the lists. Later runs need neither network nor root.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/common.sh
. "$repo/scripts/common.sh"
prefix=${1:-$repo/build/windows/deps}
host=x86_64-w64-mingw32
apt_dir=${SORVANE_APT_DIR:-/etc/apt}  # another directory only to try the source handling
toolchain=$repo/cmake/toolchain-mingw64.cmake
stamp=$prefix/.complete
packages=(zlib expat libpng1.6 libsndfile)

if [[ -f $stamp ]]; then
  echo "windows deps: $prefix is complete"
  exit 0
fi

src=$prefix/src
work=$prefix/work
mkdir -p "$src" "$work"

# The suite of the running system (bookworm on Debian 12), from its release file.
release_suite() {
  local codename
  codename=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
  [[ -n $codename ]] || { echo "windows deps: no VERSION_CODENAME in /etc/os-release" >&2; exit 1; }
  echo "$codename"
}

# Whether apt already has a source entry, in either format.
has_deb_src() {
  local file
  for file in "$apt_dir/sources.list" "$apt_dir"/sources.list.d/*.list; do
    [[ -f $file ]] && grep -qE '^[[:space:]]*deb-src[[:space:]]' "$file" && return 0
  done
  for file in "$apt_dir"/sources.list.d/*.sources; do
    [[ -f $file ]] && awk '
      /^[[:space:]]*$/ { if (src && on) found = 1; src = 0; on = 1; next }
      /^Types:/ && /deb-src/ { src = 1 }
      /^Enabled:[[:space:]]*no/ { on = 0 }
      END { if (src && on) found = 1; exit !found }
    ' "$file" && return 0
  done
  return 1
}

# deb-src entries derived from the machine's own Debian sources (same archives, suites, keys):
# debian.sources (deb822, as Debian 12 writes it), else the one-line entries of sources.list (as
# Debian's installer writes them). Existing deb-src entries are used as they are.
enable_deb_src() {
  has_deb_src && return 0
  local dir=$apt_dir/sources.list.d
  local derived target
  derived=$(mktemp)
  if [[ -f $dir/debian.sources ]]; then
    target=$dir/sorvane-deb-src.sources
    awk '
      /^Types:/ { print "Types: deb-src"; next }
      /^#/      { next }
      { print }
    ' "$dir/debian.sources" >"$derived"
  else
    target=$dir/sorvane-deb-src.list
    sed -n -E 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$apt_dir/sources.list" 2>/dev/null >"$derived" || true
  fi
  [[ -s $derived ]] || { rm -f "$derived"; echo "windows deps: no apt sources to derive deb-src entries from" >&2; exit 1; }
  echo "windows deps: adding $target"
  as_root install -m 644 "$derived" "$target"
  rm -f "$derived"
  as_root apt-get update -qq
}

source_dir() {
  local pkg=$1 name=$1
  local dir
  dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$name-[0-9]*" | sort | tail -n 1)
  [[ -n $dir ]] || { echo "windows deps: no source tree for $pkg" >&2; exit 1; }
  echo "$dir"
}

cmake_dep() {
  local name=$1 dir=$2; shift 2
  cmake -S "$dir" -B "$work/$name" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    "$@"
  cmake --build "$work/$name" -j"$sorvane_jobs"
  cmake --install "$work/$name"
}

need_fetch=0
for pkg in "${packages[@]}"; do
  [[ -n $(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$pkg-[0-9]*" 2>/dev/null) ]] || need_fetch=1
done
if (( need_fetch )); then
  suite=$(release_suite)
  enable_deb_src
  for pkg in "${packages[@]}"; do
    [[ -n $(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$pkg-[0-9]*") ]] ||
      (cd "$src" && apt-get source -qq "$pkg/$suite")
  done
fi

# zlib: its plain C sources into one static library (the source package carries no mingw makefile).
zdir=$(source_dir zlib)
mkdir -p "$work/zlib"
zsrc=(adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees
      trees uncompr zutil)
pids=()
for f in "${zsrc[@]}"; do
  $host-gcc-posix -O2 -D_LARGEFILE64_SOURCE=1 -c "$zdir/$f.c" -o "$work/zlib/$f.o" &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid" || { echo "windows deps: a zlib compile failed" >&2; exit 1; }
done
rm -f "$work/zlib/libz.a"
$host-ar rcs "$work/zlib/libz.a" $(printf "$work/zlib/%s.o " "${zsrc[@]}")
install -d "$prefix/lib" "$prefix/include"
install -m 644 "$work/zlib/libz.a" "$prefix/lib/libz.a"
install -m 644 "$zdir/zlib.h" "$zdir/zconf.h" "$prefix/include/"

# Debian's expat patches test "#if XML_DTD == 1" as its autotools header defines it; make the
# CMake header define it the same way.
edir=$(source_dir expat)/expat
sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$edir/expat_config.h.cmake"
cmake_dep expat "$edir" \
  -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
  -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF \
  -DEXPAT_BUILD_PKGCONFIG=OFF

cmake_dep libpng "$(source_dir libpng1.6)" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

cmake_dep libsndfile "$(source_dir libsndfile)" \
  -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
  -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DBUILD_REGTEST=OFF -DINSTALL_MANPAGES=OFF \
  -DENABLE_PACKAGE_CONFIG=ON -DINSTALL_PKGCONFIG_MODULE=ON

for lib in libz.a libexpat.a libsndfile.a; do
  [[ -f $prefix/lib/$lib ]] || { echo "windows deps: $lib missing after the build" >&2; exit 1; }
done
compgen -G "$prefix/lib/libpng*.a" >/dev/null || { echo "windows deps: libpng missing" >&2; exit 1; }
rm -rf "$work"
date -u +%FT%TZ >"$stamp"
echo "windows deps: installed into $prefix"

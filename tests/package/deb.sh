#!/usr/bin/env bash
# Builds the .deb, installs it with dpkg, runs the installed program and its
# man page, and removes the package again. Needs root (dpkg -i).
# Usage: tests/package/deb.sh [BUILD_DIR]   (default build/deb)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/deb}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
rm -rf "$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX=/usr \
  -DVIEWING_BUILD_TESTS=OFF -DVIEWING_BUILD_BENCH=OFF >"$build.log" 2>&1
cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1
(cd "$build" && cpack -G DEB >>"../$(basename "$build").log" 2>&1)
deb=$(ls "$build"/viewframe_*.deb)
echo "deb: built $(basename "$deb")"

if dpkg-query -W -f='${Status}' viewframe 2>/dev/null | grep -q "install ok installed"; then
  echo "deb: a viewframe package is installed already; not touching it" >&2
  exit 1
fi
dpkg -i "$deb" >/dev/null
trap 'dpkg -P viewframe >/dev/null' EXIT

version=$(/usr/bin/viewframe --version | head -n 1)
expected_version="viewframe $(dpkg-deb -f "$deb" Version) "
case "$version" in
  "$expected_version"*) echo "deb: $version" ;;
  *) echo "deb: --version printed '$version'" >&2; exit 1 ;;
esac
result=$(printf '3 3 -3\n1 1 1\n' | /usr/bin/viewframe | tail -n 3)
expected=$'U = ( 0.89,  0.00,  0.45)\nV = (-0.18,  0.91,  0.37)\nN = (-0.41, -0.41,  0.82)'
[ "$result" = "$expected" ] || { echo "deb: the worked example printed:"; echo "$result"; exit 1; } >&2
echo "deb: the worked example's frame is right"
if command -v man >/dev/null; then
  man -P cat viewframe 2>/dev/null | grep -q 'viewframe - derive' || { echo "deb: man viewframe failed" >&2; exit 1; }
  echo "deb: man viewframe shows the page"
else
  echo "deb: man is not installed here; the page is checked by groff in the build"
fi

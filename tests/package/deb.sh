#!/usr/bin/env bash
# Builds the Debian packages libviewing1, libviewing-dev and viewframe, checks
# each with lintian (an error fails), installs them with dpkg, runs the
# installed program, its man page and a consumer built against the installed
# library, and removes the packages again. Needs root (dpkg -i).
# Usage: tests/package/deb.sh [BUILD_DIR]   (default build/deb)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/deb}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
packages=(libviewing1 libviewing-dev viewframe)
fail() { echo "deb: $*" >&2; exit 1; }

for p in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    fail "the package $p is installed already; not touching it"
  fi
done
command -v lintian >/dev/null || fail "lintian is missing (apt-get install lintian)"

rm -rf "$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX=/usr \
  -DVIEWING_BUILD_TESTS=OFF -DVIEWING_BUILD_BENCH=OFF >"$build.log" 2>&1
cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1
(cd "$build" && cpack -G DEB) >>"$build.log" 2>&1 || fail "cpack failed; see $build.log"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
debs=()
for p in "${packages[@]}"; do
  deb=$(ls "$build/${p}_${version}_"*.deb 2>/dev/null) || fail "no package $p ${version} was built"
  debs+=("$deb")
  echo "deb: built $(basename "$deb")"
done

# lintian: every tag is shown, an error fails.
for deb in "${debs[@]}"; do
  status=0
  lintian --fail-on error "$deb" >"$build/lintian.log" 2>&1 || status=$?
  grep -v 'running with root privileges' "$build/lintian.log" || true
  [ "$status" -eq 0 ] || fail "lintian failed on $(basename "$deb") (status $status)"
done
echo "deb: lintian reports no error"

# What lintian does not check: the dependencies between the three, and the
# version that the shlibs file asks of packages built against the library.
runtime=${debs[0]} dev=${debs[1]} program=${debs[2]}
depends_on_runtime="libviewing1 (= $version)"
for deb in "$dev" "$program"; do
  depends=$(dpkg-deb -f "$deb" Depends)
  case ", $depends," in
    *", $depends_on_runtime,"*) ;;
    *) fail "$(basename "$deb") depends on '$depends', not on $depends_on_runtime" ;;
  esac
done
shlibs=$(dpkg-deb -I "$runtime" shlibs)
[ "$shlibs" = "libviewing 1 libviewing1 (>= $version)" ] || fail "libviewing1's shlibs: '$shlibs'"
triggers=$(dpkg-deb -I "$runtime" triggers)
[ "$triggers" = "activate-noawait ldconfig" ] || fail "libviewing1's triggers: '$triggers'"
echo "deb: libviewing-dev and viewframe depend on $depends_on_runtime; shlibs and triggers hold"

dpkg -i "${debs[@]}" >/dev/null
trap 'dpkg -P viewframe libviewing-dev libviewing1 >/dev/null' EXIT
ldconfig -p | grep -q 'libviewing\.so\.1 ' || fail "ldconfig does not know libviewing.so.1"

installed_version=$(/usr/bin/viewframe --version | head -n 1)
case "$installed_version" in
  "viewframe $version "*) echo "deb: $installed_version" ;;
  *) fail "--version printed '$installed_version'" ;;
esac
result=$(printf '3 3 -3\n1 1 1\n' | /usr/bin/viewframe | tail -n 3)
expected=$'U = ( 0.89,  0.00,  0.45)\nV = (-0.18,  0.91,  0.37)\nN = (-0.41, -0.41,  0.82)'
[ "$result" = "$expected" ] || fail $'the worked example printed:\n'"$result"
echo "deb: the worked example's frame is right"
# A set's key, graded by the same program: its printed answers all right.
key=$(mktemp)
/usr/bin/viewframe --exercises 2 --seed 1 --kinds frame,no-frame >"$key" || fail "--exercises failed"
sed -n 's/.*"name": "\([^"]*\)", "printed": "\([^"]*\)".*/\1 \2/p' "$key" |
  awk 'NR <= 12 { print 1, $0; next } { print 2, $0 }' | /usr/bin/viewframe --grade "$key" - >/dev/null ||
  fail "--grade did not find the key's own answers right"
rm -f "$key"
echo "deb: viewframe --exercises writes a key that --grade reads"
if command -v man >/dev/null; then
  man -P cat viewframe 2>/dev/null | grep -q 'viewframe - derive' || fail "man viewframe failed"
  echo "deb: man viewframe shows the page"
else
  echo "deb: man is not installed here; the page is checked by groff in the build"
fi

# A consumer built against what libviewing-dev installed (the system's
# directories only), through find_package and through pkg-config.
expected_u="U = 0x1.c9f25cp-1 0x0p+0 0x1.c9f25cp-2"
config=$(dpkg -L libviewing-dev | grep '/viewingConfig\.cmake$')
pc=$(dpkg -L libviewing-dev | grep '/viewing\.pc$')
library=$(realpath "$(dpkg -L libviewing1 | grep '/libviewing\.so\.1$')")
consumer=$(realpath -m "$build/consumer")
cmake -S tests/consumer -B "$consumer" -Dviewing_DIR="$(dirname "$config")" >"$consumer.log" 2>&1
cmake --build "$consumer" >>"$consumer.log" 2>&1 || fail "the consumer did not build; see $consumer.log"
read -r -a flags <<<"$(PKG_CONFIG_PATH="$(dirname "$pc")" pkg-config --cflags --libs viewing)"
# The system's own directories, which pkg-config leaves out of the flags.
if grep -q -- '-[IL]' <<<"${flags[*]}"; then fail "pkg-config gives '${flags[*]}', with the system's directories"; fi
c++ -std=c++17 tests/consumer/main.cpp "${flags[@]}" -o "$consumer/pkg-config"
dpkg -L libviewing-dev | grep -q '/include/viewing/viewing\.h$' || fail "libviewing-dev lacks viewing.h"
cc -std=c99 -Wall -Wextra -pedantic -Werror tests/consumer/stored_cases.c "${flags[@]}" -o "$consumer/c-pkg-config"
got=$("$consumer/c-pkg-config" tests/data/cases.txt) || fail "the C consumer failed on the stored cases"
[ "$got" = "$expected_u" ] || fail "the C consumer printed '$got', expected '$expected_u'"
for how in consumer c_consumer pkg-config c-pkg-config; do
  got=$("$consumer/$how")
  [ "$got" = "$expected_u" ] || fail "the consumer ($how) printed '$got', expected '$expected_u'"
  used=$(ldd "$consumer/$how" | awk '$1 == "libviewing.so.1" {print $3}')
  [ "$(realpath "$used")" = "$library" ] || fail "the consumer ($how) uses '$used', not libviewing1's library"
done
echo "deb: a C++ and a C consumer built against libviewing-dev print $got; the C one reproduces the stored cases"

trap - EXIT
dpkg -P viewframe libviewing-dev libviewing1 >/dev/null
for p in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "installed"; then
    fail "$p is still installed"
  fi
done
[ ! -e /usr/bin/viewframe ] || fail "/usr/bin/viewframe is left after the removal"
if ldconfig -p | grep -q 'libviewing\.so\.1 '; then
  fail "ldconfig still knows libviewing.so.1 after the removal"
fi
echo "deb: the three packages are removed"

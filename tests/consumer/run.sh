#!/usr/bin/env bash
# Installs viewing into a scratch prefix and builds the consumer against it,
# once through find_package and once through pkg-config, for a static and a
# shared library; each consumer must print the worked example's U, and the C
# one (C99, through viewing.h) reproduce the stored cases first.
# Usage: tests/consumer/run.sh [BUILD_ROOT]   (default build/consumer)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(realpath -m "${1:-build/consumer}")
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
expected="U = 0x1.c9f25cp-1 0x0p+0 0x1.c9f25cp-2"
rm -rf "$root"
mkdir -p "$root"

check() {  # what a consumer printed against the library's U
  if [ "$2" != "$expected" ]; then
    echo "consumer ($1): got '$2', expected '$expected'" >&2
    exit 1
  fi
  echo "consumer ($1): $2"
}

for shared in OFF ON; do
  build=$root/viewing-shared-$shared prefix=$root/prefix-shared-$shared
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=$shared \
    -DVIEWING_BUILD_TESTS=OFF -DVIEWING_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/unused >"$build.log" 2>&1
  cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1
  cmake --install "$build" --prefix "$prefix" >>"$build.log" 2>&1

  # find_package, as a CMake user would.
  cmake -S tests/consumer -B "$root/cmake-$shared" -DCMAKE_PREFIX_PATH="$prefix" >"$root/cmake-$shared.log" 2>&1
  cmake --build "$root/cmake-$shared" >>"$root/cmake-$shared.log" 2>&1
  check "find_package, shared $shared" "$(LD_LIBRARY_PATH="$prefix/lib" "$root/cmake-$shared/consumer")"
  check "find_package, C, shared $shared" \
    "$(LD_LIBRARY_PATH="$prefix/lib" "$root/cmake-$shared/c_consumer" tests/data/cases.txt)"

  # pkg-config, as a Makefile user would (no C++20 asked for: the public
  # headers need C++17 only).
  pc_dir=$(dirname "$(find "$prefix" -name viewing.pc)")
  read -r -a flags <<<"$(PKG_CONFIG_PATH="$pc_dir" pkg-config --cflags --libs viewing)"
  c++ -std=c++17 tests/consumer/main.cpp "${flags[@]}" -o "$root/pkg-config-$shared"
  check "pkg-config, shared $shared" "$(LD_LIBRARY_PATH="$prefix/lib" "$root/pkg-config-$shared")"
  cc -std=c99 -Wall -Wextra -pedantic -Werror tests/consumer/stored_cases.c "${flags[@]}" -o "$root/pkg-config-c-$shared"
  check "pkg-config, C, shared $shared" \
    "$(LD_LIBRARY_PATH="$prefix/lib" "$root/pkg-config-c-$shared" tests/data/cases.txt)"
done

# Installed under /usr, the .pc file names the system's own directories,
# which pkg-config leaves out: a consumer's flags are the library's alone.
# (Configured only: its viewing.pc is made then.)
for shared in OFF ON; do
  build=$root/viewing-usr-shared-$shared
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=$shared -DCMAKE_INSTALL_PREFIX=/usr \
    -DVIEWING_BUILD_TESTS=OFF -DVIEWING_BUILD_BENCH=OFF >"$build.log" 2>&1
  flags=$(PKG_CONFIG_PATH="$build" pkg-config --cflags --libs viewing)
  if grep -q -- '-[IL]' <<<"$flags"; then
    echo "consumer: under /usr, pkg-config gives '$flags', with directories of the system's" >&2
    exit 1
  fi
  echo "consumer: under /usr, pkg-config gives '$flags'"
done

# The shared library: its soname, and only the public API exported.
so=$(find "$root/prefix-shared-ON" -name 'libviewing.so.*.*' | head -n 1)
soname=$(objdump -p "$so" | awk '/SONAME/ {print $2}')
[ "$soname" = libviewing.so.1 ] || { echo "consumer: soname '$soname', expected libviewing.so.1" >&2; exit 1; }
exported=$(nm -D --defined-only "$so" | awk '$2 ~ /^[TW]$/ {print $3}' | sed 's/@.*//' | c++filt | grep -v '^_init$\|^_fini$' | sort)
# The C interface: every function viewing.h declares, and no other C name.
c_functions=$(grep -o 'viewing_[a-z0-9_]*(' include/viewing/viewing.h | tr -d '(' | sort -u)
missing=$(comm -13 <(grep "^viewing_" <<<"$exported") - <<<"$c_functions")
[ -z "$missing" ] || { echo "consumer: viewing.h declares what the library does not export:" >&2; echo "$missing" >&2; exit 1; }
# The C++ functions: those the public headers declare VIEWING_API.
cpp_functions=$(sed -n 's/^VIEWING_API [^(]*[ *]\([A-Z][A-Za-z0-9]*\)(.*/\1/p' include/viewing/*.hpp | sort -u | paste -sd '|')
unexpected=$(grep -Ev "^viewing::($cpp_functions)\(" <<<"$exported" | grep -vxF -f <(echo "$c_functions") || true)
if [ -n "$unexpected" ]; then
  echo "consumer: the shared library exports more than the public API:" >&2
  echo "$unexpected" >&2
  exit 1
fi
# Every export carries the version node of the soname's major version.
node=VIEWING_${soname##*.so.}
unversioned=$(objdump -T "$so" | awk '$2 == "g" && $4 == ".text" && $6 != "'"$node"'" {print $NF}')
[ -z "$unversioned" ] || { echo "consumer: exports without the version $node:" >&2; echo "$unversioned" >&2; exit 1; }
echo "consumer: $soname exports $(wc -l <<<"$exported") functions, all public, all of version $node"

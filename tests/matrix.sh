#!/usr/bin/env bash
# Builds and runs the whole test suite on each platform leg, one build tree
# per leg under build/matrix-*: the results must be the same bits on all.
# Usage: [JOBS=N] matrix.sh [LEG...]   (default: every leg)
#   gcc      x86-64, GCC, hardware extended type
#   shared   x86-64, GCC, viewing as a shared library (hidden visibility)
#   clang    x86-64, Clang, hardware extended type
#   soft     x86-64, GCC, software extended type, long double only 64 bits wide
#            (so that a long double left in a formula shows as a wrong result)
#   i386     32-bit x86, Clang, float and double on SSE
#   aarch64  cross-built with GCC, run under qemu-user; the software type
#            is chosen by itself there
#   wasm     WebAssembly with Debian's emscripten, run under node; long double
#            is a 128-bit quad there, so the software type is chosen by itself.
#            The program's pipe and terminal tests (program_test) are left
#            out: node starts no processes and has no terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
gtest_source=/usr/src/googletest

# Warnings are errors on every leg, so that they stay at zero.
common=(-DCMAKE_BUILD_TYPE=Release -DVIEWING_BUILD_BENCH=OFF -DVIEWING_WERROR=ON)
# Targets the installed GoogleTest was not built for build it from its
# sources. Where MPFR is not installed for the target (i386, aarch64) the
# tangent is checked through the stored results only.
foreign=(-DVIEWING_GTEST_SOURCE="$gtest_source")

leg_options() {
  case $1 in
    gcc) echo -DCMAKE_CXX_COMPILER=g++ ;;
    shared) echo -DCMAKE_CXX_COMPILER=g++ -DBUILD_SHARED_LIBS=ON ;;
    clang) echo -DCMAKE_CXX_COMPILER=clang++ ;;
    soft) echo -DCMAKE_CXX_COMPILER=g++ -DVIEWING_SOFT_EXTENDED=ON -DCMAKE_CXX_FLAGS=-mlong-double-64 "${foreign[@]}" ;;
    i386) echo --toolchain cmake/i386-linux-clang.cmake "${foreign[@]}" ;;
    aarch64) echo --toolchain cmake/aarch64-linux-gnu.cmake "${foreign[@]}" ;;
    # emcmake would add a flag for threads that a newer node refuses; the
    # tests use no threads.
    wasm) echo -DCMAKE_CROSSCOMPILING_EMULATOR=node "${foreign[@]}" ;;
    *) echo "matrix: unknown leg $1" >&2; return 1 ;;
  esac
}

legs=("$@")
[ ${#legs[@]} -gt 0 ] || legs=(gcc shared clang soft i386 aarch64 wasm)
failed=()
for leg in "${legs[@]}"; do
  options=$(leg_options "$leg")
  # The wasm leg configures through emcmake, which names its toolchain and node.
  wrapper=
  if [ "$leg" = wasm ]; then
    if ! command -v emcmake >/dev/null; then
      echo "=== matrix leg wasm FAILED: it needs emscripten (apt-get install emscripten)"
      failed+=("$leg")
      continue
    fi
    # shellcheck source=../cmake/emscripten-env.sh
    . cmake/emscripten-env.sh
    wrapper=emcmake
  fi
  dir=build/matrix-$leg
  echo "=== matrix leg $leg"
  start=$SECONDS
  rm -rf "$dir"  # a fresh tree: nothing cached from another configuration
  mkdir -p build
  # shellcheck disable=SC2086  # the options are words
  if $wrapper cmake -S . -B "$dir" "${common[@]}" $options >"$dir.log" 2>&1 &&
     cmake --build "$dir" -j "$jobs" >>"$dir.log" 2>&1 &&
     ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600 >>"$dir.log" 2>&1; then
    echo "=== matrix leg $leg passed in $((SECONDS - start)) s: $(grep -E 'tests passed' "$dir.log" | tail -n 1)"
  else
    tail -n 80 "$dir.log"
    echo "=== matrix leg $leg FAILED (log: $dir.log)"
    failed+=("$leg")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "matrix: failed legs: ${failed[*]}" >&2
  exit 1
fi

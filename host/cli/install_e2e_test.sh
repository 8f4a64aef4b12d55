#!/usr/bin/env bash
# Installs Pravex into a temporary prefix, moves the prefix elsewhere, hides the build tree,
# and builds and runs an example with the installed command.
# Usage: install_e2e_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d /tmp/pravex-install-XXXXXX)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/staged" >/dev/null
# The installed folder must work wherever it lands.
mv "$work/staged" "$work/prefix"
prefix=$work/prefix
if grep -rIlF "$build" "$prefix"; then
  echo "FAIL: installed text files name the build tree" >&2
  exit 1
fi
[ -f "$prefix/share/bash-completion/completions/pravex" ] || { echo "FAIL: no completion" >&2; exit 1; }

cp -r "$source/examples/mathlib" "$source/examples/uart" "$work/"
script='
  set -e
  cd "$1"
  "$2/bin/pravex" build mathlib/mathlib.prj >/dev/null
  "$2/bin/pravex" run uart/uart.prj --timeout 20
'
# With a mount namespace the build tree is covered by an empty folder; without one (no user
# namespaces) the run still shows that nothing is looked up there by name.
if unshare --mount --map-root-user true 2>/dev/null; then
  output=$(unshare --mount --map-root-user sh -c "mount -t tmpfs none '$build' && $script" \
           sh "$work" "$prefix" 2>&1) || { echo "$output" >&2; echo "FAIL: run" >&2; exit 1; }
else
  output=$(sh -c "$script" sh "$work" "$prefix" 2>&1) || { echo "$output" >&2; exit 1; }
fi
echo "$output"
grep -q "Hello from Pravex" <<<"$output" || { echo "FAIL: no UART output" >&2; exit 1; }
grep -q "scale10(42) = 420" <<<"$output" || { echo "FAIL: UART output incomplete" >&2; exit 1; }

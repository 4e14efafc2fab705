#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks what it holds: every installed piece
# under /usr, dependencies read from the binaries (the Qt and libpng libraries, which nobody
# lists by hand), the library's shlibs entry, and programs that run from the unpacked tree.
# Usage: package_test.sh BUILD_DIR
set -uo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
debs=("$work"/orvane_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "FAIL: expected one orvane_*.deb, found: ${debs[*]}"; exit 1; }
deb=${debs[0]}
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||')
for path in usr/lib/liborvane.so.0 usr/lib/pkgconfig/orvane.pc usr/lib/cmake/Orvane/OrvaneConfig.cmake \
  usr/include/orvane/orvane.h usr/include/orvane/device.h usr/include/orvane/memory_bitmap.h \
  usr/bin/orvane usr/share/man/man1/orvane.1; do
  grep -qx "$path" <<<"$contents" || fail "the package lacks /$path"
done
if [[ -f $build/designer/valdeen ]]; then
  for path in usr/bin/valdeen usr/share/valdeen/valdeen-help.html usr/share/applications/valdeen.desktop \
    usr/share/icons/hicolor/scalable/apps/valdeen.svg; do
    grep -qx "$path" <<<"$contents" || fail "the package lacks /$path"
  done
fi
outside=$(grep -v '^usr/' <<<"$contents" | grep -vx '' || true)
[[ -z $outside ]] || fail "files outside /usr: $outside"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libc6 libstdc++6 libpng16-16; do
  grep -q "\b$package (>=" <<<"$depends" || fail "Depends lacks a versioned $package"
done
if [[ -f $build/designer/valdeen ]]; then
  for package in libqt6widgets6 qt6-qpa-plugins; do grep -q "\b$package\b" <<<"$depends" || fail "Depends lacks $package"; done
fi
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./shlibs | grep -q '^liborvane 0 orvane' || fail "no shlibs entry for liborvane.so.0"

# Unpacked anywhere, the tool runs and finds the library beside it.
dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/orvane" 'from the package' -o "$work/p.svg" || fail "the unpacked orvane does not run"
[[ $(readelf -d "$work/root/usr/bin/orvane" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p') == '$ORIGIN/../lib' ]] ||
  fail "orvane's run path is not \$ORIGIN/../lib"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi

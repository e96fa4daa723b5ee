#!/usr/bin/env bash
# Runs the Windows build's tick-rate benchmark under Wine, on an X display
# of its own (Xvfb) with a Wine prefix of its own, both made here and removed
# at the end, and prints its figures with the machine and the Wine version.
#
#   bench/run-wine.sh [WINDOWS_BUILD_DIR] [SECONDS] [ROUNDS]
#       WINDOWS_BUILD_DIR defaults to ./build-win (cmake with
#       -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake)
#
# Wine is not Windows: the figures tell how the shell's loop fares against
# a bare waitable-timer loop under this Wine on this machine, not what a
# Windows machine would show.
set -euo pipefail

build=$(cd "${1:-build-win}" && pwd)
seconds=${2:-10}
rounds=${3:-3}

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    WINEPREFIX=$work/wine wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/support/display.sh"
start_xvfb "$work"
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1

echo "== machine"
echo "cores: $(nproc); CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
echo "$(wine --version) on Debian $(cat /etc/debian_version); load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== 1 ms tick under Wine: bare waitable timer against tim1 on the ready screen ($rounds rounds of ${seconds} s)"
wine "$build/bench/bench-win32-tick-rate.exe" "$seconds" "$rounds"

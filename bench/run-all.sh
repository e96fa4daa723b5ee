#!/usr/bin/env bash
# Runs the benchmarks on an X display of their own (Xvfb, started here and
# stopped at the end) and prints every figure, with the machine it ran on.
#
#   bench/run-all.sh [BUILD_DIR [PART...]]  BUILD_DIR defaults to ./build
#   bench/run-all.sh build tick-rate        only the tick rate (about 3 minutes)
#   SOAK_SECONDS=30 bench/run-all.sh        a short soak instead of 10 minutes
#
# PARTs, all by default, in this order: game-cost, tick-rate, idle,
# key-latency, startup, soak. TICK_SECONDS (10) and TICK_ROUNDS (5) set
# the tick-rate windows.
#
# Needs Xvfb and xdotool (scripts/dev installs both). Figures vary with the
# machine's load: each is a median over several runs or windows.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
shift || true
parts=${*:-game-cost tick-rate idle key-latency startup soak}
wants() { [[ " $parts " == *" $1 "* ]]; }
soak_seconds=${SOAK_SECONDS:-600}
bin=$build/bench

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/support/display.sh"
start_xvfb "$work"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

echo "== machine"
echo "cores: $(nproc); CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
echo "Debian $(cat /etc/debian_version); Qt $(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null || echo '?'); load average: $(cut -d' ' -f1-3 /proc/loadavg)"

if wants game-cost; then
    echo "== a whole game in virtual time (5 invocations)"
    for _ in 1 2 3 4 5; do
        "$bin/bench-game-cost" | tee -a "$work/game-cost"
    done
    sed -n 's/.*median \([0-9.]*\) ms.*/\1/p' "$work/game-cost" | sort -n |
        awk '{v[NR] = $1} END {printf "whole game: median of invocations %.2f ms CPU (target < 5)\n", v[int((NR + 1) / 2)]}'
fi

if wants tick-rate; then
    echo "== tick rate on the ready screen, against a bare timerfd loop and a plain QTimer"
    "$bin/bench-tick-rate" "${TICK_SECONDS:-10}" "${TICK_ROUNDS:-5}"
    echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
fi

if wants idle; then
    echo "== wake-ups on the screens that run no timer"
    "$bin/bench-idle-wakeups" 10
fi

if wants key-latency; then
    echo "== key to OK"
    "$bin/bench-key-latency" 200
fi

if wants startup; then
    echo "== start-up (the program, then the bare Qt window as baseline)"
    "$bin/bench-startup" 5 "$build/tekuran" "$bin/bench-bare-window"
fi

if wants soak; then
    echo "== soak"
    "$bin/bench-soak" "$soak_seconds"
fi

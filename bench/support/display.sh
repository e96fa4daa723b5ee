# Sourced by the benchmark scripts: an X display of their own.
#
#   start_xvfb WORK_DIR    starts Xvfb on a free display, exports DISPLAY and
#                          sets xvfb_pid for the caller's clean-up to kill

start_xvfb() {
    local work=$1
    # Xvfb picks a free display and writes its number to fd 3.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    export DISPLAY=:$(head -n1 "$work/display")
}

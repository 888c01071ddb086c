# Sourced by the scripts that start a program: `start_virtual_display WxH` starts Xvfb on the
# first free display number (from VIRTUAL_DISPLAY, :77 when unset), exports DISPLAY and sets
# xvfb_pid. It returns once the display takes connections, or fails when it never does.
start_virtual_display() {
  display=${VIRTUAL_DISPLAY:-:77}
  while [ -e "/tmp/.X11-unix/X${display#:}" ] || [ -e "/tmp/.X${display#:}-lock" ]; do
    display=":$(( ${display#:} + 1 ))"
  done
  Xvfb "$display" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  tries=0
  until xdpyinfo >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "the virtual display $display did not start" >&2
      return 1
    fi
    sleep 0.1
  done
}

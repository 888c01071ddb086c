# Sourced by the scripts that start a program: `start_virtual_display WxH` starts Xvfb on the
# first free display number, exports DISPLAY and sets xvfb_pid.
start_virtual_display() {
  display=:77
  while [ -e "/tmp/.X11-unix/X${display#:}" ]; do display=":$(( ${display#:} + 1 ))"; done
  Xvfb "$display" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  sleep 1
}

#!/usr/bin/env bash
# skyloom --slideshow on an idle machine, then with every core kept busy by spinning processes
# at normal priority: the wallpapers it puts up in SECONDS at the defaults' 1 s interval, the
# longest and the median answer to --status (asked over the command socket every 10 ms) during
# the first ten changes, and how long SIGTERM takes to end it. Last, how long SIGTERM takes while
# the desktop's tool never answers. The queue holds PHOTOS photos (hard links to one 1600x1200
# JPEG drawn by ImageMagick); there is no display, and the desktop is a command that logs each
# wallpaper it is handed.
#
#   bench/slideshow_under_load.sh [BUILD_DIR] [SECONDS] [PHOTOS]
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-60}
photos=${3:-10000}
work=$(mktemp -d)
spinners=()
stop_spinners() { for s in "${spinners[@]}"; do kill "$s" 2>/dev/null || true; done; spinners=(); }
trap 'stop_spinners; kill "${pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/photos"
convert -size 1600x1200 "gradient:#306090-#f0e0d0" "$work/seed.jpg"
python3 -c 'import os, sys
for i in range(int(sys.argv[2])): os.link(sys.argv[1] + "/../seed.jpg", "%s/%d.jpg" % (sys.argv[1], i))' \
  "$work/photos" "$photos"

# Answers --status as a later start would ask, every 10 ms until told to stop; prints the
# longest and the median answer in milliseconds.
cat >"$work/status.py" <<'EOF'
import os, socket, statistics, sys, time
path, stop = sys.argv[1], sys.argv[2]
message = "status\x1f".encode()
times = []
while not os.path.exists(stop):
    try:
        start = time.monotonic()
        s = socket.socket(socket.AF_UNIX)
        s.connect(path)
        s.sendall(bytes([len(message)]) + message)
        answer = b""
        while not answer.endswith(b"\n"):
            chunk = s.recv(512)
            if not chunk:
                break
            answer += chunk
        s.close()
        times.append((time.monotonic() - start) * 1000)
    except OSError:
        pass
    time.sleep(0.01)
print("status_answers=%d longest_ms=%.1f median_ms=%.1f" % (len(times), max(times), statistics.median(times)))
EOF

lines() { [ -f "$1" ] && wc -l <"$1" || echo 0; }
wait_lines() { for _ in $(seq 1 1200); do [ "$(lines "$1")" -ge "$2" ] && return 0; sleep 0.1; done; return 1; }

# Starts the slideshow of a fresh home with the desktop command given; its pid in pid.
start_slideshow() {
  local name=$1 command=$2
  local home="$work/home-$name"
  mkdir -p "$work/runtime-$name" && chmod 700 "$work/runtime-$name"
  "$build/bin/skyloom-bench" slideshow-home "$home" "$work/photos" 0 0 >/dev/null
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_RUNTIME_DIR="$work/runtime-$name" SKYLOOM_SET_WALLPAPER_COMMAND="$command" \
    "$build/bin/skyloom" --slideshow >"$work/out-$name" 2>&1 &
  pid=$!
}

# Sends SIGTERM; how long the slideshow took to end, in milliseconds, in exit_ms. (Not in a
# command substitution: a subshell cannot wait for the slideshow.)
terminate() {
  local start end
  start=$(date +%s%N)
  kill -TERM "$pid"
  wait "$pid" || true
  end=$(date +%s%N)
  exit_ms=$(((end - start) / 1000000))
}

# One run: the slideshow started, --status asked during its first ten changes, then the
# wallpapers counted over SECONDS, then SIGTERM timed.
run() {
  local name=$1 runtime="$work/runtime-$1" log="$work/applied-$1.log"
  start_slideshow "$name" "echo >>'$log'"
  local socket
  for _ in $(seq 1 100); do
    socket=$(ls "$runtime"/skyloom-*.socket 2>/dev/null | head -1 || true)
    [ -n "$socket" ] && break
    sleep 0.1
  done
  python3 "$work/status.py" "$socket" "$work/stop-$name" >"$work/status-$name" &
  local asker=$!
  wait_lines "$log" 10 || echo "$name: fewer than ten changes in two minutes" >&2
  touch "$work/stop-$name"
  wait "$asker"
  local before after
  before=$(lines "$log")
  sleep "$seconds"
  after=$(lines "$log")
  terminate
  echo "$name: wallpapers_in_${seconds}s=$((after - before)) $(cat "$work/status-$name")" \
       "sigterm_exit_ms=$exit_ms"
}

run idle
for _ in $(seq 1 "$(nproc)"); do
  sh -c 'while :; do :; done' &
  spinners+=($!)
done
run busy
stop_spinners

# The desktop's tool never answers: SIGTERM while the change job waits for it.
cat >"$work/stuck.sh" <<'EOF'
echo started >>"$1.log"; exec sleep 600
EOF
start_slideshow stuck "sh '$work/stuck.sh' '$work/stuck'"
wait_lines "$work/stuck.log" 1
sleep 0.5
terminate
sleep 0.2
echo "stuck desktop tool: sigterm_exit_ms=$exit_ms" \
     "tools_left_running=$(pgrep -fc "sleep 600" || true)"

#!/usr/bin/env bash
# A local map server: nginx on 127.0.0.1 serving the demo map archives (made
# by data/make_artwork.py --maps) under their GBK file names, as the game's
# real map server does. It runs natively, not under Wine.
#
#   scripts/map-server.sh start DIR [PORT]   serve DIR/www; without PORT a free
#                                            one; the port goes to DIR/port
#   scripts/map-server.sh stop DIR           end the server started in DIR
#
# DIR holds the server's configuration, logs and pid file as well.
set -euo pipefail

cmd=${1:?usage: map-server.sh start|stop DIR [PORT]}
mkdir -p "${2:?server folder}"
dir=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
NGINX=${NGINX:-/usr/sbin/nginx}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

stop() {
  if [ -f "$dir/nginx.pid" ]; then
    local pid
    pid=$(cat "$dir/nginx.pid")
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid"
      for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    fi
    rm -f "$dir/nginx.pid"
  fi
  rm -f "$dir/port"
}

write_conf() {  # port
  mkdir -p "$dir/tmp"
  cat > "$dir/nginx.conf" <<CONF
daemon on;
worker_processes 2;
pid $dir/nginx.pid;
error_log $dir/error.log warn;
events { worker_connections 512; }
http {
  access_log $dir/access.log;
  client_body_temp_path $dir/tmp/body;
  proxy_temp_path $dir/tmp/proxy;
  fastcgi_temp_path $dir/tmp/fastcgi;
  uwsgi_temp_path $dir/tmp/uwsgi;
  scgi_temp_path $dir/tmp/scgi;
  default_type application/zip;
  sendfile on;
  server {
    listen 127.0.0.1:$1;
    root $dir/www;
  }
}
CONF
}

start() {
  stop
  rm -f "$dir/access.log"
  if [ ! -f "$dir/www/map1.zip" ]; then
    python3 "$root/data/make_artwork.py" --maps "$dir/www" >/dev/null
  fi
  local want=${1:-} port
  # A free port can be taken by someone else before nginx binds it: try again.
  for _ in 1 2 3 4 5; do
    port=${want:-$(free_port)}
    write_conf "$port"
    # As root nginx would hand its workers to another user, who may not read
    # the build folder; keep them ours.
    if [ "$(id -u)" -eq 0 ]; then sed -i '1i user root;' "$dir/nginx.conf"; fi
    if "$NGINX" -q -p "$dir" -c "$dir/nginx.conf" -e "$dir/error.log" 2>>"$dir/error.log"; then
      for _ in $(seq 1 100); do
        if curl -s -o /dev/null -r 0-0 "http://127.0.0.1:$port/map1.zip"; then
          echo "$port" > "$dir/port"
          echo "map server: http://127.0.0.1:$port/ serving $dir/www (pid $(cat "$dir/nginx.pid"))"
          return 0
        fi
        sleep 0.05
      done
      stop
    fi
    [ -n "$want" ] && break
  done
  echo "map server: nginx did not start; see $dir/error.log" >&2
  return 1
}

case "$cmd" in
  start) start "${3:-}" ;;
  stop) stop ;;
  *) echo "usage: map-server.sh start|stop DIR [PORT]" >&2; exit 2 ;;
esac

#!/usr/bin/env bash
# Runs a test service in the foreground, bound to 127.0.0.1, with its files in a folder of the caller's.
#   run-services.sh kamailio <folder> <port> [MD5|SHA-256]
#       registrar/proxy on UDP and TCP <port>, configuration generated from tests/fixtures/kamailio.cfg.in
# The process replaces this script (exec), so the caller stops it by signalling the pid it started.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fixtures="$here/../fixtures"

case "${1:-}" in
  kamailio)
    folder=$2
    port=$3
    algorithm=${4:-MD5}
    mkdir -p "$folder"
    sed -e "s/@PORT@/$port/g" -e "s/@ALGORITHM@/$algorithm/g" "$fixtures/kamailio.cfg.in" > "$folder/kamailio.cfg"
    exec kamailio -f "$folder/kamailio.cfg" -DD -E -m 32 -M 8 -w "$folder" -Y "$folder" -P "$folder/kamailio.pid"
    ;;
  *)
    echo "usage: $0 kamailio <folder> <port> [MD5|SHA-256]" >&2
    exit 2
    ;;
esac

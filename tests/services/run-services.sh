#!/usr/bin/env bash
# Runs a test service in the foreground, bound to 127.0.0.1, with its files in a folder of the caller's.
#   run-services.sh kamailio <folder> <port> [MD5|SHA-256] [<relay offer port> <relay answer port>]
#       registrar/proxy on UDP and TCP <port>, configuration generated from tests/fixtures/kamailio.cfg.in; calls
#       asking for it have their media sent through the relay ports
#   run-services.sh tls-registrar <folder> <port> <certificate chain> <key>
#       a registrar over TLS that accepts every REGISTER
#   run-services.sh certificates <folder>
#       writes a test CA (ca.crt) and two server certificates signed by it: server.crt/key for 127.0.0.1 and
#       localhost, other.crt/key for other.test only
# A service replaces this script (exec), so the caller stops it by signalling the pid it started.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fixtures="$here/../fixtures"

case "${1:-}" in
  kamailio)
    folder=$2
    port=$3
    algorithm=${4:-MD5}
    mkdir -p "$folder"
    sed -e "s/@PORT@/$port/g" -e "s/@ALGORITHM@/$algorithm/g" -e "s/@RELAY_OFFER_PORT@/${5:-0}/g" \
      -e "s/@RELAY_ANSWER_PORT@/${6:-0}/g" "$fixtures/kamailio.cfg.in" > "$folder/kamailio.cfg"
    exec kamailio -f "$folder/kamailio.cfg" -DD -E -m 32 -M 8 -w "$folder" -Y "$folder" -P "$folder/kamailio.pid"
    ;;
  tls-registrar)
    exec python3 "$here/sip_tls_registrar.py" "$3" "$4" "$5"
    ;;
  certificates)
    folder=$2
    mkdir -p "$folder"
    cd "$folder"
    [ -f other.crt ] && exit 0
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "/CN=Test CA" -keyout ca.key -out ca.crt 2>/dev/null
    for name in server other; do
      if [ "$name" = server ]; then names="IP:127.0.0.1,DNS:localhost"; else names="DNS:other.test"; fi
      openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=$name" -keyout "$name.key" -out "$name.csr" 2>/dev/null
      printf 'subjectAltName=%s\n' "$names" > "$name.ext"
      openssl x509 -req -in "$name.csr" -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 -extfile "$name.ext" \
        -out "$name.crt" 2>/dev/null
    done
    ;;
  *)
    echo "usage: $0 kamailio <folder> <port> [MD5|SHA-256] [<relay offer port> <relay answer port>]" >&2
    echo "       $0 tls-registrar <folder> <port> <certificate chain> <key>" >&2
    echo "       $0 certificates <folder>" >&2
    exit 2
    ;;
esac

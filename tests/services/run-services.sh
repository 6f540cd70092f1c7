#!/usr/bin/env bash
# Runs a test service in the foreground, bound to 127.0.0.1, with its files in a folder of the caller's.
#   run-services.sh kamailio <folder> <port> [MD5|SHA-256] [<relay offer port> <relay answer port>] [<address>]
#       registrar/proxy on UDP and TCP <port> of <address> (127.0.0.1), configuration generated from
#       tests/fixtures/kamailio.cfg.in; calls asking for it have their media sent through the relay ports
#   run-services.sh coturn <folder> <port> [<address>] [<certificate folder>] [homes] [<allocations per user>]
#       [<longest allocation lifetime>]
#       STUN and TURN server on UDP and TCP <port> of <address> (127.0.0.1), relaying from that address, with
#       long-term credentials: users alice-relay and bob-relay, password "<name>-turn", realm "test.local"; with
#       the folder of the "certificates" command, TLS on TCP port 5349 too, with its server certificate; with a
#       number of allocations, each user holds no more at once; with a lifetime (seconds), none is granted longer
#       (the arguments before one that is given may be empty)
#   run-services.sh tls-registrar <folder> <port> <certificate chain> <key>
#       a registrar over TLS that accepts every REGISTER
#   run-services.sh slapd <folder> <ldap port> <ldaps port>
#       LDAP server with the directory of tests/fixtures/people.ldif (tests/fixtures/slapd.conf.in), StartTLS on
#       the first port and ldaps on the second, with the test certificates (made in the folder when missing)
#   run-services.sh radicale <folder> <port>
#       CardDAV server (tests/fixtures/radicale.conf.in): users alice and bob, password "<user>-secret", each
#       with an empty address book "/<user>/contacts/"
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
      -e "s/@RELAY_ANSWER_PORT@/${6:-0}/g" -e "s/@HOST@/${7:-127.0.0.1}/g" "$fixtures/kamailio.cfg.in" \
      > "$folder/kamailio.cfg"
    exec kamailio -f "$folder/kamailio.cfg" -DD -E -m 32 -M 8 -w "$folder" -Y "$folder" -P "$folder/kamailio.pid"
    ;;
  coturn)
    folder=$2
    host=${4:-127.0.0.1}
    mkdir -p "$folder"
    # With a folder of certificates (the "certificates" command's), TLS on port 5349 too.
    tls=--no-tls
    [ -n "${5-}" ] && tls="--cert $5/server.crt --pkey $5/server.key --tls-listening-port 5349"
    # No database: the users are given here. The relay ports lie above the port given, apart for each server.
    # Like a server on the Internet, it relays to no address of the networks behind the NATs of the tests'
    # namespaces (ICE checks their host candidates through it): it has no route there, and a relay whose send
    # fails ends its allocation. With "homes" as sixth argument it does relay there (what it sends is then lost on
    # the way): baresip's ICE fails as a whole on such a refusal (403).
    homes="--denied-peer-ip 192.0.2.0-192.0.2.255 --denied-peer-ip 198.51.100.0-198.51.100.255"
    [ "${6-}" = homes ] && homes=
    quota=
    [ -n "${7-}" ] && quota="--user-quota $7"
    lifetime=
    [ -n "${8-}" ] && lifetime="--max-allocate-lifetime=$8"
    exec turnserver -n --listening-ip "$host" --relay-ip "$host" -p "$3" --min-port $(($3 + 1)) \
      --max-port $(($3 + 200)) --lt-cred-mech --realm test.local --user alice-relay:alice-turn --user bob-relay:bob-turn \
      $homes $quota $lifetime $tls --no-dtls --no-cli --allow-loopback-peers --pidfile "$folder/coturn.pid" \
      --userdb "$folder/coturn.db" --relay-threads 1 --log-file stdout --simple-log --verbose
    ;;
  tls-registrar)
    exec python3 "$here/sip_tls_registrar.py" "$3" "$4" "$5"
    ;;
  slapd)
    folder=$2
    "$0" certificates "$folder"
    rm -rf "$folder/slapd-db"
    mkdir -p "$folder/slapd-db"
    sed -e "s|@FOLDER@|$folder|g" "$fixtures/slapd.conf.in" > "$folder/slapd.conf"
    slapadd -q -f "$folder/slapd.conf" -l "$fixtures/people.ldif"
    exec slapd -d 0 -f "$folder/slapd.conf" -h "ldap://127.0.0.1:$3/ ldaps://127.0.0.1:$4/"
    ;;
  radicale)
    folder=$2
    rm -rf "$folder/radicale-collections"
    for user in alice bob; do
      book="$folder/radicale-collections/collection-root/$user/contacts"
      mkdir -p "$book"
      printf '{"D:displayname": "Contacts", "tag": "VADDRESSBOOK"}' > "$book/.Radicale.props"
    done
    printf 'alice:alice-secret\nbob:bob-secret\n' > "$folder/radicale-users"
    sed -e "s|@FOLDER@|$folder|g" -e "s|@PORT@|$3|g" "$fixtures/radicale.conf.in" > "$folder/radicale.conf"
    # The system's python, which has the Debian package's module.
    exec /usr/bin/python3 -m radicale --config "$folder/radicale.conf"
    ;;
  certificates)
    folder=$2
    mkdir -p "$folder"
    cd "$folder"
    [ -f other.crt ] && exit 0
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "/CN=Test CA" -keyout ca.key -out ca.crt 2>/dev/null
    for name in server other; do
      # The server's certificate is also the public server's of the network-namespace tests.
      if [ "$name" = server ]; then names="IP:127.0.0.1,IP:203.0.113.1,DNS:localhost"; else names="DNS:other.test"; fi
      openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=$name" -keyout "$name.key" -out "$name.csr" 2>/dev/null
      printf 'subjectAltName=%s\n' "$names" > "$name.ext"
      openssl x509 -req -in "$name.csr" -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 -extfile "$name.ext" \
        -out "$name.crt" 2>/dev/null
    done
    ;;
  *)
    echo "usage: $0 kamailio <folder> <port> [MD5|SHA-256] [<relay offer port> <relay answer port>]" >&2
    echo "       $0 coturn <folder> <port> [<address>] [<certificate folder>]" >&2
    echo "       $0 tls-registrar <folder> <port> <certificate chain> <key>" >&2
    echo "       $0 slapd <folder> <ldap port> <ldaps port>" >&2
    echo "       $0 radicale <folder> <port>" >&2
    echo "       $0 certificates <folder>" >&2
    exit 2
    ;;
esac

# Sourced by the shot scripts: starts a local zalvoria-server from "$bin" over a fresh board
# in "$work" (its pid in server_pid, for the caller's trap), sets url, and defines the calls
# that fill its boards.
"$bin/zalvoria-server" --port 0 --db "$work/board.sqlite" --player-limit 0 --address-limit 0 \
  --account-limit 0 >"$work/server.out" &
server_pid=$!
for _ in $(seq 100); do
  grep -q '^listening on ' "$work/server.out" && break
  sleep 0.1
done
url="http://$(sed -n 's/^listening on //p' "$work/server.out")"

call() {  # call NAME BODY [TICKET]
  curl -sf -X POST "$url/Client/$1" -H 'Content-Type: application/json' \
    ${3:+-H "X-Authorization: $3"} -d "$2"
}
login() {  # login CUSTOM-ID: prints the session ticket
  call LoginWithCustomID "{\"TitleId\":\"ZALV1\",\"CustomId\":\"$1\",\"CreateAccount\":true}" |
    sed -n 's/.*"SessionTicket":"\([^"]*\)".*/\1/p'
}
stat() {  # stat TICKET NAME VALUE
  call UpdatePlayerStatistics \
    "{\"Statistics\":[{\"StatisticName\":\"$2\",\"Value\":$3}]}" "$1" >/dev/null
}
name() {  # name TICKET NAME
  call UpdateUserTitleDisplayName "{\"DisplayName\":\"$2\"}" "$1" >/dev/null
}

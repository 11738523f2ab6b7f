#!/usr/bin/env bash
# A whole competition run played through the headless driver against a local zalvoria-server:
# the script reads each monster's question as a child would, answers the first few, lets the
# next one reach the line, types a name for the new high score, and then checks the stored
# high score and name, the board on the server, and the rank the end-of-run panel shows.
#   whole_run.sh GAME SERVER WORK_DIR
set -euo pipefail
game=$1
server=$2
work=$3
rm -rf "$work"
mkdir -p "$work"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The server's first line says where it listens; reading it waits for the server to be ready.
mkfifo "$work/server.out"
"$server" --port 0 --db "$work/board.sqlite" --player-limit 0 --address-limit 0 \
  >"$work/server.out" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true' EXIT
exec {server_out}<"$work/server.out"
read -r ready <&"$server_out" || fail "the server did not start"
[[ $ready == "listening on "* ]] || fail "the server said: $ready"
url="http://${ready#listening on }"

# Two children are on the top scorers' board already.
call() {  # call NAME BODY [TICKET]
  curl -sf -X POST "$url/Client/$1" -H 'Content-Type: application/json' \
    ${3:+-H "X-Authorization: $3"} -d "$2"
}
login() {  # login CUSTOM-ID: prints the session ticket
  call LoginWithCustomID "{\"TitleId\":\"ZALV1\",\"CustomId\":\"$1\",\"CreateAccount\":true}" |
    sed -n 's/.*"SessionTicket":"\([^"]*\)".*/\1/p'
}
for kid in "Ayu 90000" "Ben 80000"; do
  read -r who score <<<"$kid"
  ticket=$(login "kid-$who")
  call UpdateUserTitleDisplayName "{\"DisplayName\":\"$who\"}" "$ticket" >/dev/null
  call UpdatePlayerStatistics \
    "{\"Statistics\":[{\"StatisticName\":\"CompetitionHighScore\",\"Value\":$score}]}" \
    "$ticket" >/dev/null
done

coproc GAME { exec "$game" --headless --data-dir "$work/data" --server "$url" --seed 5 --script - 2>&1; }
send() { printf '%s\n' "$1" >&"${GAME[1]}"; }
# ask COMMAND PREFIX: runs a driver command and prints the rest of its answer line.
ask() {
  send "$1"
  local line
  while read -r line <&"${GAME[0]}"; do
    case $line in
      "$2"*) printf '%s\n' "${line#"$2"}"; return 0 ;;
      error:*) fail "$1: $line" ;;
    esac
  done
  fail "the game ended during: $1"
}
# The answer of a question such as "12 + 7 " or "8 x 3 ".
worked() {
  local sum=${1//x/*}
  sum=${sum//÷//}
  echo $((sum))
}

send "scene competition"
answered=0
for enemy in 0 1; do
  # Each monster of the first wave is out 2.4 s after the one before; a moment later it is in
  # sight and can be hit.
  send "wait 2.6"
  question=$(ask "print Canvas/Play Area/Enemies/Enemy $enemy/Question" "Canvas/Play Area/Enemies/Enemy $enemy/Question = ")
  [[ -n $question ]] || fail "monster $enemy carries no question"
  send "type $(worked "$question")"
  send "key Return"
  answered=$((answered + 1))
done
send "wait 1"
score=$(ask "print Canvas/Score Counter/Value" "Canvas/Score Counter/Value = ")
((score > 0)) || fail "two hits scored $score"

# The third monster is left to reach the line.
send "wait 25"
shown=$(ask "print Canvas/Panel New High Score" "Canvas/Panel New High Score: ")
[[ $shown == *shown* ]] || fail "no new-high-score panel: $shown"
send "tap Canvas/Panel New High Score/Name"
send "text Mia"
send "tap Canvas/Panel New High Score/OK"
send "wait 1"

best=$(ask "pref High Score" "High Score = ")
[[ $best == "$score" ]] || fail "high score stored as $best, the run scored $score"
name=$(ask "pref Player Username" "Player Username = ")
[[ $name == "Mia" ]] || fail "name stored as '$name'"
shown_best=$(ask "print Canvas/Best Counter/Value" "Canvas/Best Counter/Value = ")
[[ $shown_best == "$score" ]] || fail "best counter shows $shown_best"
rank=$(ask "print Canvas/Panel Complete/Rank/Value" "Canvas/Panel Complete/Rank/Value = ")
game_pid=$GAME_PID
eval "exec ${GAME[1]}>&-"
wait "$game_pid" || fail "the game ended with status $?"

# The board as another player sees it: Mia third, with the run's score.
board=$(call GetLeaderboard \
  '{"StatisticName":"CompetitionHighScore","StartPosition":0,"MaxResultsCount":10}' \
  "$(login someone-else)")
# One entry a line: each begins with its player's id.
row=$(sed 's/{"PlayFabId"/\n&/g' <<<"$board" | grep '"DisplayName":"Mia"') ||
  fail "Mia is not on the board: $board"
[[ $row == *"\"StatValue\":$score"* ]] || fail "Mia's row: $row"
position=$(sed -n 's/.*"Position":\([0-9]*\).*/\1/p' <<<"$row")
[[ $position == 2 ]] || fail "Mia is at position $position"
[[ $rank == 3 ]] || fail "the end-of-run panel shows rank '$rank', the server says $((position + 1))"
echo "1 passed, 0 failed: a run of $answered hits, $score points, Mia third on the board"

#!/usr/bin/env bash
# Remakes the leaderboard screenshots under docs/shots/: a local zalvoria-server with forty
# children on its boards, the player "Sam" among them, and the game's leaderboard screen shot
# headless (both boards, the first start's name panel at home, the change-name panel, and the
# screen without a network).
# Needs the release build, curl and sqlite3.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release/src/app
out=docs/shots
work=$(mktemp -d)
server_pid=""
trap '[[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT

# shellcheck source=scripts/board-server.sh
source scripts/board-server.sh

kids=(Ayu Ben Chen Dara Eli Fatimah Gus Hana Ivan Jia Kofi Lina Mei Nadia Omar Pia Quinn Rosa
  Sami Tara Umar Vera Wei Xena Yusuf Zara Adam Bella Cole Devi Emre Farah Goran Hugo Iris Jonas
  Kira Leo Mira Noor)
for i in "${!kids[@]}"; do
  ticket=$(login "kid-$i")
  name "$ticket" "${kids[$i]}"
  stat "$ticket" CompetitionHighScore $((4200 - i * 95))
  stat "$ticket" ExperienceTotalScore $((2600 - i * 53 - (i % 3) * 7))
done

game() { "$bin/zalvoria" --data-dir "$work/data" --server "$url" --seed 1 "$@"; }
# The first start, at home: an account for this install, and the first-time name panel.
printf 'scene home\nwait 1\nshot %s\n' "$out/leaderboard-first-name.png" |
  game --headless --script - >/dev/null
install=$(tr -d '[:space:]' <"$work/data/install-id")
# Sam is sixth of the top scorers and in the middle of the toughest players.
ticket=$(login "$install")
name "$ticket" Sam
stat "$ticket" CompetitionHighScore 3760
stat "$ticket" ExperienceTotalScore 1500
sqlite3 "$work/data/prefs.sqlite" \
  "INSERT OR REPLACE INTO preferences (key, type, value) VALUES ('Player Username', 3, 'Sam'),
   ('High Score', 1, 3760), ('player exp', 1, 1500), ('Total Gem', 1, 4);"

printf 'scene leaderboard\nwait 1\nshot %s\n' "$out/leaderboard-top-scorers.png" |
  game --headless --script - >/dev/null
printf 'scene leaderboard\nwait 1\ntap Canvas/Tabs/Toughest Players\nwait 1\nshot %s\n' \
  "$out/leaderboard-toughest-players.png" | game --headless --script - >/dev/null
printf 'scene leaderboard\nwait 1\ntap Canvas/Name Bar/Change Name\nwait 1\nshot %s\n' \
  "$out/leaderboard-change-name.png" | game --headless --script - >/dev/null
kill "$server_pid"
wait "$server_pid" 2>/dev/null || true
server_pid=""
printf 'scene leaderboard\nwait 1\nshot %s\n' "$out/leaderboard-no-network.png" |
  game --headless --script - >/dev/null
echo "shots written to $out/leaderboard-*.png"

#!/usr/bin/env bash
# Shots of the game in one language, headless, to look at: home, a column sum answered, the
# completion panel, and both boards, with a local zalvoria-server whose children carry Latin,
# Arabic and Chinese names (the player's own is Arabic). Needs the release build and curl.
# Usage: scripts/language-shots.sh CODE OUT-FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
code=${1:?language code}
out=${2:?folder for the shots}
mkdir -p "$out"
bin=build/release/src/app
work=$(mktemp -d)
server_pid=""
trap '[[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT

# shellcheck source=scripts/board-server.sh
source scripts/board-server.sh

kids=(Ayu "أحمد" "王小明" Dara "فاطمة 2" "李华华" Gus "عمر" Mei "Nadia نور" "王芳芳" Leo)
for i in "${!kids[@]}"; do
  ticket=$(login "kid-$i")
  name "$ticket" "${kids[$i]}"
  stat "$ticket" CompetitionHighScore $((4200 - i * 95))
  stat "$ticket" ExperienceTotalScore $((2600 - i * 53))
done

game() { "$bin/zalvoria" --data-dir "$work/data" --server "$url" --seed 1 --language "$code" "$@"; }
sum="345 + 278 = 623"
printf '%s\n' "$sum" >"$work/sums.txt"
# The first start names the player, then the column sum is answered and its panel shown.
game --headless --script - >/dev/null <<SCRIPT
scene home
wait 1
tap Canvas/Name Panel/Field
text سارة
tap Canvas/Name Panel/OK
wait 1
shot $out/home-$code.png
SCRIPT
game --headless --set "$work/sums.txt" --script - >/dev/null <<SCRIPT
wait 9
type ${sum##*= }
shot $out/practice-column-$code.png
key Return
wait 2
shot $out/completion-panel-$code.png
SCRIPT
game --headless --script - >/dev/null <<SCRIPT
scene leaderboard
wait 1
shot $out/leaderboard-top-scorers-$code.png
tap Canvas/Tabs/Toughest Players
wait 1
shot $out/leaderboard-toughest-players-$code.png
SCRIPT
echo "shots of $code in $out"

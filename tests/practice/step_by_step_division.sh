#!/bin/sh
# Plays "Step by step" through a long division in the real game, headless: a wrong answer
# first, then "Show me how" (a worked example of another division of the same shape), then
# the child's own 2573 ÷ 83 digit by digit: the quotient digit, the product and what is left,
# twice, with one wrong digit on the way. The last digit is the correct verdict: the first
# solve of question 1 earns 1 point and the completion panel comes.
#   step_by_step_division.sh ZALVORIA WORK
set -eu
game=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
fail() { printf '%s\n' "$*" >&2; exit 1; }

printf '2573 \303\267 83 = 31\n' >"$work/division.txt"
cat >"$work/play.script" <<'SCRIPT'
wait 3
type 30
key Return
wait 0.5
tap Canvas/Show Me How
wait 0.5
print Canvas/Steps/Title
tap Canvas/Steps/Next
tap Canvas/Steps/Step By Step
wait 0.5
print Canvas/Steps/Title
# 83 goes into 257 three times: a 4 is marked wrong and asks again.
type 4
print Canvas/Steps/Say
type 3
# 3 x 83 = 249, and 257 - 249 = 8.
type 249
type 8
print Canvas/Steps/Say
# The 3 brought down: 83 goes into 83 once, 1 x 83 = 83, nothing left.
type 1
type 83
type 0
wait 1
print Canvas/Steps/Say
print Canvas/Panel Complete
pref player exp
expect step by step done
expect correct answer
SCRIPT

out=$("$game" --headless --data-dir "$work/data" --seed 7 --set "$work/division.txt" \
    --script "$work/play.script") || fail "the script failed: $out"
printf '%s\n' "$out"
expect() {
    printf '%s\n' "$out" | grep -qF -- "$1" || fail "missing: $1"
}
expect "log: worked example: "
expect "Canvas/Steps/Title = How to work "
expect "Canvas/Steps/Title = Your question, step by step"
expect "log: step by step asks: How many 83s go into 257?"
expect "log: step by step: 4 is not it"
expect "Canvas/Steps/Say = Not quite. How many 83s go into 257?"
expect "log: step by step asks: Multiply 3 × 83."
expect "log: step by step asks: Take 249 from 257."
expect "How many 83s go into 83?"
expect "Canvas/Steps/Say = So 2573 ÷ 83 = 31. Well done!"
expect "player exp = 1"
# The example is another division, never the child's own answer.
example=$(printf '%s\n' "$out" | sed -n 's/^log: worked example: //p')
case "$example" in
    *"÷ "??" = 31") fail "the example gives the child's answer away: $example" ;;
    *"÷ "??" = "*) ;;
    *) fail "the example is not a division by a two-digit number: $example" ;;
esac

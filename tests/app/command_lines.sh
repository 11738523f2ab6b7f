#!/bin/sh
# The three programs answer their command lines alike: --version prints "NAME VERSION",
# --help and -h print the usage on the standard output and end with 0, also beside other flags;
# a bad command line (an unknown flag, a missing or wrong value) ends with 2 and says what is
# wrong on the error stream, an unknown flag named as unknown.
#   command_lines.sh VERSION WORK GAME GEN SERVER
set -eu
version=$1 work=$2 game=$3 gen=$4 server=$5
rm -rf "$work"
mkdir -p "$work"
failures=0

# check PROGRAM STATUS STREAM TEXT ARGS...: runs PROGRAM with ARGS and expects STATUS, the
# other stream empty and STREAM (out or err) holding TEXT (for out: starting with it).
check() {
    program=$1 expected=$2 stream=$3 text=$4
    shift 4
    status=0
    "$program" "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
    got=$(cat "$work/$stream")
    other=out
    [ "$stream" = out ] && other=err
    fault=""
    [ "$status" -eq "$expected" ] || fault="status $status"
    [ -s "$work/$other" ] && fault="$fault, std$other not empty"
    if [ "$stream" = out ]; then
        [ "${got#"$text"}" != "$got" ] || fault="$fault, stdout lacks the start"
    else
        [ "${got#*"$text"}" != "$got" ] || fault="$fault, stderr lacks the text"
    fi
    if [ -n "$fault" ]; then
        printf 'FAIL %s %s: %s (wanted %s, "%s")\n--- stdout\n%s\n--- stderr\n%s\n' \
            "$(basename "$program")" "$*" "$fault" "$expected" "$text" \
            "$(cat "$work/out")" "$(cat "$work/err")" >&2
        failures=$((failures + 1))
    fi
}

# program | a flag with its value, as each one takes them | a flag missing its value | a bad value
for row in \
    "$game|--seed 3|--seed|--seed x" \
    "$gen|--count 3|--count|--count x" \
    "$server|--port 0|--port|--port x"; do
    program=${row%%|*} rest=${row#*|}
    flag=${rest%%|*} rest=${rest#*|}
    missing=${rest%%|*} bad=${rest#*|}
    name=$(basename "$program")
    check "$program" 0 out "$name $version" --version
    if [ "$(cat "$work/out")" != "$name $version" ] || [ "$(wc -l < "$work/out")" -ne 1 ]; then
        echo "FAIL $name --version: not the one line \"$name $version\"" >&2
        failures=$((failures + 1))
    fi
    # shellcheck disable=SC2086 # the flags split into their words on purpose
    {
        check "$program" 0 out "$name $version" $flag --version
        check "$program" 0 out "usage: $name " --help
        check "$program" 0 out "usage: $name " -h
        check "$program" 0 out "usage: $name " $flag --help
        check "$program" 0 out "usage: $name " $flag -h
        check "$program" 2 err "unknown flag --bogus" --bogus
        check "$program" 2 err "unknown flag --bogus" $flag --bogus
        check "$program" 2 err "unknown flag --bogus" --bogus 1
        check "$program" 2 err "$missing" $missing
        check "$program" 2 err "x" $bad
    }
done

[ "$failures" -eq 0 ] || { echo "$failures command line(s) answered wrongly" >&2; exit 1; }
echo "the three programs answer --version, --help, -h and bad flags alike"

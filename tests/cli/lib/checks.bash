# Checks shared by the tavrel-cli test scripts. The script sets `cli` (the executable) and
# counts failures in `failures`; `finish NAME` ends it.
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Runs the command; expects exit code 0 and every given text in its output.
# Usage: expect_ok WHAT TEXT... -- ARGUMENTS...
expect_ok() {
    local what="$1"
    shift
    local -a texts=()
    while [ "$1" != "--" ]; do
        texts+=("$1")
        shift
    done
    shift
    local out
    out=$("$cli" "$@" 2>&1)
    local rc=$?
    if [ $rc -ne 0 ]; then
        fail "$what: exit code $rc: $out"
        return
    fi
    for t in "${texts[@]}"; do
        grep -qF -- "$t" <<<"$out" || fail "$what: '$t' not in the output: $(head -c 600 <<<"$out")"
    done
}

# Runs the command; expects a non-zero exit code, nothing on standard output and one line on
# standard error containing the text.
expect_error() {
    local what="$1" text="$2"
    shift 2
    local out err rc
    err=$("$cli" "$@" 2>&1 >/dev/null)
    rc=$?
    out=$("$cli" "$@" 2>/dev/null)
    [ $rc -ne 0 ] || { fail "$what: exit code 0"; return; }
    [ -z "$out" ] || fail "$what: printed '$out'"
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$what: more than one line: $err"
    grep -qF -- "$text" <<<"$err" || fail "$what: '$text' not in '$err'"
}

# The value of a result kind in JSON output (the first "value" after the kind's key).
json_value() {
    awk -v key="\"$1\": {" 'index($0, key) { found = 1 } found && /"value"/ { gsub(/[",]/, ""); print $2; exit }'
}

# Ends the script: non-zero when anything failed.
finish() {
    [ $failures -eq 0 ] || { echo "$1: $failures failure(s)"; exit 1; }
    echo "$1: all passed"
}

# Fails unless GOT lies within TOLERANCE × |EXPECTED| (and 1e-9) of EXPECTED.
# Usage: near_relative WHAT GOT EXPECTED TOLERANCE
near_relative() {
    awk -v a="$2" -v b="$3" -v t="$4" 'BEGIN { d = a - b; if (d < 0) d = -d; m = b < 0 ? -b : b; exit !(d <= t * m + 1e-9) }' ||
        fail "$1: got '$2', expected '$3'"
}

# Fails unless GOT lies within TOLERANCE of EXPECTED. Usage: near_absolute WHAT GOT EXPECTED TOLERANCE
near_absolute() {
    awk -v a="$2" -v b="$3" -v t="$4" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= t) }' ||
        fail "$1: got '$2', expected '$3'"
}

# The name of the first air-source heat pump of the catalogue sources.
first_air_heat_pump() {
    jq -r '[.[] | select(.source == "air")][0].name' "$(dirname "${BASH_SOURCE[0]}")/../../../data/catalogue/heat_pumps.json"
}

# check_json WHAT PYTHON-EXPRESSION JSON: the expression over `d` (the document) must hold.
check_json() {
    python3 -c 'import json, sys; d = json.loads(sys.argv[2]); sys.exit(0 if eval(sys.argv[1]) else 1)' "$2" "$3" ||
        fail "$1: $(head -c 800 <<<"$3")"
}

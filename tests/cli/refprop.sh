#!/usr/bin/env bash
# tavrel-cli refprop end to end: single calls, negative arguments, errors, --batch, --list,
# --json and --eos. Arguments: path to tavrel-cli, program folder.
set -u
cli="$1"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect_output "description" "expected stdout" command...
expect_output() {
    local what="$1" expected="$2"
    shift 2
    local got
    got=$("$@" 2>/dev/null)
    local rc=$?
    [ $rc -eq 0 ] || fail "$what: exit code $rc"
    [ "$got" = "$expected" ] || fail "$what: got '$got', expected '$expected'"
}

# expect_error "description" command...: non-zero exit, one line on standard error, nothing on standard output
expect_error() {
    local what="$1"
    shift
    local out err rc
    err=$("$@" 2>&1 >/dev/null)
    rc=$?
    out=$("$@" 2>/dev/null)
    [ $rc -ne 0 ] || fail "$what: exit code 0"
    [ -z "$out" ] || fail "$what: printed '$out'"
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$what: error is not one line: '$err'"
}

# expect_near "description" expected relative-tolerance command...
expect_near() {
    local what="$1" expected="$2" tolerance="$3"
    shift 3
    local got
    got=$("$@" 2>/dev/null) || fail "$what: exit code $?"
    awk -v a="$got" -v b="$expected" -v t="$tolerance" 'BEGIN { d = a / b - 1; if (d < 0) d = -d; exit !(d <= t) }' ||
        fail "$what: got '$got', expected '$expected'"
}

# Single calls on the equations (Tillner-Roth and Baehr's equation for R134a; the values are the
# reference set's).
expect_output "dew pressure at 0 °C" "2.92803182" "$cli" refprop --eos R134a dew-pressure 0
expect_output "a negative temperature is an argument, not an option" "0.51208976" "$cli" refprop --eos R134a dew-pressure -40
expect_output "names without regard to case" "2.92803182" "$cli" refprop --eos r134A bubble-pressure 0
expect_output "critical point" "101.061967 40.5927637" "$cli" refprop R134a critical
expect_output "liquid enthalpy at the reference point" "200" "$cli" refprop --eos R134a liquid-enthalpy 0
# Through the fast tables (the default), within their 1e-5 of the equations.
expect_near "tables: dew pressure at -40 °C" 0.51208976 1e-6 "$cli" refprop R134a dew-pressure -40
expect_near "tables: dew temperature at 1 bar" -26.3611883 1e-6 "$cli" refprop R134a dew-temperature 1
expect_near "tables: liquid enthalpy at 40 °C" 256.409256 1e-6 "$cli" refprop R134a liquid-enthalpy 40

# Through the tables and on the equations the vapour agrees to far better than the printed use.
fast=$("$cli" refprop R134a vapour-enthalpy 2.0060 20)
eos=$("$cli" refprop --eos R134a vapour-enthalpy 2.0060 20)
awk -v a="$fast" -v b="$eos" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d < 1e-4 && a > 400 && a < 420) }' ||
    fail "vapour enthalpy: tables $fast, equations $eos"

# Errors: one line, non-zero exit, nothing on standard output.
expect_error "above the critical temperature" "$cli" refprop R134a dew-pressure 120
expect_error "unknown refrigerant" "$cli" refprop R999 dew-pressure 0
expect_error "unknown operation" "$cli" refprop R134a dew-point 0
expect_error "missing argument" "$cli" refprop R134a vapour-enthalpy 2
expect_error "extra argument" "$cli" refprop R134a dew-pressure 0 1
expect_error "not a number" "$cli" refprop R134a dew-pressure warm
expect_error "not a finite number" "$cli" refprop R134a dew-pressure nan
expect_error "no call" "$cli" refprop

# --list: one name a line, R134a among them.
"$cli" refprop --list | grep -qx "R134a" || fail "--list lacks R134a"

# --batch: comments and blank lines skipped, tabs or blanks, one line out per call in order,
# failures as 'nan' with the reason.
batch_out=$(printf '%s\n' \
    '# a comment' \
    '' \
    'R134a dew-temperature 1' \
    $'R134a\tliquid-enthalpy\t0' \
    'R134a dew-pressure 200' \
    'R999 critical' \
    'R134a   critical' \
    'R134a vapour-volume 2.9280' | "$cli" refprop --batch)
[ "$(printf '%s\n' "$batch_out" | wc -l)" -eq 6 ] || fail "--batch: expected 6 lines, got '$batch_out'"
printf '%s\n' "$batch_out" | sed -n 1p | grep -q '^-26.36118' || fail "--batch line 1: '$batch_out'"
[ "$(printf '%s\n' "$batch_out" | sed -n 2p)" = "200" ] || fail "--batch line 2: '$batch_out'"
printf '%s\n' "$batch_out" | sed -n 3p | grep -q $'^nan\t' || fail "--batch line 3 should fail: '$batch_out'"
printf '%s\n' "$batch_out" | sed -n 4p | grep -q $'^nan\t.*R999' || fail "--batch line 4 should name R999: '$batch_out'"
[ "$(printf '%s\n' "$batch_out" | sed -n 5p)" = "101.061967 40.5927637" ] || fail "--batch line 5: '$batch_out'"
printf '%s\n' "$batch_out" | sed -n 6p | grep -q $'^nan\t' || fail "--batch line 6 should fail: '$batch_out'"
"$cli" refprop --batch R134a critical </dev/null >/dev/null 2>&1 && fail "--batch with a call on the command line"

# --json
json=$("$cli" --json refprop --eos R134a dew-pressure 0)
printf '%s' "$json" | grep -q '"value": 2.928031' || fail "--json: '$json'"
json=$(printf 'R134a critical\nR134a dew-pressure 500\n' | "$cli" --json refprop --batch)
printf '%s' "$json" | grep -q '"criticalTemperature"' || fail "--json --batch: '$json'"
printf '%s' "$json" | grep -q '"error"' || fail "--json --batch failure: '$json'"

# Carbon dioxide above its critical point (when its data is there).
if "$cli" refprop --list | grep -qx "R744"; then
    expect_error "R744 saturation above the critical temperature" "$cli" refprop R744 dew-pressure 35
    "$cli" refprop R744 vapour-enthalpy 100 40 >/dev/null || fail "R744 supercritical vapour"
    # Below its triple point the program's refrigerant takes its limits (5.2 bar, -56 °C), and
    # the command line answers the same, with a note.
    expect_output "R744 dew pressure at -60 °C" "5.2" "$cli" refprop R744 dew-pressure -60
    expect_output "R744 bubble pressure at -60 °C" "5.2" "$cli" refprop R744 bubble-pressure -60
    expect_output "R744 dew temperature at 4 bar" "-56" "$cli" refprop R744 dew-temperature 4
    "$cli" refprop R744 dew-pressure -60 2>&1 >/dev/null | grep -q "^note: .*5.2 bar" || fail "R744 limit note"
    json=$("$cli" --json refprop R744 dew-pressure -60)
    printf '%s' "$json" | grep -q '"note"' || fail "R744 --json note: '$json'"
    # Liquid at a pressure and temperature, as the rating asks for it.
    "$cli" refprop R744 liquid-enthalpy-at 90 30 >/dev/null || fail "R744 dense liquid at 90 bar, 30 °C"
fi
# The ends of another refrigerant's range: a value inside, a clear error beyond.
"$cli" refprop R134a dew-pressure -100 >/dev/null || fail "R134a at -100 °C, inside its range"
expect_error "R134a below its triple point" "$cli" refprop R134a dew-pressure -110
"$cli" refprop R134a dew-pressure -110 2>&1 | grep -q "outside the range" || fail "R134a below its range: no reason given"

# info: GWP on the three bases, safety class and practical limit. R404A's figures: 3922 on the
# AR4 basis (EU CO2-equivalent figure) and 3943 on AR5 (the makers' data sheets); the others
# from IPCC AR4 WG1 Table 2.14 and EN 378-1 Annex E.
info=$("$cli" refprop R404A info)
for line in "GWP AR4 3922" "GWP AR5 3943" "GWP AR6 4728" "Safety class A1" "Practical limit 0.52 kg/m3"; do
    printf '%s\n' "$info" | grep -qx "$line" || fail "R404A info lacks '$line': '$info'"
done
"$cli" refprop R1234yf info | grep -qx "GWP AR5 <1" || fail "R1234yf AR5 is '<1'"
check_info() {  # name, AR4 figure, safety class (from --json)
    local json
    json=$("$cli" --json refprop "$1" info) || { fail "$1 info: exit code $?"; return; }
    python3 -c '
import json, sys
d = json.loads(sys.argv[1])
ok = abs(d["gwp"]["AR4"] - float(sys.argv[2])) <= 1 and d["safetyClass"] == sys.argv[3] and d["gwpSource"]["AR4"]
sys.exit(0 if ok else 1)' "$json" "$2" "$3" || fail "$1 info: expected AR4 $2 and class $3: $json"
}
check_info R404A 3922 A1
check_info R32 675 A2L
check_info R290 3 A3
check_info R744 1 A1
check_info R717 0 B2L
json=$("$cli" --json refprop R404A info)
printf '%s' "$json" | python3 -c 'import json,sys; d=json.load(sys.stdin); sys.exit(0 if abs(d["gwp"]["AR5"]-3943)<=1 else 1)' ||
    fail "R404A AR5: $json"
expect_error "info of an unknown refrigerant" "$cli" refprop R999 info

if [ $failures -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "refprop: all checks passed"

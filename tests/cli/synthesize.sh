#!/usr/bin/env bash
# tavrel-cli catalogue synthesize, end to end on a small source folder written here: one scroll
# series, its condensing units, a valve range and a heat pump; then the built catalogue is rated.
# Arguments: the tavrel-cli executable and the program folder (not used).
set -euo pipefail
cli="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
src="$work/src"
mkdir -p "$src/physics"

fail() { echo "FAIL: $*" >&2; exit 1; }

cat > "$src/catalogue.json" <<'EOF'
{"name": "Synthesis test", "date": "2025-06-02"}
EOF
cat > "$src/families.json" <<'EOF'
[
  {"number": 2, "name": "Scroll refrigeration", "kind": "C", "letter": "S", "rangeCode": 2},
  {"number": 5, "name": "Scroll heat pumps", "kind": "H", "letter": "S", "rangeCode": 3},
  {"number": 20, "name": "Units", "kind": "U", "letter": "S", "rangeCode": 1},
  {"number": 40, "name": "Expansion valves", "kind": "V", "letter": "T", "rangeCode": 1}
]
EOF
cat > "$src/refrigerants.json" <<'EOF'
[{"number": 1, "name": "R404A", "glide": "N", "isentropicExponent": 1.12},
 {"number": 7, "name": "R410A", "glide": "N", "isentropicExponent": 1.17}]
EOF
cat > "$src/supplies.json" <<'EOF'
[{"code": 1, "name": "380-420V/3/50Hz", "frequency": 50, "voltage": 400, "phases": 3}]
EOF
cat > "$src/envelope_types.json" <<'EOF'
[{"code": 1, "name": "Standard", "class": 1, "flag": 1, "limit": 30},
 {"code": 4, "name": "Standard, superheat", "class": 1, "flag": 0, "limit": 20}]
EOF
cat > "$src/motor_codes.json" <<'EOF'
[{"number": 1, "code": "L4A", "supply": "380-420V/3/50Hz", "voltage": "400", "current": 10.0}]
EOF
cat > "$src/headings.json" <<'EOF'
[{"number": 1, "prefix": "M"}, {"number": 2, "prefix": "M"}, {"number": 3, "prefix": "M"},
 {"number": 11, "prefix": "E"}, {"number": 12, "prefix": "E"}, {"number": 20, "prefix": "A"},
 {"number": 31, "prefix": "V"}, {"number": 32, "prefix": "V"}]
EOF
cat > "$src/physics/index.json" <<'EOF'
{"compressors": ["scroll.json", "heat-pump.json"], "units": "units.json", "valves": "valves.json",
 "heatPumps": "heat_pumps.json", "featured": ["QS021A-405"]}
EOF
cat > "$src/physics/scroll.json" <<'EOF'
{"family": "Scroll refrigeration",
 "series": [{"name": "QS{code:03}{letter}-{suffix}", "codes": [16, 21, 26], "codeIs": "kBtu/h",
   "reference": {"evap": -10, "cond": 45}, "application": ["MT"],
   "data": {"kind": 2, "units": "W", "ratingSuctionGasTemp": 20, "ratingSubcooling": 0, "ratingCode": 1,
            "suctionCorrection": 0.8, "certified": true},
   "certifiedRange": {"evap": [-25, 5], "cond": [30, 55]},
   "physics": {"volumetric": {"eta0": 0.98, "slope": 0.012},
               "isentropic": {"peak": 0.72, "designRatio": 4.5, "curvature": 0.1},
               "motor": {"efficiency": 0.88, "powerFactor": 0.82}},
   "refrigerants": [{"refrigerant": "R404A", "letter": "A"}],
   "envelopes": {"R404A": [{"slot": 1, "type": "Standard", "lower": [[-30, 20], [-30, 45], [-20, 55]],
                            "upper": [[0, 20], [10, 30], [10, 55]]}]},
   "supplies": [{"supply": 1, "motor": ["L4A"], "suffix": "405"}],
   "technical": {"oil": [1.0, 1.5], "weight": [25, 32]},
   "accessories": {"included": [1001]}}]}
EOF
cat > "$src/physics/heat-pump.json" <<'EOF'
{"family": "Scroll heat pumps",
 "series": [{"name": "QY{code:03}{letter}-{suffix}", "class": "C", "codes": [21, 26], "codeIs": "kBtu/h",
   "reference": {"evap": -7, "cond": 50}, "application": ["HP"],
   "data": {"kind": 2, "units": "W", "ratingSuperheat": 5, "ratingSubcooling": 4, "ratingCode": 40},
   "physics": {"volumetric": {"eta0": 0.98, "slope": 0.01}, "isentropic": {"peak": 0.72, "designRatio": 4.5}},
   "refrigerants": [{"refrigerant": "R410A", "letter": "H"}],
   "envelopes": {"R410A": [{"slot": 1, "type": "Standard, superheat", "lower": [[-25, 20], [-25, 50], [-15, 62]],
                            "upper": [[5, 20], [15, 30], [15, 62]]}]},
   "supplies": [{"supply": 1, "motor": ["L4A"], "suffix": "405"}]}]}
EOF
cat > "$src/physics/units.json" <<'EOF'
{"families": [{"family": "Units", "name": "UC-{compressor}", "application": "MT",
  "compressors": [{"family": "Scroll refrigeration", "series": "QS{code:03}{letter}-{suffix}"}],
  "designDifference": 12, "fanPower": {"perKW": 25, "minimum": 70}, "erpKind": 2}]}
EOF
cat > "$src/physics/valves.json" <<'EOF'
{"refrigerants": [{"refrigerant": "R404A", "letter": "A"}],
 "families": [{"family": "Expansion valves", "kind": "T", "name": "VET-{code:02}{letter}", "firstCode": 1, "step": 1.4,
   "table": {"evaporating": -45, "liquid": 10, "columns": 13, "rows": 11}, "connections": ["3/8", "1/2"]}]}
EOF
cat > "$src/physics/heat_pumps.json" <<'EOF'
{"heatPumps": [{"family": "Models Series B1", "source": "ground", "name": "B1-{kW}-{refrigerant}",
  "compressors": {"family": "Scroll heat pumps", "series": "QY{code:03}{letter}-{suffix}"},
  "auxPower": {"perKW": 0.025, "minimum": 0.08}, "superheat": 5, "subcooling": 3,
  "evaporator": {"e1": 0.2, "e2": 8, "eMin": 3, "eMax": 10}, "condenser": {"c1": 0.08, "c2": 0.2, "cMin": 2, "cMax": 8}}]}
EOF

# Synthesize: every model, a fit error below 1 %, the generated files written.
"$cli" --json catalogue synthesize "$src" > "$work/report.json" || fail "synthesize"
grep -q '"compressors": 5' "$work/report.json" || fail "not five compressors: $(cat "$work/report.json")"
grep -q '"condensingUnits": 3' "$work/report.json" || fail "not three units"
grep -q '"heatPumps": 2' "$work/report.json" || fail "not two heat pumps"
worst=$(awk -F': ' '/"worstFitError"/ { gsub(/,/, "", $2); print $2; exit }' "$work/report.json")
awk -v w="$worst" 'BEGIN { exit !(w > 0 && w < 1) }' || fail "worst fit error $worst %"
for f in compressors performance envelopes condensing_units valves valve_ranges heat_pumps technical_data accessories; do
    [ -s "$src/$f.json" ] || fail "$f.json not written"
done
grep -q '"fitError"' "$src/performance.json" || fail "no fit error in the performance records"
grep -q '"certifiedRange": {"evap": \[-25.0, 5.0\], "cond": \[30.0, 55.0\]}' "$src/compressors.json" ||
    fail "certified range: $(head -4 "$src/compressors.json")"

# The featured model's record comes first.
grep -q '"number": 1, "note": "QS021A, R404A' "$src/performance.json" || fail "featured record not number 1"

# The same descriptions give the same files: --check passes, and a second run changes nothing.
"$cli" catalogue synthesize "$src" --check > "$work/check.txt" || fail "--check after synthesize: $(cat "$work/check.txt")"
grep -q "up to date" "$work/check.txt" || fail "--check output"
cp "$src/performance.json" "$work/performance.before"
"$cli" catalogue synthesize "$src" > /dev/null || fail "second synthesize"
cmp -s "$src/performance.json" "$work/performance.before" || fail "two runs differ"

# Built and rated: the size code is the capacity in kBtu/h at the reference point (-10/45 °C,
# 20 °C return gas): QS021 gives 21 × 0.29307 = 6.154 kW within the 1 % fit.
"$cli" catalogue build "$src" -o "$work/program" > /dev/null || fail "build"
TAVREL_DATA="$work/program" "$cli" --json rate --model QS021A-405 --evap -10 --cond 45 --return-gas 20 \
    > "$work/rate.json" || fail "rate"
capacity=$(awk '/"1": \{/ { found = 1 } found && /"value"/ { gsub(/[",]/, ""); print $2; exit }' "$work/rate.json")
awk -v q="$capacity" 'BEGIN { exit !(q > 6.154 * 0.99 && q < 6.154 * 1.01) }' || fail "QS021A capacity $capacity kW"
TAVREL_DATA="$work/program" "$cli" --json rate --model UC-QS021A-405 --evap -10 --return-gas 20 --ambient 32 \
    > "$work/unit.json" || fail "unit rating"
grep -q '"status": 0' "$work/unit.json" || fail "the unit does not balance at 32 °C"

# The application and the certified range become attributes A, B and C: bit 2 for MT, and the
# lowest + 100 and highest + 100 in the two bytes: B = 75 + 105 × 256, C = 130 + 155 × 256.
"$cli" --json catalogue dump "$work/program" --model QS021A-405 > "$work/model.json" || fail "dump --model"
tr -d ' \n' < "$work/model.json" | grep -q '"attributes":{"A":2,"B":26955,"C":39810' ||
    fail "attributes: $(grep -A6 '"attributes"' "$work/model.json")"
cp -r "$src" "$work/bad"
sed -i '0,/"application": \["MT"\]/s//"application": ["XT"]/' "$work/bad/compressors.json"
if "$cli" catalogue build "$work/bad" -o "$work/bad-program" 2> "$work/err.txt"; then fail "application XT accepted"; fi
grep -q "compressors.json: record 1 (QS016A-405): field 'application': expected LT, MT, HT or HP" "$work/err.txt" ||
    fail "application message: $(cat "$work/err.txt")"

# Sources that differ from the descriptions are found by --check (one line on the error output,
# non-zero exit), nothing is written, and the report says what moved and asks whether it was meant.
cp -r "$src" "$work/moved"
sed -i 's/"peak": 0.72/"peak": 0.70/' "$work/moved/physics/scroll.json"
if "$cli" catalogue synthesize "$work/moved" --check > "$work/moved.txt" 2> "$work/err.txt"; then
    fail "--check passed a changed isentropic efficiency"
fi
grep -q "was the change meant" "$work/err.txt" || fail "--check message: $(cat "$work/err.txt")"
[ "$(wc -l < "$work/err.txt")" -eq 1 ] || fail "the error is not one line"
grep -q "performance.json: [0-9]* of [0-9]* records moved" "$work/moved.txt" || fail "moved records: $(cat "$work/moved.txt")"
grep -q "QS021A, R404A (record 1): B\[[0-9]\] .* -> .* ([+-][0-9.e+-]* %)" "$work/moved.txt" ||
    fail "the moved power coefficients of QS021A: $(cat "$work/moved.txt")"
grep -q "Was this change meant?" "$work/moved.txt" || fail "no question: $(cat "$work/moved.txt")"
"$cli" --json catalogue synthesize "$work/moved" --check > "$work/moved.json" 2>/dev/null && fail "--json --check passed"
jq -e '.changes[] | select(.file == "performance.json") | .changes[0].figures[0].relativeChange != null' \
    "$work/moved.json" > /dev/null || fail "--json changes: $(jq -c '.changes' "$work/moved.json" | head -c 600)"
sed -i 's/"codes": \[16, 21, 26\]/"codes": [16, 21, 26, 33]/' "$src/physics/scroll.json"
if "$cli" catalogue synthesize "$src" --check > "$work/new.txt" 2> "$work/err.txt"; then fail "--check passed an outdated source"; fi
grep -q "QS033A-405: new" "$work/new.txt" || fail "the new model: $(cat "$work/new.txt")"
cmp -s "$src/performance.json" "$work/performance.before" || fail "--check wrote"

# Mistakes in the descriptions: one line naming the file and the field.
sed -i 's/"refrigerant": "R404A", "letter": "A"/"refrigerant": "R999", "letter": "A"/' "$src/physics/scroll.json"
if "$cli" catalogue synthesize "$src" 2> "$work/err.txt"; then fail "unknown refrigerant accepted"; fi
grep -q "physics/scroll.json.series\[1\].refrigerants\[1\].refrigerant: no refrigerant named R999" "$work/err.txt" ||
    fail "refrigerant message: $(cat "$work/err.txt")"
rm "$src/physics/index.json"
if "$cli" catalogue synthesize "$src" 2> "$work/err.txt"; then fail "missing index accepted"; fi
grep -q "no physics/index.json" "$work/err.txt" || fail "missing index message: $(cat "$work/err.txt")"
if "$cli" catalogue synthesize "$work/none" 2> /dev/null; then fail "missing folder accepted"; fi
echo "synthesize: ok"

#!/bin/bash
# tavrel-cli rate, conditions and envelope against the shipped sample catalogue.
# Arguments: the tavrel-cli executable and the program folder.
set -u
cli="$1"
folder="$2"
source "$(dirname "$0")/lib/checks.bash"

model=QR021A-405  # R404A, ten-coefficient polynomials in W, rated at 20 °C return gas, no subcooling
export TAVREL_DATA="$folder"

# At its own rating basis (20 °C return gas, no subcooling) the model gives its capacity
# polynomial exactly: the coefficients (W) come from the catalogue dump, evaluated at 5/50 °C.
expect_ok "text output" "Model        $model" "Refrigerant  R404A" "Capacity" "kW" "Status       0" -- \
    rate --model "$model" --evap 5 --cond 50 --return-gas 20
polynomial=$("$cli" --json catalogue dump "$folder" --model "$model" |
    awk '/"A": \[/ { n = 1; next } n >= 1 && n <= 10 { gsub(/[ ,]/, ""); c[n++] = $0 }
         END { S = 5; D = 50
               x = c[1] + c[2]*S + c[3]*D + c[4]*S*S + c[5]*S*D + c[6]*D*D
               x += c[7]*S*S*S + c[8]*D*S*S + c[9]*S*D*D + c[10]*D*D*D
               printf "%.9f", x / 1000 }')
capacity=$("$cli" rate --model "$model" --evap 5 --cond 50 --return-gas 20 --json | json_value 1)
awk -v q="$capacity" -v p="$polynomial" 'BEGIN { exit !(p > 1 && q > p - 1e-6 && q < p + 1e-6) }' ||
    fail "capacity at the rating basis: $capacity kW, polynomial $polynomial kW"

# Negative numbers; away from the rating basis (10 K superheat at -10 °C, 20 K less suction
# superheat than the rating basis) the capacity is below the capacity at 20 °C return gas.
expect_ok "negative numbers and --json" "\"model\": \"$model\"" "\"status\": 0" "\"results\"" "\"caption\"" \
    "\"display\"" "\"unit\"" "\"conditions\"" "\"evapPressure\"" -- \
    rate --model "$model" --evap -10 --cond 45 --superheat 10 --json
capacity=$("$cli" rate --model "$model" --evap -10 --cond 45 --superheat 10 --json | json_value 1)
rated=$("$cli" rate --model "$model" --evap -10 --cond 45 --return-gas 20 --json | json_value 1)
awk -v q="$capacity" -v r="$rated" 'BEGIN { exit !(q > 0.8 * r && q < r) }' ||
    fail "capacity at 10 K superheat: $capacity kW against $rated kW at 20 °C return gas"

# The suction gas limit of the envelope type (30 °C): 35 °C return gas is outside, with its status text.
expect_ok "status text" "\"status\": -16" "\"statusText\": \"" -- \
    rate --model "$model" --evap -10 --cond 45 --return-gas 35 --json

# Presets, and options beside a preset override its values.
expect_ok "preset" "\"evapTemp\": -10.0" "\"condTemp\": 45.0" -- rate --model "$model" --preset en-mt --json
expect_ok "preset overridden" "\"superheat\": 8.0" "\"useReturnGas\": false" "\"evapTemp\": -15.0" -- \
    rate --model "$model" --preset en-mt --superheat 8 --evap -15 --json
expect_ok "presets listed by --help" "en-lt" "ahri-mt" "hp-ht" "cert" "r744" -- rate --help

# Imperial units: capacity in kBtu/h.
expect_ok "imperial" "kBtu/h" "EER" -- rate --model "$model" --evap -10 --cond 45 --superheat 10 --units imperial

# Modulation and a family in catalogue order.
expect_ok "digital modulation" "\"status\": 0" "\"loadingPercent\": 75" -- \
    rate --model QM045A-405 --preset en-mt --superheat 10 --loading 75 --json
expect_ok "family" "\"family\"" "\"models\"" "QA048C-405" "QA048C-466" "QV066H-405" -- \
    rate --family "Scroll compressors for AC" --evap 5 --cond 50 --json
expect_ok "transcritical CO2" "\"status\": 0" "\"condPressure\": 90.0" -- rate --model XH030X-405 --preset r744 --json

# A point the refrigerant cannot be rated at is an error of the input, told as the window tells
# it (R404A: critical pressure 37.35 bar); a product's own status
# (outside its envelope, above) is a result with exit code 0.
expect_error "discharge pressure above the critical pressure" \
    "Condensing pressure at or above the critical pressure: no condensing at this point (R404A: " \
    rate --model "$model" --evap -10 --discharge-pressure 40
expect_error "condensing temperature above the critical temperature" \
    "Condensing temperature at or above the critical temperature: no condensing at this point (R404A: " \
    rate --model "$model" --evap -10 --cond 80
expect_error "the same with --json" "at or above the critical pressure" rate --model "$model" --evap -10 --discharge-pressure 40 --json

# A solenoid valve too small for the capacity: its pressure drop, and the valve's own words.
expect_ok "undersized solenoid valve" '"status": -3' '"statusText": "Pressure drop too high: the valve is undersized"' -- \
    rate --model VSN-01A --evap -10 --cond 40 --capacity 20 --json
drop=$("$cli" rate --model VSN-01A --evap -10 --cond 40 --capacity 20 --json | json_value 15)
awk -v d="$drop" 'BEGIN { exit !(d > 0.75) }' || fail "the undersized valve's pressure drop: $drop bar"

# Errors: one line, non-zero exit.
expect_error "unknown model" "unknown model" rate --model NO-SUCH-MODEL --evap -10 --cond 45
expect_error "unknown refrigerant" "unknown refrigerant" rate --model "$model" --refrigerant R999 --evap -10 --cond 45
expect_error "model without data for a refrigerant" "no data" rate --model "$model" --refrigerant R134a --evap -10 --cond 45
expect_error "unknown preset" "unknown preset" rate --model "$model" --preset en-xx
expect_error "missing --evap" "--evap" rate --model "$model" --cond 45
expect_error "missing model" "--model" rate --evap -10 --cond 45
expect_error "not a number" "not a number" rate --model "$model" --evap -10 --cond abc
expect_error "both superheat and return gas" "not both" rate --model "$model" --evap -10 --cond 45 --superheat 5 --return-gas 10
expect_error "unknown family" "unknown compressor family" rate --family "No such family" --evap -10 --cond 45
expect_error "unknown units" "--units" rate --model "$model" --evap -10 --cond 45 --units furlongs

# conditions: every field by name with the result code.
expect_ok "conditions" "\"result\": 0" "\"superheat\": 20.0" "\"evapPressure\"" "\"condPressure\"" -- \
    conditions --refrigerant R404A --evap -10 --cond 45 --json
expect_ok "conditions text" "evapPressure" "result       0" -- conditions --refrigerant R407C --evap -10 --cond 45 --rating-point mid
expect_error "conditions without refrigerant" "--refrigerant" conditions --evap -10 --cond 45

# envelope: the envelope test of a point.
expect_ok "inside the envelope" "\"status\": 0" -- envelope "$model" --evap -10 --cond 45 --json
expect_ok "above the envelope" "\"status\": -1" -- envelope "$model" --evap 30 --cond 45 --json
expect_error "envelope of an unknown model" "unknown model" envelope NO-SUCH-MODEL --evap -10 --cond 45

finish rate

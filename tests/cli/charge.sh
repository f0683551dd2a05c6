#!/bin/bash
# tavrel-cli charge: the CO2 equivalent of a charge and its leak check against hand calculations,
# a model's refrigerant with the lower-GWP hint, and refused inputs.
# Arguments: the tavrel-cli executable and the program folder.
set -u
cli="$1"
folder="$2"
source "$(dirname "$0")/lib/checks.bash"
export TAVREL_DATA="$folder"


# R404A on AR4: 0.44 × 3500 + 0.52 × 4470 + 0.04 × 1430 = 3921.6; 12 kg: 47.0592 t CO2e, from
# 5 t and below 50 t: a leak check every 12 months, 24 with a leak-detection system.
out=$("$cli" --json charge --refrigerant R404A --charge 12)
check_json "R404A 12 kg" 'abs(d["chargeCo2e"] - 47.0592) < 1e-9 and abs(d["gwpAr4"] - 3921.6) < 1e-9 and d["leakCheckMonths"] == 12 and d["leakCheckMonthsWithDetection"] == 24' "$out"
check_json "JSON fields" 'list(d)[:8] == ["refrigerant", "charge", "gwpAr4", "chargeCo2e", "leakCheckThreshold", "leakCheckMonths", "leakCheckMonthsWithDetection", "text"]' "$out"
# 13 kg: 50.98 t, from 50 t every 6 months; R744 at exactly 5 t (5000 kg, GWP 1) is in the 5 t band.
out=$("$cli" --json charge --refrigerant R404A --charge 13)
check_json "R404A 13 kg" 'abs(d["chargeCo2e"] - 50.9808) < 1e-9 and d["leakCheckMonths"] == 6' "$out"
out=$("$cli" --json charge --refrigerant R744 --charge 5000)
check_json "R744 on the 5 t edge" 'd["chargeCo2e"] == 5 and d["leakCheckMonths"] == 12' "$out"
expect_ok "as text" "R404A: GWP AR4 3922, AR5 3943, AR6 4728, Safety class A1" \
    "Charge 47.06 t CO2e (AR4): leak check every 12 months (24 with leak detection)" -- charge --refrigerant R404A --charge 12
expect_ok "below 5 t" "no periodic leak check" -- charge --refrigerant R32 --charge 4

# A model: its refrigerant and the lower-GWP refrigerants of its line.
out=$("$cli" --json charge --model QR021A-405 --charge 12)
check_json "model QR021A-405" 'd["model"] == "QR021A-405" and d["refrigerant"] == "R404A" and any(c["refrigerant"] == "R449A" for c in d["lowerGwp"]) and "R449A" in d["lowerGwpHint"]' "$out"
expect_ok "model as text" "QR021A-405" "47.06 t CO2e" "Lower-GWP refrigerants of this model line" -- charge --model QR021A-405 --charge 12

expect_error "negative charge" "The refrigerant charge must be a number of kg, 0 or more" charge --refrigerant R404A --charge -1
expect_error "charge not a number" "The refrigerant charge must be a number of kg, 0 or more" charge --refrigerant R404A --charge lots
expect_error "unknown refrigerant" "No GWP is known for the refrigerant R999X" charge --refrigerant R999X --charge 5
expect_error "neither refrigerant nor model" "--refrigerant or --model is needed" charge --charge 5
expect_error "unknown model" "no model 'NOPE-1'" charge --model NOPE-1 --charge 5

finish charge

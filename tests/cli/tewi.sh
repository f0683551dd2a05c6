#!/bin/bash
# tavrel-cli tewi and the TEWI of running-cost: hand calculations, a comparison of one duty in
# R404A and R449A, and refused inputs. Arguments: the tavrel-cli executable and the program folder.
set -u
cli="$1"
folder="$2"
source "$(dirname "$0")/lib/checks.bash"
export TAVREL_DATA="$folder"


# TEWI = GWP·L·n + GWP·m·(1 − α) + n·E·β (EN 378-1:2016 Annex B). R404A on AR4:
# 0.44 × 3500 + 0.04 × 1430 + 0.52 × 4470 = 3921.6; 25 kg, 10 %/a (2.5 kg/a), 15 a, α 0.75,
# 40 000 kWh/a, 0.4 kg CO2/kWh: direct 3921.6 × (2.5 × 15 + 25 × 0.25) = 171 570,
# indirect 15 × 40 000 × 0.4 = 240 000, total 411 570 kg CO2e; charge 98.04 t CO2e.
case=(--refrigerant R404A --charge 25 --leakage 10 --lifetime 15 --recovery 0.75 --energy 40000 --emission-factor 0.4)
out=$("$cli" --json tewi "${case[@]}")
check_json "tewi: hand calculation to 0.1 %" \
    'abs(d["direct"] / 171570 - 1) < 1e-3 and abs(d["indirect"] / 240000 - 1) < 1e-3 and abs(d["total"] / 411570 - 1) < 1e-3' "$out"
check_json "tewi: the charge and its leak-check band" \
    'abs(d["chargeCo2e"] - 98.04) < 1e-6 and d["leakCheckThreshold"] == 50 and d["leakCheckMonths"] == 6' "$out"
out=$("$cli" --json tewi "${case[@]}" --gwp-basis AR6)
check_json "tewi on AR6 (4728)" 'abs(d["direct"] / (4728 * 43.75) - 1) < 1e-3 and d["inputs"]["gwpBasis"] == "AR6"' "$out"
expect_ok "tewi as text" "TEWI         411570 kg CO2e" "direct     171570" "indirect   240000" "98.04 t CO2e" \
    "every 6 months" -- tewi "${case[@]}"

# Refused inputs: one line, the same message as the window's.
common=(--energy 40000 --emission-factor 0.4)
expect_error "negative charge" "refrigerant charge must be 0 kg or more" \
    tewi --refrigerant R404A --charge -1 --leakage 10 --lifetime 15 --recovery 0.75 "${common[@]}"
expect_error "leakage above 100 %" "leakage rate must lie between 0 and 100" \
    tewi --refrigerant R404A --charge 25 --leakage 120 --lifetime 15 --recovery 0.75 "${common[@]}"
expect_error "lifetime 0" "lifetime must be more than 0" \
    tewi --refrigerant R404A --charge 25 --leakage 10 --lifetime 0 --recovery 0.75 "${common[@]}"
expect_error "recovery above 1" "recovery factor must lie between 0 and 1" \
    tewi --refrigerant R404A --charge 25 --leakage 10 --lifetime 15 --recovery 75 "${common[@]}"
expect_error "unknown basis" "--gwp-basis" tewi "${case[@]}" --gwp-basis AR9
expect_error "unknown refrigerant" "No GWP is known" \
    tewi --refrigerant R999X --charge 25 --leakage 10 --lifetime 15 --recovery 0.75 "${common[@]}"
expect_error "charge not a number" "--charge" \
    tewi --refrigerant R404A --charge lots --leakage 10 --lifetime 15 --recovery 0.75 "${common[@]}"

# One duty in R404A (option A) and R449A (option B): TEWI of both, direct from the GWP
# (R449A on AR4: 0.243 × 675 + 0.247 × 3500 + 0.253 × 4 + 0.257 × 1430 = 1397.047) and indirect
# from each option's own annual energy.
duty=(--model QR021A-405 --refrigerant R404A --evap -10 --superheat 10 --capacity 3 --place London)
tewi=(--charge 25 --leakage 10 --lifetime 15 --recovery 0.75 --emission-factor 0.4)
out=$("$cli" --json running-cost "${duty[@]}" --b-model QR021N-405 "${tewi[@]}")
check_json "running cost: option A in R404A" \
    'd["optionA"]["tewi"]["inputs"]["refrigerant"] == "R404A" and abs(d["optionA"]["tewi"]["direct"] / (3921.6 * 43.75) - 1) < 1e-3' "$out"
check_json "running cost: option B in R449A" \
    'd["optionB"]["tewi"]["inputs"]["refrigerant"] == "R449A" and abs(d["optionB"]["tewi"]["direct"] / (1397.047 * 43.75) - 1) < 1e-3' "$out"
check_json "running cost: indirect from each option's energy" \
    'all(abs(d[k]["tewi"]["indirect"] / (15 * d[k]["energy"] * 0.4) - 1) < 1e-3 and d[k]["energy"] > 0 for k in ("optionA", "optionB"))' "$out"
expect_ok "running cost with TEWI as text" "Option B" "TEWI inputs  R449A GWP AR4 1397" -- running-cost "${duty[@]}" --b-model QR021N-405 "${tewi[@]}"
expect_error "running cost: TEWI needs every input" "--leakage is needed" running-cost "${duty[@]}" --charge 25
expect_error "running cost: bad TEWI input" "leakage rate must lie" running-cost "${duty[@]}" \
    --charge 25 --leakage 101 --lifetime 15 --recovery 0.75 --emission-factor 0.4

finish tewi

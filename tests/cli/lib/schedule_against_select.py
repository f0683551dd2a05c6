#!/usr/bin/env python3
"""Checks every duty of a schedule file against `tavrel-cli select` with that duty's inputs: the
same model marked, the same rating (every result value), speed and loading; and the first duty's
circuit components against `tavrel-cli components` for the pick at the same point.

    schedule_against_select.py CLI SCHEDULE.csv

Prints one line per difference; exit status 1 when there is any."""
import csv
import json
import subprocess
import sys

cli, path = sys.argv[1], sys.argv[2]


def run(*args):
    done = subprocess.run([cli, *args], capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit(f"{' '.join(args)}: exit {done.returncode}: {done.stderr.strip()}")
    return json.loads(done.stdout)


def condition_args(row):
    """The duty's conditions as options of select and components."""
    args = []
    for column, option in (("evap_c", "--evap"), ("cond_c", "--cond"), ("superheat_k", "--superheat"),
                           ("return_gas_c", "--return-gas"), ("subcooling_k", "--subcool"),
                           ("ambient_c", "--ambient"), ("source_c", "--source"), ("water_out_c", "--water-out"),
                           ("supply", "--supply")):
        if row.get(column, "").strip():
            args += [option, row[column].strip()]
    return args


schedule = run("schedule", "--input", path, "--json")
with open(path, encoding="utf-8-sig", newline="") as f:
    rows = list(csv.DictReader(f))
problems = []
if len(rows) != len(schedule["duties"]):
    problems.append(f"{len(rows)} rows, {len(schedule['duties'])} duties")
for row, duty in zip(rows, schedule["duties"]):
    name = row["name"]
    args = ["select", "--mode", str(duty["productMode"]), "--refrigerant", row["refrigerant"],
            "--capacity", row["capacity_kw"], *condition_args(row)]
    for family in filter(None, (f.strip() for f in row.get("families", "").split(";"))):
        args += ["--family", family]
    listed = run(*args, "--json")
    marked = [r for r in listed["rows"] if r.get("marked")]
    if len(marked) != 1:
        problems.append(f"{name}: select marks {len(marked)} rows")
        continue
    marked = marked[0]
    if marked["model"] != duty["model"]:
        problems.append(f"{name}: schedule picks {duty['model']}, select marks {marked['model']}")
        continue
    if marked["results"] != duty["results"]:
        problems.append(f"{name}: the ratings differ: {marked['results']} against {duty['results']}")
    for key in ("speed", "loading"):
        if marked.get(key) != duty.get(key):
            problems.append(f"{name}: {key} {duty.get(key)} in the schedule, {marked.get(key)} in select")
    if duty["status"] not in ("ok", "warning"):
        problems.append(f"{name}: status {duty['status']}: {duty['reason']}")

# The first duty's components: those `components` proposes for the pick at the same point.
row, duty = rows[0], schedule["duties"][0]
args = ["components", "--model", duty["model"], "--refrigerant", row["refrigerant"], *condition_args(row)]
if "loading" in duty:
    args += ["--loading", str(duty["loading"])]
if "speed" in duty:
    args += ["--speed", str(duty["speed"])]
proposed = run(*args, "--json")
expected = [{"letter": p["letter"], "model": p["model"]} for p in proposed["positions"]]
if duty.get("components") != expected:
    problems.append(f"components: {duty.get('components')} against {expected}")

for p in problems:
    print(p)
sys.exit(1 if problems else 0)

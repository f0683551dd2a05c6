#!/usr/bin/python3
"""Reads an export's workbook back with openpyxl and compares it with the export's tab-separated
text and with the study's --json figures.

Usage: read_text_workbook.py BOOK.xlsx TEXT.xls [LABEL=JSON:PATH ...]

Every figure of the text (a plain or scientific number; above the table also a value written
with its unit, "5.0K") must be, in the same order, a number cell of the workbook equal to it, with
the text's decimals as its number format. Each LABEL=JSON:PATH names a workbook row by its first
cell and the --json figures its numbers must equal at their shown rounding (PATH: keys separated
by dots, "bins[]" for every element of a list)."""
import json
import re
import sys

import openpyxl

FIGURE = re.compile(r"^(?:\xb0)?( ?[+-]?\d+(?:\.(\d+))?)(?:[eE]([+-]?\d+))?$")
WITH_UNIT = re.compile(r"^([+-]?\d+(?:\.(\d+))?)([^\d .\-/:][^ \d]*)$")


def expected_format(decimals, scientific, noted):
    pattern = "0." + "0" * decimals if decimals else "0"
    if scientific:
        pattern += "E+00"
    return ('"\xb0"' if noted else "") + pattern


def text_figures(lines):
    """(value, format) of every figure of the text, in reading order."""
    caption = next(i for i in range(len(lines) - 1)
                   if len(lines[i]) >= 3 and sum(1 for c in lines[i + 1] if FIGURE.match(c)) >= 2)
    out = []
    for n, line in enumerate(lines):
        for cell in line:
            m = FIGURE.match(cell)
            if m and not (cell.startswith(" ") and m.group(3) is None):
                out.append((float(cell.lstrip("\xb0 ")), expected_format(len(m.group(2) or ""), m.group(3) is not None, cell.startswith("\xb0"))))
                continue
            m = WITH_UNIT.match(cell)
            if m and n < caption:
                out.append((float(m.group(1)), expected_format(len(m.group(2) or ""), False, False)))
    return out


def json_values(doc, path):
    values = [doc]
    for key in path.split("."):
        many = key.endswith("[]")
        key = key[:-2] if many else key
        values = [v[key] for v in values]
        if many:
            values = [x for v in values for x in v]
    return values


book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
lines = [l.rstrip("\r\n").split("\t") for l in open(sys.argv[2], encoding="utf-8")]
failures = []
numbers = [c for row in sheet.iter_rows() for c in row if c.data_type == "n" and c.value is not None]
figures = text_figures(lines)
if len(numbers) != len(figures):
    failures.append(f"{len(numbers)} number cells, {len(figures)} figures in the text")
for cell, (value, fmt) in zip(numbers, figures):
    if abs(cell.value - value) > 1e-12 * max(1.0, abs(value)) or cell.number_format != fmt:
        failures.append(f"{cell.coordinate}: {cell.value!r} as {cell.number_format}, text {value!r} as {fmt}")
        if len(failures) > 10:
            break
if not sheet.freeze_panes:
    failures.append("no frozen header")
if not book.properties.title:
    failures.append("no title")
checked = 0
for spec in sys.argv[3:]:
    label, source = spec.split("=", 1)
    file, path = source.split(":", 1)
    wanted = json_values(json.load(open(file)), path)
    row = next((r for r in sheet.iter_rows() if r[0].value == label), None)
    if row is None:
        failures.append(f"no row {label}")
        continue
    cells = [c for c in row[1:] if c.data_type == "n" and c.value is not None][:len(wanted)]
    if len(cells) != len(wanted):
        failures.append(f"{label}: {len(cells)} numbers, {len(wanted)} in --json")
    for c, w in zip(cells, wanted):
        fmt = c.number_format
        if "E" in fmt:
            mantissa = len(fmt.split("E")[0].split(".")[1]) if "." in fmt else 0
            ok = float(f"{w:.{mantissa}e}") == c.value
        else:
            decimals = len(fmt.split(".")[1]) if "." in fmt else 0
            ok = abs(round(w, decimals) - c.value) <= 0.5 * 10 ** -decimals + 1e-12
        if not ok:
            failures.append(f"{label} {c.coordinate}: {c.value} ({fmt}), --json {w}")
        checked += 1
for f in failures:
    print("FAIL:", f)
print(f"{len(figures)} figures compared with the text, {checked} with --json")
sys.exit(1 if failures else 0)

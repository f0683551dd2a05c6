#!/usr/bin/python3
"""Reads a comparison-list workbook back with openpyxl and compares it with the list's
tab-separated text (whose figures report.sh checks against `tavrel-cli rate`): the same models
and captions, every figure a number equal to the text's, with the text's decimals as its format.
Usage: read_list_workbook.py LIST.xlsx LIST.xls"""
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
lines = [l.rstrip("\r\n").split("\t") for l in open(sys.argv[2], encoding="utf-8")]
failures = []
sheet = book.worksheets[0]
rows = [list(r) for r in sheet.iter_rows()]
head_text = next(i for i, l in enumerate(lines) if l[0] == "Model")
head = next(i for i, r in enumerate(rows) if r[0].value == "Model")
captions = [c.value for c in rows[head]]
units = [c.value for c in rows[head + 1]]
# The text's caption carries its unit after a blank; the workbook's the unit in the row below.
joined = [captions[0]] + [f"{c} {u}" if u and u != "%" else c for c, u in zip(captions[1:], units[1:])]
if joined != lines[head_text]:
    failures.append(f"captions {joined}, text {lines[head_text]}")
if sheet.freeze_panes != f"B{head + 3}":
    failures.append(f"frozen at {sheet.freeze_panes}")
compared = 0
for line, row in zip(lines[head_text + 1:], rows[head + 2:]):
    if row[0].value != line[0]:
        failures.append(f"model {row[0].value}, text {line[0]}")
    for text, c in zip(line[1:], row[1:]):
        if text in ("", "--"):
            if c.value not in (None, "--"):
                failures.append(f"{line[0]}: {c.value!r} where the text has {text!r}")
            continue
        decimals = len(text.split(".")[1]) if "." in text else 0
        if c.data_type != "n" or isinstance(c.value, str) or abs(c.value - float(text)) > 1e-9:
            failures.append(f"{line[0]}: {c.value!r}, text {text}")
        if c.number_format != "0" + ("." + "0" * decimals if decimals else ""):
            failures.append(f"{line[0]}: format {c.number_format} for {text}")
        compared += 1
if len(rows) - head - 2 != len(lines) - head_text - 1 or compared < 6:
    failures.append(f"{len(rows) - head - 2} rows, {len(lines) - head_text - 1} in the text, {compared} cells compared")
for f in failures:
    print("FAIL:", f)
print(f"{compared} list cells compared")
sys.exit(1 if failures else 0)

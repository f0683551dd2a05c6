#!/usr/bin/python3
"""Reads a tables workbook back with openpyxl, independently of the program, and compares it cell
by cell with `tavrel-cli --json table` at the same conditions: every figure a number (not text)
equal to the table's shown value, with the shown decimals as its number format, the note marker
where the cell carries a note, the captions and units in a frozen header, the model named.
Usage: read_workbook.py BOOK.xlsx TABLE.json MODEL KINDS (comma-separated, in sheet order)"""
import json
import re
import sys

import openpyxl

book_path, table_path, model, kinds = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4].split(",")
failures = []


def fail(text):
    failures.append(text)


table = json.load(open(table_path, encoding="utf-8"))
cells = {(c["evap"], c["cond"]): c for c in table["cells"]}
first = table["cells"][0]["results"]
book = openpyxl.load_workbook(book_path)
props = book.properties
if model not in (props.title or "") or model not in (props.subject or ""):
    fail(f"document title '{props.title}' / subject '{props.subject}' do not name {model}")
if not props.creator:
    fail("no author")
wanted = [first[k]["caption"] for k in kinds]
if book.sheetnames != wanted:
    fail(f"sheets {book.sheetnames}, not {wanted}")

compared = 0
for kind, sheet in zip(kinds, book.worksheets):
    caption, unit = first[kind]["caption"], first[kind]["unit"]
    rows = [list(r) for r in sheet.iter_rows()]
    values = [[c.value for c in r] for r in rows]
    # The header block names the program, the model and the conditions.
    block = values[: next(i for i, r in enumerate(values) if all(v is None for v in r))]
    if [model] not in [[v for v in r if v is not None][1:2] for r in block]:
        fail(f"{caption}: the model is not named in the header block {block}")
    if not any(r[0] == "Operating Conditions" for r in block):
        fail(f"{caption}: no operating conditions in the header block")
    # The caption row: the axes' names, then the condensing temperatures as numbers.
    head = next(i for i, r in enumerate(rows) if isinstance(r[0].value, str) and "\\" in r[0].value)
    conds = [c.value for c in rows[head][1:] if c.value is not None]
    if conds != table["grid"]["rows"]["values"]:
        fail(f"{caption}: column temperatures {conds}")
    if any(c.data_type != "n" for c in rows[head][1:] if c.value is not None):
        fail(f"{caption}: a column temperature is text")
    if not rows[head][0].font.b:
        fail(f"{caption}: the caption row is not bold")
    units = [c.value for c in rows[head + 1]]
    if units[0] != "°C" or any(u != (unit or None) for u in units[1: len(conds) + 1]):
        fail(f"{caption}: unit row {units}")
    if sheet.freeze_panes != f"B{head + 3}":
        fail(f"{caption}: frozen at {sheet.freeze_panes}, not below the unit row (B{head + 3})")
    evaps = []
    for r in rows[head + 2:]:
        if r[0].value is None:
            break
        evap = r[0].value
        evaps.append(evap)
        for cond, c in zip(conds, r[1:]):
            rated = cells[(float(evap), float(cond))]
            where = f"{caption} {evap}/{cond}"
            if rated["status"] < 0:
                if c.value is not None:
                    fail(f"{where}: outside the envelope but shows {c.value!r}")
                continue
            shown = rated["results"][kind]["display"]
            decimals = len(shown.split(".")[1]) if "." in shown else 0
            pattern = "0" + ("." + "0" * decimals if decimals else "")
            if rated["status"] >= 1:
                pattern = '"°"' + pattern
            if c.data_type != "n" or isinstance(c.value, str):
                fail(f"{where}: {c.value!r} is not a number")
            elif abs(c.value - float(shown)) > 1e-9:
                fail(f"{where}: {c.value} in the workbook, {shown} in the table")
            if c.number_format != pattern:
                fail(f"{where}: format {c.number_format!r}, not {pattern!r}")
            compared += 1
    if evaps != table["grid"]["columns"]["values"]:
        fail(f"{caption}: rows {evaps}")
    widths = [sheet.column_dimensions[chr(ord("A") + i)].width for i in range(len(conds) + 1)]
    if any(w is None or w < 8 for w in widths):
        fail(f"{caption}: column widths {widths}")

if compared < 100:
    fail(f"only {compared} cells compared")
for f in failures:
    print("FAIL:", f)
print(f"{compared} cells compared in {len(book.worksheets)} sheets")
sys.exit(1 if failures else 0)

#!/usr/bin/env python3
"""Draws the sample compressor drawings into data/program/Drawings/files: one drawing for each
pair of suction and discharge connections that data/catalogue/drawings.json names
("QR-S7_8-D5_8.pdf": line QR, suction 7/8", discharge 5/8"). Run by hand after the sample
sources change; the drawings are committed. Unit drawings (named by a unit's base name) are
drawn by hand and left alone."""
import json
import pathlib
import re
import zlib

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE / "program" / "Drawings" / "files"
NAME = re.compile(r"^([A-Z]+)-S([0-9_-]+)-D([0-9_-]+)$")
LINES = {"QR": "scroll compressor"}


def inches(code):
    """ "1-1_8" -> "1 1/8" """
    return code.replace("-", " ").replace("_", "/")


def size_in_eighths(text):
    whole, _, fraction = text.rpartition(" ") if " " in text else ("0", "", text)
    top, bottom = fraction.split("/")
    return int(whole) * 8 + int(top) * 8 // int(bottom)


def escape(text):
    return text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")


def text(x, y, size, s):
    return f"BT /F1 {size} Tf {x} {y} Td ({escape(s)}) Tj ET\n"


def drawing(stem, line, suction, discharge):
    # The body grows with the suction connection: a fictional outline, dimensions in mm.
    eighths = size_in_eighths(suction)
    width_mm = 160 + 12 * eighths
    height_mm = 300 + 22 * eighths
    scale = 0.55
    w, h = width_mm * scale, height_mm * scale
    x0, y0 = 260, 90
    c = ""
    # Title block first, so that the title is the first text of the page.
    c += text(550, 70, 12, f"{stem} {LINES.get(line, 'compressor')}")
    c += text(550, 52, 9, f"Suction {suction}\", discharge {discharge}\"")
    c += text(550, 36, 9, "Vostrand sample drawing - dimensions in mm")
    c += "0 0 0 RG 1.5 w\n20 20 802 555 re S\n540 25 262 70 re S\n"
    # Shell, base plate, suction on the side, discharge on top.
    c += f"{x0} {y0} {w:.1f} {h:.1f} re S\n"
    c += f"{x0 - 20} {y0 - 12} {w + 40:.1f} 12 re S\n"
    ys = y0 + h * 0.7
    c += f"{x0 + w:.1f} {ys:.1f} m {x0 + w + 70:.1f} {ys:.1f} l S\n{x0 + w:.1f} {ys + 12:.1f} m {x0 + w + 70:.1f} {ys + 12:.1f} l S\n"
    xd = x0 + w * 0.5
    c += f"{xd:.1f} {y0 + h:.1f} m {xd:.1f} {y0 + h + 40:.1f} l S\n{xd + 10:.1f} {y0 + h:.1f} m {xd + 10:.1f} {y0 + h + 40:.1f} l S\n"
    c += text(f"{x0 + w + 75:.1f}", f"{ys + 2:.1f}", 9, f"Suction {suction}\"")
    c += text(f"{xd + 16:.1f}", f"{y0 + h + 30:.1f}", 9, f"Discharge {discharge}\"")
    # Dimension lines: width below, height beside.
    c += f"{x0} {y0 - 30} m {x0 + w:.1f} {y0 - 30} l S\n"
    c += text(f"{x0 + w / 2 - 10:.1f}", y0 - 45, 9, str(width_mm))
    c += f"{x0 - 40} {y0} m {x0 - 40} {y0 + h:.1f} l S\n"
    c += text(x0 - 75, f"{y0 + h / 2:.1f}", 9, str(height_mm))
    stream = zlib.compress(c.encode("latin-1"), 9)
    title = f"{stem} {LINES.get(line, 'compressor')}"
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 842 595] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length " + str(len(stream)).encode() + b" /Filter /FlateDecode >>\nstream\n" + stream + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        f"<< /Title ({escape(title)}) /Creator (Vostrand sample drawings) >>".encode("latin-1"),
    ]
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += f"{number} 0 obj\n".encode() + body + b"\nendobj\n"
    xref = len(out)
    out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode()
    for offset in offsets:
        out += f"{offset:010d} 00000 n \n".encode()
    out += f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R /Info 6 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
    return bytes(out)


def main():
    index = json.loads((HERE / "catalogue" / "drawings.json").read_text())
    wanted = set()
    for entry in index:
        stem = entry["drawing"].replace("\\", "/").rsplit("/", 1)[-1].rsplit(".", 1)[0]
        match = NAME.match(stem)
        if match:
            wanted.add((stem, match.group(1), inches(match.group(2)), inches(match.group(3))))
    OUT.mkdir(parents=True, exist_ok=True)
    for stem, line, suction, discharge in sorted(wanted):
        (OUT / f"{stem}.pdf").write_bytes(drawing(stem, line, suction, discharge))
        print(f"{stem}.pdf: {line} {LINES.get(line, 'compressor')}, suction {suction}\", discharge {discharge}\"")
    # Drawings of connections no model has any more.
    for old in OUT.glob("*.pdf"):
        if NAME.match(old.stem) and old.stem not in {w[0] for w in wanted}:
            old.unlink()
            print(f"removed {old.name}")


if __name__ == "__main__":
    main()

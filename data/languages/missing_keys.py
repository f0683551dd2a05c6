#!/usr/bin/env python3
"""Lists, per shipped language file, the English keys it has no text for.

    python3 data/languages/missing_keys.py              # every language file here
    python3 data/languages/missing_keys.py german.lng   # one of them
    python3 data/languages/missing_keys.py --template   # also print "key=English text" lines to fill in

The English keys and texts are read from src/core/english_texts.cpp (the built-in table that
english.lng is written from). Language files are Windows-1252; the template lines are printed in
UTF-8, so convert them when pasting (iconv -f utf-8 -t cp1252). Exit status 1 when a key is missing.
"""
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
SOURCE = HERE.parent.parent / "src" / "core" / "english_texts.cpp"


def english_texts():
    """The (key, text) pairs of the built-in table, in table order."""
    source = SOURCE.read_text(encoding="utf-8")
    body = source[source.index("kTexts[] = {"):]
    body = body[: body.index("\n};")]
    literal = r'"((?:[^"\\]|\\.)*)"'
    pairs = []
    for m in re.finditer(r'\{\s*' + literal + r'\s*,((?:\s*' + literal + r')+)\s*\}', body):
        key = m.group(1)
        text = "".join(re.findall(literal, m.group(2)))
        pairs.append((key, text.encode("utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")))
    return pairs


def language_keys(path):
    """The keys of the text sections of a language file (the sections "Sections" names)."""
    raw = path.read_bytes()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError:
        text = raw.decode("cp1252")
    sections, current, named, keys = {}, None, [], {}
    for line in text.splitlines():
        line = line.strip()
        if not line or line.startswith(";"):
            continue
        if line.startswith("[") and line.endswith("]"):
            current = line[1:-1].lower()
            sections.setdefault(current, [])
            continue
        if "=" in line and current is not None:
            key, value = line.split("=", 1)
            sections[current].append((key, value))
    named = [k.lower() for k, _ in sections.get("sections", [])]
    for name in named:
        for key, value in sections.get(name, []):
            keys[key] = value
    return keys


def main(argv):
    template = "--template" in argv
    names = [a for a in argv if not a.startswith("--")]
    files = [HERE / n for n in names] if names else sorted(HERE.glob("*.lng"))
    english = english_texts()
    missing_any = False
    for path in files:
        keys = language_keys(path)
        missing = [(k, t) for k, t in english if k not in keys]
        print(f"{path.name}: {len(english) - len(missing)} of {len(english)} keys, {len(missing)} missing")
        for key, text in missing:
            print(f"  {key}={text}" if template else f"  {key}")
        missing_any = missing_any or bool(missing)
    return 1 if missing_any else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

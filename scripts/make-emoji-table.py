#!/usr/bin/env python3
"""Writes the emoji picker's table, Tessaron/data/emoji/emoji.json, from Debian's Unicode data:
/usr/share/unicode/emoji/emoji-test.txt (package unicode-data: groups, order, names) and the English CLDR
annotations (package unicode-cldr-core: search words).

Usage: scripts/make-emoji-table.py [output file]
Run it again after a Unicode update and commit the file it writes.

One member per group, in the file's order; one entry per fully-qualified emoji without a skin tone:
  "code"     code points in lowercase hexadecimal without leading zeros, joined by "-", without the
             variation selector fe0f (it is also the base name of the emoji's picture);
  "char"     the emoji as text (fully qualified);
  "name"     its English name;
  "types"    only for emojis with skin tones: the codes of the five one-tone variants, lightest first;
  "keywords" the CLDR search words (none for the "Component" group, which search must never return).
"""
import collections
import json
import pathlib
import re
import sys
import xml.etree.ElementTree as ElementTree

EMOJI_TEST = pathlib.Path("/usr/share/unicode/emoji/emoji-test.txt")
ANNOTATIONS = [
    pathlib.Path("/usr/share/unicode/cldr/common/annotations/en.xml"),
    pathlib.Path("/usr/share/unicode/cldr/common/annotationsDerived/en.xml"),
]
TONES = [0x1F3FB, 0x1F3FC, 0x1F3FD, 0x1F3FE, 0x1F3FF]
VARIATION_SELECTOR = 0xFE0F
LINE = re.compile(r"^([0-9A-F ]+?)\s*;\s*(?:fully-qualified|component)\s*#\s*\S+\s+E\d+\.\d+\s+(.+)$")


def code_of(points):
    return "-".join("%x" % p for p in points if p != VARIATION_SELECTOR)


def load_keywords():
    keywords = {}
    for path in ANNOTATIONS:
        for node in ElementTree.parse(path).getroot().iter("annotation"):
            if node.get("type") == "tts" or not node.text:
                continue
            key = node.get("cp").replace("\ufe0f", "")
            keywords.setdefault(key, [w.strip() for w in node.text.split("|") if w.strip()])
    return keywords


def main():
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else (
        pathlib.Path(__file__).resolve().parent.parent / "Tessaron/data/emoji/emoji.json")
    keywords = load_keywords()
    groups = collections.OrderedDict()
    entries = {}  # base code -> entry, for attaching the skin-tone variants
    group = None
    for line in EMOJI_TEST.read_text(encoding="utf-8").splitlines():
        if line.startswith("# group:"):
            group = line.split(":", 1)[1].strip()
            groups[group] = []
            continue
        match = LINE.match(line)
        if not match or group is None:
            continue
        points = [int(p, 16) for p in match.group(1).split()]
        name = match.group(2).strip()
        tones = [p for p in points if p in TONES]
        if tones and group != "Component":
            base = entries.get(code_of([p for p in points if p not in TONES]))
            # Only the five one-tone variants are offered; mixed tones of several people are left out.
            if base is not None and len(set(tones)) == 1:
                base.setdefault("types", [None] * 5)[TONES.index(tones[0])] = code_of(points)
            continue
        text = "".join(chr(p) for p in points)
        entry = collections.OrderedDict(code=code_of(points), char=text, name=name)
        if group != "Component":
            words = keywords.get(text.replace("\ufe0f", "")) or [name]
            entry["keywords"] = words
        groups[group].append(entry)
        entries[entry["code"]] = entry
    for entry in entries.values():
        if "types" in entry:
            if None in entry["types"]:
                del entry["types"]
            else:  # keep the member order: code, char, name, types, keywords
                entry.move_to_end("types")
                if "keywords" in entry:
                    entry.move_to_end("keywords")
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text(json.dumps(groups, ensure_ascii=False, separators=(",", ":")) + "\n", encoding="utf-8")
    total = sum(len(v) for v in groups.values())
    print("%s: %d groups, %d emojis" % (output, len(groups), total))
    for name, members in groups.items():
        print("  %-20s %d" % (name, len(members)))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Scan of the rule documents for record ids whose meaning the rules fix.

Finds phrases such as "condition 55", "(condition 55)", "power 62's", "actions 10 and 423",
"powers 2000-2015", "template 18", "class 6", "race 50", "monster 8" in Markdown files and
groups them by kind and id, so that each mention can be read to take the id's meaning.

    tools/scan_rule_ids.py DOCS_DIR                  every mention, grouped by kind and id
    tools/scan_rule_ids.py DOCS_DIR --ids            one line per kind with its ids
    tools/scan_rule_ids.py DOCS_DIR --kind cond      only one kind
    tools/scan_rule_ids.py DOCS_DIR --new rules/fixed_ids.h
                                                    ids mentioned but not yet named in the header

Kinds follow the header: cond, pcond (a condition made from a power, above 1000), pwr (powers,
actions, spells, feats share one table), itm_tpl, mon, cls, race, skl, unit_tp (also "creature
type"), dmg_tp, trait, cid (colour id), txt (text record).
"""

import argparse
import pathlib
import re
import sys
from collections import defaultdict

# Words that name a kind, singular and plural, mapped to the header's kind.
KIND_WORDS = {
    "condition": "cond", "conditions": "cond",
    "power": "pwr", "powers": "pwr", "action": "pwr", "actions": "pwr",
    "spell": "pwr", "spells": "pwr", "feat": "pwr", "feats": "pwr",
    "template": "itm_tpl", "templates": "itm_tpl",
    "monster": "mon", "monsters": "mon",
    "class": "cls", "classes": "cls",
    "race": "race", "races": "race",
    "skill": "skl", "skills": "skl",
    "unit type": "unit_tp", "unit types": "unit_tp",
    "creature type": "unit_tp", "creature types": "unit_tp",
    "damage type": "dmg_tp", "damage types": "dmg_tp",
    "trait": "trait", "traits": "trait",
    "colour id": "cid", "colour ids": "cid", "color id": "cid", "color ids": "cid",
    "text record": "txt", "text records": "txt", "text-record id": "txt", "text-record ids": "txt",
    "action ids": "pwr", "power ids": "pwr", "condition ids": "cond",
}

# A kind word, an optional opening bracket, then a list of ids: "16, 17 and 20", "2000-2015".
NUM = r"\d{1,5}"
LIST_SEP = r"(?:\s*,\s*|\s+and\s+|\s+or\s+|\s*,\s*and\s+|\s*,\s*or\s+)"
RANGE = rf"{NUM}(?:\s*(?:-|–|\.\.|\s+to\s+)\s*{NUM})?"
PATTERN = re.compile(
    r"\b(" + "|".join(sorted((re.escape(w) for w in KIND_WORDS), key=len, reverse=True)) + r")"
    + rf"\s+\(?({RANGE}(?:{LIST_SEP}{RANGE})*)\)?(?:'s)?(?!\d|\.\d)",
    re.IGNORECASE)
# Mentions that look like ids of a kind but name no record of it, so --new leaves them out:
# power 0 is "no power", and the map scenes' action modes (2010 to 2060 the site operations of
# "skl_ops", 3021 leaving a field) share the word "action" with the power table.
NOT_RECORDS = {
    ("pwr", 0): "no power",
    ("pwr", 7): "a flag bit number (bits 6 and 7 of an attack order)",
    ("pwr", 25): "a percentage beside power 126",
    ("pwr", 3021): "map action mode: leave the field",
    **{("pwr", i): "map action mode: a site operation of skl_ops"
       for i in [2012, 2013, *range(2016, 2051), *range(2053, 2061)]},
}

# Ranges wider than this are read as prose ("class 0 to 255"), not as a run of fixed ids.
MAX_RANGE = 64


def ids_of(text, plural):
    """Ids of one list: single numbers, and short ranges after a plural ("powers 189 to 191");
    after a singular a second number is prose ("class 1 to 26", "condition 1180 - 4")."""
    out = []
    for part in re.split(LIST_SEP, text):
        m = re.match(rf"({NUM})\s*(?:-|–|\.\.|\s+to\s+)\s*({NUM})$", part.strip())
        if m:
            lo, hi = int(m.group(1)), int(m.group(2))
            if plural and lo <= hi and hi - lo <= MAX_RANGE:
                out.extend(range(lo, hi + 1))
            else:
                out.append(lo)
        elif part.strip().isdigit():
            out.append(int(part.strip()))
    return out


def scan(doc_dir):
    """Mentions by (kind, id): a list of (file, line number, snippet)."""
    found = defaultdict(list)
    for path in sorted(pathlib.Path(doc_dir).glob("*.md")):
        for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            for m in PATTERN.finditer(line):
                word = re.sub(r"\s+", " ", m.group(1).lower())
                kind = KIND_WORDS[word]
                plural = word.endswith("s") and word != "class"
                lo, hi = max(0, m.start() - 70), min(len(line), m.end() + 90)
                snippet = line[lo:hi].replace("`", "")
                for i in ids_of(m.group(2), plural):
                    # A condition above 1000 is made from power id - 1000.
                    found[("pcond" if kind == "cond" and i > 1000 else kind, i)].append((path.name, n, snippet))
    return found


def named_ids(header):
    """(kind, id) pairs the header already names: rows of the form X(kind, id, key, "...")."""
    rows = re.findall(r"^\s*X\(\s*(\w+)\s*,\s*(\d+)\s*,", pathlib.Path(header).read_text(), re.M)
    return {(k, int(i)) for k, i in rows}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("docs", help="folder of the rule documents (*.md)")
    ap.add_argument("--ids", action="store_true", help="only list the ids of each kind")
    ap.add_argument("--kind", help="only this kind")
    ap.add_argument("--new", metavar="HEADER", help="only ids that HEADER does not name yet")
    args = ap.parse_args()

    found = scan(args.docs)
    keys = sorted(found)
    if args.kind:
        keys = [k for k in keys if k[0] == args.kind]
    if args.new:
        named = named_ids(args.new)
        keys = [k for k in keys if k not in named and k not in NOT_RECORDS]
    if args.ids:
        by_kind = defaultdict(list)
        for kind, i in keys:
            by_kind[kind].append(i)
        for kind in sorted(by_kind):
            print(f"{kind} ({len(by_kind[kind])}): " + " ".join(map(str, by_kind[kind])))
        return 0
    for kind, i in keys:
        print(f"== {kind} {i}")
        for name, n, snippet in found[(kind, i)]:
            print(f"   {name}:{n}: {snippet}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

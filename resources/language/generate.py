#!/usr/bin/env python3
"""Writes the nine language files from texts.txt and checks them against keys.txt.

texts.txt, one entry per line, fields separated by " | ", texts in the order
of LANGUAGES; "{sp}" stands for a leading or trailing blank:

    [items]                 Key | en | zh-CN | zh-TW | ja | ru | tr | fa | es | pl
    [effects]               code | ... names of effect codes, used by effect lists
    [list Name]             id | ...           (a single text after the id is
                                                 used for every language)
    [effectlist Name]       code code code ...  (entries from [effects], in order)

Run it after editing texts.txt; it rewrites the *.dll files beside it.
With --check it writes nothing and fails when a file differs from the table.
"""
import pathlib
import sys
from xml.sax.saxutils import escape, quoteattr

HERE = pathlib.Path(__file__).resolve().parent
LANGUAGES = [  # column order in texts.txt -> file written
    ("en", "English.dll"),
    ("zh-CN", "SimplifiedChinese.dll"),
    ("zh-TW", "TraditionalChinese.dll"),
    ("ja", "Japanese.dll"),
    ("ru", "Russian.dll"),
    ("tr", "Turkce.dll"),
    ("fa", "Iran.dll"),
    ("es", "Spanish.dll"),
    ("pl", "Polish.dll"),
]


class TableError(Exception):
    pass


def texts_of(fields, where):
    fields = [f.replace("{sp}", " ") for f in fields]
    if len(fields) == 1:
        return fields * len(LANGUAGES)
    if len(fields) != len(LANGUAGES) or any(not f for f in fields):
        raise TableError(f"{where}: expected {len(LANGUAGES)} non-empty texts, got {len(fields)}")
    return fields


def read_table(path):
    items, effects, lists = {}, {}, {}
    section = None
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.rstrip("\n")
        where = f"{path.name}:{number}"
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        if line.startswith("["):
            section = line.strip("[] ").split()
            if section[0] in ("list", "effectlist"):
                if section[1] in lists:
                    raise TableError(f"{where}: list {section[1]} defined twice")
                lists[section[1]] = []
            continue
        if section is None:
            raise TableError(f"{where}: entry outside a section")
        kind = section[0]
        if kind == "effectlist":
            for code in line.split():
                if int(code) not in effects:
                    raise TableError(f"{where}: effect {code} has no name in [effects]")
                lists[section[1]].append((int(code), effects[int(code)]))
            continue
        fields = line.split(" | ")
        head, rest = fields[0].strip(), fields[1:]
        if kind == "items":
            if head in items:
                raise TableError(f"{where}: item {head} defined twice")
            items[head] = texts_of(rest, where)
        elif kind == "effects":
            effects[int(head)] = texts_of(rest, where)
        elif kind == "list":
            lists[section[1]].append((int(head), texts_of(rest, where)))
        else:
            raise TableError(f"{where}: unknown section {kind}")
    return items, lists


def read_keys(path):
    items, lists = [], {}
    for line in path.read_text(encoding="utf-8").splitlines():
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "item":
            items.append(words[1])
        elif words[0] == "list":
            indexed = "indexed" in words[2:]
            ids = [int(w) for w in words[2:] if w != "indexed"]
            lists[words[1]] = (indexed, ids)
    return items, lists


def check(items, lists, wanted_items, wanted_lists):
    problems = []
    problems += [f"item {k} has no texts" for k in wanted_items if k not in items]
    problems += [f"item {k} is not in keys.txt" for k in items if k not in wanted_items]
    for name, (indexed, ids) in wanted_lists.items():
        entries = lists.get(name)
        if not entries:
            problems.append(f"list {name} has no entries")
            continue
        have = [i for i, _ in entries]
        problems += [f"list {name} lacks id {i}" for i in ids if i not in have]
        if indexed and have != list(range(len(have))):
            problems.append(f"list {name} must number its entries 0, 1, 2 ...")
    problems += [f"list {n} is not in keys.txt" for n in lists if n not in wanted_lists]
    return problems


def render(column, items, lists):
    out = ['<?xml version="1.0" encoding="utf-8"?>', "<language>"]
    for key, texts in items.items():
        out.append(f"  <Item name={quoteattr(key)}>{escape(texts[column])}</Item>")
    for name, entries in lists.items():
        for ident, texts in entries:
            out.append(f"  <List name={quoteattr(name)} id=\"{ident}\">{escape(texts[column])}</List>")
    out.append("</language>")
    return "\n".join(out) + "\n"


def main():
    try:
        items, lists = read_table(HERE / "texts.txt")
    except (TableError, ValueError) as error:
        sys.exit(str(error))
    wanted_items, wanted_lists = read_keys(HERE / "keys.txt")
    problems = check(items, lists, wanted_items, wanted_lists)
    if problems:
        sys.exit("\n".join(problems))
    check_only = "--check" in sys.argv[1:]
    stale = []
    for column, (_, file_name) in enumerate(LANGUAGES):
        path = HERE / file_name
        wanted = render(column, items, lists)
        if check_only:
            if not path.exists() or path.read_text(encoding="utf-8") != wanted:
                stale.append(file_name)
        else:
            path.write_text(wanted, encoding="utf-8")
    if stale:
        sys.exit("not generated from texts.txt: " + ", ".join(stale) + " (run generate.py)")
    verb = "checked" if check_only else "written"
    print(f"{len(items)} texts and {len(lists)} lists {verb} in {len(LANGUAGES)} languages")


if __name__ == "__main__":
    main()

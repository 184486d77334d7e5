#!/usr/bin/env python3
"""Checks the run sheet BASE-plan.html against what its parameter file and options say.

    plan_page_check.py PAGE.html EXPECTED.json

EXPECTED.json: {"title", "seed", "observations", "first_levels" (2 or 3), "factors": [[letter,
name, [level texts]], ...]}. Read with python3's own HTML parser, the page must hold only the
elements of its own structure (no script, no attribute that runs or fetches anything), the
title, the seed, the factors and their levels as given, and the 18 experiments of the L18
array: each with its run order, the level text and number of every factor as the array gives
them, and one empty cell per observation. The run orders are a permutation of 1 to 18, and
the sequence printed above the sheet is the same order. Prints one line per disagreement and
exits with 1 when there is any.
"""
import json
import sys
from html.parser import HTMLParser

ELEMENTS = {"html", "head", "meta", "title", "style", "body", "header", "h1", "h2", "p",
            "section", "table", "caption", "thead", "tbody", "tr", "th", "td", "span", "sub",
            "div", "footer"}
VOID = {"meta"}
ATTRIBUTES = {"charset", "http-equiv", "content", "name", "lang", "id", "class", "scope"}

# The L18 array: row j, column c.
L18 = [
    [1, 1, 1, 1, 1, 1, 1, 1], [1, 1, 2, 2, 2, 2, 2, 2], [1, 1, 3, 3, 3, 3, 3, 3],
    [1, 2, 1, 1, 2, 2, 3, 3], [1, 2, 2, 2, 3, 3, 1, 1], [1, 2, 3, 3, 1, 1, 2, 2],
    [1, 3, 1, 2, 1, 3, 2, 3], [1, 3, 2, 3, 2, 1, 3, 1], [1, 3, 3, 1, 3, 2, 1, 2],
    [2, 1, 1, 3, 3, 2, 2, 1], [2, 1, 2, 1, 1, 3, 3, 2], [2, 1, 3, 2, 2, 1, 1, 3],
    [2, 2, 1, 2, 3, 1, 3, 2], [2, 2, 2, 3, 1, 2, 1, 3], [2, 2, 3, 1, 2, 3, 2, 1],
    [2, 3, 1, 3, 2, 3, 1, 2], [2, 3, 2, 1, 3, 1, 2, 3], [2, 3, 3, 2, 1, 2, 3, 1]]

problems = []


def problem(text):
    problems.append(text)


class Node:
    def __init__(self, tag, attrs, parent):
        self.tag, self.attrs, self.parent = tag, dict(attrs), parent
        self.children = []

    def text(self):
        return "".join(c if isinstance(c, str) else c.text() for c in self.children)

    def all(self, tag=None):
        for c in self.children:
            if isinstance(c, Node):
                if tag is None or c.tag == tag:
                    yield c
                yield from c.all(tag)

    def by_id(self, ident):
        return next((n for n in self.all() if n.attrs.get("id") == ident), None)

    def kids(self, tag):
        return [c for c in self.children if isinstance(c, Node) and c.tag == tag]

    def classes(self):
        return (self.attrs.get("class") or "").split()


class Tree(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Node("#document", [], None)
        self.at = self.root
        self.doctype = None

    def handle_decl(self, decl):
        self.doctype = decl

    def handle_starttag(self, tag, attrs):
        if tag not in ELEMENTS:
            problem("element <%s> has no place in the page" % tag)
        for name, _ in attrs:
            if name not in ATTRIBUTES:
                problem("attribute %s on <%s>" % (name, tag))
        node = Node(tag, attrs, self.at)
        self.at.children.append(node)
        if tag not in VOID:
            self.at = node

    def handle_endtag(self, tag):
        if self.at.tag != tag:
            problem("</%s> closes <%s>" % (tag, self.at.tag))
        if self.at.parent is not None:
            self.at = self.at.parent

    def handle_data(self, data):
        self.at.children.append(data)


def rows(table):
    body = table.kids("tbody")
    return body[0].kids("tr") if body else []


def main():
    page_path, expected_path = sys.argv[1], sys.argv[2]
    with open(page_path, encoding="utf-8") as f:
        tree = Tree()
        tree.feed(f.read())
        tree.close()
    with open(expected_path, encoding="utf-8") as f:
        want = json.load(f)
    root = tree.root
    if tree.doctype != "DOCTYPE html":
        problem("doctype %r" % tree.doctype)
    policy = [m for m in root.all("meta") if m.attrs.get("http-equiv") == "Content-Security-Policy"]
    if not policy or policy[0].attrs.get("content") != "default-src 'none'; style-src 'unsafe-inline'":
        problem("no content security policy that forbids scripts and fetches")

    h1 = root.by_id("title")
    if h1 is None or h1.text() != want["title"]:
        problem("title %r, not %r" % (h1.text() if h1 else None, want["title"]))
    seed = root.by_id("seed")
    if seed is None or seed.text() != str(want["seed"]):
        problem("seed %r, not %s" % (seed.text() if seed else None, want["seed"]))

    factors = want["factors"]
    nf = len(factors)
    table = root.by_id("sheet-factors")
    got = rows(table) if table else []
    if len(got) != nf:
        problem("%d factor rows, not %d" % (len(got), nf))
    for (letter, name, levels), row in zip(factors, got):
        cells = [row.kids("th")[0].text()] + [td.text() for td in row.kids("td")]
        texts = levels + [""] * (3 - len(levels))
        if cells[0] != letter or cells[1] != name or cells[3:6] != texts:
            problem("factor row %r, not %r" % (cells, [letter, name, "", *texts]))

    sheet = root.by_id("run-sheet")
    if sheet is None:
        problem("no run sheet")
        return
    heads = [th.text() for th in sheet.kids("thead")[0].kids("tr")[0].kids("th")]
    obs = want["observations"]
    expected_heads = ["Expt", "Run order"] + ["%s %s" % (f[0], f[1]) for f in factors] + \
        ["y%d" % k for k in range(1, obs + 1)]
    if heads != expected_heads:
        problem("sheet columns %r, not %r" % (heads, expected_heads))
    experiments = rows(sheet)
    if len(experiments) != 18:
        problem("%d experiments, not 18" % len(experiments))
    places = []
    for j, row in enumerate(experiments, start=1):
        if row.kids("th")[0].text() != str(j):
            problem("row %d is experiment %r" % (j, row.kids("th")[0].text()))
        cells = row.kids("td")
        if len(cells) != 1 + nf + obs:
            problem("experiment %d has %d cells" % (j, len(cells)))
            continue
        places.append(cells[0].text())
        for f, (letter, name, levels) in enumerate(factors, start=1):
            column = f if want["first_levels"] == 2 else f + 1
            level = L18[j - 1][column - 1]
            cell = cells[f]
            numbers = [s.text() for s in cell.all("span") if "no" in s.classes()]
            if cell.text() != levels[level - 1] + str(level) or numbers != [str(level)]:
                problem("experiment %d, factor %s: %r, not %r and level %d" %
                        (j, letter, cell.text(), levels[level - 1], level))
        for k, cell in enumerate(cells[1 + nf:], start=1):
            if cell.children or "obs" not in cell.classes():
                problem("experiment %d, observation %d: the cell is not an empty one" % (j, k))
    if sorted(places) != sorted(str(k) for k in range(1, 19)):
        problem("the run orders %r are not a permutation of 1 to 18" % places)
    sequence = root.by_id("sequence")
    text = sequence.text() if sequence else ""
    prefix = "Run the experiments in this order: "
    if not text.startswith(prefix) or not text.endswith("."):
        problem("sequence %r" % text)
    else:
        order = text[len(prefix):-1].split(", ")
        by_place = {int(p): str(j) for j, p in enumerate(places, start=1) if p.isdigit()}
        if order != [by_place.get(k) for k in range(1, 19)]:
            problem("the sequence %r is not the run order %r" % (order, places))


main()
for p in problems:
    print(p)
sys.exit(1 if problems else 0)

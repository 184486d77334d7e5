#!/usr/bin/env python3
"""Checks a sheet for the shop floor against what its parameter file and options say: the run
sheet BASE-plan.html or the confirmation sheet BASE-confirm.html.

    plan_page_check.py PAGE.html EXPECTED.json

EXPECTED.json: {"kind": "run" or "confirm", "title", "response" (the text given, or null),
"observations", "factors": [[letter, name, [level texts]], ...]}; for the run sheet also
"seed" and "first_levels" (2 or 3), for the confirmation sheet "levels" (one per factor) and
"runs", and "prediction" when the study's data give it: {"sn": [value, low, high], "mean":
[...] as the page shows them, "unit", "mean_judged"}. Read with python3's own HTML parser, the page must hold only the elements of its own
structure (no script, no attribute that runs or fetches anything), the title, the heading to
fill in (the response as given, or a blank line; the date, the operator and the machine blank)
and, per kind:
- the run sheet: the seed, the factors and their levels as given, and the 18 experiments of
  the L18 array in the order to run them: row k headed by its run order k, then its
  experiment number (together a permutation of 1 to 18), the level of every factor as the
  array gives it for that experiment (its text and its number in elements of their own), one
  empty cell per observation and one for remarks;
- the confirmation sheet: the setting in level texts and numbers, a row per experiment with its
  empty cells and one for remarks, and the comparison with the prediction: its figures as
  given, or left to fill in; the measured average and the verdict always to fill in, but for a
  mean that is not judged.
Prints one line per disagreement and exits with 1 when there is any.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from html_tree import Tree  # noqa: E402

ELEMENTS = {"html", "head", "meta", "title", "style", "body", "header", "h1", "h2", "p",
            "section", "table", "caption", "colgroup", "col", "thead", "tbody", "tr", "th", "td",
            "span", "sub", "div", "footer"}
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


def rows(table):
    body = table.kids("tbody")
    return body[0].kids("tr") if body else []


def head_texts(table):
    head = table.kids("thead")
    return [th.text() for th in head[0].kids("tr")[0].kids("th")] if head else []


def factor_rows(root, factors):
    table = root.by_id("sheet-factors")
    got = rows(table) if table else []
    if len(got) != len(factors):
        problem("%d factor rows, not %d" % (len(got), len(factors)))
    for (letter, name, levels), row in zip(factors, got):
        cells = [row.kids("th")[0].text()] + [td.text() for td in row.kids("td")]
        texts = levels + [""] * (3 - len(levels))
        if cells[0] != letter or cells[1] != name or cells[3:6] != texts:
            problem("factor row %r, not %r" % (cells, [letter, name, "", *texts]))


def check_level(cell, text, level, where):
    """A level's cell: its text and its number, each in an element of its own."""
    texts = [s.text() for s in cell.all("span") if "text" in s.classes()]
    numbers = [s.text() for s in cell.all("span") if "no" in s.classes()]
    if texts != [text] or numbers != [str(level)] or cell.text() != text + str(level):
        problem("%s: %r and %r, not %r and level %d" % (where, texts, numbers, text, level))


def check_empty(cells, cls, where):
    for k, cell in enumerate(cells, start=1):
        if cell.children or cls not in cell.classes():
            problem("%s, cell %d: not an empty %s cell" % (where, k, cls))


def check_heading(root, response):
    heading = root.by_id("sheet-heading")
    if heading is None:
        problem("no heading to fill in")
        return
    cells = {c: td for td in heading.all("td") for c in td.classes()}
    field = cells.get("response")
    if response:
        if field is None or "given" not in field.classes() or field.text() != response:
            problem("response %r, not %r" % (field.text() if field else None, response))
    elif field is None or "blank" not in field.classes() or field.text() != "name and unit":
        problem("the response is not a blank line")
    for name in ("date", "operator", "machine"):
        td = cells.get(name)
        if td is None or "blank" not in td.classes() or td.text().strip():
            problem("the %s is not a blank line" % name)


def check_run_sheet(root, want):
    seed = root.by_id("seed")
    if seed is None or seed.text() != str(want["seed"]):
        problem("seed %r, not %s" % (seed.text() if seed else None, want["seed"]))
    factors = want["factors"]
    nf, obs = len(factors), want["observations"]
    factor_rows(root, factors)
    sheet = root.by_id("run-sheet")
    if sheet is None:
        problem("no run sheet")
        return
    expected_heads = ["Run", "Expt"] + ["%s %s" % (f[0], f[1]) for f in factors] + \
        ["y%d" % k for k in range(1, obs + 1)] + ["Remarks"]
    if head_texts(sheet) != expected_heads:
        problem("sheet columns %r, not %r" % (head_texts(sheet), expected_heads))
    experiments = rows(sheet)
    if len(experiments) != 18:
        problem("%d experiments, not 18" % len(experiments))
    numbers = []
    for k, row in enumerate(experiments, start=1):
        if row.kids("th")[0].text() != str(k):
            problem("row %d is headed %r, not its run order" % (k, row.kids("th")[0].text()))
        cells = row.kids("td")
        if len(cells) != 1 + nf + obs + 1 or "expt" not in cells[0].classes() or \
                not cells[0].text().isdigit() or not 1 <= int(cells[0].text()) <= 18:
            problem("row %d: %d cells, the first %r" %
                    (k, len(cells), cells[0].text() if cells else None))
            continue
        j = int(cells[0].text())
        numbers.append(j)
        for f, (letter, name, levels) in enumerate(factors, start=1):
            column = f if want["first_levels"] == 2 else f + 1
            level = L18[j - 1][column - 1]
            check_level(cells[f], levels[level - 1], level,
                        "run %d (experiment %d), factor %s" % (k, j, letter))
        check_empty(cells[1 + nf:1 + nf + obs], "obs", "run %d" % k)
        check_empty(cells[1 + nf + obs:], "remarks", "run %d" % k)
    if sorted(numbers) != list(range(1, 19)):
        problem("the experiment numbers %r are not a permutation of 1 to 18" % numbers)


def check_confirmation_sheet(root, want):
    factors, levels = want["factors"], want["levels"]
    obs, runs = want["observations"], want["runs"]
    setting = root.by_id("confirm-setting")
    expected_heads = ["Setting"] + ["%s %s" % (f[0], f[1]) for f in factors]
    if setting is None or head_texts(setting) != expected_heads:
        problem("setting columns %r, not %r" % (head_texts(setting) if setting else None,
                                                expected_heads))
    else:
        cells = rows(setting)[0].kids("td") if rows(setting) else []
        if len(cells) != len(factors):
            problem("the setting has %d levels, not %d" % (len(cells), len(factors)))
        for (letter, _, texts), level, cell in zip(factors, levels, cells):
            check_level(cell, texts[level - 1], level, "the setting, factor %s" % letter)
    line = root.by_id("setting-levels")
    if line is None or line.text() != ",".join(str(v) for v in levels):
        problem("the setting's levels %r" % (line.text() if line else None))
    sheet = root.by_id("confirm-sheet")
    if sheet is None:
        problem("no confirmation sheet")
        return
    expected_heads = ["Run"] + ["y%d" % k for k in range(1, obs + 1)] + ["Remarks"]
    if head_texts(sheet) != expected_heads:
        problem("sheet columns %r, not %r" % (head_texts(sheet), expected_heads))
    experiments = rows(sheet)
    if len(experiments) != runs:
        problem("%d experiments, not %d" % (len(experiments), runs))
    for k, row in enumerate(experiments, start=1):
        if row.kids("th")[0].text() != str(k):
            problem("row %d is headed %r" % (k, row.kids("th")[0].text()))
        cells = row.kids("td")
        if len(cells) != obs + 1:
            problem("experiment %d has %d cells" % (k, len(cells)))
        check_empty(cells[:obs], "obs", "experiment %d" % k)
        check_empty(cells[obs:], "remarks", "experiment %d" % k)
    comparison = root.by_id("confirm-prediction")
    found = [[th.text() for th in r.kids("th")] for r in rows(comparison)] if comparison else []
    given = want.get("prediction")
    mean_head = "Mean, " + given["unit"] if given and given["unit"] else "Mean"
    if found != [["S/N ratio, dB"], [mean_head]]:
        problem("the comparison's rows %r" % found)
    for r, figure in zip(rows(comparison) if comparison else [], ("sn", "mean")):
        cells = r.kids("td")
        if not given:
            check_empty(cells, "fill", "the comparison")
            continue
        texts = [td.text() for td in cells[:3]]
        if texts != given[figure] or any("given" not in td.classes() for td in cells[:3]):
            problem("the predicted %s %r, not %r" % (figure, texts, given[figure]))
        check_empty(cells[3:4], "fill", "the measured %s" % figure)
        if figure == "mean" and not given["mean_judged"]:
            if len(cells) < 5 or cells[4].text() != "not judged":
                problem("the mean is not marked as not judged")
        else:
            check_empty(cells[4:], "fill", "the verdict on the %s" % figure)


def main():
    page_path, expected_path = sys.argv[1], sys.argv[2]
    with open(page_path, encoding="utf-8") as f:
        tree = Tree(problem, ELEMENTS, ATTRIBUTES, strict_ends=True)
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
    check_heading(root, want["response"])
    if want["kind"] == "run":
        check_run_sheet(root, want)
    else:
        check_confirmation_sheet(root, want)


if __name__ == "__main__":
    main()
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)

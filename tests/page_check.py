#!/usr/bin/env python3
"""Checks the report page BASE.html against the results file BASE.json of the same run.

    page_check.py PAGE.html RESULTS.json

Prints one line per disagreement and exits with 1 when there is any. Read with python3's own
HTML parser, the page must hold only the elements of its own structure (no script, nothing
fetched), its sections in their order with a heading and a note, every text of the input
files as the results file has it, every table cell with the figure of the results file as
far as the cell shows it, and every plotted point, error bar and mean line at the height that
the plot's own ticks give its value, within a pixel; with a confirmation, its section: the
experiments, the figures with their verdicts, the interval and the values measured on their
plots, and the verdict in words.
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from html_tree import Node, Tree  # noqa: E402

PAGE_ELEMENTS = {
    "html", "head", "meta", "title", "style", "body", "header", "h1", "h2", "p", "section",
    "table", "caption", "thead", "tbody", "tr", "th", "td", "span", "sub", "div", "figure",
    "figcaption", "footer", "svg", "g", "rect", "line", "polyline", "circle", "text"}
DASH = "\u2013"

problems = []


def problem(text):
    problems.append(text)


def squeeze(text):
    return " ".join(text.split())


def as_shown(text):
    """A text of the input files as the page shows it: a control character, which has no
    place in a page, as U+FFFD."""
    return re.sub("[\x00-\x08\x0b-\x1f\x7f-\x9f]", "\ufffd", text)


def shown(text, value, what):
    """The figure `text` shows `value` as far as its decimals go."""
    text = text.strip().replace("\u00b1", "").strip()
    if value is None:
        if text != DASH:
            problem("%s: %r shown for a figure that does not exist" % (what, text))
        return
    try:
        figure = float(text)
    except ValueError:
        problem("%s: %r is not a figure (expected %r)" % (what, text, value))
        return
    decimals = len(text.split(".")[1]) if "." in text else 0
    if abs(figure - value) > 0.5 * 10 ** -decimals + 1e-9 * max(1.0, abs(value)):
        problem("%s: %r shown for %r" % (what, text, value))


def check_frame(doc, tree, root):
    if (tree.doctype or "").lower() != "doctype html":
        problem("no <!DOCTYPE html>")
    ids = [node.attrs["id"] for node in root.all() if "id" in node.attrs]
    if len(ids) != len(set(ids)):
        problem("ids used twice: %r" % sorted({i for i in ids if ids.count(i) > 1}))
    for node in root.all():
        if node.tag not in PAGE_ELEMENTS:
            problem("an element <%s> that the page does not make" % node.tag)
        for name in node.attrs:
            if name.startswith("on") or name in ("src", "href", "srcset", "action", "style"):
                problem("<%s> has an attribute %s" % (node.tag, name))
    metas = list(root.all("meta"))
    if not any(m.attrs.get("charset", "").lower() == "utf-8" for m in metas):
        problem("no <meta charset=utf-8>")
    policy = [m.attrs.get("content") for m in metas
              if m.attrs.get("http-equiv", "").lower() == "content-security-policy"]
    if policy != ["default-src 'none'; style-src 'unsafe-inline'"]:
        problem("content security policy %r" % policy)
    for style in root.all("style"):
        if "url(" in style.text() or "@import" in style.text():
            problem("the style sheet fetches something")
    title = as_shown(doc["title"]) if doc["title"].strip(" ") else "Untitled experiment"
    titles = list(root.all("title"))
    page_title = titles[0].text() if titles else None
    if page_title != title:
        problem("<title> %r for the title %r" % (page_title, doc["title"]))
    h1 = root.by_id("title")
    if h1 is None or h1.text() != title:
        problem("<h1> %r for the title %r" % (h1 and h1.text(), doc["title"]))


def check_sections(doc, root):
    complete = doc["end"] == "normal"
    expected = ["run", "factors", "plan", "summary", "response", "plots", "anova", "verdict"]
    if complete:
        expected.append("prediction")
    if doc.get("confirmation") is not None:
        expected.append("confirmation")
    sections = list(root.all("section"))
    ids = [s.attrs.get("id") for s in sections]
    if ids != expected:
        problem("sections %r, expected %r" % (ids, expected))
    for s in sections:
        elements = [c for c in s.children if isinstance(c, Node)]
        if not elements or elements[0].tag != "h2" or not elements[0].text().strip():
            problem("section %s does not open with a heading" % s.attrs.get("id"))
        if elements[-1].tag != "p" or elements[-1].attrs.get("class") != "note":
            problem("section %s does not end with a note" % s.attrs.get("id"))
    notice = root.by_id("early-end")
    if complete == (notice is not None):
        problem("the early-end notice %s" % ("shown at a normal end" if complete else "missing"))
    if notice is not None and "additivity verdict" not in notice.text():
        problem("the early-end notice does not say why: %r" % notice.text())


def rows(table):
    """The body rows of a table: (row header, [cells])."""
    out = []
    for body in table.kids("tbody"):
        for tr in body.kids("tr"):
            cells = [c for c in tr.children if isinstance(c, Node)]
            if not cells or cells[0].tag != "th" or cells[0].attrs.get("scope") != "row":
                problem("a row of %s without its row header" % table.attrs.get("id"))
                continue
            if any(c.tag != "td" for c in cells[1:]):
                problem("a row of %s with a header among its cells" % table.attrs.get("id"))
            out.append((cells[0], cells[1:]))
    return out


def table(root, ident, columns=None):
    t = root.by_id(ident)
    if t is None or t.tag != "table":
        problem("no table %s" % ident)
        return []
    heads = [th for thead in t.kids("thead") for th in thead.all("th")]
    if columns is not None and len(heads) != columns:
        problem("table %s has %d column headers, expected %d" % (ident, len(heads), columns))
    if any(th.attrs.get("scope") != "col" for th in heads):
        problem("table %s has a column header without scope=col" % ident)
    return rows(t)


class Factors:
    """The factors of the results file, by slot (1..nf) and by key."""

    def __init__(self, doc):
        self.list = [dict(f, letter=as_shown(f["letter"]), name=as_shown(f["name"]),
                          levels=[as_shown(l) for l in f["levels"]]) for f in doc["factors"]]
        self.by_key = {f["key"]: f for f in self.list}
        self.letter = {f["key"]: (f["letter"] or "#%d" % f["slot"]) for f in self.list}

    def label(self, key):
        f = self.by_key[key]
        return squeeze(self.letter[key] + " " + f["name"])

    def levels_text(self, levels):
        return " ".join(self.letter[f["key"]] + (str(levels[f["key"]]) if levels[f["key"]] else DASH)
                        for f in self.list)


def check_run_facts(doc, root):
    facts = {th.text(): cells[0].text() for th, cells in table(root, "run-facts")}
    program = "%s %s, module %s" % (doc["program"], doc["version"], doc["module"])
    if facts.get("Program") != program:
        problem("program %r, expected %r" % (facts.get("Program"), program))
    if facts.get("Date and time") != doc["date"] + " " + doc["time"]:
        problem("date and time %r" % facts.get("Date and time"))
    if not facts.get("S/N ratio", "").startswith(doc["sn_type_name"] + ":"):
        problem("S/N type %r for %r" % (facts.get("S/N ratio"), doc["sn_type_name"]))
    response = doc["response"]
    if not facts.get("Response", "").startswith(response["name"] + " in " + response["unit"]):
        problem("response %r" % facts.get("Response"))
    if " %d observation" % response["observations_per_experiment"] not in facts.get("Response", ""):
        problem("observations per experiment in %r" % facts.get("Response"))


def check_factors(doc, root, factors):
    found = table(root, "factor-levels", 7)
    if len(found) != len(factors.list):
        problem("%d factor rows for %d factors" % (len(found), len(factors.list)))
    for (th, cells), f in zip(found, factors.list):
        what = "factor %d" % f["slot"]
        levels = [c.text() for c in cells[2:5]]
        if th.text() != factors.letter[f["key"]] or cells[0].text() != f["name"]:
            problem("%s shown as %r %r" % (what, th.text(), cells[0].text()))
        if levels != f["levels"] + [""] * (3 - len(f["levels"])):
            problem("%s levels %r, expected %r" % (what, levels, f["levels"]))
        if cells[1].text() != str(f["column"]) or cells[5].text() != str(f["dof"]):
            problem("%s column or DOF %r %r" % (what, cells[1].text(), cells[5].text()))


def check_plan(doc, root, factors):
    nobs = doc["response"]["observations_per_experiment"]
    found = table(root, "plan-observations", 1 + len(factors.list) + nobs + 2)
    if len(found) != 18:
        problem("%d experiments in the plan" % len(found))
    for (th, cells), e in zip(found, doc["experiments"]):
        what = "experiment %d" % e["number"]
        if th.text() != str(e["number"]):
            problem("%s numbered %r" % (what, th.text()))
        nf = len(factors.list)
        if [c.text() for c in cells[:nf]] != [str(l) for l in e["levels"]]:
            problem("%s levels %r" % (what, [c.text() for c in cells[:nf]]))
        for k, (cell, y) in enumerate(zip(cells[nf:nf + nobs], e["observations"])):
            if float(cell.text()) != y:  # the single as read, exactly
                problem("%s observation %d: %r for %r" % (what, k + 1, cell.text(), y))
        shown(cells[nf + nobs].text(), e["mean"], what + " mean")
        shown(cells[nf + nobs + 1].text(), e["sn"], what + " S/N")


def check_response_table(doc, root, factors, ident, member, marks=None):
    """`marks`: the significance by key (None where no test) for a table with that column."""
    found = table(root, ident, 6 if marks is None else 7)
    entries = doc[member]
    if len(found) != len(entries):
        problem("%s: %d rows for %d factors" % (ident, len(found), len(entries)))
    optimum = doc["optimum"]["levels"] if doc["optimum"] else None
    for (th, cells), entry in zip(found, entries):
        key = entry["key"]
        what = "%s %s" % (ident, key)
        if as_shown(entry["letter"]) != factors.by_key[key]["letter"]:
            problem("%s letter %r" % (what, entry["letter"]))
        if squeeze(th.text()) != factors.label(key):
            problem("%s row header %r" % (what, th.text()))
        for level in range(1, 4):
            cell = cells[level - 1]
            marked = "marked" in cell.attrs.get("class", "").split()
            if level > len(entry["averages"]):
                if cell.text() != "" or marked:
                    problem("%s level %d of a two-level factor: %r" % (what, level, cell.text()))
                continue
            shown(cell.text(), entry["averages"][level - 1], "%s level %d" % (what, level))
            if marked != (optimum is not None and optimum[key] == level):
                problem("%s level %d %s" % (what, level, "marked" if marked else "not marked"))
        shown(cells[3].text(), entry["delta"], what + " delta")
        if cells[4].text() != str(entry["rank"]):
            problem("%s rank %r for %r" % (what, cells[4].text(), entry["rank"]))
        if marks is not None:
            want = {True: "yes", False: "", None: DASH}[marks[key]]
            if cells[5].text() != want:
                problem("%s significant %r for %r" % (what, cells[5].text(), marks[key]))


def check_anova(doc, root, factors):
    anova = doc["anova"]
    sums = anova["double"]
    found = table(root, "anova-reports", 8)
    if len(found) != len(anova["factors"]) + 2:
        problem("anova: %d rows" % len(found))
        return
    for (th, cells), f, d in zip(found, anova["factors"], sums["factors"]):
        what = "anova %s" % f["key"]
        if d["key"] != f["key"]:
            problem("%s: the double sums of %s beside it" % (what, d["key"]))
        if squeeze(th.text()) != factors.label(f["key"]):
            problem("%s row header %r" % (what, th.text()))
        if cells[0].text() != str(f["dof"]):
            problem("%s DOF %r" % (what, cells[0].text()))
        shown(cells[1].text(), d["ss"], what + " SS")
        shown(cells[2].text(), d["ss"] / f["dof"], what + " MS")
        shown(cells[3].text(), d["contribution_percent"], what + " contribution")
        shown(cells[4].text(), f["f"], what + " F")
        shown(cells[5].text(), f["level_se"], what + " SE")
        want = {True: "yes", False: "", None: DASH}[f["poolable"]]
        if cells[6].text() != want:
            problem("%s poolable %r for %r" % (what, cells[6].text(), f["poolable"]))
    (error_th, error), (total_th, total) = found[-2], found[-1]
    if error_th.text() != "Error" or error[0].text() != str(anova["error"]["dof"]):
        problem("anova error row %r %r" % (error_th.text(), error[0].text()))
    shown(error[1].text(), sums["error_ss"], "anova error SS")
    shown(error[2].text(), sums["error_ss"] / anova["error"]["dof"], "anova error MS")
    if total_th.text() != "Total" or total[0].text() != "17":
        problem("anova total row %r %r" % (total_th.text(), total[0].text()))
    shown(total[1].text(), sums["total_ss"], "anova total SS")
    warning = root.by_id("precision-warning")
    if anova["precision_warning"] != (warning is not None):
        problem("the precision warning %s" % ("missing" if warning is None else
                                              "shown without the results file's"))
    if warning is not None and "single precision" not in warning.text():
        problem("the precision warning does not say what failed: %r" % warning.text())


def check_pooled_anova(doc, root, factors):
    pooled = doc["pooled_anova"]
    if pooled is None:
        if root.by_id("anova-pooled") is not None:
            problem("a pooled analysis that the results file does not have")
        return
    caption = next(root.by_id("anova-pooled").all("caption")).text() \
        if root.by_id("anova-pooled") is not None else ""
    letters = ", ".join(factors.letter[k] for k in pooled["pooled"])
    if pooled["pooled"] and caption != "The reports' practice, pooled: %s in the error " \
            "(optimistic, not in the summary)" % letters:
        problem("pooled caption %r for %r" % (caption, letters))
    if not pooled["pooled"] and "not in the summary" not in caption:
        problem("pooled caption %r does not keep it out of the summary" % caption)
    found = table(root, "anova-pooled", 10)
    if len(found) != len(pooled["factors"]) + 2:
        problem("pooled anova: %d rows" % len(found))
        return
    for (th, cells), f in zip(found, pooled["factors"]):
        what = "pooled %s" % f["key"]
        if squeeze(th.text()) != factors.label(f["key"]):
            problem("%s row header %r" % (what, th.text()))
        shown(cells[0].text(), f["dof"], what + " DOF")
        shown(cells[1].text(), f["ss"], what + " SS")
        shown(cells[2].text(), f["ms"], what + " MS")
        shown(cells[3].text(), f["f"], what + " F")
        p = cells[4].text()
        if p.startswith("<"):
            if f["p"] is None or not f["p"] < float(p[1:]):
                problem("%s p %r for %r" % (what, p, f["p"]))
        else:
            shown(p, f["p"], what + " p")
        shown(cells[5].text(), f["f_critical_95"], what + " F0.95")
        shown(cells[6].text(), f["pure_ss"], what + " pure SS")
        shown(cells[7].text(), f["contribution_percent"], what + " contribution")
        if (cells[8].text() == "yes") != f["significant"] or cells[8].text() not in ("yes", ""):
            problem("%s significant %r for %r" % (what, cells[8].text(), f["significant"]))
    error = found[-2][1]
    shown(error[0].text(), pooled["error"]["dof"], "pooled error DOF")
    shown(error[1].text(), pooled["error"]["ss"], "pooled error SS")
    shown(error[2].text(), pooled["error"]["ms"], "pooled error MS")
    shown(error[7].text(), pooled["error"]["contribution_percent"], "pooled error contribution")
    shown(found[-1][1][1].text(), doc["anova"]["double"]["total_ss"], "pooled total SS")


def tested(test):
    """A test of the results file that tested its effects: it exists and its rows have their
    p-values (none when its error is 0, every experiment's observations equal)."""
    return test is not None and all(r["p"] is not None for r in test["factors"])


def effect_rows(doc):
    """The rows of the two tests of the effects, each with the interaction's row when the
    array estimates it: (S/N rows, mean rows or None)."""
    effects = doc["effects"]
    interaction = effects["interaction"]
    sn = list(effects["sn"]["factors"])
    if interaction is not None:
        sn += interaction["sn"]["factors"]
    mean = None
    if effects["mean"] is not None:
        mean = list(effects["mean"]["factors"])
        if interaction is not None and interaction["mean"] is not None:
            mean += interaction["mean"]["factors"]
    return sn, mean


def check_effect_table(doc, root, factors, ident, test, rows, error_name):
    """A table of the tests of the effects against `test` of the results file: a row per
    factor, the interaction, the error; `rows` the effects of the results file in that order."""
    found = table(root, ident, 8)
    want = len(rows) + (1 if test["error"] is not None else 0)
    if len(found) != want:
        problem("%s: %d rows for %d" % (ident, len(found), want))
        return
    for (th, cells), r in zip(found, rows):
        what = "%s %s" % (ident, r["key"])
        if r["key"] in factors.by_key:
            if squeeze(th.text()) != factors.label(r["key"]):
                problem("%s row header %r" % (what, th.text()))
        elif squeeze(th.text()) != squeeze(as_shown(r["letter"]).replace("\u00d7", " \u00d7 ")) + \
                " interaction":
            problem("%s row header %r" % (what, th.text()))
        shown(cells[0].text(), r["dof"], what + " DOF")
        shown(cells[1].text(), r["ss"], what + " SS")
        shown(cells[2].text(), r["ss"] / r["dof"], what + " MS")
        shown(cells[3].text(), r["f"], what + " F")
        for cell, member in ((cells[4], "p"), (cells[5], "p_holm")):
            if r[member] is None:
                shown(cell.text(), None, what + " " + member)
            else:
                check_p(cell.text(), r[member], what + " " + member)
        if cells[6].text() != ("yes" if r["significant"] else ""):
            problem("%s significant %r for %r" % (what, cells[6].text(), r["significant"]))
        if r["p_holm"] is not None and r["significant"] != (r["p_holm"] < 0.05):
            problem("%s significant %r with Holm p %r" % (what, r["significant"], r["p_holm"]))
    if test["error"] is not None:
        th, error = found[-1]
        if th.text() != error_name:
            problem("%s error row %r" % (ident, th.text()))
        shown(error[0].text(), test["error"]["dof"], ident + " error DOF")
        shown(error[2].text(), test["error"]["variance"], ident + " error variance")


def check_effects(doc, root, factors):
    effects = doc["effects"]
    sn_rows, mean_rows = effect_rows(doc)
    sn = effects["sn"]
    randomization = doc["randomization"]
    caption_node = root.by_id("effects-sn")
    caption = next(caption_node.all("caption")).text() if caption_node is not None else ""
    if sn["method"] == "randomization":
        if randomization is None:
            problem("the randomization test is the verdict but the results file has none")
        elif "by the randomization test: %d shuffles, seed %d" % (
                randomization["permutations"], randomization["seed"]) not in caption:
            problem("effects-sn caption %r" % caption)
        else:
            for f, r in zip(randomization["factors"], sn["factors"]):
                if (f["p"], f["p_holm"], f["significant"]) != \
                        (r["p"], r["p_holm"], r["significant"]):
                    problem("effects.sn %s is not the randomization test's" % r["key"])
        if sn["error"] is not None or any(r["f"] is not None for r in sn_rows):
            problem("the randomization test with an error or an F")
    else:
        if randomization is not None:
            problem("a randomization test beside the replicate error")
        if "against its replicate error" not in caption:
            problem("effects-sn caption %r" % caption)
    check_effect_table(doc, root, factors, "effects-sn", sn, sn_rows, "Replicate error")
    anova = doc["anova_observations"]
    if mean_rows is None:
        if anova is not None or root.by_id("anova-observations") is not None:
            problem("a test of the mean that the results file does not have")
        return
    for r, f in zip(effects["mean"]["factors"], anova["factors"]):
        if (r["key"], r["p_holm"], r["significant"]) != (f["key"], f["p_holm"], f["significant"]):
            problem("effects.mean %s is not the analysis of the observations" % r["key"])
    if effects["mean"]["error"]["variance"] != anova["error"]["ms"]:
        problem("effects.mean error %r, the pure error %r" % (effects["mean"]["error"],
                                                              anova["error"]))
    check_effect_table(doc, root, factors, "anova-observations", effects["mean"], mean_rows,
                       "Error (within)")


ROLE_WORDS = {"robustness": "robustness", "adjustment": "adjustment", "none": "no effect found"}


def check_summary(doc, root, factors):
    """The summary opens the analysis: the factors of each role as the results file has them,
    the interaction when it was found, how the effects were judged, and the roles table."""
    effects = doc["effects"]
    by_role = {"robustness": [], "adjustment": [], "none": []}
    sn = {f["key"]: f for f in effects["sn"]["factors"]}
    mean = {f["key"]: f for f in effects["mean"]["factors"]} if effects["mean"] else {}
    interaction = effects["interaction"]
    sn_ab = interaction["sn"]["factors"][0]["significant"] if interaction else False
    mean_ab = bool(interaction and tested(interaction["mean"]) and
                   interaction["mean"]["factors"][0]["significant"])
    pair = interaction["letters"] if interaction else []
    for role in effects["roles"]:
        key = role["key"]
        # the roles as the rules make them from the tests
        want = "none"
        if sn[key]["significant"] or (sn_ab and key in pair):
            want = "robustness"
        elif (key in mean and mean[key]["significant"]) or (mean_ab and key in pair):
            want = "adjustment"
        if role["role"] != want:
            problem("role of %s %r, the tests make it %r" % (key, role["role"], want))
        by_role[role["role"]].append(factors.letter[key])
    node = root.by_id("roles-summary")
    text = node.text() if node is not None else ""
    if by_role["robustness"]:
        if not text.startswith("Set %s for robustness:" % ", ".join(by_role["robustness"])):
            problem("the summary's robustness factors: %r" % text)
    elif not text.startswith("No factor's effect on the S/N ratio was found"):
        problem("the summary finds robustness factors: %r" % text)
    adjust = "Adjust the mean with %s:" % ", ".join(by_role["adjustment"])
    if (adjust in text) != bool(by_role["adjustment"]) or \
            ("Adjust the mean" in text) != bool(by_role["adjustment"]):
        problem("the summary's adjustment factors: %r" % text)
    none = " %s showed no effect: set " % ", ".join(by_role["none"])
    if (none in text) != bool(by_role["none"]) or \
            ("showed no effect" in text) != bool(by_role["none"]):
        problem("the summary's factors without an effect: %r" % text)
    node = root.by_id("interaction-summary")
    words = node.text() if node is not None else None
    if interaction is None:
        if words is not None:
            problem("an interaction summary without an interaction")
    elif words is None:
        problem("no word on the interaction")
    else:
        a, b = factors.letter[pair[0]], factors.letter[pair[1]]
        if (("%s and %s interact on the S/N ratio" % (a, b)) in words) != sn_ab or \
                (("%s and %s interact on the mean" % (a, b)) in words) != mean_ab:
            problem("the interaction summary %r" % words)
        # it says the interaction was not found on the mean only where the mean was tested
        if ("on the mean" in words) != (mean_ab or (not sn_ab and tested(interaction["mean"]))):
            problem("the interaction summary %r on the mean" % words)
        # where the optimum levels set another pair than the best cell, it says to set the cell
        cells = doc["interaction"]["cells"]
        best = max(((ia + 1, ib + 1) for ia in range(2) for ib in range(3)),
                   key=lambda c: (cells[c[0] - 1][c[1] - 1], -c[0], -c[1]))
        optimum = doc["optimum"]["levels"] if doc["optimum"] else None
        other = bool(sn_ab and optimum and (optimum[pair[0]], optimum[pair[1]]) != best)
        if (("; set %s%d %s%d instead" % (a, best[0], b, best[1])) in words) != other or \
                ("instead" in words) != other:
            problem("the interaction summary %r on the optimum's pair" % words)
    node = root.by_id("method")
    method = node.text() if node is not None else ""
    if effects["sn"]["method"] == "replicate":
        if "tested against its replicate error" not in method or \
                " on %d degrees of freedom" % effects["sn"]["error"]["dof"] not in method:
            problem("the method %r" % method)
    elif "randomization test" not in method or "weak" not in method:
        problem("the method does not say why the randomization test is weak: %r" % method)
    said_tested = "The effects on the mean were tested against the variation within the " \
        "experiments." in method
    said_not = "the effects on the mean are not tested" in method or "they are not tested" in method
    if said_tested != tested(effects["mean"]) or said_not == tested(effects["mean"]):
        problem("the method on the effects on the mean %r" % method)
    found = table(root, "roles", 4)
    if len(found) != len(effects["roles"]):
        problem("roles: %d rows for %d factors" % (len(found), len(effects["roles"])))
    for (th, cells), role in zip(found, effects["roles"]):
        key = role["key"]
        what = "roles %s" % key
        if squeeze(th.text()) != factors.label(key):
            problem("%s row header %r" % (what, th.text()))
        if cells[0].text() != ROLE_WORDS[role["role"]]:
            problem("%s role %r for %r" % (what, cells[0].text(), role["role"]))
        check_p(cells[1].text(), sn[key]["p_holm"], what + " S/N Holm p") \
            if sn[key]["p_holm"] is not None else shown(cells[1].text(), None, what)
        if key in mean and mean[key]["p_holm"] is not None:
            check_p(cells[2].text(), mean[key]["p_holm"], what + " mean Holm p")
        else:
            shown(cells[2].text(), None, what + " mean Holm p")


def check_p(text, value, what):
    if text.startswith("<"):
        if value is None or not value < float(text[1:]):
            problem("%s %r for %r" % (what, text, value))
    else:
        shown(text, value, what)


def check_verdict(doc, root):
    node = root.by_id("verdict-text")
    text = node.text() if node is not None else ""
    words = {"excellent": "excellent additivity", "poor": "poor additivity",
             "failure": "failure of additivity"}[doc["anova"]["verdict"]]
    prefix = "The error mean square is "
    if not text.startswith(prefix) or \
            (" % of the factor sum of squares, which the rule calls " + words + ".") not in text:
        problem("verdict %r" % text)
        return
    shown(text[len(prefix):].split(" %")[0], 100 * doc["anova"]["additivity_ratio"], "verdict %")
    if doc["end"] != "normal" and "stops here" not in text:
        problem("the verdict does not say that the analysis stops: %r" % text)


def reports_response(doc, sn):
    p = 10 ** (-sn / 20)
    kind = doc["sn_type"]
    if kind == 1:
        return abs(doc["response"]["working_ideal"] - p)
    if kind == 2:
        return 1 / p
    if kind == 3:
        return p
    return None


def setting_rows(doc):
    """(name on the page, setting) of the optimum and every setting of the comparison."""
    settings = [("Optimum", doc["optimum"])]
    new = 0
    for s in doc["settings"]:
        if s["kind"] == "new":
            new += 1
        settings.append(({"nominal": "Nominal", "optimum": "Optimum, entered",
                          "new": "New %d" % new}[s["kind"]], s))
    return settings


def close(a, b, what, tolerance=1e-9):
    if a is None or b is None:
        if a is not b:
            problem("%s: %r for %r" % (what, a, b))
        return
    if abs(a - b) > tolerance * max(1.0, abs(b)):
        problem("%s: %r, expected %r" % (what, a, b))


def model_of(doc, test, interaction_test, total, dof_total=17):
    """The model the predictions of one response use, as the results file's tests make it:
    its effects' SS and DOF, and the error it takes (variance, dof, source)."""
    rows = test["factors"] if test is not None else []
    cell = bool(interaction_test and interaction_test["factors"][0]["significant"])
    ss = dof = 0.0
    for r in rows:
        in_cell = cell and r["key"] in doc["effects"]["interaction"]["letters"]
        if r["significant"] or in_cell:
            ss += r["ss"]
            dof += r["dof"]
    if cell:
        ss += interaction_test["factors"][0]["ss"]
        dof += 2
    error = None
    if dof_total - dof > 0:
        error = (max(0.0, total - ss) / (dof_total - dof), dof_total - dof, "residual")
    if test is not None and test["method"] == "replicate" and \
            (error is None or test["error"]["variance"] > error[0]):
        error = (test["error"]["variance"], test["error"]["dof"], "replicate")
    return error


def check_value(doc, p, prefix, model, per_run, averages, grand, cells, levels, what):
    """One predicted value of `p` (`prefix` "" or "mean_"): its error the model's, its
    intervals from that error and its n_eff, its value the sum of its effects at `levels`."""
    value, error = p[prefix + "sn" if prefix == "" else "mean"], p[prefix + "error"]
    n_eff = p["n_eff" if prefix == "" else "mean_n_eff"]
    if model is None:
        if error is not None:
            problem("%s: an error where the model has none" % what)
    elif error is None or (error["dof"], error["source"]) != model[1:] or \
            abs(error["variance"] - model[0]) > 1e-9 * max(1.0, model[0]):
        problem("%s error %r, the model's %r" % (what, error, model))
    ci, conf = (("sn_ci95", "sn_ci95_confirmation") if prefix == "" else
                ("mean_ci95", "mean_ci95_confirmation"))
    has_test = prefix == "" or tested(doc["effects"]["mean"])
    if error is not None:
        f = error["f_critical_95"]
        close(p[ci], (f * error["variance"] / n_eff) ** 0.5 if has_test else None,
              what + " 95 % confidence")
        close(p[conf], (f * error["variance"] * (1 / n_eff + 1 / per_run)) ** 0.5,
              what + " 95 % confirmation")
    used = p["factors_used" if prefix == "" else "mean_factors_used"]
    cell = p["interaction_used" if prefix == "" else "mean_interaction_used"]
    want = grand
    for key in used:
        if cell and key in doc["effects"]["interaction"]["letters"]:
            continue
        want += averages[key][levels[key] - 1] - grand
    if cell:
        a, b = (levels[k] for k in doc["effects"]["interaction"]["letters"])
        want += cells[a - 1][b - 1] - grand
    close(value, want, what + " from its effects", 1e-5)


def check_predictions(doc, root, factors):
    if doc["optimum"] is None:
        if root.by_id("predictions") is not None:
            problem("predictions that the results file does not have")
        return
    effects = doc["effects"]
    interaction = effects["interaction"]
    nobs = doc["response"]["observations_per_experiment"]
    means = [e["mean"] for e in doc["experiments"]]
    grand = sum(means) / 18
    sn_model = model_of(doc, effects["sn"], interaction and interaction["sn"],
                        doc["anova"]["double"]["total_ss"])
    mean_model = model_of(doc, effects["mean"], interaction and interaction["mean"],
                          nobs * sum((m - grand) ** 2 for m in means))
    sn_averages = {t["key"]: t["averages"] for t in doc["response_table_sn"]}
    mean_averages = {t["key"]: t["averages"] for t in doc["response_table_mean"]}
    sn_grand = sum(e["sn"] for e in doc["experiments"]) / 18
    columns = 6 if doc["sn_type"] == 4 else 7
    found = table(root, "predictions", columns)
    found_mean = table(root, "predictions-mean", 5)
    settings = setting_rows(doc)
    if len(found) != len(settings) or len(found_mean) != len(settings):
        problem("%d and %d prediction rows for %d settings" %
                (len(found), len(found_mean), len(settings)))
    for (th, cells), (mean_th, mean_cells), (name, setting) in zip(found, found_mean, settings):
        what = "prediction %s" % name
        p = setting["prediction"]
        if th.text() != name or mean_th.text() != name:
            problem("%s named %r, %r" % (what, th.text(), mean_th.text()))
        if cells[0].text() != factors.levels_text(setting["levels"]):
            problem("%s levels %r" % (what, cells[0].text()))
        for cell, member in zip(cells[1:4] + mean_cells[0:3],
                                ("sn", "sn_ci95", "sn_ci95_confirmation", "mean", "mean_ci95",
                                 "mean_ci95_confirmation")):
            shown(cell.text(), p[member], "%s %s" % (what, member))
        if p["sn"] is not None:
            check_value(doc, p, "", sn_model, 1, sn_averages, sn_grand,
                        interaction and doc["interaction"]["cells"], setting["levels"],
                        what + " S/N")
            check_value(doc, p, "mean_", mean_model, nobs, mean_averages, grand,
                        interaction and doc["interaction"]["mean_cells"], setting["levels"],
                        what + " mean")
        caution = mean_cells[3].text()
        want = ""
        if p["mean"] is not None and p["mean_below_zero_for_positive_data"]:
            want = "below 0"
        elif p["mean"] is not None and p["mean_outside_observed"]:
            want = "outside"
        if (want == "" and caution != "") or not caution.startswith(want):
            problem("%s caution %r" % (what, caution))
        if p["mean"] is not None and p["mean_below_zero_for_positive_data"] and \
                not p["mean_outside_observed"]:
            problem("%s: a mean below zero for data that are not, inside their range" % what)
        shown(cells[4].text(), p["sn_all_factors"], what + " S/N of the reports")
        if columns == 7:
            shown(cells[5].text(), reports_response(doc, p["sn_all_factors"]),
                  what + " response of the reports")
    check_pooled_predictions(doc, root, factors, settings)
    check_prediction_words(doc, root, factors)


def check_pooled_predictions(doc, root, factors, settings):
    found = table(root, "predictions-pooled", 6)
    caption = next(root.by_id("predictions-pooled").all("caption")).text() \
        if root.by_id("predictions-pooled") is not None else ""
    if "optimistic" not in caption:
        problem("the pooled predictions are not labelled optimistic: %r" % caption)
    if len(found) != len(settings):
        problem("%d pooled prediction rows for %d settings" % (len(found), len(settings)))
    for (th, cells), (name, setting) in zip(found, settings):
        what = "pooled prediction %s" % name
        p = setting["prediction_pooled"]
        if th.text() != name or p["label"] != "optimistic":
            problem("%s named %r, labelled %r" % (what, th.text(), p["label"]))
        if p["sn"] is None:
            continue
        used = ", ".join(factors.letter[k] for k in p["factors_used"]) or "none"
        if cells[0].text() != used:
            problem("%s factors %r for %r" % (what, cells[0].text(), used))
        for cell, member in zip(cells[1:], ("sn", "sn_ci95", "sn_ci95_confirmation", "mean")):
            shown(cell.text(), p[member], "%s %s" % (what, member))


def check_prediction_words(doc, root, factors):
    """The notice when no effect on the S/N ratio was found, the optimum's intervals in words,
    and the sentence that the factors without an effect found may be set otherwise."""
    sn_rows, _ = effect_rows(doc)
    notice = root.by_id("noise-notice")
    if any(r["significant"] for r in sn_rows) != (notice is None):
        problem("the notice that no factor stands out %s" %
                ("missing" if notice is None else "shown though one does"))
    if notice is not None:
        mean = doc["effects"]["mean"]
        movers = [factors.letter[f["key"]] for f in (mean["factors"] if mean else [])
                  if f["significant"]]
        if movers and ("moved by " + ", ".join(movers) + " ") not in notice.text():
            problem("the notice does not name the factors that move the mean: %r" % notice.text())
        if not movers and "moved by" in notice.text():
            problem("the notice names factors that move the mean: %r" % notice.text())
    p = doc["optimum"]["prediction"]
    node = root.by_id("optimum-summary")
    text = node.text() if node is not None else ""
    for value, half, what in ((p["sn"], p["sn_ci95"], "S/N"),
                              (p["sn"], p["sn_ci95_confirmation"], "S/N confirmation"),
                              (p["mean"], p["mean_ci95"], "mean"),
                              (p["mean"], p["mean_ci95_confirmation"], "mean confirmation")):
        found = re.findall(r"between (-?[0-9.]+) and (-?[0-9.]+)", text)
        if half is not None and not any(
                abs(float(low) - (value - half)) <= 0.6 * 10 ** -len(low.split(".")[-1]) and
                abs(float(high) - (value + half)) <= 0.6 * 10 ** -len(high.split(".")[-1])
                for low, high in found):
            problem("the optimum summary has no interval for the %s: %r" % (what, text))
    none = [factors.letter[r["key"]] for r in doc["effects"]["roles"] if r["role"] == "none"]
    node = root.by_id("set-otherwise")
    text = node.text() if node is not None else ""
    if none and not text.startswith("Factors without an effect found (%s) add nothing to these "
                                    "predictions and may be set otherwise" % ", ".join(none)):
        problem("the factors that may be set otherwise: %r for %r" % (text, none))
    if not none and not text.startswith("Every factor has an effect found"):
        problem("the sentence on the factors without an effect: %r" % text)


class Scale:
    """A plot's vertical scale as its ticks draw it."""

    def __init__(self, svg, ident):
        ticks = list(svg.all("line", "tick"))
        labels = list(svg.all("text", "tick-label"))
        self.ok = len(ticks) >= 2 and len(ticks) == len(labels)
        if not self.ok:
            problem("%s: %d ticks and %d labels" % (ident, len(ticks), len(labels)))
            return
        self.y0, self.v0 = ticks[0].num("y1"), float(labels[0].text())
        self.y1, self.v1 = ticks[-1].num("y1"), float(labels[-1].text())
        self.pixel = abs((self.v1 - self.v0) / (self.y1 - self.y0))
        for tick, label in zip(ticks, labels):
            if abs(self.value(tick.num("y1")) - float(label.text())) > 0.05 * self.pixel:
                problem("%s: the tick %s is not where the others put it" % (ident, label.text()))

    def value(self, y):
        return self.v0 + (y - self.y0) * (self.v1 - self.v0) / (self.y1 - self.y0)

    def check(self, y, value, what):
        if self.ok and abs(self.value(y) - value) > self.pixel:
            problem("%s drawn at %.3f, more than a pixel from %r" % (what, self.value(y), value))


def plot(root, ident):
    svg = root.by_id(ident)
    if svg is None or svg.tag != "svg":
        problem("no plot %s" % ident)
        return None, None
    if not any(True for _ in svg.all("text", "plot-title")) or \
            len(list(svg.all("text", "axis-label"))) != 2 or not list(svg.all("title")):
        problem("%s: a title and both axis labels are not there as text" % ident)
    return svg, Scale(svg, ident)


def check_main_effects(doc, root, factors, ident, member, reference, errors):
    svg, scale = plot(root, ident)
    if svg is None:
        return
    optimum = doc["optimum"]["levels"] if doc["optimum"] else None
    panels = [g.attrs.get("data-panel") for g in svg.all("g", "panel")]
    if panels != [f["key"] for f in factors.list]:
        problem("%s: panels %r" % (ident, panels))
    averages = {e["key"]: e["averages"] for e in doc[member]}
    anova = {f["key"]: f for f in doc["anova"]["factors"]}
    seen = set()
    for point in svg.all("circle"):
        if "data-panel" not in point.attrs:
            continue
        key, level = point.attrs["data-panel"], int(point.attrs["data-level"])
        what = "%s %s%d" % (ident, key, level)
        seen.add((key, level))
        scale.check(point.num("cy"), averages[key][level - 1], what)
        marked = point.attrs.get("class") == "point marked"
        if marked != (optimum is not None and optimum[key] == level):
            problem("%s %s" % (what, "marked" if marked else "not marked"))
    expected = {(k, l + 1) for k, a in averages.items() for l in range(len(a))}
    if seen != expected:
        problem("%s: points %r, expected %r" % (ident, sorted(seen), sorted(expected)))
    for line in svg.all("line", "reference"):
        scale.check(line.num("y1"), reference, ident + " overall mean")
    if len(list(svg.all("line", "reference"))) != len(panels):
        problem("%s: no overall mean in every panel" % ident)
    bars = 0
    for panel in svg.all("g", "panel"):
        key = panel.attrs["data-panel"]
        for bar in panel.all("line", "error-bar"):
            bars += 1
            level = int(bar.attrs["data-level"])
            centre, half = averages[key][level - 1], anova[key]["level_se"]
            scale.check(bar.num("y1"), centre - half, "%s %s%d bar foot" % (ident, key, level))
            scale.check(bar.num("y2"), centre + half, "%s %s%d bar top" % (ident, key, level))
    want = len(expected) if errors and doc["end"] == "normal" else 0
    if bars != want:
        problem("%s: %d error bars, expected %d" % (ident, bars, want))


def check_interaction(doc, root):
    interaction = doc["interaction"]
    if interaction is None:
        for ident in ("plot-interaction", "plot-interaction-mean"):
            if root.by_id(ident) is not None:
                problem("an interaction plot without a two-level first factor")
        return
    for ident, member, test in (("plot-interaction", "cells", "sn"),
                                ("plot-interaction-mean", "mean_cells", "mean")):
        svg, scale = plot(root, ident)
        if svg is None:
            continue
        seen = set()
        for point in svg.all("circle"):
            if "data-panel" not in point.attrs:
                continue
            a, b = int(point.attrs["data-series"]), int(point.attrs["data-level"])
            seen.add((a, b))
            scale.check(point.num("cy"), interaction[member][a - 1][b - 1],
                        "%s A%d B%d" % (ident, a, b))
        if seen != {(a, b) for a in (1, 2) for b in (1, 2, 3)}:
            problem("%s points %r" % (ident, sorted(seen)))
        # the caption says whether the interaction was found
        caption = svg.parent.kids("figcaption")
        words = caption[0].text() if caption else ""
        found = doc["effects"]["interaction"][test]
        if not tested(found):
            if "not tested" not in words:
                problem("%s caption %r" % (ident, words))
        else:
            row = found["factors"][0]
            if ("The interaction is significant" in words) != row["significant"] or \
                    ("The interaction is not significant" in words) == row["significant"]:
                problem("%s caption %r for %r" % (ident, words, row["significant"]))


MODEL_HOLDS = "the additive model holds at this setting"
LOOK_BEFORE = ("an interaction or an uncontrolled cause acts at this setting: look before "
               "adopting it")


def within_word(within):
    return "not judged" if within is None else ("within" if within else "outside")


def check_confirmation(doc, root):
    """The section of --confirm: the experiments, the figures against the prediction with
    their verdicts, the two plots on their scales and the verdict in words."""
    c = doc.get("confirmation")
    if c is None:
        if root.by_id("confirmation") is not None:
            problem("a confirmation that the results file does not have")
        return
    experiments = table(root, "confirmation-experiments", 3)
    if len(experiments) != len(c["experiments"]) + 1:
        problem("%d confirmation rows for %d experiments" %
                (len(experiments), len(c["experiments"])))
    want = [(str(k), e["sn"], e["mean"]) for k, e in enumerate(c["experiments"], start=1)]
    want.append(("Average", c["sn"], c["mean"]))
    for (name, sn, mean), (head, cells) in zip(want, experiments):
        if head.text() != name or len(cells) != 2:
            problem("confirmation row %r, expected %r" % (head.text(), name))
            continue
        shown(cells[0].text(), sn, "confirmation %s S/N" % name)
        shown(cells[1].text(), mean, "confirmation %s mean" % name)
    figures = table(root, "confirmation-figures", 6)
    if len(figures) != 2:
        problem("%d rows of the confirmation's figures" % len(figures))
    for (head, cells), prefix in zip(figures, ("sn", "mean")):
        interval = c[prefix + "_interval"] or [None, None]
        values = (c[prefix], c[prefix + "_predicted"], interval[0], interval[1])
        for cell, value, what in zip(cells, values, ("measured", "predicted", "low", "high")):
            shown(cell.text(), value, "confirmation %s %s" % (prefix, what))
        if len(cells) != 5 or cells[4].text() != within_word(c[prefix + "_within"]):
            problem("confirmation %s verdict %r for %r" %
                    (prefix, cells[-1].text() if cells else None, c[prefix + "_within"]))
    for ident, prefix in (("plot-confirmation-sn", "sn"), ("plot-confirmation-mean", "mean")):
        svg, scale = plot(root, ident)
        if svg is None:
            continue
        measured = sorted(svg.all("circle", "measured"), key=lambda n: int(n.attrs["data-experiment"]))
        if [int(n.attrs["data-experiment"]) for n in measured] != \
                list(range(1, len(c["experiments"]) + 1)):
            problem("%s: the experiments drawn are not 1 to %d" % (ident, len(c["experiments"])))
        for point, e in zip(measured, c["experiments"]):
            scale.check(point.num("cy"), e[prefix], "%s experiment %s" % (ident,
                                                                        point.attrs["data-experiment"]))
        for cls, value in (("predicted", c[prefix + "_predicted"]), ("average", c[prefix])):
            points = list(svg.all("circle", cls))
            if len(points) != 1:
                problem("%s: %d points of class %s" % (ident, len(points), cls))
            for point in points:
                scale.check(point.num("cy"), value, "%s %s" % (ident, cls))
        bars = list(svg.all("line", "interval"))
        if len(bars) != (0 if c[prefix + "_interval"] is None else 1):
            problem("%s: %d interval bars for %r" % (ident, len(bars), c[prefix + "_interval"]))
        for bar in bars:
            scale.check(bar.num("y1"), c[prefix + "_interval"][0], ident + " interval's low end")
            scale.check(bar.num("y2"), c[prefix + "_interval"][1], ident + " interval's high end")
    node = root.by_id("confirmation-verdict")
    text = node.text() if node is not None else ""
    words = {"within": "Verdict: " + MODEL_HOLDS + ".", "outside": "Verdict: " + LOOK_BEFORE + ".",
             None: "No figure could be judged"}[c["verdict"]]
    if not text.startswith(words):
        problem("the confirmation's verdict %r for %r" % (text, c["verdict"]))


def main():
    with open(sys.argv[2], encoding="utf-8") as f:
        doc = json.load(f)
    with open(sys.argv[1], encoding="utf-8", errors="strict") as f:
        tree = Tree(problem)
        tree.feed(f.read())
        tree.close()
    root = tree.root
    factors = Factors(doc)
    check_frame(doc, tree, root)
    check_sections(doc, root)
    check_run_facts(doc, root)
    check_factors(doc, root, factors)
    check_plan(doc, root, factors)
    check_summary(doc, root, factors)
    check_response_table(doc, root, factors, "response-sn", "response_table_sn",
                         {f["key"]: f["significant"] for f in doc["effects"]["sn"]["factors"]})
    mean = doc["effects"]["mean"]
    check_response_table(doc, root, factors, "response-mean", "response_table_mean",
                         {f["key"]: (f["significant"] if tested(mean) else None)
                          for f in (mean["factors"] if mean else doc["factors"])})
    if doc["response_table_sd"] is None:
        if root.by_id("response-sd") is not None or root.by_id("plot-sd") is not None:
            problem("a spread table or plot that the results file does not have")
    else:
        check_response_table(doc, root, factors, "response-sd", "response_table_sd")
        # every level holds as many experiments, so any factor's averages give the grand mean
        first = doc["response_table_sd"][0]["averages"]
        check_main_effects(doc, root, factors, "plot-sd", "response_table_sd",
                           sum(first) / len(first), False)
    grand_mean = sum(e["mean"] for e in doc["experiments"]) / 18
    check_main_effects(doc, root, factors, "plot-sn", "response_table_sn", doc["overall_mean_sn"],
                       True)
    check_main_effects(doc, root, factors, "plot-mean", "response_table_mean", grand_mean, False)
    check_interaction(doc, root)
    check_anova(doc, root, factors)
    check_effects(doc, root, factors)
    check_pooled_anova(doc, root, factors)
    check_verdict(doc, root)
    check_predictions(doc, root, factors)
    check_confirmation(doc, root)
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks the report page BASE.html against the results file BASE.json of the same run.

    page_check.py PAGE.html RESULTS.json

Prints one line per disagreement and exits with 1 when there is any. Read with python3's own
HTML parser, the page must hold only the elements of its own structure (no script, nothing
fetched), its sections in their order with a heading and a note, every text of the input
files as the results file has it, every table cell with the figure of the results file as
far as the cell shows it, and every plotted point, error bar and mean line at the height that
the plot's own ticks give its value, within a pixel.
"""
import json
import re
import sys
from html.parser import HTMLParser

PAGE_ELEMENTS = {
    "html", "head", "meta", "title", "style", "body", "header", "h1", "h2", "p", "section",
    "table", "caption", "thead", "tbody", "tr", "th", "td", "span", "sub", "div", "figure",
    "figcaption", "footer", "svg", "g", "rect", "line", "polyline", "circle", "text"}
VOID = {"meta", "link", "br", "img", "hr", "input", "source", "wbr", "area", "base", "col"}
DASH = "\u2013"

problems = []


def problem(text):
    problems.append(text)


class Node:
    def __init__(self, tag, attrs, parent):
        self.tag, self.attrs, self.parent = tag, dict(attrs), parent
        self.children = []  # Nodes and strings

    def text(self):
        return "".join(c if isinstance(c, str) else c.text() for c in self.children)

    def all(self, tag=None, cls=None):
        for c in self.children:
            if isinstance(c, Node):
                if (tag is None or c.tag == tag) and (cls is None or c.attrs.get("class") == cls):
                    yield c
                yield from c.all(tag, cls)

    def by_id(self, ident):
        for n in self.all():
            if n.attrs.get("id") == ident:
                return n
        return None

    def kids(self, tag):
        return [c for c in self.children if isinstance(c, Node) and c.tag == tag]

    def num(self, name):
        return float(self.attrs[name])


class Tree(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Node("#document", [], None)
        self.at = self.root
        self.doctype = None

    def handle_decl(self, decl):
        self.doctype = decl

    def handle_starttag(self, tag, attrs):
        node = Node(tag, attrs, self.at)
        self.at.children.append(node)
        if tag not in VOID:
            self.at = node

    def handle_startendtag(self, tag, attrs):
        self.at.children.append(Node(tag, attrs, self.at))

    def handle_endtag(self, tag):
        node = self.at
        while node is not None and node.tag != tag:
            node = node.parent
        if node is None:
            problem("an end tag </%s> closes nothing" % tag)
        else:
            self.at = node.parent

    def handle_data(self, data):
        self.at.children.append(data)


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
    expected = ["run", "factors", "plan", "response", "plots", "anova", "verdict"]
    if complete:
        expected.append("prediction")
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
    if pooled["pooled"] and caption != "Pooled: %s in the error" % letters:
        problem("pooled caption %r for %r" % (caption, letters))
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


def check_randomization(doc, root, factors):
    test = doc["randomization"]
    if test["any_significant"] != any(f["significant"] for f in test["factors"]):
        problem("randomization any_significant %r" % test["any_significant"])
    found = table(root, "randomization", 5)
    caption = next(root.by_id("randomization").all("caption")).text() \
        if root.by_id("randomization") is not None else ""
    if "%d shuffles, seed %d" % (test["permutations"], test["seed"]) not in caption:
        problem("randomization caption %r" % caption)
    if len(found) != len(test["factors"]):
        problem("randomization: %d rows for %d factors" % (len(found), len(test["factors"])))
    for (th, cells), f in zip(found, test["factors"]):
        what = "randomization %s" % f["key"]
        if squeeze(th.text()) != factors.label(f["key"]):
            problem("%s row header %r" % (what, th.text()))
        shown(cells[0].text(), f["ss"], what + " SS")
        check_p(cells[1].text(), f["p"], what + " p")
        check_p(cells[2].text(), f["p_holm"], what + " Holm p")
        if cells[3].text() != ("yes" if f["significant"] else ""):
            problem("%s significant %r for %r" % (what, cells[3].text(), f["significant"]))
        if f["significant"] != (f["p_holm"] < 0.05):
            problem("%s significant %r with Holm p %r" % (what, f["significant"], f["p_holm"]))


def check_p(text, value, what):
    if text.startswith("<"):
        if value is None or not value < float(text[1:]):
            problem("%s %r for %r" % (what, text, value))
    else:
        shown(text, value, what)


def check_observation_anova(doc, root, factors):
    anova = doc["anova_observations"]
    if anova is None:
        if root.by_id("anova-observations") is not None:
            problem("an analysis of the observations that the results file does not have")
        return
    found = table(root, "anova-observations", 8)
    if len(found) != len(anova["factors"]) + 1:
        problem("anova of the observations: %d rows" % len(found))
        return
    for (th, cells), f in zip(found, anova["factors"]):
        what = "observations %s" % f["key"]
        if squeeze(th.text()) != factors.label(f["key"]):
            problem("%s row header %r" % (what, th.text()))
        shown(cells[0].text(), f["dof"], what + " DOF")
        shown(cells[1].text(), f["ss"], what + " SS")
        shown(cells[2].text(), f["ms"], what + " MS")
        shown(cells[3].text(), f["f"], what + " F")
        for cell, member in ((cells[4], "p"), (cells[5], "p_holm")):
            if f[member] is None:
                shown(cell.text(), None, what + " " + member)
            else:
                check_p(cell.text(), f[member], what + " " + member)
        if cells[6].text() != ("yes" if f["significant"] else ""):
            problem("%s significant %r for %r" % (what, cells[6].text(), f["significant"]))
    error = found[-1][1]
    shown(error[0].text(), anova["error"]["dof"], "observations error DOF")
    shown(error[1].text(), anova["error"]["ss"], "observations error SS")
    shown(error[2].text(), anova["error"]["ms"], "observations error MS")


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


def check_predictions(doc, root, factors):
    if doc["optimum"] is None:
        if root.by_id("predictions") is not None:
            problem("predictions that the results file does not have")
        return
    columns = 8 if doc["sn_type"] == 4 else 9
    found = table(root, "predictions", columns)
    settings = [("Optimum", doc["optimum"])]
    new = 0
    for s in doc["settings"]:
        if s["kind"] == "new":
            new += 1
        settings.append(({"nominal": "Nominal", "optimum": "Optimum, entered",
                          "new": "New %d" % new}[s["kind"]], s))
    if len(found) != len(settings):
        problem("%d prediction rows for %d settings" % (len(found), len(settings)))
    for (th, cells), (name, setting) in zip(found, settings):
        what = "prediction %s" % name
        p = setting["prediction"]
        if th.text() != name:
            problem("%s named %r" % (what, th.text()))
        if cells[0].text() != factors.levels_text(setting["levels"]):
            problem("%s levels %r" % (what, cells[0].text()))
        shown(cells[1].text(), p["sn"], what + " S/N")
        shown(cells[2].text(), p["sn_ci95"], what + " 95 % confidence")
        shown(cells[3].text(), p["sn_ci95_confirmation"], what + " 95 % confirmation")
        shown(cells[4].text(), p["mean"], what + " mean")
        caution = cells[5].text()
        if p["mean"] is None:
            want = ""
        elif p["mean_below_zero_for_positive_data"]:
            want = "below 0"
        elif p["mean_outside_observed"]:
            want = "outside"
        else:
            want = ""
        if (want == "" and caution != "") or not caution.startswith(want):
            problem("%s caution %r" % (what, caution))
        if p["mean"] is not None and p["mean_below_zero_for_positive_data"] and \
                not p["mean_outside_observed"]:
            problem("%s: a mean below zero for data that are not, inside their range" % what)
        shown(cells[6].text(), p["sn_all_factors"], what + " S/N of the reports")
        if columns == 9:
            shown(cells[7].text(), reports_response(doc, p["sn_all_factors"]),
                  what + " response of the reports")
    notice = root.by_id("noise-notice")
    randomization = doc["randomization"]
    if randomization["any_significant"] != (notice is None):
        problem("the notice that no factor stands out %s" %
                ("missing" if notice is None else "shown though one does"))
    if notice is not None:
        movers = [factors.letter[f["key"]] for f in (doc["anova_observations"] or
                                                     {"factors": []})["factors"]
                  if f["significant"]]
        if movers and ("moved by " + ", ".join(movers) + " ") not in notice.text():
            problem("the notice does not name the factors that move the mean: %r" % notice.text())
        if not movers and "moved by" in notice.text():
            problem("the notice names factors that move the mean: %r" % notice.text())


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
        if root.by_id("plot-interaction") is not None:
            problem("an interaction plot without a two-level first factor")
        return
    svg, scale = plot(root, "plot-interaction")
    if svg is None:
        return
    seen = set()
    for point in svg.all("circle"):
        if "data-panel" not in point.attrs:
            continue
        a, b = int(point.attrs["data-series"]), int(point.attrs["data-level"])
        seen.add((a, b))
        scale.check(point.num("cy"), interaction["cells"][a - 1][b - 1],
                    "interaction A%d B%d" % (a, b))
    if seen != {(a, b) for a in (1, 2) for b in (1, 2, 3)}:
        problem("interaction points %r" % sorted(seen))


def main():
    with open(sys.argv[2], encoding="utf-8") as f:
        doc = json.load(f)
    with open(sys.argv[1], encoding="utf-8", errors="strict") as f:
        tree = Tree()
        tree.feed(f.read())
        tree.close()
    root = tree.root
    factors = Factors(doc)
    check_frame(doc, tree, root)
    check_sections(doc, root)
    check_run_facts(doc, root)
    check_factors(doc, root, factors)
    check_plan(doc, root, factors)
    check_response_table(doc, root, factors, "response-sn", "response_table_sn",
                         {f["key"]: f["significant"] for f in doc["randomization"]["factors"]})
    observations = doc["anova_observations"]
    check_response_table(doc, root, factors, "response-mean", "response_table_mean",
                         {f["key"]: (f["significant"] if observations else None)
                          for f in (observations["factors"] if observations else doc["factors"])})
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
    check_randomization(doc, root, factors)
    check_pooled_anova(doc, root, factors)
    check_observation_anova(doc, root, factors)
    check_verdict(doc, root)
    check_predictions(doc, root, factors)
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

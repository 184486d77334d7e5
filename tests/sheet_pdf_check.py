#!/usr/bin/env python3
"""Checks a sheet as the browser printed it: the PDF of the run sheet or the confirmation sheet.

    sheet_pdf_check.py SHEET.pdf PAGE.html EXPECTED.json

PAGE.html is the page printed; EXPECTED.json: {"pages": number of pages, "min_width_mm",
"min_height_mm": the least size of a cell to write an observation in}. The page's sheet (the
table run-sheet or confirm-sheet) gives the rows to find in print: for each, in its order, the
words at its left (its run order, its experiment number, the text and the number of each level)
and its number of observation cells.

The layout is read from the PDF itself, not from the page's style: the drawing operations of
every page are followed (the transformation matrix, the fill colour, the rectangles filled, the
glyphs shown and their text through the fonts' ToUnicode maps), and the sheets' cells to write
in are found by their colours: #fffffe for an observation, #fffeff for a remark
(results/sheet_parts.h). Every page must be A4 turned sideways; every cell to write in lies on
the last page, inside it; each row holds its observation cells side by side, each at least as
large as expected, and a cell for remarks; the rows run down the page in the page's order, each
with the page's words printed at its left, read from the glyphs drawn there: a level's
number printed within 0.4 em of its text reads as one word with it. Prints one line per disagreement and exits with 1 when there is any.
"""
import json
import os
import re
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from html_tree import Tree  # noqa: E402

MM_PER_POINT = 25.4 / 72
A4_LANDSCAPE = (841.89, 595.28)
OBSERVATION_WHITE = (1.0, 1.0, 254 / 255)
REMARKS_WHITE = (1.0, 254 / 255, 1.0)
MARGIN_MM = 10.0  # the sheets' side margins: nothing to write in may reach closer to the edge

problems = []


def problem(text):
    problems.append(text)


# --- The file: its objects, streams and pages. --------------------------------------------

class Pdf:
    def __init__(self, data):
        self.data = data
        self.objects = {}  # number -> (dictionary text, stream bytes or None)
        for m in re.finditer(rb"(\d+)\s+0\s+obj\b", data):
            self._read_object(int(m.group(1)), m.end())
        for number, (dictionary, stream) in list(self.objects.items()):
            if stream is not None and b"/ObjStm" in dictionary:
                self._read_object_stream(dictionary, stream)

    def _read_object(self, number, start):
        end = self.data.find(b"endobj", start)
        body = self.data[start:end]
        at = body.find(b"stream")
        if at < 0 or b"endstream" not in body[at:] and not re.search(rb"/Length\s+\d+", body[:at]):
            self.objects[number] = (body, None)
            return
        dictionary = body[:at]
        data_start = start + at + len(b"stream")
        if self.data[data_start:data_start + 2] == b"\r\n":
            data_start += 2
        elif self.data[data_start:data_start + 1] in (b"\n", b"\r"):
            data_start += 1
        length = re.search(rb"/Length\s+(\d+)(\s+0\s+R)?", dictionary)
        if length and not length.group(2):
            raw = self.data[data_start:data_start + int(length.group(1))]
        else:
            raw = self.data[data_start:self.data.find(b"endstream", data_start)].rstrip(b"\r\n")
        if b"/FlateDecode" in dictionary:
            try:
                raw = zlib.decompress(raw)
            except zlib.error:
                raw = b""
        self.objects[number] = (dictionary, raw)

    def _read_object_stream(self, dictionary, stream):
        first = int(re.search(rb"/First\s+(\d+)", dictionary).group(1))
        header = stream[:first].split()
        pairs = [(int(header[k]), int(header[k + 1])) for k in range(0, len(header) - 1, 2)]
        for k, (number, offset) in enumerate(pairs):
            end = first + pairs[k + 1][1] if k + 1 < len(pairs) else len(stream)
            self.objects.setdefault(number, (stream[first + offset:end], None))

    def dictionary(self, number):
        return self.objects.get(number, (b"", None))[0]

    def stream(self, number):
        return self.objects.get(number, (b"", None))[1] or b""

    def resolve(self, text, key):
        """The value of /key in `text`, following one indirect reference to a dictionary."""
        m = re.search(rb"/" + key + rb"\s*(\d+)\s+0\s+R", text)
        if m:
            return self.dictionary(int(m.group(1)))
        m = re.search(rb"/" + key + rb"\s*<<", text)
        if not m:
            return b""
        depth, at = 1, m.end()
        while depth and at < len(text):
            if text[at:at + 2] == b"<<":
                depth, at = depth + 1, at + 2
            elif text[at:at + 2] == b">>":
                depth, at = depth - 1, at + 2
            else:
                at += 1
        return text[m.end():at - 2]

    def pages(self):
        root = next((d for d, _ in self.objects.values() if re.search(rb"/Type\s*/Pages\b", d)), b"")
        kids = re.search(rb"/Kids\s*\[([^\]]*)\]", root)
        numbers = [int(n) for n in re.findall(rb"(\d+)\s+0\s+R", kids.group(1))] if kids else []
        pages = []
        for number in numbers:
            d = self.dictionary(number)
            if re.search(rb"/Type\s*/Pages\b", d):  # a tree deeper than one level
                problem("the page tree has more than one level")
                continue
            pages.append(d)
        return pages


def to_unicode_map(pdf, font):
    m = re.search(rb"/ToUnicode\s+(\d+)\s+0\s+R", font)
    cmap = pdf.stream(int(m.group(1))) if m else b""
    codes = {}
    for block in re.findall(rb"beginbfchar(.*?)endbfchar", cmap, re.S):
        for code, text in re.findall(rb"<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>", block):
            codes[int(code, 16)] = bytes.fromhex(text.decode()).decode("utf-16-be", "replace")
    for block in re.findall(rb"beginbfrange(.*?)endbfrange", cmap, re.S):
        for low, high, start in re.findall(rb"<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>",
                                           block):
            first = int(start, 16)
            for code in range(int(low, 16), int(high, 16) + 1):
                codes[code] = chr(first + code - int(low, 16))
    return codes


# --- A page's drawing: rectangles filled and glyphs shown. --------------------------------

TOKEN = re.compile(rb"""
    (?P<space>\s+|%[^\r\n]*)
  | (?P<number>[+-]?(?:\d+\.?\d*|\.\d+))
  | (?P<name>/[^\s/\[\]()<>{}%]*)
  | (?P<hex><[0-9A-Fa-f\s]*>)
  | (?P<dict><<|>>)
  | (?P<string>\((?:\\.|[^\\()])*\))
  | (?P<array>[\[\]])
  | (?P<op>[A-Za-z'"*]+)
""", re.X | re.S)


def tokens(content):
    at = 0
    while at < len(content):
        m = TOKEN.match(content, at)
        if not m:
            at += 1
            continue
        at = m.end()
        if m.lastgroup != "space":
            yield m.lastgroup, m.group()


def multiply(a, b):
    """a x b for matrices [a b c d e f] as PDF writes them."""
    return [a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3],
            a[2] * b[0] + a[3] * b[2], a[2] * b[1] + a[3] * b[3],
            a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]]


def apply(m, x, y):
    return m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]


class Drawing:
    """The filled rectangles and the glyphs of one page, in mm from its top left corner."""

    def __init__(self, pdf, page):
        self.rects = []   # (colour, left, top, width, height)
        self.glyphs = []  # (left, baseline, size, text)
        box = re.search(rb"/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\]", page)
        self.size = (float(box.group(3)) - float(box.group(1)),
                     float(box.group(4)) - float(box.group(2))) if box else (0.0, 0.0)
        resources = pdf.resolve(page, b"Resources")
        fonts = pdf.resolve(resources, b"Font")
        self.fonts = {name.decode(): to_unicode_map(pdf, pdf.dictionary(int(number)))
                      for name, number in re.findall(rb"/([^\s/]+)\s+(\d+)\s+0\s+R", fonts)}
        contents = re.search(rb"/Contents\s*(\[[^\]]*\]|\d+\s+0\s+R)", page)
        numbers = re.findall(rb"(\d+)\s+0\s+R", contents.group(1)) if contents else []
        self.run(b"\n".join(pdf.stream(int(n)) for n in numbers))

    def mm(self, x, y):
        return x * MM_PER_POINT, (self.size[1] - y) * MM_PER_POINT

    def run(self, content):
        ctm, fill, stack = [1, 0, 0, 1, 0, 0], (0.0, 0.0, 0.0), []
        path, operands = [], []
        tm = tlm = [1, 0, 0, 1, 0, 0]
        font, font_size = None, 0.0
        for kind, text in tokens(content):
            if kind != "op":
                operands.append((kind, text))
                continue
            op = text.decode()
            numbers = [float(t) for k, t in operands if k == "number"]
            if op == "q":
                stack.append((ctm, fill))
            elif op == "Q" and stack:
                ctm, fill = stack.pop()
            elif op == "cm" and len(numbers) == 6:
                ctm = multiply(numbers, ctm)
            elif op in ("rg", "sc", "scn") and len(numbers) == 3:
                fill = tuple(numbers)
            elif op == "g" and len(numbers) == 1:
                fill = (numbers[0],) * 3
            elif op == "re" and len(numbers) == 4:
                x, y, w, h = numbers
                corners = [apply(ctm, x, y), apply(ctm, x + w, y + h)]
                path.append(corners)
            elif op in ("f", "F", "f*", "B", "B*", "b", "b*"):
                for (x0, y0), (x1, y1) in path:
                    left, top = self.mm(min(x0, x1), max(y0, y1))
                    self.rects.append((fill, left, top, abs(x1 - x0) * MM_PER_POINT,
                                       abs(y1 - y0) * MM_PER_POINT))
                path = []
            elif op in ("n", "S", "s"):
                path = []
            elif op == "BT":
                tm = tlm = [1, 0, 0, 1, 0, 0]
            elif op == "Tf" and numbers:
                names = [t.decode()[1:] for k, t in operands if k == "name"]
                font, font_size = (names[0] if names else None), numbers[-1]
            elif op == "Tm" and len(numbers) == 6:
                tm = tlm = numbers
            elif op in ("Td", "TD") and len(numbers) == 2:
                tm = tlm = multiply([1, 0, 0, 1, numbers[0], numbers[1]], tlm)
            elif op in ("Tj", "TJ", "'", '"'):
                self.show(operands, font, font_size, multiply(tm, ctm))
            operands = []

    def show(self, operands, font, font_size, matrix):
        codes = self.fonts.get(font, {})
        text = ""
        for kind, value in operands:
            if kind == "hex":
                digits = re.sub(rb"\s", b"", value[1:-1]).decode()
                text += "".join(codes.get(int(digits[k:k + 4], 16), "?")
                                for k in range(0, len(digits) - 3, 4))
        if not text:
            return
        x, y = apply(matrix, 0, 0)
        scale = (matrix[2] ** 2 + matrix[3] ** 2) ** 0.5
        left, baseline = self.mm(x, y)
        self.glyphs.append((left, baseline, font_size * scale * MM_PER_POINT, text))


# --- The checks. -----------------------------------------------------------------------------

def same_colour(a, b):
    return all(abs(x - y) < 0.0015 for x, y in zip(a, b))


def words(glyphs):
    """The texts of glyphs on a line, left to right: glyphs that follow each other with less
    than 0.4 em between them (a character taken at most 0.7 em wide) make one word."""
    out = []  # [left, right estimate, text]
    for left, _, size, text in sorted(glyphs):
        if out and left - out[-1][1] < 0.4 * size:
            out[-1][1] = left + 0.7 * size * len(text)
            out[-1][2] += text
        else:
            out.append([left, left + 0.7 * size * len(text), text])
    return [w[2].strip() for w in out if w[2].strip()]


def rows_of(cells):
    rows = []
    for cell in sorted(cells, key=lambda c: (c[2], c[1])):
        if rows and abs(rows[-1][0][2] - cell[2]) < 1.0:
            rows[-1].append(cell)
        else:
            rows.append([cell])
    return rows


def page_rows(path):
    """The rows of the page's sheet: the words at the left of each, and its observation cells."""
    tree = Tree()
    with open(path, encoding="utf-8") as f:
        tree.feed(f.read())
    tree.close()
    sheet = tree.root.by_id("run-sheet") or tree.root.by_id("confirm-sheet")
    body = sheet.kids("tbody") if sheet else []
    rows = []
    for tr in body[0].kids("tr") if body else []:
        left = [tr.kids("th")[0].text()]
        cells = tr.kids("td")
        for td in cells:
            if "expt" in td.classes():
                left.append(td.text())
            elif "level" in td.classes():
                left += [s.text() for s in td.all("span") if s.text() and
                         ("text" in s.classes() or "no" in s.classes())]
        rows.append((left, sum(1 for td in cells if "obs" in td.classes())))
    if not rows:
        problem("the page has no sheet")
    return rows


def main():
    with open(sys.argv[1], "rb") as f:
        pdf = Pdf(f.read())
    expected = page_rows(sys.argv[2])
    with open(sys.argv[3], encoding="utf-8") as f:
        want = json.load(f)
    pages = [Drawing(pdf, page) for page in pdf.pages()]
    if len(pages) != want["pages"]:
        problem("%d pages, not %d" % (len(pages), want["pages"]))
    for n, page in enumerate(pages, start=1):
        if abs(page.size[0] - A4_LANDSCAPE[0]) > 1 or abs(page.size[1] - A4_LANDSCAPE[1]) > 1:
            problem("page %d is %.2f x %.2f points, not A4 turned sideways" % (n, *page.size))
    if not pages:
        return
    for n, page in enumerate(pages[:-1], start=1):
        if any(same_colour(r[0], OBSERVATION_WHITE) for r in page.rects):
            problem("page %d holds cells to write in: the sheet does not stand on one page" % n)
    last = pages[-1]
    width_mm, height_mm = (v * MM_PER_POINT for v in last.size)
    cells = [r for r in last.rects if same_colour(r[0], OBSERVATION_WHITE)]
    remarks = [r for r in last.rects if same_colour(r[0], REMARKS_WHITE)]
    for _, left, top, w, h in cells + remarks:
        if left < MARGIN_MM - 0.5 or left + w > width_mm - MARGIN_MM + 0.5 or top < 0 or \
                top + h > height_mm:
            problem("a cell at %.1f, %.1f mm (%.1f x %.1f) reaches beyond the printed area" %
                    (left, top, w, h))
    rows = rows_of(cells)
    if len(rows) != len(expected):
        problem("%d rows of observation cells, not %d" % (len(rows), len(expected)))
    for k, (row, (want_words, observations)) in enumerate(zip(rows, expected), start=1):
        if len(row) != observations:
            problem("row %d has %d observation cells, not %d" % (k, len(row), observations))
        narrowest, lowest = min(c[3] for c in row), min(c[4] for c in row)
        if narrowest < want["min_width_mm"] or lowest < want["min_height_mm"]:
            problem("row %d: cells of %.2f x %.2f mm at the least, not %.1f x %.1f" %
                    (k, narrowest, lowest, want["min_width_mm"], want["min_height_mm"]))
        top = min(c[2] for c in row)
        bottom = max(c[2] + c[4] for c in row)
        first = min(c[1] for c in row)
        if not any(abs(r[2] - top) < 1.0 and r[1] > first for r in remarks):
            problem("row %d has no cell for remarks" % k)
        shown = words([g for g in last.glyphs if top < g[1] < bottom and g[0] < first])
        if shown != want_words:
            problem("row %d reads %r at its left, not %r" % (k, shown, want_words))


main()
for p in problems:
    print(p)
sys.exit(1 if problems else 0)

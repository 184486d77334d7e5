#!/usr/bin/env python3
"""Checks a browser's screenshot of the report page: the plots are drawn where the page's own
layout puts them.

    page_pixels.py SCREENSHOT.png LAYOUT.txt PAGE.html

LAYOUT.txt holds the page's size ("page WIDTH HEIGHT") and, for every plot, "svg ID LEFT TOP
WIDTH HEIGHT" in CSS pixels, as the page laid out in the same browser and window measured
them. The screenshot (one device pixel per CSS pixel) must have the page's size, every panel
of every plot must hold drawn pixels, every plotted point must show its marker at its place
(an open marker white inside a coloured ring, a filled one coloured), and the line of a panel
must be drawn between its points. Prints one line per fault and exits with 1 when there is
any. The PNG is decoded here, with zlib alone.
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from html_tree import Tree  # noqa: E402

problems = []


def problem(text):
    problems.append(text)


class Image:
    """An 8-bit RGB or RGBA PNG, not interlaced, as rows of bytes."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("not a PNG")
        pos, idat = 8, b""
        while pos < len(data):
            length, kind = struct.unpack(">I4s", data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + length]
            pos += 12 + length
            if kind == b"IHDR":
                self.width, self.height, depth, colour, _, _, interlace = \
                    struct.unpack(">IIBBBBB", body)
                if depth != 8 or colour not in (2, 6) or interlace:
                    raise ValueError("a PNG of depth %d, colour type %d" % (depth, colour))
                self.bpp = 3 if colour == 2 else 4
            elif kind == b"IDAT":
                idat += body
        raw = zlib.decompress(idat)
        stride = self.width * self.bpp
        self.rows = []
        previous = bytearray(stride)
        at = 0
        for _ in range(self.height):
            kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
            at += 1 + stride
            self.unfilter(kind, line, previous)
            self.rows.append(bytes(line))
            previous = line

    def unfilter(self, kind, line, up):
        bpp = self.bpp
        if kind == 0:
            return
        for i in range(len(line)):
            a = line[i - bpp] if i >= bpp else 0
            b = up[i]
            c = up[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            else:
                raise ValueError("PNG filter %d" % kind)

    def pixel(self, x, y):
        x, y = int(round(x)), int(round(y))
        if not (0 <= x < self.width and 0 <= y < self.height):
            return (255, 255, 255)
        at = x * self.bpp
        return tuple(self.rows[y][at:at + 3])


def drawn(p):
    return min(p) < 200  # neither the page's white nor a panel's faint background and grid


def coloured(p):
    return max(p) - min(p) > 40 and min(p) < 200  # a series' colour, not the greys of the axes


def near(image, x, y, radius, test):
    r = int(radius + 0.5)
    return any(test(image.pixel(x + dx, y + dy))
               for dx in range(-r, r + 1) for dy in range(-r, r + 1) if dx * dx + dy * dy <= r * r)


def check_plot(image, svg, left, top, width):
    ident = svg.attrs["id"]
    scale = width / float(svg.attrs["width"])
    at = lambda x, y: (left + x * scale, top + y * scale)  # noqa: E731
    for frame in svg.all("rect", "frame"):
        x0, y0 = at(frame.num("x"), frame.num("y"))
        x1, y1 = at(frame.num("x") + frame.num("width"), frame.num("y") + frame.num("height"))
        pixels = [image.pixel(x, y) for y in range(int(y0) + 2, int(y1) - 1)
                  for x in range(int(x0) + 2, int(x1) - 1)]
        if sum(1 for p in pixels if drawn(p)) < 0.01 * len(pixels):
            problem("%s: a panel at %d,%d holds no drawing" % (ident, x0, y0))
    for point in svg.all("circle"):
        if "data-level" not in point.attrs:
            continue  # the legend's
        what = "%s %s series %s level %s" % (ident, point.attrs.get("data-panel"),
                                              point.attrs["data-series"], point.attrs["data-level"])
        x, y = at(point.num("cx"), point.num("cy"))
        ring = float(point.attrs["r"]) * scale
        centre = image.pixel(x, y)
        if point.attrs["class"] == "point marked":
            if not coloured(centre):
                problem("%s: the filled marker is not at %.1f,%.1f (%r)" % (what, x, y, centre))
        elif min(centre) < 230 or not near(image, x, y, ring + 1.5, coloured):
            problem("%s: the open marker is not at %.1f,%.1f (%r)" % (what, x, y, centre))
    for line in svg.all("polyline", "series"):
        points = [tuple(map(float, pair.split(","))) for pair in line.attrs["points"].split()]
        for (xa, ya), (xb, yb) in zip(points, points[1:]):
            x, y = at((xa + xb) / 2, (ya + yb) / 2)
            if not near(image, x, y, 1.5, coloured):
                problem("%s: no line drawn at %.1f,%.1f" % (ident, x, y))


def main():
    image = Image(sys.argv[1])
    with open(sys.argv[2]) as f:
        layout = [line.split() for line in f if line.strip()]
    with open(sys.argv[3], encoding="utf-8") as f:
        tree = Tree()
        tree.feed(f.read())
    svgs = {svg.attrs.get("id"): svg for svg in tree.root.all("svg")}
    page = [entry for entry in layout if entry[0] == "page"]
    if not page or (image.width, image.height) != (int(page[0][1]), int(page[0][2])):
        problem("a screenshot of %dx%d for the page's %r" % (image.width, image.height, page))
    marks = sum(1 for row in range(0, image.height, 4) for x in range(0, image.width, 4)
                if drawn(image.pixel(x, row)))
    if marks < 0.005 * (image.width // 4) * (image.height // 4):
        problem("the screenshot is blank")
    plotted = [entry for entry in layout if entry[0] == "svg"]
    if sorted(e[1] for e in plotted) != sorted(svgs):
        problem("the layout has the plots %r, the page %r" % ([e[1] for e in plotted], list(svgs)))
    for _, ident, left, top, width, _height in plotted:
        if ident in svgs:
            check_plot(image, svgs[ident], float(left), float(top), float(width))
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

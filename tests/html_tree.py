"""The tree of an HTML page as python3's own parser reads it, for the checks of the pages:
page_check.py (the report page), plan_page_check.py (the sheets) and the checks that use
theirs."""
from html.parser import HTMLParser

VOID = {"meta", "link", "br", "img", "hr", "input", "source", "wbr", "area", "base", "col"}


class Node:
    def __init__(self, tag, attrs, parent):
        self.tag, self.attrs, self.parent = tag, dict(attrs), parent
        self.children = []  # Nodes and strings

    def text(self):
        return "".join(c if isinstance(c, str) else c.text() for c in self.children)

    def all(self, tag=None, cls=None):
        """Every element below, in document order; of `tag`, with the class `cls`."""
        for c in self.children:
            if isinstance(c, Node):
                if (tag is None or c.tag == tag) and (cls is None or c.attrs.get("class") == cls):
                    yield c
                yield from c.all(tag, cls)

    def by_id(self, ident):
        return next((n for n in self.all() if n.attrs.get("id") == ident), None)

    def kids(self, tag):
        return [c for c in self.children if isinstance(c, Node) and c.tag == tag]

    def classes(self):
        return (self.attrs.get("class") or "").split()

    def num(self, name):
        return float(self.attrs[name])


class Tree(HTMLParser):
    """The page's tree at `root`, its doctype at `doctype`. `problem`, when given, is told what
    the page may not hold: an element outside `elements` or an attribute outside `attributes`
    (None: any), an end tag that closes nothing; with `strict_ends`, an end tag that closes
    another element than the one open, which it closes all the same."""

    def __init__(self, problem=None, elements=None, attributes=None, strict_ends=False):
        super().__init__(convert_charrefs=True)
        self.problem = problem or (lambda text: None)
        self.elements, self.attributes, self.strict_ends = elements, attributes, strict_ends
        self.root = Node("#document", [], None)
        self.at = self.root
        self.doctype = None

    def handle_decl(self, decl):
        self.doctype = decl

    def handle_starttag(self, tag, attrs):
        if self.elements is not None and tag not in self.elements:
            self.problem("element <%s> has no place in the page" % tag)
        for name, _ in attrs:
            if self.attributes is not None and name not in self.attributes:
                self.problem("attribute %s on <%s>" % (name, tag))
        node = Node(tag, attrs, self.at)
        self.at.children.append(node)
        if tag not in VOID:
            self.at = node

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.at = self.at.parent

    def handle_endtag(self, tag):
        if self.strict_ends:
            if self.at.tag != tag:
                self.problem("</%s> closes <%s>" % (tag, self.at.tag))
            if self.at.parent is not None:
                self.at = self.at.parent
            return
        node = self.at
        while node is not None and node.tag != tag:
            node = node.parent
        if node is None:
            self.problem("an end tag </%s> closes nothing" % tag)
        else:
            self.at = node.parent

    def handle_data(self, data):
        self.at.children.append(data)

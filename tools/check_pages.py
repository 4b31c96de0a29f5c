#!/usr/bin/env python3
"""Checks the pages, texts and pictures that data/ installs beside the program.

    tools/check_pages.py [DATA_DIR]

For each product folder it models the installed tree (files/ copied as they are, plus the outputs of
every *.pack.tsv line) and checks:
- every file the program opens by a fixed name is there (blank and start pages, page pictures,
  degree pictures, skin pictures of every button tag and state, help topics, importformat.txt);
- pictures are what their names say (a .bmp is a BMP, ...) and have the size their SVG source draws;
- every HTML page of the pages pack has a title, declares GBK, carries no script or inline event
  handler, gives each clickable element visible text or an aria-label, and links only to files
  that are installed;
- the text sources convert to GBK.
The sample question files are imported through the engine itself by corvalis/tests/shipped_samples_test.cpp.
Prints one line per problem and exits 1 when there is any.
"""
import html.parser
import os
import posixpath
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_skins  # noqa: E402  (the list of pictures and where they go)

PRODUCTS = ("halvery", "quenmoor")
problems = []


def problem(msg):
    problems.append(msg)


# ---- installed tree ------------------------------------------------------------------------

def pack_lines(folder):
    """(kind, source path, [outputs]) of every pack file in data/<folder>."""
    out = []
    if not os.path.isdir(folder):
        return out
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".pack.tsv"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.rstrip("\n")
                if not line.strip() or line.startswith("#"):
                    continue
                cols = line.split("\t")
                if len(cols) < 3:
                    problem(f"{name}:{number}: expected kind, source and output separated by tabs")
                    continue
                out.append((cols[0], os.path.join(folder, cols[1]), cols[2:], f"{name}:{number}"))
    return out


def installed(data, product):
    files = {}
    for folder in ("common", product):
        root = os.path.join(data, folder, "files")
        for base, _, names in os.walk(root):
            for n in names:
                full = os.path.join(base, n)
                files[os.path.relpath(full, root).replace(os.sep, "/")] = ("file", full)
        for kind, src, outs, where in pack_lines(os.path.join(data, folder)):
            for o in outs:
                files[o] = (kind, src)
    return files


# ---- pictures ------------------------------------------------------------------------------

def picture_size(path):
    with open(path, "rb") as f:
        head = f.read(64 * 1024)
    ext = os.path.splitext(path)[1].lower()
    if ext == ".gif" and head[:4] == b"GIF8":
        return struct.unpack("<HH", head[6:10])
    if ext == ".bmp" and head[:2] == b"BM":
        w, h = struct.unpack("<ii", head[18:26])
        return w, abs(h)
    if ext == ".png" and head[:8] == b"\x89PNG\r\n\x1a\n":
        return struct.unpack(">II", head[16:24])
    if ext == ".jpg" and head[:2] == b"\xff\xd8":
        i = 2
        while i + 9 < len(head):
            if head[i] != 0xFF:
                i += 1
                continue
            marker = head[i + 1]
            length = struct.unpack(">H", head[i + 2:i + 4])[0]
            if marker in (0xC0, 0xC1, 0xC2):
                h, w = struct.unpack(">HH", head[i + 5:i + 9])
                return w, h
            i += 2 + length
    return None


def check_pictures(data):
    for rel, drawing in make_skins.build_list():
        path = os.path.join(data, rel)
        if not os.path.isfile(path):
            problem(f"missing picture {rel} (run tools/make_skins.py)")
            continue
        size = picture_size(path)
        if size is None:
            problem(f"{rel} is not a {os.path.splitext(rel)[1]} file")
            continue
        m = re.search(r'width="(\d+)" height="(\d+)"', drawing)
        if m and size != (int(m.group(1)), int(m.group(2))):
            problem(f"{rel} is {size[0]}x{size[1]}, its source draws {m.group(1)}x{m.group(2)}")
        svg = os.path.join(make_skins.SVG_DIR, os.path.splitext(rel)[0] + ".svg")
        if not os.path.isfile(svg):
            problem(f"{rel} has no SVG source in tools/skins/svg")


BUTTON_TAGS = {
    "common": ["btOk", "btCancel", "btHelp", "btReturn", "btBrowse", "btDigest", "btDelete", "btSearch",
               "btSave", "btWinClose", "btWinMin", "btWinMax", "btWinNormal", "btWinHelp"],
    "GrammarGuideForm": ["btClose", "btMinimize", "btHelp", "btPrev", "btNext", "btMark",
                         "btRemovePageMarks", "btSearchInPage", "btToTree", "btSearchInGrammar",
                         "btPanSearch", "btDeleteBook", "btSearchInQt"],
}

PAGE_PICTURES = ["right.bmp", "wrong.bmp", "blackright.bmp", "blackwrong.bmp", "showanswer.gif",
                 "grammarpoint.gif", "savesample.gif", "delete.bmp", "modify.png", "savesentence.jpg"]
HELP_TOPICS = ["ovrelle", "ovrelle_howproblem", "ovrelle_qtfilter", "ovrelle_digestproblem", "ovrelle_qtsearch"]

REQUIRED = {
    "both": ["localwebpage/blank.htm", "alltmpfile/blank.htm", "importformat.txt", "pellacor.css",
             "help/ovrelle/htmlsrc/ovrelle_manageuser.htm"]
    + [f"grammarinterface/ChoiceQtForm/{d}.gif" for d in range(10)]
    + [f"grammarinterface/common/{n}{s}.gif" for n in ("radio", "checkbox") for s in ("", "-s", "-d", "-ds")]
    + [f"grammarinterface/{folder}/{tag}{s}.gif" for folder, tags in BUTTON_TAGS.items()
       for tag in tags for s in make_skins.STATES]
    + [f"grammarinterface/grammarguideform/{n}" for n in
       ("smallbackground.JPG", "smalldirpanel.jpg", "smallqtpanel.jpg")]
    + [f"grammarinterface/BoardForm/{n}.gif" for n in ("img100", "imgHappyDog", "imgWhyDog", "imgdog")]
    + [f"grammarinterface/GrammarGuideForm/{n}" for n in
       ("rbDir.bmp", "rbDir-s.bmp", "rbProblems.bmp", "rbProblems-s.bmp")],
    "halvery": ["grammarguide/blank.htm", "grammarguide/blank2.htm", "grammarguide/zerovir_grammarqtblank.htm",
                "localwebpage/zerovir_ovrellenew_beforestart.htm"]
    + [f"grammarguide/{n}" for n in PAGE_PICTURES]
    + [f"help/ovrelle/htmlsrc/{t}.htm" for t in HELP_TOPICS + ["index"]],
    "quenmoor": ["null.htm", "localwebpage/wordsqtblank.htm", "localwebpage/beforestart_tolvex.htm",
                 "importsample.txt", "importsample_apart.txt"]
    + [f"localwebpage/{n}" for n in PAGE_PICTURES]
    + [f"help/plovik9/htmlsrc/{t}.htm" for t in HELP_TOPICS + ["index"]],
}

START_PAGE_IDS = ["lkbStartGrm", "lbDataDir", "lbUserName", "lkbManageUser", "lkbChangeDataDir"]


# ---- HTML pages ----------------------------------------------------------------------------

class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.title = None
        self.in_title = False
        self.charset = None
        self.scripts = 0
        self.handlers = []
        self.ids = []
        self.refs = []
        self.clickables = []  # [tag, attrs, text] of elements that act on a click
        self.open = []

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "title":
            self.in_title = True
            self.title = ""
        if tag == "meta":
            if "charset" in a:
                self.charset = a["charset"]
            m = re.search(r"charset=([\w-]+)", a.get("content", "") or "")
            if a.get("http-equiv", "").lower() == "content-type" and m:
                self.charset = m.group(1)
        if tag == "script":
            self.scripts += 1
        for k, v in attrs:
            if k.startswith("on"):
                self.handlers.append(k)
            if k in ("href", "src") and v and v.strip().lower().startswith("javascript:"):
                self.handlers.append(k + "=javascript:")
        if "id" in a:
            self.ids.append(a["id"])
        for k in ("href", "src"):
            if a.get(k):
                self.refs.append(a[k])
        if tag == "meta" and a.get("http-equiv", "").lower() == "refresh":
            m = re.search(r"url=(\S+)", a.get("content", ""))
            if m:
                self.refs.append(m.group(1))
        if tag == "a" or a.get("role") == "button" or (a.get("id") or "").startswith("lkb"):
            entry = [tag, a, ""]
            self.clickables.append(entry)
            self.open.append(entry)

    def handle_endtag(self, tag):
        if tag == "title":
            self.in_title = False
        if self.open and self.open[-1][0] == tag:
            self.open.pop()

    def handle_data(self, text):
        if self.in_title:
            self.title += text
        for entry in self.open:
            entry[2] += text


def check_page(name, text, installed_at, files, start_page):
    page = Page()
    page.feed(text)
    if not page.title or not page.title.strip():
        problem(f"{name}: no <title>")
    if (page.charset or "").lower() not in ("gbk", "gb2312", "gb18030"):
        problem(f"{name}: declares charset {page.charset!r}, the installed page is GBK")
    if page.scripts:
        problem(f"{name}: has a <script> element")
    if page.handlers:
        problem(f"{name}: inline event handlers {page.handlers}")
    for tag, attrs, label in page.clickables:
        if not label.strip() and not attrs.get("aria-label"):
            problem(f"{name}: clickable <{tag} id={attrs.get('id')!r}> has no visible text or aria-label")
    dup = {i for i in page.ids if page.ids.count(i) > 1}
    if dup:
        problem(f"{name}: duplicate ids {sorted(dup)}")
    if start_page:
        for i in START_PAGE_IDS:
            if i not in page.ids:
                problem(f"{name}: start page lacks the element id {i}")
    for ref in page.refs:
        if re.match(r"^[a-z]+:", ref) or ref.startswith("#"):
            continue
        target = posixpath.normpath(posixpath.join(posixpath.dirname(installed_at), ref.split("#")[0]))
        if target not in files:
            problem(f"{name}: link {ref} points to {target}, which is not installed")


# ---- main ----------------------------------------------------------------------------------

def main(argv):
    data = os.path.abspath(argv[0] if argv else os.path.join(make_skins.ROOT, "data"))
    check_pictures(data)
    trees = {p: installed(data, p) for p in PRODUCTS}
    for product in PRODUCTS:
        files = trees[product]
        for rel in REQUIRED["both"] + REQUIRED[product]:
            if rel not in files:
                problem(f"{product}: {rel} is not installed")

    # The pages pack sources: GBK-clean text, and HTML as the program's view needs it.
    for folder in ("common",) + PRODUCTS:
        for kind, src, outs, where in pack_lines(os.path.join(data, folder)):
            if kind not in ("text", "doc") or "pages.pack.tsv" not in where:
                continue
            try:
                with open(src, encoding="utf-8") as f:
                    text = f.read()
                text.encode("gbk")
            except (OSError, UnicodeError) as e:
                problem(f"{where}: {src}: {e}")
                continue
            if not outs[0].endswith(".htm"):
                continue
            for product in ((folder,) if folder in PRODUCTS else PRODUCTS):
                start = kind == "doc" and "beforestart" in outs[0]
                check_page(f"{os.path.relpath(src, data)} ({product})", text, outs[0], trees[product], start)

    for p in problems:
        print(p)
    print(f"check_pages: {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Checks the shipped content sources under data/ before they are built.

Reads the question sources the way the import reads them (answers-together layout with
KNO/DGR/CLS/CMT lines), the grammar guide the way the article tree reads it, and the pack
files that name them, and refuses anything the program would misread or a learner would be
misled by. With --tool PATH it also builds every library with pellacor-data and reads it back.

Usage: check_content.py [--data DIR] [--tool PELLACOR_DATA] [--quiet]
Exit status 0 when everything passes; every problem is printed with its file and line.
"""
import argparse
import difflib
import html
import pathlib
import re
import struct
import subprocess
import sys
import tempfile
from collections import Counter, defaultdict

# Byte limits of the record fields (GBK bytes, without the terminating zero).
STEM_MAX, CHOICE_MAX, COMMENT_MAX = 510, 95, 508
GUIDE_LINE_MAX = 197  # the guide file is read with a 198-byte buffer
INDEX_LINE_MAX = 489  # the content index file is read with a 490-byte buffer

# Full-width punctuation the import folds to ASCII before it interprets a line.
FOLD = {"\u3002": ".", "\uff0e": ".", "\u3000": " ", "\u2019": "'", "\uff01": "!", "\uff03": "#",
        "\uff09": ")", "\uff0c": ",", "\uff1a": ":", "\uff1b": ";", "\uff1f": "?", "\uff3f": "__"}

GRAMMAR_LIB = ("lib/newdedevir.dat", "lib/dedevir.idx")
VOCAB_BOOKS = ("十年高考真题及扩展", "中考真题及扩展", "大学词汇练习")
DIGEST_ROOT = "您摘录的题目"
ID_RE = re.compile(r"^\d\d-\d\d\d$")

# Size of the grammar product: the guide, its documents and the questions behind every point.
MIN_CHAPTERS, MIN_POINTS, MIN_GRAMMAR_QUESTIONS = 16, 64, 768
MIN_POINT_QUESTIONS, MIN_POINT_TYPICAL = 12, 3
MIN_VOCAB_QUESTIONS = 400  # each vocabulary library
MIN_DOC_CHARS, MIN_DOC_EXAMPLES = 1500, 10  # visible characters; English examples with a translation
TOC_SECTIONS = 3  # a document with this many sections opens with in-page contents
MIN_EXPLANATION = 40  # GBK bytes: a reason, not a bare key
NEAR_DUPLICATE = 0.85  # stem similarity within a point that counts as the same frame twice
# School stages of the statistics chart: the classes each group counts.
CLASS_GROUPS = {"小学": range(1, 5), "初中": range(3, 8), "高中": range(6, 12), "大学": range(9, 14)}
EXAMPLE_RE = re.compile(r"<li>([^<]*[A-Za-z][^<]*)<br>([^<]*[\u4e00-\u9fff][^<]*)</li>")
BLANK = "____"
ENGLISH_CHOICE = re.compile(r"^[A-Za-z][A-Za-z' \-/]*[A-Za-z.]$|^[A-Za-z]$")
CHOICE_WORD = re.compile(r"[A-Za-z]+(?:'[A-Za-z]+)?")
# Contractions and placeholders a choice may hold that the dictionary lists under another word.
CONTRACTION_BASE = {"can't": "can", "won't": "will", "shan't": "shall"}
PLACEHOLDERS = {"sb", "sth"}


class Problems:
    def __init__(self):
        self.items = []

    def add(self, where, text):
        self.items.append(f"{where}: {text}")


def gbk_len(text):
    return len(text.encode("gbk"))


def prepare(line):
    line = line.strip(" \t\r\n")
    line = "".join(FOLD.get(ch, ch) for ch in line)
    return line.strip(" \t")


def split_choices(line):
    """Cuts a choice line at its accepted markers, as the import does; returns the texts."""
    cuts, pos = [], 0
    for upper in "ABCDE":
        lower = upper.lower()
        for marker in (upper + ".", upper + ")", lower + ".", lower + ")"):
            found = None
            search = pos
            while True:
                at = line.find(marker, search)
                if at < 0:
                    break
                if at == 0 or line[at - 1] in " \t":
                    found = at
                    break
                search = at + len(marker)
            if found is not None:
                cuts.append(found)
                pos = found + 2
                break
    texts = []
    for i, at in enumerate(cuts):
        end = cuts[i + 1] if i + 1 < len(cuts) else len(line)
        texts.append(line[at + 2:end].strip(" \t\r\n"))
    return texts


def is_choice_line(line):
    return len(line) >= 2 and line[0] in "ABCDEabcde" and line[1] in ".)"


ANSWER_RE = re.compile(r"^#(?:([A-Za-z])\.?|[ \t]([A-Za-z]))$")
KNO_RE = re.compile(r"^KNO(\*?).[ \t]*(\d{5})", re.IGNORECASE)


def stage_class(letters, difficulty):
    """The class a CLS line gives for the current difficulty (last recognised letter wins)."""
    result = None
    for ch in letters.lower():
        step = (difficulty - 1) // 3
        if ch == "x":
            result = step + 1
        elif ch in "cz":
            result = step + 4
        elif ch == "g":
            result = step + 7
        elif ch == "k":
            result = 10
        elif ch in "ds":
            result = step + 11
    return result


def parse_questions(path, problems):
    """Reads a question source in the answers-together layout into a list of dicts."""
    questions, cur = [], None
    raw_lines = path.read_text(encoding="utf-8").split("\n")
    in_block = False

    def finish():
        if cur is None:
            return
        if cur["answer"] is None:
            problems.add(f"{path}:{cur['line']}", "question without an answer line")
            return
        questions.append(cur)

    for number, raw in enumerate(raw_lines, 1):
        where = f"{path}:{number}"
        if in_block:
            if raw.strip() == "*/":
                in_block = False
            elif cur is not None:
                cur["comment"] += raw.strip() + "\n"
            continue
        line = prepare(raw)
        if not line:
            continue
        if line[0].isdigit() or line[0] == "$":
            finish()
            stem = line.lstrip("0123456789 \t$).")
            cur = {"line": number, "stem": stem, "choices": [], "answer": None, "difficulty": 1,
                   "cls": 1, "code": 1001, "typical": False, "kno": False, "comment": "",
                   "answers_seen": 0}
            continue
        if cur is None:
            continue  # text before the first question is ignored
        if is_choice_line(line):
            texts = split_choices(line)
            if cur["answer"] is not None:
                problems.add(where, "choice line after the answer line")
            after_marker = line[2:].strip(" \t")
            if len(texts) != 1 or texts[0] != after_marker:
                problems.add(where, f"choice line cut into {texts!r}; keep one plain choice per line")
            cur["choices"].extend(texts)
            continue
        if line[:3].upper() == "KNO":
            m = KNO_RE.match(line)
            if not m:
                problems.add(where, "KNO line without five digits")
            else:
                cur["code"], cur["typical"], cur["kno"] = int(m.group(2)), m.group(1) == "*", True
            continue
        if line[:4].upper() == "DGR ":
            cur["difficulty"] = int(line[4:].strip() or "0")
            continue
        if line[:4].upper() == "CLS ":
            cls = stage_class(line[4:], cur["difficulty"])
            if cls is None:
                problems.add(where, "CLS line without a stage letter")
            else:
                cur["cls"] = cls
            continue
        if line.upper() == "CMT /*":
            in_block = True
            continue
        if line.startswith("CMT-"):
            cur["comment"] += line[4:]
            continue
        m = ANSWER_RE.match(line)
        if m:
            cur["answers_seen"] += 1
            letter = (m.group(1) or m.group(2)).upper()
            if cur["answer"] is not None:
                problems.add(where, "second answer line")
            elif letter not in "ABCDE":
                problems.add(where, f"answer {letter} is not A-E")
            else:
                cur["answer"] = "ABCDE".index(letter)
            continue
        if cur["answer"] is None:
            cur["stem"] += line
        else:
            cur["comment"] += line + "\n"
    finish()
    return questions


def check_question(q, where, problems, vocabulary):
    try:
        sizes = (gbk_len(q["stem"]), [gbk_len(c) for c in q["choices"]], gbk_len(q["comment"]))
    except UnicodeEncodeError as err:
        problems.add(where, f"text GBK cannot hold: {err}")
        return
    stem_len, choice_lens, comment_len = sizes
    if not 4 <= len(q["choices"]) <= 5:
        problems.add(where, f"{len(q['choices'])} choices; 4 or 5 wanted")
    if q["answer"] is not None and q["answer"] >= len(q["choices"]):
        problems.add(where, "answer beyond the choices")
    if stem_len > STEM_MAX:
        problems.add(where, f"stem of {stem_len} bytes")
    if any(n > CHOICE_MAX for n in choice_lens):
        problems.add(where, "choice longer than 95 bytes")
    if any(not c for c in q["choices"]):
        problems.add(where, "empty choice")
    if comment_len > COMMENT_MAX:
        problems.add(where, f"explanation of {comment_len} bytes (at most {COMMENT_MAX})")
    if not re.search(r"[\u4e00-\u9fff]", q["comment"]):
        problems.add(where, "explanation without Chinese text")
    elif comment_len < MIN_EXPLANATION:
        problems.add(where, f"explanation of {comment_len} bytes says too little")
    if BLANK not in q["stem"]:
        problems.add(where, "stem without a blank")
    lowered = [c.lower() for c in q["choices"]]
    if len(set(lowered)) != len(lowered):
        problems.add(where, "two choices are the same")
    if any("|" in c for c in q["choices"]):
        problems.add(where, "choice holds '|'")
    if not 1 <= q["cls"] <= 13:
        problems.add(where, f"class {q['cls']} outside 1..13")
    if vocabulary:
        for c in q["choices"]:
            if not ENGLISH_CHOICE.match(c):
                problems.add(where, f"choice {c!r} is not an English word or phrase")


def read_pack(path, problems):
    """Returns the pack file's lines as (kind, source path, outputs...)."""
    entries = []
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not raw.strip() or raw.lstrip().startswith("#"):
            continue
        cols = raw.split("\t")
        want = {"library": 4, "doc": 3, "text": 3}.get(cols[0])
        if want is None or len(cols) != want:
            problems.add(f"{path}:{number}", "not a library/doc/text line with the right columns")
            continue
        source = path.parent / cols[1]
        if not source.is_file():
            problems.add(f"{path}:{number}", f"missing source {cols[1]}")
            continue
        entries.append((cols[0], source, *cols[2:]))
    return entries


def check_text_file(path, problems, max_bytes):
    text = path.read_text(encoding="utf-8")
    for number, line in enumerate(text.splitlines(), 1):
        try:
            if gbk_len(line) > max_bytes:
                problems.add(f"{path}:{number}", f"line longer than {max_bytes} bytes")
        except UnicodeEncodeError as err:
            problems.add(f"{path}:{number}", f"text GBK cannot hold: {err}")
    return text.splitlines()


def check_index_file(path, problems):
    lines = check_text_file(path, problems, INDEX_LINE_MAX)
    if len(lines) < 8:
        problems.add(str(path), f"{len(lines)} lines; start-up reads 8")
    elif not lines[0].strip() or not re.fullmatch(r"[A-Za-z0-9]+", lines[3].strip()):
        problems.add(str(path), "line 1 must name the window, line 4 the settings name (ASCII)")


def parse_guide(path, problems):
    """Returns the guide entries as dicts: kind, level, title, id, line."""
    entries = []
    for number, line in enumerate(check_text_file(path, problems, GUIDE_LINE_MAX), 1):
        where = f"{path}:{number}"
        line = line.strip(" \t")
        if not line:
            problems.add(where, "empty line in the guide")
            continue
        kind = "CLAS" if "CLAS" in line else "FILE"
        if line[:4] != kind:
            problems.add(where, "line must begin with CLAS or FILE")
        level_digits = re.match(r"\d*", line[4:8]).group(0)
        if len(level_digits) != 4 or int(level_digits) < 1:
            problems.add(where, "columns 5-8 must be a four-digit level from 0001")
            continue
        title, _, gid = line[8:].partition("|")
        if "|" in line and not ID_RE.match(gid):
            problems.add(where, f"grammar id {gid!r} is not CC-PPP")
            gid = ""
        if not title:
            problems.add(where, "empty title")
        entries.append({"kind": kind, "level": int(level_digits), "title": title,
                        "id": gid or None, "line": number})
    return entries


def check_guide_tree(path, entries, problems):
    """Each entry must find a parent the way the article tree builder looks for one."""
    stack = []
    for e in entries:
        where = f"{path}:{e['line']}"
        if e["level"] == 1:
            stack = [e]
            continue
        while stack and stack[-1]["level"] >= e["level"]:
            stack.pop()
        if not stack:
            problems.add(where, "no parent with a lower level: the tree would skip this line")
            continue
        if e["level"] != stack[-1]["level"] + 1:
            problems.add(where, "level jumps by more than one")
        stack.append(e)
    roots = [e for e in entries if e["level"] == 1 and e["title"] == DIGEST_ROOT]
    if len(roots) != 1:
        problems.add(str(path), f"needs exactly one level-1 line titled {DIGEST_ROOT}")
    ids = [e["id"] for e in entries if e["id"]]
    for gid, n in Counter(ids).items():
        if n > 1:
            problems.add(str(path), f"grammar id {gid} appears {n} times")
    for e in entries:
        if e["id"] and ID_RE.match(e["id"]):
            chapter = chapter_of(entries, e)
            if chapter is None or not chapter["title"].startswith(f"第{int(e['id'][:2])}章"):
                problems.add(f"{path}:{e['line']}", "grammar id's chapter differs from its chapter line")


def chapter_of(entries, entry):
    chapter = None
    for e in entries:
        if e["level"] == 2:
            chapter = e
        if e is entry:
            return chapter
    return None


LINK_RE = re.compile(r"<a\b[^>]*>", re.IGNORECASE)


def check_documents(docs, ids, problems):
    """docs: {grammar id: (source path, output name)}. Checks names, encoding and links."""
    anchors_seen = False
    for gid in ids:
        if gid not in docs:
            problems.add("grammar guide", f"point {gid} has no document")
    for gid, (source, out) in sorted(docs.items()):
        where = str(source)
        name = out.split("/")[-1]
        if not out.startswith("grammarguide/"):
            problems.add(where, f"document goes to {out}, not into grammarguide/")
        if not re.fullmatch(r"[A-Za-z0-9]+_\d\d-\d\d\d\.htm", name):
            problems.add(where, f"document name {name} is not prefix_CC-PPP.htm")
        if gid not in ids:
            problems.add(where, f"document of {gid}, which the guide does not list")
        text = source.read_text(encoding="utf-8")
        try:
            text.encode("gbk")
        except UnicodeEncodeError as err:
            problems.add(where, f"text GBK cannot hold: {err}")
        if re.search(r"<(html|head|body)\b", text, re.IGNORECASE):
            problems.add(where, "a document is a body fragment: no html/head/body tags")
        if not re.search(r"[\u4e00-\u9fff]", text) or not re.search(r"<p\b", text):
            problems.add(where, "no Chinese explanation paragraphs")
        for tag in LINK_RE.findall(text):
            href = re.search(r'href="([^"]*)"', tag)
            lid = re.search(r'id="([^"]*)"', tag)
            if href is None:
                continue
            href = href.group(1)
            if "#" in href:
                anchors_seen = True
                target = href.split("#", 1)[1]
                if f'id="{target}"' not in text and f'name="{target}"' not in text:
                    problems.add(where, f"in-page link to missing anchor {target}")
                if lid is None or not lid.group(1).startswith("grammarlink"):
                    problems.add(where, "in-page link without a grammarlink id")
                continue
            if lid is None or not lid.group(1).startswith("grammarlink"):
                problems.add(where, f"link {href} has no id beginning with grammarlink")
                continue
            m = re.fullmatch(r"[A-Za-z0-9]+_(\d\d-\d\d\d)\.htm", href)
            if not m or m.group(1) not in docs:
                problems.add(where, f"grammar link {href} names no shipped document")
        check_document_body(where, gid, text, problems)
        ids_in_doc = re.findall(r'id="(grammarlink[^"]*)"', text)
        for lid, n in Counter(ids_in_doc).items():
            if n > 1:
                problems.add(where, f"element id {lid} used {n} times")
    if not anchors_seen:
        problems.add("grammar guide", "no document has an in-page (#) link")


def visible_chars(text):
    return len(re.sub(r"\s", "", html.unescape(re.sub(r"<[^>]+>", "", text))))


def check_document_body(where, gid, text, problems):
    """A document teaches its point: enough text, bilingual examples, contents when long, and
    links to related points."""
    chars = visible_chars(text)
    if chars < MIN_DOC_CHARS:
        problems.add(where, f"{chars} visible characters; at least {MIN_DOC_CHARS} wanted")
    examples = sum(len(EXAMPLE_RE.findall(block))
                   for block in re.findall(r'<ul class="example">(.*?)</ul>', text, re.S))
    if examples < MIN_DOC_EXAMPLES:
        problems.add(where, f"{examples} examples with a translation; at least {MIN_DOC_EXAMPLES} wanted")
    sections = len(re.findall(r"<h3\b", text))
    if sections >= TOC_SECTIONS and not re.search(r'<p class="toc">.*?href="#', text, re.S):
        problems.add(where, f"{sections} sections without in-page contents")
    related = {m for m in re.findall(r'href="[A-Za-z0-9]+_(\d\d-\d\d\d)\.htm"', text) if m != gid}
    if not related:
        problems.add(where, "no grammar link to a related point")


def build_with_tool(tool, source, problems):
    """Builds a library with pellacor-data; returns its questions as dumped and its index entries."""
    with tempfile.TemporaryDirectory() as tmp:
        dat, idx = pathlib.Path(tmp, "q.dat"), pathlib.Path(tmp, "q.idx")
        run = subprocess.run([tool, "library", "build", str(source), str(dat), str(idx)],
                             capture_output=True, text=True)
        if run.returncode != 0:
            problems.add(str(source), f"pellacor-data refused it: {run.stderr.strip()}")
            return None, None
        raw = idx.read_bytes()
        if dat.stat().st_size % 1532 or len(raw) != dat.stat().st_size // 1532 * 12:
            problems.add(str(source), "built library and index sizes disagree")
        entries = [struct.unpack_from("<iiI", raw, at) for at in range(0, len(raw) - 11, 12)]
        dump = subprocess.run([tool, "library", "dump", str(dat)], capture_output=True, text=True)
        if dump.returncode != 0:
            problems.add(str(source), f"pellacor-data could not dump it: {dump.stderr.strip()}")
            return None, entries
        back = pathlib.Path(tmp, "dump.txt")
        back.write_text(dump.stdout, encoding="utf-8")
        return parse_questions(back, problems), entries


def compare_built(source, ours, dumped, entries, problems):
    """Texts, answers and difficulty come back through the dump; class and grammar code are
    compared with the built index, which holds the record's values."""
    if dumped is not None:
        if len(dumped) != len(ours):
            problems.add(str(source), f"built library holds {len(dumped)} of {len(ours)} questions")
        for q, b in zip(ours, dumped):
            for field in ("stem", "choices", "answer", "difficulty"):
                if q[field] != b[field]:
                    problems.add(f"{source}:{q['line']}", f"built {field} differs: {b[field]!r}")
            if q["comment"].rstrip("\n") != b["comment"].rstrip("\n"):
                problems.add(f"{source}:{q['line']}", "built explanation differs")
    if entries is not None:
        if len(entries) != len(ours):
            problems.add(str(source), f"index holds {len(entries)} entries for {len(ours)} questions")
        for q, (_, cls, code) in zip(ours, entries):
            want = q["code"] | (0x80000000 if q["typical"] else 0)
            if cls != q["cls"] or code != want:
                problems.add(f"{source}:{q['line']}", f"index entry class {cls} code {code:#x}, "
                             f"wanted class {q['cls']} code {want:#x}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = pathlib.Path(__file__).resolve().parent.parent
    parser.add_argument("--data", type=pathlib.Path, default=here / "data")
    parser.add_argument("--tool", help="pellacor-data, to build and read back every library")
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    problems = Problems()
    report = []

    # Grammar product.
    pack = read_pack(args.data / "halvery" / "content.pack.tsv", problems)
    outs = {e[2]: e for e in pack if e[0] == "text"}
    for name in ("index.txt", "grammarguide.txt"):
        if name not in outs:
            problems.add("halvery pack", f"no text line for {name}")
    if "index.txt" in outs:
        check_index_file(outs["index.txt"][1], problems)
    entries = []
    if "grammarguide.txt" in outs:
        guide = outs["grammarguide.txt"][1]
        entries = parse_guide(guide, problems)
        check_guide_tree(guide, entries, problems)
    ids = [e["id"] for e in entries if e["id"]]
    docs = {}
    for e in pack:
        if e[0] == "doc":
            m = re.search(r"_(\d\d-\d\d\d)\.htm$", e[2])
            if not m:
                problems.add(str(e[1]), f"document output {e[2]} names no grammar id")
            elif m.group(1) in docs:
                problems.add(str(e[1]), f"second document for {m.group(1)}")
            else:
                docs[m.group(1)] = (e[1], e[2])
    check_documents(docs, ids, problems)

    libs = [e for e in pack if e[0] == "library"]
    if [tuple(e[2:]) for e in libs] != [GRAMMAR_LIB]:
        problems.add("halvery pack", f"one library line to {GRAMMAR_LIB} expected")
    libraries = [(e[1], False) for e in libs]

    # Vocabulary product.
    vpack = read_pack(args.data / "quenmoor" / "content.pack.tsv", problems)
    vouts = {e[2]: e for e in vpack if e[0] == "text"}
    if "wordsqtindex.txt" not in vouts:
        problems.add("quenmoor pack", "no text line for wordsqtindex.txt")
    else:
        check_index_file(vouts["wordsqtindex.txt"][1], problems)
    vlibs = [e for e in vpack if e[0] == "library"]
    wanted = [(f"qtlib/{b}.dat", f"qtlib/{b}.idx") for b in VOCAB_BOOKS]
    if [tuple(e[2:]) for e in vlibs] != wanted:
        problems.add("quenmoor pack", f"library lines for {wanted} expected, in that order")
    libraries += [(e[1], True) for e in vlibs]

    all_stems, vocab_counts = {}, {}
    for source, vocabulary in libraries:
        questions = parse_questions(source, problems)
        for q in questions:
            where = f"{source}:{q['line']}"
            check_question(q, where, problems, vocabulary)
            norm = re.sub(r"\W+", " ", q["stem"].lower()).strip()
            if norm in all_stems:
                problems.add(where, f"same stem as {all_stems[norm]}")
            all_stems[norm] = where
        answers = Counter("ABCDE"[q["answer"]] for q in questions)
        classes = Counter(q["cls"] for q in questions)
        if vocabulary:
            vocab_counts[source.stem] = len(questions)
            if len(questions) < MIN_VOCAB_QUESTIONS:
                problems.add(str(source), f"{len(questions)} questions; at least {MIN_VOCAB_QUESTIONS} wanted")
            report.append(f"{source.stem}: {len(questions)} questions, classes "
                          f"{dict(sorted(classes.items()))}, answers {dict(sorted(answers.items()))}")
        else:
            check_grammar_library(source, questions, entries, problems, report)
            report.append(f"answers {dict(sorted(answers.items()))}")
        if args.tool:
            dumped, entries = build_with_tool(args.tool, source, problems)
            compare_built(source, questions, dumped, entries, problems)

    check_captions(args.data.parent / "app", vocab_counts, problems)
    missing = missing_choice_words(args.data / "words", [e for e in libraries if e[1]])
    for word, where in sorted(missing.items(), key=lambda item: item[1]):
        problems.add(where, f"choice word '{word}' has no dictionary entry")

    if not args.quiet:
        print("\n".join(report))
    for item in problems.items:
        print(item, file=sys.stderr)
    if problems.items:
        print(f"{len(problems.items)} problem(s)", file=sys.stderr)
        return 1
    return 0


def check_captions(app_dir, counts, problems):
    """The catalogue caption of each vocabulary library names its question count; where the
    program's sources spell a caption out, the count must be the shipped one."""
    for path in sorted(app_dir.rglob("*")) if app_dir.is_dir() else []:
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for book, count in counts.items():
            for m in re.finditer(re.escape(book) + r"\((\d+)题\)", text):
                if int(m.group(1)) != count:
                    line = text.count("\n", 0, m.start()) + 1
                    problems.add(f"{path}:{line}", f"caption says {m.group(1)} questions; "
                                 f"{book} ships {count}")


def read_headwords(words_dir):
    """Lower-case headwords of the dictionary, and each inflected form mapped to its base."""
    heads, forms = set(), {}
    for line in (words_dir / "dictionary.tsv").read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            heads.add(line.split("\t", 1)[0].lower())
    for line in (words_dir / "variants.tsv").read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#") and "\t" in line:
            base, variants = line.split("\t", 1)
            for form in filter(None, variants.split("|")):
                forms.setdefault(form.lower(), base.lower())
    return heads, forms


def choice_words(choice):
    """The words of a choice as a learner looks them up: contractions by their first word,
    possessives by their owner."""
    for token in CHOICE_WORD.findall(re.sub(r"'s\b", "", choice)):
        word = token.lower()
        if "'" in word:
            word = CONTRACTION_BASE.get(word) or re.sub(r"(n't|'[a-z]+)$", "", word)
        if word and word not in PLACEHOLDERS:
            yield word


def missing_choice_words(words_dir, libraries):
    """Every word of every shipped choice has a dictionary entry, itself or through its base form."""
    heads, forms = read_headwords(words_dir)
    missing = {}
    for source, _ in libraries:
        for q in parse_questions(source, Problems()):
            for choice in q["choices"]:
                words = list(choice_words(choice))
                if not words:
                    continue
                # A phrase is found as a whole, its first word also through its base (looked after).
                first_base = forms.get(words[0], words[0])
                if " ".join(words) in heads or " ".join([first_base] + words[1:]) in heads:
                    continue
                for word in words:
                    if word not in heads and forms.get(word) not in heads:
                        missing.setdefault(word, f"{source}:{q['line']}")
    return missing


def check_grammar_library(source, questions, entries, problems, report):
    points = {int(e["id"][:2]) * 1000 + int(e["id"][3:]): e for e in entries if e["id"]}
    per_point, typical = Counter(), Counter()
    for q in questions:
        where = f"{source}:{q['line']}"
        if not q["kno"]:
            problems.add(where, "grammar question without a KNO line")
        if q["code"] not in points:
            problems.add(where, f"grammar code {q['code']:05d} names no point of the guide")
        per_point[q["code"]] += 1
        typical[q["code"]] += q["typical"]
    for code, e in points.items():
        if per_point[code] < MIN_POINT_QUESTIONS:
            problems.add(f"guide {e['id']}", f"{per_point[code]} questions; at least {MIN_POINT_QUESTIONS} wanted")
        if typical[code] < MIN_POINT_TYPICAL:
            problems.add(f"guide {e['id']}", f"{typical[code]} typical questions; at least {MIN_POINT_TYPICAL} wanted")
    check_near_duplicates(source, questions, problems)
    classes = Counter(q["cls"] for q in questions)
    missing = [c for c in range(1, 14) if classes[c] == 0]
    if missing:
        problems.add(str(source), f"no question of class {missing}")
    if len(questions) < MIN_GRAMMAR_QUESTIONS:
        problems.add(str(source), f"{len(questions)} questions; at least {MIN_GRAMMAR_QUESTIONS} wanted")
    chapters = defaultdict(list)
    for code in sorted(points):
        chapters[code // 1000].append(code)
    if len(chapters) < MIN_CHAPTERS or len(points) < MIN_POINTS:
        problems.add(str(source), f"{len(chapters)} chapters and {len(points)} points; at least "
                     f"{MIN_CHAPTERS} chapters and {MIN_POINTS} grammar points wanted")
    report.append(f"{source.stem}: {len(questions)} questions, {len(points)} points, "
                  f"{len(chapters)} chapters")
    for chapter, codes in chapters.items():
        counts = ", ".join(f"{points[c]['id']}:{per_point[c]}/{typical[c]}" for c in codes)
        groups = group_counts(q["cls"] for q in questions if q["code"] // 1000 == chapter)
        report.append(f"  chapter {chapter:02d}: {sum(per_point[c] for c in codes)} questions "
                      f"(point:questions/typical {counts}) groups {groups}")
        if sum(1 for n in groups.values() if n) < 2:
            problems.add(f"guide chapter {chapter:02d}", f"questions of one school stage only: {groups}")
    overall = group_counts(q["cls"] for q in questions)
    for group, n in overall.items():
        if n == 0:
            problems.add(str(source), f"no question for {group}")
    report.append(f"  classes {dict(sorted(classes.items()))}")
    report.append(f"  groups {overall}")


def group_counts(classes):
    """Questions per school stage as the statistics chart counts them (a class may count twice)."""
    classes = list(classes)
    return {group: sum(1 for c in classes if c in members) for group, members in CLASS_GROUPS.items()}


def stem_frame(stem):
    return re.sub(r"\s+", " ", stem.lower()).strip()


def check_near_duplicates(source, questions, problems):
    """Two questions of a point whose stems are nearly the same test the same frame twice."""
    by_point = defaultdict(list)
    for q in questions:
        by_point[q["code"]].append(q)
    for items in by_point.values():
        for i, a in enumerate(items):
            for b in items[i + 1:]:
                ratio = difflib.SequenceMatcher(None, stem_frame(a["stem"]), stem_frame(b["stem"])).ratio()
                if ratio >= NEAR_DUPLICATE:
                    problems.add(f"{source}:{b['line']}", f"nearly the same stem as line {a['line']}")


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The content check's dictionary look-up of vocabulary choice words, on a small fixture."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import check_content  # noqa: E402

DICTIONARY = "# comment\ngo\t[g2u]\tv. 去\nlook after\t[]\tv. 照顾\nlook\t[]\tv. 看\ncan\t[]\tv. 能\nwill\t[]\tv. 将\n"
VARIANTS = "# comment\ngo\tgoes|went|gone\nlook\tlooks|looked\n"
QUESTIONS = """Text before the first question.
1. He ____ home.
A. went
B. looked after
C. can't
D. wandered
DGR 1
CLS c
#A
CMT-go home 回家, went 是 go 的过去式; looked after 照顾; wander 闲逛.

2. I ____ it tomorrow.
A. won't do
B. sb.'s
C. look up
D. go
DGR 1
CLS c
#D
CMT-go 原形; won't do, look up 和 sb.'s 都不合语法或语义, 这里只为测查词.
"""


class ChoiceWords(unittest.TestCase):
    def test_contractions_and_placeholders(self):
        self.assertEqual(list(check_content.choice_words("can't")), ["can"])
        self.assertEqual(list(check_content.choice_words("won't do")), ["will", "do"])
        self.assertEqual(list(check_content.choice_words("sb.'s")), [])
        self.assertEqual(list(check_content.choice_words("lost-and-found")), ["lost", "and", "found"])

    def test_missing_words_found_through_headwords_and_forms(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            (root / "dictionary.tsv").write_text(DICTIONARY, encoding="utf-8")
            (root / "variants.tsv").write_text(VARIANTS, encoding="utf-8")
            source = root / "lib.txt"
            source.write_text(QUESTIONS, encoding="utf-8")
            missing = check_content.missing_choice_words(root, [(source, True)])
        # went (a form of go), looked after (a phrase), can't (can) are found; up and do are not.
        self.assertEqual(sorted(missing), ["do", "up", "wandered"])
        self.assertTrue(missing["wandered"].endswith("lib.txt:2"))


if __name__ == "__main__":
    unittest.main()

// The data tool end to end: files it writes are read back through the libraries' own readers.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "corvalis2013.h"
#include "gbk.h"
#include "marlowic2013.h"
#include "qtlib/record.h"
#include "words/variant_table.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh directory under /tmp, removed with all its contents afterwards, and runs
// the tool as a separate process whose output is captured there.
class DataTool : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/data-tool-test-XXXXXX";
    // mkdtemp replaces the XXXXXX in tmpl itself and returns it, so dir_ copies the name before
    // tmpl goes out of scope.
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string file(const std::string& name) const { return dir_ + "/" + name; }

  // A missing file gives an empty string rather than an error.
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(file(name), std::ios::binary) << bytes;
  }

  struct Result {
    int status;
    std::string out, err;
  };
  // Runs pellacor-data; arguments hold no shell characters but quoted ones.
  Result tool(const std::string& args) const {
    // Both streams go to fixed files in the test directory, overwritten by each run.
    const std::string out = file("stdout"), err = file("stderr");
    // std::system runs the line through the shell, so arguments are split at spaces and a path
    // with spaces must be quoted, as the shipped-library test does.
    int rc = std::system((std::string(DATA_TOOL_EXE) + " " + args + " >" + out + " 2>" + err).c_str());
    // A child killed by a signal has no exit status and reports -1.
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, read(out), read(err)};
  }

  // value() throws when the text cannot be encoded, which fails the test.
  static std::string gbk(const std::string& utf8) { return pellacor::utf8ToGbk(utf8).value(); }

  std::string dir_;
};

std::vector<corvalis::ChoiceQtRecord> records(const std::string& bytes) {
  std::string plain = bytes;
  // The test relies on scrambleAt at the same offsets turning the file's bytes back into plain
  // records.
  corvalis::scrambleAt(plain.data(), plain.size(), 0);
  // Integer division drops any trailing partial record.
  std::vector<corvalis::ChoiceQtRecord> out(plain.size() / corvalis::kRecordSize);
  std::memcpy(out.data(), plain.data(), out.size() * corvalis::kRecordSize);
  return out;
}

// Building, dumping and rebuilding must give byte-identical .dat and .idx files, so the dump text
// keeps everything the build reads.
TEST_F(DataTool, LibraryBuildDumpBuildGivesIdenticalFiles) {
  const std::string src = std::string(DATA_TOOL_TEST_DIR) + "/sample_questions.txt";
  ASSERT_EQ(tool("library build " + src + " " + file("a.dat") + " " + file("a.idx")).status, 0);
  Result dump = tool("library dump " + file("a.dat"));
  ASSERT_EQ(dump.status, 0) << dump.err;
  write("dump.txt", dump.out);
  ASSERT_EQ(tool("library build " + file("dump.txt") + " " + file("b.dat") + " " + file("b.idx")).status, 0);
  EXPECT_EQ(read(file("a.dat")), read(file("b.dat")));
  EXPECT_EQ(read(file("a.idx")), read(file("b.idx")));

  // The shipped records are what the import makes of the keywords, and the index mirrors them.
  auto qs = records(read(file("a.dat")));
  ASSERT_EQ(qs.size(), 3u);
  EXPECT_EQ(qs[0].answer, 1);
  EXPECT_EQ(qs[0].difficulty, 5);
  EXPECT_EQ(qs[0].qtClass, 5);  // "c" with difficulty 5: (5-1)/3+4
  // The stored code carries kTypicalBit on top of the grammar code 1002.
  EXPECT_EQ(static_cast<uint32_t>(qs[0].grammarCode), corvalis::kTypicalBit | 1002u);
  EXPECT_EQ(corvalis::fieldText(qs[0].comment, corvalis::kCommentSize),
            gbk("主语是第三人称单数，一般现在时用 goes。\n例：He goes to work by bus.\n"));
  EXPECT_EQ(qs[1].choiceCount, 5);
  EXPECT_EQ(corvalis::choiceText(qs[1], 1), "No, I like");
  EXPECT_EQ(qs[1].qtClass, 7);
  EXPECT_EQ(qs[1].grammarCode, 3015);
  EXPECT_EQ(qs[2].qtClass, 1);  // no keywords: the import's defaults
  EXPECT_EQ(qs[2].grammarCode, 1001);
  EXPECT_EQ(qs[2].difficulty, 1);
  std::vector<QtIdxEntry> idx(qs.size());
  // The index reader is asked for exactly three entries and must report three, one per record in
  // the same order.
  ASSERT_EQ(vcReadAllQtIdx(file("a.idx").c_str(), idx.data(), static_cast<int>(idx.size())), 3);
  for (size_t n = 0; n < qs.size(); ++n) {
    EXPECT_EQ(idx[n].qtClass, qs[n].qtClass);
    EXPECT_EQ(idx[n].grammarCode, qs[n].grammarCode);
  }
}

TEST_F(DataTool, DumpCarriesEveryClassAndDifficulty) {
  // Classes 1..13, each with difficulties that the CLS letter gives it and ones it would not.
  std::string src;
  // 52 records: c = n % 13 + 1 cycles through classes 1 to 13 four times and n / 13 picks the
  // difficulty, so n = 0 is class 1 with difficulty 13 and n = 13 is class 1 with difficulty 1.
  for (int n = 0; n < 13 * 4; ++n) {
    const int c = n % 13 + 1;
    const int difficulties[] = {14 - c, 1, 4, 7};
    corvalis::ChoiceQtRecord r{};
    // 'a' + c gives stems from "Question b" for class 1 to "Question n" for class 13.
    std::snprintf(r.stem, sizeof r.stem, "Question %c", 'a' + c);
    for (int k = 0; k < 4; ++k) std::snprintf(r.choices[k], sizeof r.choices[k], "choice %d", k);
    r.choiceCount = 4;
    r.answer = c % 4;
    r.qtClass = c;
    r.difficulty = difficulties[n / 13];
    r.grammarCode = 2000 + c;
    std::string bytes(reinterpret_cast<const char*>(&r), sizeof r);
    // Scrambling each record at its offset in the whole file makes the concatenation the same as
    // scrambling the file from offset 0.
    corvalis::scrambleAt(bytes.data(), bytes.size(), src.size());
    src += bytes;
  }
  write("lib.dat", src);
  Result dump = tool("library dump " + file("lib.dat"));
  ASSERT_EQ(dump.status, 0) << dump.err;
  write("dump.txt", dump.out);
  ASSERT_EQ(tool("library build " + file("dump.txt") + " " + file("b.dat") + " " + file("b.idx")).status, 0);
  // Byte equality means no class or difficulty was lost or normalized on the way through the dump.
  EXPECT_EQ(read(file("b.dat")), src);
}

TEST_F(DataTool, BadInputNamesFileAndLine) {
  struct Case {
    const char* verb;
    const char* source;
    const char* outputs;
    const char* where;
  };
  const Case cases[] = {
      // the last question has no answer line: the import would drop it silently
      {"library build", "1. a\nA. x\nB. y\nC. z\nD. w\n#A\n2. b\nA. x\nB. y\nC. z\nD. w\n", "o.dat o.idx", ":11:"},
      {"library build", "1. a\nA. x\nB. y\nC. z\n#A\n", "o.dat o.idx", ":5:"},
      {"library build", "1. a\nA. x\nB. y\nC. z\nD. \xff\n#A\n", "o.dat o.idx", ":5:"},
      {"library build", "1. a\nA. x\nB. y\nC. z\nD. w\n#A\nCMT /*\nnever closed\n", "o.dat o.idx", ":8:"},
      {"doc pack", "<p>\n<b>ok</b>\n\xe2\x82\n</p>\n", "o.htm", ":3:"},
      {"doc pack", "<p>\n\xf0\x9f\x98\x80\n", "o.htm", ":2:"},  // an emoji GBK lacks
      {"dict build", "go\t[g2u]\tv. 去\nbad\tno brackets\tx\n", "o.idx o.lib", ":2:"},
      {"dict build", "Polish\t['p2uli6]\tadj. 波兰的\npolish\t['p0li6]\tv. 擦亮\n", "o.idx o.lib", ":2:"},
      {"dict build", "# comment\n\nword only\n", "o.idx o.lib", ":3:"},
      {"variants build", "go\tgoes|went\nthisbaseiswaytoolongforthekeyfield\tx\n", "v.idx w.idx", ":2:"},
      {"variants build", "go\tgoes\ngo\twent\n", "v.idx w.idx", ":2:"},
  };
  for (const Case& c : cases) {
    write("src", c.source);
    std::string outs;
    // A one-element loop over the case's output names: each space-separated name becomes a path in
    // the test directory, appended with a leading space.
    for (std::string o : {std::string(c.outputs)}) {
      size_t start = 0;
      while (start < o.size()) {
        size_t sp = std::min(o.find(' ', start), o.size());
        outs += " " + file(o.substr(start, sp - start));
        start = sp + 1;
      }
    }
    Result r = tool(std::string(c.verb) + " " + file("src") + outs);
    EXPECT_NE(r.status, 0) << c.verb << ": " << c.source;
    EXPECT_NE(r.err.find(file("src") + c.where), std::string::npos) << c.verb << ": " << r.err;
    // Only the first output of each verb is checked for absence.
    EXPECT_FALSE(fs::exists(file("o.dat")) || fs::exists(file("o.htm")) || fs::exists(file("o.idx")) ||
                 fs::exists(file("v.idx")))
        << "no output after an error: " << c.verb;
  }
  // A missing source exits with 1, an unknown subcommand with 2.
  EXPECT_EQ(tool("library build " + file("missing.txt") + " " + file("o.dat") + " " + file("o.idx")).status, 1);
  EXPECT_EQ(tool("dict frobnicate").status, 2);
}

TEST_F(DataTool, DocPackKeepsLineEndsAndTheGrammarLoaderReadsIt) {
  // The text mixes CR LF and LF and has no final line end, so any normalization of line ends would
  // show.
  const std::string html = "<html>\r\n<body><p>虚拟语气 if I were you</p>\n<a href=\"#top\">顶部</a></body></html>";
  write("plain.htm", html);
  ASSERT_EQ(tool("doc pack " + file("plain.htm") + " " + file("packed.htm")).status, 0);
  std::vector<char> buf(1000);
  int n = vcInitGrammarIdx(file("packed.htm").c_str(), buf.data(), static_cast<int>(buf.size()));
  ASSERT_GT(n, 0);
  // The loader returns the byte count of the unscrambled text, which must be the GBK form of the
  // input with its line ends untouched.
  EXPECT_EQ(std::string(buf.data(), static_cast<size_t>(n)), gbk(html));
  EXPECT_NE(read(file("packed.htm")), gbk(html));  // really scrambled

  ASSERT_EQ(tool("doc unpack " + file("packed.htm") + " " + file("back.htm")).status, 0);
  // Unpacking converts back to UTF-8 and gives the original bytes.
  EXPECT_EQ(read(file("back.htm")), html);
}

TEST_F(DataTool, DictionaryIsFoundThroughTheLibrary) {
  // The "\\n" in the C++ literal is a backslash and n in the file, which the source reader turns
  // into CR LF; the first line is a skipped comment.
  write("dict.tsv",
        "# headword, phonetic, meaning\n"
        "abandon\t[2'b9nd2n]\tv. 放弃；抛弃\n"
        "Station\t['stei6n]\tn. 车站\\nv. 驻扎\n"
        "go\t[g2u]\tv. 去；走\n"
        "give up\t[giv 3p]\tv. 放弃\n");
  ASSERT_EQ(tool("dict build " + file("dict.tsv") + " " + file("d.idx") + " " + file("d.lib")).status, 0);
  // A positive handle means both files opened.
  int h = vcEcDict_Open(file("d.idx").c_str(), file("d.lib").c_str(), nullptr);
  ASSERT_GT(h, 0);
  struct Lookup {
    const char* word;
    const char* meaning;
    const char* phonetic;
  };
  const Lookup lookups[] = {
      {"ABANDON", "v. 放弃；抛弃", "[2'b9nd2n]"},
      {"station", "n. 车站\r\nv. 驻扎", "['stei62n]"},  // the reader restores the syllabic n
      {"go", "v. 去；走", "[g2u]"},
      {"give up", "v. 放弃", "[giv 3p]"},
  };
  for (const Lookup& l : lookups) {
    // Search returns 1 on a hit and -1 on a miss; it finds "ABANDON" and "station" although the
    // headwords are spelled otherwise, so look-ups ignore letter case.
    ASSERT_EQ(vcEcDict_Search(h, l.word, 0, 0), 1) << l.word;
    char meaning[500], phonetic[200];
    vcEcDict_GetMeanOrPron(h, meaning, sizeof meaning, phonetic, sizeof phonetic);
    // The meaning comes back in GBK with CR LF breaks; the phonetic is compared unconverted as it
    // is ASCII.
    EXPECT_EQ(meaning, gbk(l.meaning)) << l.word;
    EXPECT_STREQ(phonetic, l.phonetic) << l.word;
  }
  // A form that is not a headword is not found.
  EXPECT_EQ(vcEcDict_Search(h, "gone", 0, 0), -1);
  vcEcDict_Close(h);
}

TEST_F(DataTool, VariantsAreFoundThroughTheLibrary) {
  // "and" has an empty forms field, so it gets no base-to-forms record.
  write("variants.tsv",
        "leave\tleaves|left|leaving\n"
        "live\tlives|lived|living\n"
        "go\tgoes|went|gone|going\n"
        "and\t\n"
        "take\ttakes|took|taken|taking\n");
  ASSERT_EQ(tool("variants build " + file("variants.tsv") + " " + file("vary_word.idx") + " " + file("word_varys.idx"))
                .status,
            0);
  char out[256];
  struct Find {
    const char* text;
    const char* forms;  // null: not found
  };
  // "take up" finds the forms of "take" with " up" kept on each; the return value is the length of
  // the forms text, or -1 when not found.
  const Find finds[] = {
      {"go", "goes|went|gone|going"},
      {"take up", "takes up|took up|taken up|taking up"},
      {"live", "lives|lived|living"},
      {"leave", "leaves|left|leaving"},
      {"and", nullptr},  // no forms, no record
      {"went", nullptr},
  };
  for (const Find& f : finds) {
    // Clearing out keeps a previous case's result from satisfying the comparison.
    std::strcpy(out, "");
    const int expected = f.forms ? static_cast<int>(std::strlen(f.forms)) : -1;
    EXPECT_EQ(vcFindVary(file("word_varys.idx").c_str(), f.text, out, sizeof out), expected) << f.text;
    if (f.forms) {
      EXPECT_STREQ(out, f.forms) << f.text;
    }
  }
  // vary_word.idx maps forms back to bases; a base itself is not a form, so "go" has no entry.
  auto table = corvalis::VariantTable::load(file("vary_word.idx").c_str());
  ASSERT_NE(table.baseOf("went"), nullptr);
  EXPECT_EQ(*table.baseOf("went"), "go");
  EXPECT_EQ(*table.baseOf("lives"), "live");  // the first base given for a shared form
  EXPECT_EQ(table.baseOf("go"), nullptr);
}

// Every shipped library comes back whole through dump and build: the dump loses nothing.
TEST_F(DataTool, ShippedLibrariesSurviveDumpAndBuild) {
  int libraries = 0;
  // Every .dat under the distribution directory is checked, and the final check guards against
  // finding none.
  for (const auto& entry : fs::recursive_directory_iterator(DATA_DIST_DIR)) {
    if (entry.path().extension() != ".dat") continue;
    SCOPED_TRACE(entry.path().string());
    ++libraries;
    // The path is quoted because the shell splits at spaces.
    Result dump = tool("library dump '" + entry.path().string() + "'");
    ASSERT_EQ(dump.status, 0) << dump.err;
    write("dump.txt", dump.out);
    ASSERT_EQ(tool("library build " + file("dump.txt") + " " + file("b.dat") + " " + file("b.idx")).status, 0);
    EXPECT_EQ(read(file("b.dat")), read(entry.path().string()));
  }
  EXPECT_GT(libraries, 0);
}

// The files the build ships: the same in both products, and a handful of look-ups that must work.
TEST(ShippedWordFiles, LookUpsWork) {
  // Both product directories must ship working dictionary and variant files.
  for (const char* product : {"halvery", "quenmoor"}) {
    const std::string dist = std::string(DATA_DIST_DIR) + "/" + product;
    SCOPED_TRACE(product);
    int h =
        vcEcDict_Open((dist + "/dictlib/krvdictec.idx").c_str(), (dist + "/dictlib/krvdictec.lib").c_str(), nullptr);
    ASSERT_GT(h, 0);
    const std::pair<const char*, const char*> words[] = {
        {"abandon", "放弃"},         {"Opportunity", "机会"}, {"knowledge", "知识"}, {"went", "go的过去式"},
        {"children", "child的复数"}, {"whether", "是否"},     {"give up", "放弃"}};
    for (auto [word, part] : words) {
      ASSERT_EQ(vcEcDict_Search(h, word, 0, 0), 1) << word;
      char meaning[500], phonetic[200];
      vcEcDict_GetMeanOrPron(h, meaning, sizeof meaning, phonetic, sizeof phonetic);
      // The meaning must contain the expected text; one that is not valid GBK decodes to nothing
      // and fails.
      EXPECT_NE(pellacor::gbkToUtf8(meaning).value_or("").find(part), std::string::npos) << word << ": " << meaning;
      EXPECT_EQ(phonetic[0], '[') << word;
    }
    char meaning[500], phonetic[200];
    ASSERT_EQ(vcEcDict_Search(h, "abandon", 0, 0), 1);
    vcEcDict_GetMeanOrPron(h, meaning, sizeof meaning, phonetic, sizeof phonetic);
    EXPECT_STREQ(phonetic, "[2'b9nd2n]");
    // A string that is no English word must give -1.
    EXPECT_EQ(vcEcDict_Search(h, "qwzx", 0, 0), -1);
    vcEcDict_Close(h);

    char out[256];
    ASSERT_GT(vcFindVary((dist + "/word_varys.idx").c_str(), "go", out, sizeof out), 0);
    EXPECT_STREQ(out, "goes|went|gone|going");
    ASSERT_GT(vcFindVary((dist + "/word_varys.idx").c_str(), "be", out, sizeof out), 0);
    EXPECT_STREQ(out, "am|is|are|was|were|been|being");
    auto table = corvalis::VariantTable::load((dist + "/vary_word.idx").c_str());
    // More than 15000 entries guards against a truncated table.
    EXPECT_GT(table.size(), 15000u);
    for (auto [form, base] : {std::pair{"children", "child"},
                              {"went", "go"},
                              {"stopped", "stop"},
                              {"better", "good"},
                              {"women", "woman"},
                              {"studies", "study"}}) {
      ASSERT_NE(table.baseOf(form), nullptr) << form;
      EXPECT_EQ(*table.baseOf(form), base) << form;
    }
  }
}

// Irregular forms stand beside the regular ones, and -us, -is, -on and -y nouns take the plural in
// use: every form is found through the engine's variant look-up and folds back onto its base.
TEST(ShippedWordFiles, VariantsKeepRegularAndIrregularForms) {
  const std::string dist = std::string(DATA_DIST_DIR) + "/quenmoor";
  const std::string varys = dist + "/word_varys.idx";
  auto table = corvalis::VariantTable::load((dist + "/vary_word.idx").c_str());
  struct Case {
    const char* base;
    std::vector<const char*> forms;
  };
  // Each form must be listed under its base and fold back to it, covering irregular and Latin or
  // Greek plurals.
  const Case cases[] = {
      {"work", {"works", "worked", "wrought", "working"}},
      {"brother", {"brothers", "brethren"}},
      {"penny", {"pennies", "pence"}},
      {"learn", {"learned", "learnt"}},
      {"bus", {"buses"}},
      {"genius", {"geniuses"}},
      {"cactus", {"cactuses", "cacti"}},
      {"octopus", {"octopuses"}},
      {"stimulus", {"stimuli"}},
      {"radius", {"radii"}},
      {"crisis", {"crises"}},
      {"analysis", {"analyses"}},
      {"hypothesis", {"hypotheses"}},
      {"phenomenon", {"phenomena"}},
      {"criterion", {"criteria"}},
      {"electron", {"electrons"}},
      {"city", {"cities"}},
      {"day", {"days"}},
      {"study", {"studies", "studied", "studying"}},
      {"child", {"children"}},
      {"go", {"goes", "went", "gone", "going"}},
  };
  char out[512];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    ASSERT_GT(vcFindVary(varys.c_str(), c.base, out, sizeof out), 0);
    // Bars around the list and around each form make the search match whole forms only, so "went"
    // cannot match inside a longer form.
    const std::string list = std::string("|") + out + "|";
    for (const char* form : c.forms) {
      EXPECT_NE(list.find(std::string("|") + form + "|"), std::string::npos) << form << " not in " << out;
      const auto* base = table.baseOf(form);
      ASSERT_NE(base, nullptr) << form;
      EXPECT_EQ(*base, c.base) << form;
    }
  }
  // Rare slips of the regular rule stay out.
  for (auto [base, slip] : {std::pair{"child", "childs"}, {"go", "goed"}, {"crisis", "crisises"}, {"man", "mens"}}) {
    ASSERT_GT(vcFindVary(varys.c_str(), base, out, sizeof out), 0);
    // The slip must not appear as a whole form in the base's list.
    EXPECT_EQ((std::string("|") + out + "|").find(std::string("|") + slip + "|"), std::string::npos) << base;
  }
}

}  // namespace

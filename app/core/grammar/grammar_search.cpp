/*
 * Pulls the visible text out of the grammar guide's HTML pages and searches it. extractText walks
 * the page once, decoding character references, dropping tags, comments and the content of raw
 * text elements, treating block edges as white space, and writing through TextOut, which collapses
 * each white-space run to one blank and lowercases when folding. searchFold folds a search word
 * the same way, so needle and page agree. guideDocuments lists pages, preferring the learner's
 * copy; searchContent numbers each document's hits from 1, and the caption and key helpers turn a
 * hit into text and back.
 */
#include "grammar/grammar_search.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>

#include "catalogue/model/catalogue_io.h"

namespace pellacor {
namespace {

// units holds up to four UTF-16 units; unused ones are 0 and are skipped on output.
struct NamedReference {
  const char* name;
  bool withoutSemicolon;  // also decoded when the ";" is missing
  char16_t units[4];
};

const NamedReference kNamedReferences[] = {
#include "grammar/html_entities.inc"
};

const QHash<QString, const NamedReference*>& namedReferences() {
  // Built once, on first use, keyed by the name without "&" and ";".
  static const QHash<QString, const NamedReference*> table = [] {
    QHash<QString, const NamedReference*> t;
    for (const NamedReference& r : kNamedReferences) t.insert(QString::fromLatin1(r.name), &r);
    return t;
  }();
  return table;
}

// Numeric references in the C1 range name the windows-1252 characters, as browsers read them.
const char16_t kC1[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                          0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                          0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// A no-break space also counts as white space, so it collapses with the rest.
bool isSpace(QChar c) {
  char16_t u = c.unicode();
  return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f' || u == 0xA0;
}
// Lower case unit by unit (the page script does the same).
QChar lower(QChar c) {
  char16_t u = c.unicode();
  if (u < 128) return QChar(u >= 'A' && u <= 'Z' ? u + 32 : u);
  return QChar(QChar::toLower(u));
}
bool isAsciiAlpha(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isAsciiAlnum(QChar c) { return isAsciiAlpha(c) || (c >= u'0' && c <= u'9'); }
int hexDigit(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  return -1;
}

// Tag names are compared lowercased, as the parser does; names longer than any listed are none of them.
using TagName = std::array<char, 12>;

// Names of 12 units or more are not copied; shorter ones always leave a zero at the end. Non-ASCII
// units become '?', which no listed name holds.
TagName tagKey(QStringView name) {
  TagName key{};
  if (name.size() >= qsizetype(key.size())) return key;
  for (qsizetype i = 0; i < name.size(); ++i) {
    char16_t u = name[i].unicode();
    if (u >= 'A' && u <= 'Z') u = u - 'A' + 'a';
    key[size_t(i)] = u < 128 ? char(u) : '?';
  }
  return key;
}

// A sorted table of tag names, looked up without allocating.
class TagSet {
 public:
  // strncpy copies at most 11 characters, so each key keeps a final zero; sorting lets contains
  // use binary_search.
  TagSet(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      TagName key{};
      std::strncpy(key.data(), n, key.size() - 1);
      keys_.push_back(key);
    }
    std::sort(keys_.begin(), keys_.end());
  }
  bool contains(const TagName& key) const { return std::binary_search(keys_.begin(), keys_.end(), key); }

 private:
  std::vector<TagName> keys_;
};

// Elements whose content is no visible text of the page (the page script skips the same).
bool isRawText(const TagName& tag) {
  // Static, so the table is built once.
  static const TagSet names{"iframe", "noembed",  "noframes", "noscript", "script",
                            "style",  "template", "textarea", "title",    "xmp"};
  return names.contains(tag);
}

// Elements that begin and end a block: their edges count as white space.
bool isBlock(const TagName& tag) {
  static const TagSet names{"address", "article", "aside",   "blockquote", "br",    "caption", "center",   "dd",
                            "details", "dialog",  "dir",     "div",        "dl",    "dt",      "fieldset", "figcaption",
                            "figure",  "footer",  "form",    "h1",         "h2",    "h3",      "h4",       "h5",
                            "h6",      "header",  "hr",      "li",         "main",  "menu",    "nav",      "ol",
                            "p",       "pre",     "section", "summary",    "table", "tbody",   "td",       "tfoot",
                            "th",      "thead",   "tr",      "ul"};
  return names.contains(tag);
}

// Writes the text with white space collapsed (every run becomes one blank), lowercased when
// folding. The text never grows: a reference or a tag is longer than what it stands for.
class TextOut {
 public:
  // Eight units above the input's size leave room, and keep the doubling in putUnit from starting
  // at zero.
  TextOut(qsizetype capacity, bool fold) : fold_(fold) { reserve(capacity + 8); }
  void put(QChar c) {
    // A run of white space, even at the very start, becomes one blank: "a \n b" is written as "a
    // b".
    if (isSpace(c)) {
      if (at_ == begin_ || at_[-1] != u' ') putUnit(u' ');
    } else {
      putUnit(fold_ ? lower(c) : c);
    }
  }
  void putUnit(QChar c) {
    if (at_ == end_) reserve(2 * (end_ - begin_));  // not expected: the text does not grow
    *at_++ = c;
  }
  QString take() {
    // The string is cut to what was written and moved out, so take is meant to be called once.
    text_.truncate(at_ - begin_);
    return std::move(text_);
  }

 private:
  // resize may move the buffer, so all three pointers are rebuilt from data() with the written
  // length kept.
  void reserve(qsizetype size) {
    qsizetype used = at_ - begin_;
    text_.resize(size);
    begin_ = text_.data();
    at_ = begin_ + used;
    end_ = begin_ + size;
  }
  QString text_;
  QChar* begin_ = nullptr;
  QChar* at_ = nullptr;
  QChar* end_ = nullptr;
  bool fold_;
};

// Zero, values past 0x10FFFF and surrogate values become U+FFFD; 0x80 to 0x9F go through kC1.
// Above 0xFFFF the pair is written with putUnit, skipping folding; smaller values go through put,
// so "&#32;" collapses like a blank.
void putCodePoint(TextOut& out, uint cp) {
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    cp = 0xFFFD;
  else if (cp >= 0x80 && cp <= 0x9F)
    cp = kC1[cp - 0x80];
  if (cp > 0xFFFF) {
    out.putUnit(QChar(QChar::highSurrogate(cp)));
    out.putUnit(QChar(QChar::lowSurrogate(cp)));
  } else {
    out.put(QChar(static_cast<char16_t>(cp)));
  }
}

// A character reference at html[i] == '&': appends what it stands for; returns the index after it.
qsizetype decodeReference(const QString& html, qsizetype i, TextOut& out) {
  const qsizetype n = html.size();
  qsizetype j = i + 1;
  if (j < n && html[j] == u'#') {
    bool hex = j + 1 < n && (html[j + 1] == u'x' || html[j + 1] == u'X');
    qsizetype k = j + (hex ? 2 : 1);
    qsizetype start = k;
    uint value = 0;
    for (; k < n; ++k) {
      int d = hexDigit(html[k]);
      if (d < 0 || (!hex && d > 9)) break;
      if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + static_cast<uint>(d);
    }
    if (k == start) {
      out.put(u'&');
      return i + 1;
    }
    putCodePoint(out, value);
    return k < n && html[k] == u';' ? k + 1 : k;
  }
  qsizetype k = j;
  while (k < n && isAsciiAlnum(html[k])) ++k;
  const auto& table = namedReferences();
  // With a ";" the whole letter-and-digit run must be a known name.
  if (k > j && k < n && html[k] == u';') {
    auto it = table.constFind(html.mid(j, k - j));
    if (it != table.constEnd()) {
      for (char16_t u : (*it)->units)
        if (u != 0) out.put(QChar(u));
      return k + 1;
    }
  }
  // Without ";": the longest name that may stand without one.
  for (qsizetype len = k - j; len > 0; --len) {
    auto it = table.constFind(html.mid(j, len));
    if (it != table.constEnd() && (*it)->withoutSemicolon) {
      for (char16_t u : (*it)->units)
        if (u != 0) out.put(QChar(u));
      return j + len;
    }
  }
  // No reference: a literal "&", and the text after it is read normally.
  out.put(u'&');
  return i + 1;
}

// Skips a tag from html[i] (just after its name) to after its ">", minding quoted values.
qsizetype skipTag(const QString& html, qsizetype i) {
  const qsizetype n = html.size();
  while (i < n && html[i] != u'>') {
    if (html[i] == u'=') {
      ++i;
      while (i < n && isSpace(html[i])) ++i;
      if (i < n && (html[i] == u'"' || html[i] == u'\'')) {
        QChar q = html[i];
        qsizetype close = html.indexOf(q, i + 1);
        i = close < 0 ? n : close + 1;
        continue;
      }
      continue;
    }
    ++i;
  }
  return i < n ? i + 1 : n;
}

// The name runs to white space, "/" or ">"; i is left just after it.
QStringView tagName(const QString& html, qsizetype& i) {
  qsizetype start = i;
  while (i < html.size() && !isSpace(html[i]) && html[i] != u'/' && html[i] != u'>') ++i;
  return QStringView(html).mid(start, i - start);
}

}  // namespace

namespace {

QString extractText(const QString& html, bool fold) {
  TextOut out(html.size(), fold);
  const qsizetype n = html.size();
  qsizetype i = 0;
  while (i < n) {
    QChar c = html[i];
    if (c == u'&') {
      i = decodeReference(html, i, out);
      continue;
    }
    // A character that is not "<", or a "<" at the very end, is text.
    if (c != u'<' || i + 1 >= n) {
      out.put(c);
      ++i;
      continue;
    }
    QChar next = html[i + 1];
    // A comment runs to "-->"; without one the rest of the page is dropped.
    if (next == u'!' && i + 3 < n && html[i + 2] == u'-' && html[i + 3] == u'-') {
      qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
      i = end < 0 ? n : end + 3;
    } else if (next == u'!' || next == u'?') {
      qsizetype end = html.indexOf(u'>', i + 2);
      i = end < 0 ? n : end + 1;
    } else if (next == u'/' && i + 2 < n && isAsciiAlpha(html[i + 2])) {
      i += 2;
      TagName name = tagKey(tagName(html, i));
      if (isBlock(name)) out.put(u' ');
      i = skipTag(html, i);
    } else if (next == u'/') {
      qsizetype end = html.indexOf(u'>', i + 2);  // "</>" or "</ ...>": nothing shown
      i = end < 0 ? n : end + 1;
    } else if (isAsciiAlpha(next)) {
      ++i;
      QStringView rawName = tagName(html, i);
      TagName name = tagKey(rawName);
      i = skipTag(html, i);
      if (isRawText(name)) {
        // Up to the matching end tag; its content is not text of the page.
        const QString close = QStringLiteral("</") + rawName.toString();
        qsizetype end = i;
        for (;;) {
          // A match counts only when followed by white space, "/", ">" or the end, so "</scripts"
          // does not close "script" and the search goes on after it.
          end = html.indexOf(close, end, Qt::CaseInsensitive);
          if (end < 0) break;
          qsizetype after = end + close.size();
          if (after >= n || isSpace(html[after]) || html[after] == u'/' || html[after] == u'>') break;
          end = after;
        }
        // With no closing tag, the rest of the page is raw text and dropped.
        i = end < 0 ? n : skipTag(html, end + close.size());
        continue;
      }
      if (isBlock(name)) out.put(u' ');
    } else {
      out.put(c);
      ++i;
    }
  }
  return out.take();
}

}  // namespace

QString visibleText(const QString& html) { return extractText(html, false); }

// Same white-space and case rules as the pages, so a word folds as the page text does.
QString searchFold(const QString& text) {
  TextOut out(text.size(), true);
  for (QChar c : text) out.put(c);
  return out.take();
}

std::vector<int> occurrencesIn(const QString& haystack, const QString& needle) {
  std::vector<int> found;
  if (needle.isEmpty()) return found;
  // Searching again from at + 1 counts overlapping matches: "aa" occurs in "aaa" at 0 and 1. An
  // empty needle gives none.
  for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + 1))
    found.push_back(static_cast<int>(at));
  return found;
}

int countOccurrences(const QString& html, const QString& word) {
  // Trimming and folding the word makes "Big  Dog" match "big dog" in the page.
  return static_cast<int>(occurrencesIn(searchFold(visibleText(html)), searchFold(word.trimmed())).size());
}

std::vector<GuideDocument> guideDocuments(const QString& installDir, const QString& learnerDir) {
  std::vector<GuideDocument> docs;
  QDir folder(installDir + QStringLiteral("/grammarguide"));
  // Pages are taken in name order; the id is what lies between the first "_" and the last four
  // characters, so "a_03-012.htm" gives "03-012".
  const QStringList names = folder.entryList({QStringLiteral("*-*.htm")}, QDir::Files, QDir::Name);
  for (const QString& name : names) {
    qsizetype underscore = name.indexOf(u'_');
    if (underscore < 0) continue;
    QString id = name.mid(underscore + 1, name.size() - underscore - 1 - 4);
    QString marked = userguideDir(learnerDir) + u'/' + name;
    // A file of the same name in the learner's userguide folder takes the place of the installed
    // page.
    docs.push_back({id, QFileInfo(marked).isFile() ? marked : folder.filePath(name)});
  }
  return docs;
}

std::vector<ContentHit> searchContent(const std::vector<GuideDocument>& documents, const QString& word) {
  std::vector<ContentHit> hits;
  const QString needle = searchFold(word.trimmed());
  // A word that folds to nothing or to a single blank gives no hits.
  if (needle.isEmpty() || needle == QLatin1String(" ")) return hits;
  // One buffer for every document.
  QByteArray buffer;
  for (const GuideDocument& doc : documents) {
    auto page = readScrambledPage(doc.path, buffer);
    // A page that can't be read is skipped without a hit.
    if (!page) continue;
    const QString text = extractText(*page, true);
    int k = 0;
    // k counts this page's occurrences from 1, overlapping ones included, so (id, k) names the
    // k-th match on that page.
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1))
      hits.push_back({doc.grammarId, ++k});
  }
  return hits;
}

// "时态" and 2 give "时态 (第2处)".
QString contentHitCaption(const QString& title, int k) {
  return title + QStringLiteral(" (第") + QString::number(k) + QStringLiteral("处)");
}

// A key "03-012|2" gives id "03-012" and k 2; with no "|" or a k that is not a whole number of at
// least 1, false comes back and the outputs are left alone.
bool parseContentHitKey(const QString& key, QString* grammarId, int* k) {
  qsizetype bar = key.indexOf(u'|');
  if (bar < 0) return false;
  bool ok = false;
  int n = key.mid(bar + 1).toInt(&ok);
  if (!ok || n < 1) return false;
  *grammarId = key.left(bar);
  *k = n;
  return true;
}

std::vector<int> searchTitles(const TreeModel& article, const QString& word) {
  std::vector<int> found;
  if (word.isEmpty()) return found;
  // Pre-order walks of each top-level subtree, so hits follow the tree's order. Only nodes whose
  // key holds "|" are matched, case-sensitively and without folding.
  for (int top : article.topLevel())
    for (int node : article.subtree(top)) {
      const TreeNode& t = article.node(node);
      if (t.key.contains(u'|') && t.text.contains(word, Qt::CaseSensitive)) found.push_back(node);
    }
  return found;
}

}  // namespace pellacor

/*
 * Looks English words up in the product's own dictionary and finds the base word of an inflected
 * form. Candidates come from stripping regular endings. Each candidate is kept only if the forms
 * file lists the word among its forms, and it must also have its own dictionary entry. Every
 * lookup opens the dictionary, queries it through the library gateway and closes it again when
 * done.
 */
#include "grammar/word_entry.h"

#include <QByteArray>
#include <optional>

#include "program/gbk_text.h"
#include "program/libraries.h"
#include "wordtools/word_freq_rules.h"

namespace pellacor {

QStringList baseWordCandidates(const QString& word) {
  const QString w = word.trimmed().toLower();
  QStringList out;
  // A candidate is kept only if it has at least two characters, differs from the lowercased word
  // and is not already listed, so the list holds no duplicates and keeps the order of the rules.
  auto add = [&](const QString& stem, const QString& ending = {}) {
    QString c = stem + ending;
    if (c.size() >= 2 && c != w && !out.contains(c)) out << c;
  };
  // The word must be longer than the suffix plus one, so every stem keeps at least two letters;
  // for example "used" minus "ed" gives "us", while "bed" gives nothing.
  auto strip = [&](const char* suffix) -> std::optional<QString> {
    QString s = QLatin1String(suffix);
    if (w.size() > s.size() + 1 && w.endsWith(s)) return w.chopped(s.size());
    return std::nullopt;
  };
  if (auto s = strip("ies")) add(*s, QStringLiteral("y"));
  if (auto s = strip("ied")) add(*s, QStringLiteral("y"));
  if (auto s = strip("es")) add(*s);
  if (auto s = strip("s")) add(*s);
  // Each ending tries the bare stem, the stem plus "e", the stem minus a doubled last letter, and
  // "i" turned into "y".
  for (const char* suffix : {"ed", "ing", "er", "est"}) {
    if (auto s = strip(suffix)) {
      add(*s);
      add(*s, QStringLiteral("e"));
      if (s->size() >= 2 && s->at(s->size() - 1) == s->at(s->size() - 2)) add(s->chopped(1));  // stopped
      if (s->endsWith(u'i')) add(s->chopped(1), QStringLiteral("y"));                          // happier
    }
  }
  if (auto s = strip("d")) add(*s);  // liked
  return out;
}

namespace {

// Owns one dictionary handle for its lifetime. It stays -1 when either path cannot be written in
// GBK or the open call fails; a call whose function is missing also yields -1.
class Dictionary {
 public:
  explicit Dictionary(const QString& installDir) {
    auto idx = toGbk(installDir + QStringLiteral("/dictlib/krvdictec.idx"));
    auto lib = toGbk(installDir + QStringLiteral("/dictlib/krvdictec.lib"));
    if (idx && lib) handle_ = VC_CALL(Corvalis, -1, vcEcDict_Open, idx->constData(), lib->constData(), nullptr);
  }
  ~Dictionary() {
    // Only a positive handle was opened, so only that one is closed.
    if (handle_ > 0) VC_CALL(Corvalis, -1, vcEcDict_Close, handle_);
  }
  DictionaryEntry find(const QString& word) const {
    DictionaryEntry e{word, {}, {}};
    auto w = toGbk(word);
    // Only a search result of exactly 1 counts as a hit; otherwise the entry keeps just the word,
    // and found() is false.
    if (handle_ <= 0 || !w || VC_CALL(Corvalis, -1, vcEcDict_Search, handle_, w->constData(), 0, 0) != 1) return e;
    // The buffers start zeroed and are read back as C strings, so the text ends at the first NUL
    // the library writes.
    QByteArray meaning(6000, '\0'), phonetic(512, '\0');
    VC_CALL(Corvalis, -1, vcEcDict_GetMeanOrPron, handle_, meaning.data(), static_cast<int>(meaning.size()),
            phonetic.data(), static_cast<int>(phonetic.size()));
    e.meaning = fromGbk(meaning.constData()).trimmed();
    // The library's phonetic bytes are turned into IPA for display.
    e.phonetic = wordtools::phoneticToIpa(QByteArray(phonetic.constData()));
    return e;
  }

 private:
  int handle_ = -1;
};

// The inflected forms "word_varys.idx" gives a base word.
QStringList formsOf(const QString& installDir, const QString& base) {
  auto path = toGbk(installDir + QStringLiteral("/word_varys.idx"));
  auto key = toGbk(base);
  if (!path || !key) return {};
  // The library returns how many bytes it wrote; that count is capped at the buffer size before
  // the "|"-separated forms are split apart.
  QByteArray out(1024, '\0');
  int n =
      VC_CALL(Corvalis, -1, vcFindVary, path->constData(), key->constData(), out.data(), static_cast<int>(out.size()));
  if (n <= 0) return {};
  return fromGbk(out.constData(), qMin<qsizetype>(n, out.size())).split(u'|', Qt::SkipEmptyParts);
}

}  // namespace

// The dictionary is opened once and used for both the word and its candidates. The first candidate
// that lists the word among its forms and has an entry becomes the base; if none qualifies, the
// base stays empty.
WordEntry lookUpWord(const QString& installDir, const QString& word) {
  WordEntry result;
  const QString w = word.trimmed();
  Dictionary dict(installDir);
  result.entry = dict.find(w);
  for (const QString& candidate : baseWordCandidates(w)) {
    // The comparison is case-insensitive, so "Cities" still matches "cities" in the forms list.
    if (!formsOf(installDir, candidate).contains(w.toLower(), Qt::CaseInsensitive)) continue;
    DictionaryEntry base = dict.find(candidate);
    if (base.found()) {
      result.base = base;
      break;
    }
  }
  return result;
}

}  // namespace pellacor

// A word's entry in the product's own English-Chinese dictionary ("dictlib/krvdictec"): its
// phonetic in IPA and its meanings, and, for an inflected form, its base word's entry. Shown
// when the context dictionary is not installed.
#pragma once

#include <QString>
#include <QStringList>

namespace pellacor {

struct DictionaryEntry {
  QString word;
  QString phonetic;  // IPA, with its square brackets; empty when the word is not in the dictionary
  QString meaning;
  bool found() const { return !meaning.isEmpty() || !phonetic.isEmpty(); }
};

struct WordEntry {
  DictionaryEntry entry;  // the word itself
  DictionaryEntry base;   // its base word when the word is an inflected form of it
};

// Base words a form may come from by the regular endings (plurals, -ed, -ing, -er, -est).
QStringList baseWordCandidates(const QString& word);

// Looks the word up in installDir's dictionary; the base word is one whose inflected forms in
// "word_varys.idx" hold the word.
WordEntry lookUpWord(const QString& installDir, const QString& word);

}  // namespace pellacor

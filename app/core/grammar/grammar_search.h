// Grammar search without a browser: the visible text of a document as the page's own find sees
// it, every occurrence of a word in all documents, and the title search of the article tree.
// The page script grammar_page.js walks the shown page by the same rule, so the k-th occurrence
// counted here is the k-th occurrence it selects.
#pragma once

#include <QString>
#include <vector>

#include "catalogue/model/tree_model.h"

namespace pellacor {

// The text of an HTML fragment in document order: tags, comments and the content of raw-text
// elements (script, style, title ...) left out, character references decoded, block boundaries
// and every run of white space (no-break space included) as one blank.
QString visibleText(const QString& html);

// The form text is compared in: white space runs as one blank, lower case unit by unit.
QString searchFold(const QString& text);

// Start positions of every occurrence of needle in haystack, overlapping ones included (the
// page's find moves on by one character after each find). Both in searchFold form.
std::vector<int> occurrencesIn(const QString& haystack, const QString& needle);

// Occurrences of word (trimmed, any case) in the visible text of an HTML fragment.
int countOccurrences(const QString& html, const QString& word);

struct GuideDocument {
  QString grammarId;  // between the first "_" and ".htm" of the file name
  QString path;       // the learner's marked copy when there is one, else the installed file
};

// The documents a content search reads: grammarguide/*-*.htm of installDir by name.
std::vector<GuideDocument> guideDocuments(const QString& installDir, const QString& learnerDir);

struct ContentHit {
  QString grammarId;
  int k = 0;  // 1-based occurrence within the document
  QString key() const { return grammarId + u'|' + QString::number(k); }
};

// Every occurrence of word in the documents, in document order; unreadable documents are skipped.
std::vector<ContentHit> searchContent(const std::vector<GuideDocument>& documents, const QString& word);

// The text of a content result node.
QString contentHitCaption(const QString& title, int k);
// A result key "id|k" read back; false when it is not one.
bool parseContentHitKey(const QString& key, QString* grammarId, int* k);

// Article nodes whose text holds word (exact, case-sensitive) and whose key has a point, in tree
// order.
std::vector<int> searchTitles(const TreeModel& article, const QString& word);

}  // namespace pellacor

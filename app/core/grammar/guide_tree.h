// Building the article tree and the grammar product's catalogue from the guide index file
// "grammarguide.txt", one line per node in tree order.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "catalogue/model/tree_model.h"

namespace pellacor {

inline const QString kDigestRootTitle = QStringLiteral("您摘录的题目");
inline const QString kImportRootTitle = QStringLiteral("您导入的题目");
inline const QString kClozeRootTitle = QStringLiteral("自建填空题题库");
inline const QString kOverviewTitle = QStringLiteral("语法总述");

struct GuideLine {
  bool isClass = false;  // the line holds "CLAS" anywhere
  int level = 0;         // characters 5-8, leading digits
  QString title;         // from character 9 up to the "|"
  QString tail;          // "|" and the grammar point id, or empty
  QString grammarId() const { return tail.mid(1); }
};

GuideLine parseGuideLine(const QString& line);

// kind + level (4 digits) + "-" + running number (4 digits) + tail: FILE0003-0042|03-012.
QString guideNodeKey(const GuideLine& line, int runningNumber);
// Characters 5-8 of a key: the level the builder reads back from parents.
int keyLevel(const QString& key);

struct GuideTrees {
  TreeModel article;
  TreeModel catalogue;
  int digestRoot = -1;  // catalogue node of "您摘录的题目", -1 when the file has none
};

// Adds the guide's nodes to both trees. pointCount gives the question count of a point number;
// runningNumber is shared by both trees and advanced for every node added.
void buildGuideTrees(const QStringList& lines, const std::function<int(int)>& pointCount, GuideTrees& trees,
                     int& runningNumber);

// GetContentTitleById: the text of the first article node of the point; its parent's text when
// that is "语法总述"; empty when no node has the point.
QString contentTitleById(const TreeModel& article, const QString& id);
// A node text of the overview of a chapter: "语法总述", with or without its count.
bool isOverviewText(const QString& text);

}  // namespace pellacor

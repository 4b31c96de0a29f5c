/*
 * Turns the guide file's lines into nodes. parseGuideLine splits a fixed-position line,
 * guideNodeKey builds a key that carries the line's level so buildGuideTrees can read a parent's
 * level back from its key, and contentTitleById finds a point's node by the "|id" tail of that
 * key. A single runningNumber counter numbers the nodes of both trees.
 */
#include "grammar/guide_tree.h"

#include "grammar/grammar_id.h"

namespace pellacor {
namespace {

QString fourDigits(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

}  // namespace

GuideLine parseGuideLine(const QString& line) {
  GuideLine g;
  g.isClass = line.contains(QLatin1String("CLAS"));
  // The level is the leading number of characters 5 to 8.
  g.level = leadingNumber(QStringView(line).mid(4, 4));
  QString rest = line.mid(8);
  qsizetype bar = rest.indexOf(u'|');
  if (bar >= 0) {
    g.title = rest.left(bar);
    // The tail keeps its "|", so keys end in "|id" and grammarId() drops just that first
    // character.
    g.tail = rest.mid(bar);
  } else {
    g.title = rest;
  }
  return g;
}

QString guideNodeKey(const GuideLine& line, int runningNumber) {
  // A class line of level 2 with running number 7 and an empty tail gives "CLAS0002-0007".
  return (line.isClass ? QStringLiteral("CLAS") : QStringLiteral("FILE")) + fourDigits(line.level) + u'-' +
         fourDigits(runningNumber) + line.tail;
}

int keyLevel(const QString& key) { return leadingNumber(QStringView(key).mid(4, 4)); }

void buildGuideTrees(const QStringList& lines, const std::function<int(int)>& pointCount, GuideTrees& trees,
                     int& runningNumber) {
  int last = -1;  // the article node added last
  for (const QString& raw : lines) {
    GuideLine line = parseGuideLine(raw);
    int count = 0;
    QString text = line.title;
    if (!line.tail.isEmpty()) {
      count = pointCount(grammarIdNumber(line.grammarId()));
      text += QStringLiteral("(%1题)").arg(count);
    }

    // Catalogue roots go into the catalogue only, yet still use up a running number.
    if (line.level == 1 && (line.title == kDigestRootTitle || line.title == kClozeRootTitle)) {
      int node = trees.catalogue.add(-1, guideNodeKey(line, runningNumber++), line.title, kClosedFolder, kOpenFolder);
      if (line.title == kDigestRootTitle && trees.digestRoot < 0) trees.digestRoot = node;
      last = -1;  // what follows a catalogue root has no article parent
      continue;
    }
    if (line.level == 1 && line.title == kImportRootTitle) {
      last = -1;
      continue;
    }

    int parent = -1;
    if (line.level != 1) {
      // A deeper line that comes before any article node has no parent and is dropped.
      if (last < 0) continue;
      if (line.level > keyLevel(trees.article.node(last).key)) {
        parent = last;
      } else {
        // If the last node is at level 3 and the new line is at level 3, the walk starts at the
        // last node's parent and climbs past every ancestor of level 3 or more, stopping at the
        // first of level 1 or 2.
        parent = trees.article.node(last).parent;
        while (parent >= 0 && keyLevel(trees.article.node(parent).key) >= line.level)
          parent = trees.article.node(parent).parent;
        if (parent < 0) continue;  // no ancestor of a lower level: the line has no place
      }
    }
    QString key = guideNodeKey(line, runningNumber++);
    last = line.isClass ? trees.article.add(parent, key, text, kClosedFolder, kOpenFolder)
                        : trees.article.add(parent, key, text, kBookImage);
    // A level-2 class, or a level-2 point that has questions, also becomes a catalogue root with
    // the same key; that shared key is how the model maps catalogue nodes back to article nodes.
    if (line.level == 2 && (line.isClass || count > 0)) trees.catalogue.add(-1, key, text, kClosedFolder, kOpenFolder);
  }
}

QString contentTitleById(const TreeModel& article, const QString& id) {
  // The "|" prefix restricts the match to the id part of a key.
  int node = article.findKeyContaining(u'|' + id);
  if (node < 0) return {};
  const TreeNode& n = article.node(node);
  // An overview node takes its parent's title, naming the chapter rather than "语法总述".
  if (isOverviewText(n.text) && n.parent >= 0) return article.node(n.parent).text;
  return n.text;
}

bool isOverviewText(const QString& text) {
  // A node with a document carries its question count after the title.
  return text == kOverviewTitle || text.startsWith(kOverviewTitle + u'(');
}

}  // namespace pellacor

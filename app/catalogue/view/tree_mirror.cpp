/*
 * Builds a QTreeWidget from a TreeModel and finds items again by node key. mirrorTree clears the
 * control and adds one item per valid node, storing the key, index and expanded image under the
 * roles from the header. itemOfKey walks every item to find a key. Icons come from the application
 * style.
 */
#include "catalogue/view/tree_mirror.h"

#include <QApplication>
#include <QHash>
#include <QStyle>

namespace pellacor {

QIcon treeImage(int image) {
  QStyle* style = QApplication::style();
  switch (image) {
    case kClosedFolder: return style->standardIcon(QStyle::SP_DirClosedIcon);
    case kOpenFolder: return style->standardIcon(QStyle::SP_DirOpenIcon);
    case kBookImage: return style->standardIcon(QStyle::SP_FileDialogContentsView);
    default: return {};
  }
}

void mirrorTree(QTreeWidget* tree, const TreeModel& model) {
  if (tree == nullptr) return;
  tree->clear();
  // The expand and collapse handlers are connected only once per control, marked by a dynamic
  // property, so repeated rebuilds do not stack up connections.
  if (!tree->property("pellacorMirror").toBool()) {
    tree->setProperty("pellacorMirror", true);
    auto setExpanded = [](QTreeWidgetItem* item, bool expanded) {
      // Only items whose expanded image is the open folder swap icons; other images stay as they
      // are.
      if (item->data(0, kItemExpandedImageRole).toInt() == kOpenFolder)
        item->setIcon(0, treeImage(expanded ? kOpenFolder : kClosedFolder));
    };
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [=](QTreeWidgetItem* i) { setExpanded(i, true); });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, [=](QTreeWidgetItem* i) { setExpanded(i, false); });
  }
  QHash<int, QTreeWidgetItem*> items;
  for (int i = 0; i < model.size(); ++i) {
    if (!model.isValid(i)) continue;
    const TreeNode& n = model.node(i);
    // Parents are looked up among the items made so far. A parent with a higher index, an invalid
    // one, or none at all puts the item at top level.
    QTreeWidgetItem* parent = items.value(n.parent, nullptr);
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, n.text);
    item->setIcon(0, treeImage(n.image));
    item->setData(0, kItemKeyRole, n.key);
    item->setData(0, kItemNodeRole, i);
    item->setData(0, kItemExpandedImageRole, n.expandedImage);
    items.insert(i, item);
  }
}

QTreeWidgetItem* itemOfKey(QTreeWidget* tree, const QString& key) {
  if (tree == nullptr || key.isEmpty()) return nullptr;
  // Pre-order walk over every item; if keys repeat, the first match wins.
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->data(0, kItemKeyRole).toString() == key) return *it;
  return nullptr;
}

}  // namespace pellacor

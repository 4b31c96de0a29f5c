// Shows a plain tree model in a tree control: one item per live node, in the model's order,
// with the node's key and index on the item.
#pragma once

#include <QIcon>
#include <QTreeWidget>

#include "catalogue/model/tree_model.h"

namespace pellacor {

constexpr int kItemKeyRole = Qt::UserRole;
constexpr int kItemNodeRole = Qt::UserRole + 1;
constexpr int kItemExpandedImageRole = Qt::UserRole + 2;

QIcon treeImage(int image);
// Rebuilds the control from the model; folders switch to their open image while expanded.
void mirrorTree(QTreeWidget* tree, const TreeModel& model);
// The item of a node key, or nullptr.
QTreeWidgetItem* itemOfKey(QTreeWidget* tree, const QString& key);

}  // namespace pellacor

/*
 * Keeps tree nodes in a vector that only grows, so a node's index never changes. remove marks a
 * node and its descendants as removed and unlinks the node from its parent's child list. The
 * searches and topLevel scan in the order nodes were added and skip removed ones, while subtree
 * walks child lists.
 */
#include "catalogue/model/tree_model.h"

#include <algorithm>

namespace pellacor {

int TreeModel::add(int parent, const QString& key, const QString& text, int image, int expandedImage) {
  TreeNode n;
  n.key = key;
  n.text = text;
  n.image = image;
  n.expandedImage = expandedImage;
  // A removed or out-of-range parent makes the node top level instead of failing.
  n.parent = isValid(parent) ? parent : -1;
  nodes_.push_back(std::move(n));
  int index = size() - 1;
  // The child link is made after the push so the new index is known.
  if (nodes_[index].parent >= 0) nodes_[nodes_[index].parent].children.push_back(index);
  return index;
}

void TreeModel::remove(int index) {
  if (!isValid(index)) return;
  // subtree builds its list before any node is marked, so the whole branch is marked.
  for (int i : subtree(index)) nodes_[i].removed = true;
  int parent = nodes_[index].parent;
  if (parent >= 0) {
    auto& siblings = nodes_[parent].children;
    // Unlinking keeps later walks from reaching the branch through the parent.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), index), siblings.end());
  }
}

int TreeModel::findKeyContaining(const QString& part, Qt::CaseSensitivity cs) const {
  for (int i = 0; i < size(); ++i)
    if (!nodes_[i].removed && nodes_[i].key.contains(part, cs)) return i;
  return -1;
}

int TreeModel::findKey(const QString& key) const {
  for (int i = 0; i < size(); ++i)
    if (!nodes_[i].removed && nodes_[i].key == key) return i;
  return -1;
}

int TreeModel::findText(const QString& text) const {
  for (int i = 0; i < size(); ++i)
    if (!nodes_[i].removed && nodes_[i].text == text) return i;
  return -1;
}

std::vector<int> TreeModel::topLevel() const {
  std::vector<int> out;
  for (int i = 0; i < size(); ++i)
    if (!nodes_[i].removed && nodes_[i].parent < 0) out.push_back(i);
  return out;
}

// Depth-first with a stack, children pushed in reverse so they pop in added order: for children 4
// then 7, 7 is pushed first and 4 is visited first. Removed children are no longer in any child
// list, so they never appear.
std::vector<int> TreeModel::subtree(int index) const {
  std::vector<int> out;
  if (!isValid(index)) return out;
  std::vector<int> stack{index};
  while (!stack.empty()) {
    int i = stack.back();
    stack.pop_back();
    out.push_back(i);
    const auto& c = nodes_[i].children;
    for (auto it = c.rbegin(); it != c.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

}  // namespace pellacor

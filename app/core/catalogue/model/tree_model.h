// A plain tree of keyed nodes in the order they were added: the data behind the catalogue and
// the article tree. Windows mirror it into their tree controls; the rules work on it alone.
#pragma once

#include <QString>
#include <vector>

namespace pellacor {

// Images of the trees' image list.
enum TreeImage { kNoImage = 0, kClosedFolder = 1, kOpenFolder = 2, kBookImage = 3 };

struct TreeNode {
  QString key;
  QString text;
  int image = kNoImage;
  int expandedImage = kNoImage;
  int parent = -1;
  std::vector<int> children;
  bool removed = false;
};

class TreeModel {
 public:
  // Adds a node as the last child of parent (-1: top level); returns its index.
  int add(int parent, const QString& key, const QString& text, int image, int expandedImage = kNoImage);
  // Removes a node with its descendants. Indexes of other nodes stay valid.
  void remove(int index);
  void clear() { nodes_.clear(); }

  bool isValid(int index) const { return index >= 0 && index < size() && !nodes_[index].removed; }
  int size() const { return static_cast<int>(nodes_.size()); }
  const TreeNode& node(int index) const { return nodes_[index]; }
  void setText(int index, const QString& text) { nodes_[index].text = text; }

  // The first live node (in the order nodes were added) whose key holds part, or -1.
  int findKeyContaining(const QString& part, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
  int findKey(const QString& key) const;
  int findText(const QString& text) const;
  std::vector<int> topLevel() const;
  // The node and its live descendants, parents before children.
  std::vector<int> subtree(int index) const;

 private:
  std::vector<TreeNode> nodes_;
};

}  // namespace pellacor

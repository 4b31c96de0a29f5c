// The grammar product's question index held in memory: which grammar point each question
// belongs to, the counts shown in the trees and the points collected under a node.
#pragma once

#include <unordered_map>
#include <vector>

#include "catalogue/model/tree_model.h"
#include "corvalis2013.h"

namespace pellacor {

class QuestionIndex {
 public:
  QuestionIndex() = default;
  explicit QuestionIndex(std::vector<QtIdxEntry> entries);

  const std::vector<QtIdxEntry>& entries() const { return entries_; }
  int size() const { return static_cast<int>(entries_.size()); }

  // GetQtNumByGrammarId: questions whose grammar code, typical bit cleared, is the point number.
  int countForPoint(int number) const;
  // Question numbers (positions in the index) that belong to any of the points.
  std::vector<int> questionsOfPoints(const std::vector<int>& numbers) const;

 private:
  std::vector<QtIdxEntry> entries_;
  std::unordered_map<int, int> perPoint_;  // point number -> questions; the trees ask once per node
};

// GetAllGrammarId: the grammar point numbers of a node and its descendants, parents first.
std::vector<int> grammarNumbersUnder(const TreeModel& tree, int node);

// The question count of a catalogue category: the counts of every point under the article node.
int questionCountUnder(const TreeModel& article, int node, const QuestionIndex& index);

}  // namespace pellacor

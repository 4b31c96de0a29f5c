/*
 * Counts the questions of each grammar point once, at construction, so the trees can look a count
 * up per node. It also maps point numbers back to question positions, and its free functions
 * gather a subtree's point numbers and add up their counts.
 */
#include "grammar/question_index.h"

#include <unordered_set>

#include "grammar/grammar_id.h"

namespace pellacor {

QuestionIndex::QuestionIndex(std::vector<QtIdxEntry> entries) : entries_(std::move(entries)) {
  // grammarCodePoint drops the typical bit, so a typical question and a plain question of the same
  // point share one count.
  for (const auto& e : entries_) ++perPoint_[grammarCodePoint(e.grammarCode)];
}

int QuestionIndex::countForPoint(int number) const {
  auto it = perPoint_.find(number);
  return it == perPoint_.end() ? 0 : it->second;
}

std::vector<int> QuestionIndex::questionsOfPoints(const std::vector<int>& numbers) const {
  std::unordered_set<int> wanted(numbers.begin(), numbers.end());
  std::vector<int> out;
  for (int i = 0; i < size(); ++i)
    if (wanted.count(grammarCodePoint(entries_[i].grammarCode))) out.push_back(i);
  return out;
}

std::vector<int> grammarNumbersUnder(const TreeModel& tree, int node) {
  std::vector<int> out;
  for (int i : tree.subtree(node)) {
    int number = keyGrammarNumber(tree.node(i).key);
    if (number != -1) out.push_back(number);
  }
  return out;
}

int questionCountUnder(const TreeModel& article, int node, const QuestionIndex& index) {
  int n = 0;
  for (int number : grammarNumbersUnder(article, node)) n += index.countForPoint(number);
  return n;
}

}  // namespace pellacor

// The ids of the grammar points the learner has visited, with back and forward.
#pragma once

#include <QString>
#include <array>

namespace pellacor {

class GrammarHistory {
 public:
  static constexpr int kSize = 381;

  // A newly opened point: stored after the current one unless it is the current one; forward
  // entries are dropped. When full, the last entry is overwritten.
  void visit(const QString& id);
  // Moves one step; false (and nothing changes) at either end.
  bool back();
  bool forward();

  bool canBack() const { return pos_ >= 1; }
  bool canForward() const { return pos_ < count_ - 1; }
  QString current() const { return pos_ >= 0 ? ids_[pos_] : QString(); }
  int pos() const { return pos_; }
  int count() const { return count_; }

 private:
  std::array<QString, kSize> ids_;
  int pos_ = -1;
  int count_ = 0;
};

}  // namespace pellacor

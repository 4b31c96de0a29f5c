/*
 * Keeps visited grammar point ids in a fixed array with a current position and a count. Visiting
 * writes after the current point and cuts the count there, so forward history is lost; back and
 * forward only move the position inside the count.
 */
#include "grammar/grammar_history.h"

namespace pellacor {

void GrammarHistory::visit(const QString& id) {
  // Reopening the current point changes nothing.
  if (pos_ >= 0 && ids_[pos_] == id) return;
  // At the last slot the position stays put, so the newest visit overwrites the last entry.
  if (pos_ < kSize - 1) ++pos_;
  ids_[pos_] = id;
  count_ = pos_ + 1;
}

bool GrammarHistory::back() {
  if (pos_ < 1) return false;
  --pos_;
  return true;
}

bool GrammarHistory::forward() {
  if (pos_ >= count_ - 1) return false;
  ++pos_;
  return true;
}

}  // namespace pellacor

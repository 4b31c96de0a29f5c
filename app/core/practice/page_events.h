// Page events of the question page, told apart by the clicked element's id, name and value.
// The ids are those the engine renders: "Degree"+k (name n-degree), "Digest"+n-k-c,
// "Delete"+n, "Modify"+n-k, "ShowAnswer"+n-k, "ToSenthra"+n-k-c, "GrmLnk"+n_CC-PPP,
// "CmtEdit"+n, and the radio buttons named "radio"+k with the letter as value.
#pragma once

#include <QString>

namespace pellacor::practice {

enum class PageAction {
  None,           // nothing to do
  CancelDefault,  // context menu or key: suppress the view's own action
  Degree,         // degree menu for question n
  Digest,         // extract question n
  Delete,         // toggle deletion of question n
  Modify,         // edit question n at position k (1-based)
  ShowAnswer,     // reveal the answer at position k (1-based)
  ToSentence,     // hand the sentence of question n, position k, correct cell c over
  GrammarLink,    // go to grammar point `grammarId`
  CommentEdit,    // edit the note of question n
  Pick,           // answer `choice` (1 = A) picked at position k (1-based)
};

struct PageEvent {
  PageAction action = PageAction::None;
  int n = -1;      // question number in the library
  int k = -1;      // page position, 1-based
  int c = -1;      // choice index, 0-based
  int choice = 0;  // picked answer, 1 = A .. 5 = E
  QString grammarId;
};

// `type` is the DOM event type ("mousedown", "contextmenu", ...); `isRadio` says whether the
// element is a radio input. Malformed ids give PageAction::None.
PageEvent parsePageEvent(const QString& type, const QString& id, const QString& name, const QString& value,
                         bool isRadio);

}  // namespace pellacor::practice

/*
 * Turns a DOM event on the question page into a PageEvent. The element's id prefix picks the
 * action, and the numbers after the prefix fill n, k and c. Context menus and key presses are only
 * cancelled. A change event counts only for radio buttons. Anything malformed keeps the default
 * action None.
 */
#include "page_events.h"

#include <QStringList>

namespace pellacor::practice {
namespace {

// A non-negative decimal number, or -1.
int number(QStringView s) {
  // More than nine digits could overflow int, so such input is refused instead of converted.
  if (s.isEmpty() || s.size() > 9) return -1;
  // The unicode() > '9' test excludes digits from other scripts that isDigit accepts. Only ASCII 0
  // to 9 pass.
  for (QChar ch : s)
    if (!ch.isDigit() || ch.unicode() > '9') return -1;
  return s.toInt();
}

// The numbers of "a-b-c" after `prefix`.
QList<int> dashNumbers(const QString& id, qsizetype prefix) {
  QList<int> out;
  for (const QString& part : id.mid(prefix).split(u'-')) out << number(part);
  return out;
}

bool allValid(const QList<int>& v, qsizetype count) {
  if (v.size() != count) return false;
  for (int x : v)
    if (x < 0) return false;
  return true;
}

}  // namespace

PageEvent parsePageEvent(const QString& type, const QString& id, const QString& name, const QString& value,
                         bool isRadio) {
  PageEvent e;
  // These return before the id is examined, whatever element was hit.
  if (type == u"contextmenu" || type == u"keydown") {
    e.action = PageAction::CancelDefault;
    return e;
  }
  // A change on a non-radio element is ignored. A mousedown on a radio is also ignored, since only
  // change reaches the radio branch.
  if (type == u"change" && !isRadio) return e;
  if (type != u"mousedown" && type != u"change") return e;

  if (isRadio) {
    // For example, name "radio3" with value "B" gives k = 3 and choice = 2. The position must be
    // at least 1 and the letter must be one of A to E.
    const int k = name.startsWith(u"radio") ? number(QStringView(name).mid(5)) : -1;
    if (k < 1 || value.size() != 1 || value[0] < u'A' || value[0] > u'E') return e;
    e.action = PageAction::Pick;
    e.k = k;
    e.choice = value[0].unicode() - 'A' + 1;
    return e;
  }
  // For example, id "Degree3" with name "12-degree" gives k = 3 and n = 12. The number in the name
  // is taken from the text before its first "-".
  if (id.startsWith(u"Degree")) {
    e.k = number(QStringView(id).mid(6));
    e.n = number(QStringView(name).left(name.indexOf(u'-')));
    if (e.n >= 0 && e.k >= 1) e.action = PageAction::Degree;
  } else if (id.startsWith(u"Digest")) {
    const QList<int> v = dashNumbers(id, 6);
    // The aggregate fills action, n, k, c, choice and grammarId in that order. So "Digest12-3-0"
    // gives n = 12, k = 3, c = 0.
    if (allValid(v, 3)) e = {PageAction::Digest, v[0], v[1], v[2], 0, {}};
  } else if (id.startsWith(u"Delete")) {
    e.n = number(QStringView(id).mid(6));
    if (e.n >= 0) e.action = PageAction::Delete;
  } else if (id.startsWith(u"Modify")) {
    const QList<int> v = dashNumbers(id, 6);
    if (allValid(v, 2) && v[1] >= 1) e = {PageAction::Modify, v[0], v[1], -1, 0, {}};
  } else if (id.startsWith(u"ShowAnswer")) {
    const QList<int> v = dashNumbers(id, 10);
    if (allValid(v, 2) && v[1] >= 1) e = {PageAction::ShowAnswer, v[0], v[1], -1, 0, {}};
  } else if (id.startsWith(u"ToSenthra")) {
    const QList<int> v = dashNumbers(id, 9);
    if (allValid(v, 3) && v[1] >= 1) e = {PageAction::ToSentence, v[0], v[1], v[2], 0, {}};
  } else if (id.startsWith(u"GrmLnk")) {
    // For example, "GrmLnk12_01-003" gives n = 12 and grammar id "01-003". The id is the six
    // characters after the first "_", with "-" as its third character.
    const qsizetype us = id.indexOf(u'_');
    const int n = us < 0 ? -1 : number(QStringView(id).mid(6, us - 6));
    const QString gid = us < 0 ? QString() : id.mid(us + 1, 6);
    if (n >= 0 && gid.size() == 6 && gid[2] == u'-') e = {PageAction::GrammarLink, n, -1, -1, 0, gid};
  } else if (id.startsWith(u"CmtEdit")) {
    e.n = number(QStringView(id).mid(7));
    if (e.n >= 0) e.action = PageAction::CommentEdit;
  }
  return e;
}

}  // namespace pellacor::practice

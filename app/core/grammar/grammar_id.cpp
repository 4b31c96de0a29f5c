/*
 * Turns grammar point ids such as "03-012" into numbers such as 3012 and back, and reads the point
 * number and tail from tree keys that hold "|".
 */
#include "grammar/grammar_id.h"

namespace pellacor {

int leadingNumber(QStringView s) {
  int i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  int value = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    // Once the value passes 100000000 further digits are ignored, so the multiply can't overflow;
    // "  12x" gives 12.
    if (value > 100000000) break;
    value = value * 10 + (s[i].unicode() - u'0');
  }
  return value;
}

int grammarIdNumber(const QString& id) {
  // "03-012": the first two characters give 3, the last three give 12, so 3 × 1000 + 12 = 3012.
  return leadingNumber(QStringView(id).left(2)) * 1000 + leadingNumber(QStringView(id).right(3));
}

QString grammarIdText(int number) {
  return QStringLiteral("%1-%2")
      .arg(number / 1000, 2, 10, QLatin1Char('0'))
      .arg(number % 1000, 3, 10, QLatin1Char('0'));
}

int keyGrammarNumber(const QString& key) {
  qsizetype bar = key.indexOf(u'|');
  if (bar < 0) return -1;
  QStringView tail = QStringView(key).mid(bar + 1);
  // For a tail "03-012", left(2) gives 3 and mid(3, 3), skipping the separator, gives 12.
  return leadingNumber(tail.left(2)) * 1000 + leadingNumber(tail.mid(3, 3));
}

QString keyTail(const QString& key) {
  qsizetype bar = key.indexOf(u'|');
  return bar < 0 ? QString() : key.mid(bar + 1);
}

}  // namespace pellacor

/*
 * Turns stored setting text into ints and booleans. When the text is neither a number nor
 * "true"/"false", the caller's default is returned.
 */
#include "settings_store.h"

namespace pellacor::practice {

bool settingIsTrue(const QString& text, bool defaultValue) {
  const QString t = text.trimmed();
  if (t.compare(u"true", Qt::CaseInsensitive) == 0) return true;
  if (t.compare(u"false", Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const int v = t.toInt(&ok);
  // Any parsed integer counts, so "2" gives true, while " yes " trims to "yes" and falls back to
  // the default.
  return ok ? v != 0 : defaultValue;
}

int SettingsStore::readInt(const QString& key, int defaultValue) const {
  bool ok = false;
  const int v = read(key, QString::number(defaultValue)).trimmed().toInt(&ok);
  return ok ? v : defaultValue;
}

bool SettingsStore::readBool(const QString& key, bool defaultValue) const {
  return settingIsTrue(read(key, defaultValue ? QStringLiteral("1") : QStringLiteral("0")), defaultValue);
}

}  // namespace pellacor::practice

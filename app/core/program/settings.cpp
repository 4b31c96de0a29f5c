#include "program/settings.h"

#include <QSettings>

#include "practice/settings_store.h"
#include "program/program_state.h"

namespace pellacor {
namespace {

QString settingsKey(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

}  // namespace

QString readSetting(const QString& app, const QString& section, const QString& key, const QString& def) {
  QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("pellacor"), app);
  return s.value(settingsKey(section, key), def).toString();
}

bool writeSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
  QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("pellacor"), app);
  const QString name = settingsKey(section, key);
  // A value already stored is not written again: every start stores the same locations and
  // learner, and each write waits for the disk.
  if (s.status() == QSettings::NoError && s.contains(name) && s.value(name).toString() == value) return true;
  s.setValue(name, value);
  s.sync();  // written at once: nothing is cached between runs
  return s.status() == QSettings::NoError;
}

QString ReadUserSetting(const QString& key, const QString& def) {
  return readSetting(programState().SettingsAppName, QStringLiteral("user"), key, def);
}

bool SaveUserSetting(const QString& key, const QString& value) {
  return writeSetting(programState().SettingsAppName, QStringLiteral("user"), key, value);
}

bool settingFlag(const QString& value, bool def) { return practice::settingIsTrue(value, def); }

}  // namespace pellacor

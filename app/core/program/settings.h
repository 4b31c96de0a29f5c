// Per-user settings: strings addressed by application, section and key. Each application is one
// INI file in the user's config folder (pellacor/<application>.ini), so sibling programs can
// read the location values under "Pellacor".
#pragma once

#include <QString>

namespace pellacor {

inline const QString kLocationApp = QStringLiteral("Pellacor");

QString readSetting(const QString& app, const QString& section, const QString& key, const QString& def = {});
// False when the value could not be stored.
bool writeSetting(const QString& app, const QString& section, const QString& key, const QString& value);

// Section "user" of the program's settings application (line 4 of the content index file).
QString ReadUserSetting(const QString& key, const QString& def = {});
bool SaveUserSetting(const QString& key, const QString& value);

// A stored boolean: "1", "-1", "True"/"true" are true; a missing value gives def.
bool settingFlag(const QString& value, bool def);

}  // namespace pellacor

// The per-user settings the practice windows read and write ("user" section of the program).
#pragma once

#include <QString>

namespace pellacor::practice {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual QString read(const QString& key, const QString& defaultValue) const = 0;
  virtual void save(const QString& key, const QString& value) = 0;

  // Numbers are kept as decimal text, booleans as "0"/"1" or "True"/"False".
  int readInt(const QString& key, int defaultValue) const;
  bool readBool(const QString& key, bool defaultValue) const;
  void saveInt(const QString& key, int value) { save(key, QString::number(value)); }
};

// Text of a setting taken as a boolean: "True"/"False" (any case) or a number, non-zero = true.
bool settingIsTrue(const QString& text, bool defaultValue);

}  // namespace pellacor::practice

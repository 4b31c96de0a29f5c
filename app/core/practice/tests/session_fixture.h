// A scratch installation and learner folder with small libraries, for the session tests.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <map>
#include <string>
#include <vector>

#include "corvalis2013.h"
#include "corvalis_engine.h"
#include "fixtures.h"
#include "int_array_file.h"
#include "practice_session.h"
#include "settings_store.h"

namespace pellacor::practice::testing {

using corvalis::testing::Question;
using corvalis::testing::sampleQuestions;

// Settings kept in memory.
class MemorySettings : public SettingsStore {
 public:
  QString read(const QString& key, const QString& def) const override {
    auto it = values.find(key);
    return it == values.end() ? def : it->second;
  }
  void save(const QString& key, const QString& value) override { values[key] = value; }
  std::map<QString, QString> values;
};

class SessionTest : public ::testing::Test {
 protected:
  // The product mode of the engine, which the session and the fixtures share.
  static void setMode(int mode) { vcSetProductMode(mode); }
  void SetUp() override {
    setMode(5);
    install = QString::fromStdString(dir_.path()) + "/install";
    learner = QString::fromStdString(dir_.path()) + "/learner.ile";
    QDir().mkpath(install + "/lib");
    QDir().mkpath(learner + "/userbook_choice");
  }
  void TearDown() override { setMode(5); }

  SessionContext context(int mode = 5) const { return {mode, install, learner, "dedevir.dat.cmt", {}}; }

  // A scrambled library lib/<name>.dat with its index lib/<name>.idx.
  void writeLib(const QString& name, const std::vector<Question>& qs) {
    corvalis::testing::writeLibrary((install + "/lib/" + name + ".dat").toStdString(), qs, true);
    std::string idx;
    for (const Question& q : qs) {
      int32_t e[3] = {0, q.qtClass, q.grammarCode};
      idx.append(reinterpret_cast<const char*>(e), sizeof e);
    }
    corvalis::testing::writeBytes((install + "/lib/" + name + ".idx").toStdString(), idx);
  }
  // An imported library userbook_choice/<name>.imp (plain records).
  QString writeImport(const QString& name, const std::vector<Question>& qs) {
    const QString path = learner + "/userbook_choice/" + name + ".imp";
    corvalis::testing::writeLibrary(path.toStdString(), qs, false);
    return path;
  }
  QString book(const QString& file) const { return learner + "/userbook_choice/" + file; }
  QString progressPath(const QString& libFileName) const { return learner + "/" + libFileName + ".qtag"; }

  // Loads the whole library "lib/lib.dat" for practice (all questions, done range 2).
  int loadAll(PracticeSession& s, int enough = 100000) {
    return s.loadChoiceQuiz("", "lib/lib.dat", "lib/lib.idx", {}, -1, -1, 2, enough, false);
  }

  corvalis::testing::TempDir dir_;
  QString install, learner;
  CorvalisEngine engine;
};

}  // namespace pellacor::practice::testing

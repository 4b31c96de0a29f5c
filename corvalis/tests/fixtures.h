// Small helpers the engine's tests share: a scratch folder and hand-made library files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "qtlib/record.h"

namespace corvalis::testing {

// A fresh folder per test, removed afterwards; the registry store is pointed into it too.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/corvalis-test-XXXXXX";
    path_ = mkdtemp(tmpl);
    setenv("XDG_CONFIG_HOME", (path_ + "/config").c_str(), 1);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct Question {
  std::string stem;
  std::vector<std::string> choices;
  int answer = 0;
  std::string comment;
  int qtClass = 1;
  int grammarCode = 1001;
  int difficulty = 1;
};

inline ChoiceQtRecord makeRecord(const Question& q) {
  ChoiceQtRecord r{};
  std::memcpy(r.stem, q.stem.data(), std::min<size_t>(q.stem.size(), kStemSize - 1));
  for (size_t k = 0; k < q.choices.size() && k < kMaxChoices; ++k)
    std::memcpy(r.choices[k], q.choices[k].data(), std::min<size_t>(q.choices[k].size(), kChoiceSlot - 1));
  std::memcpy(r.comment, q.comment.data(), std::min<size_t>(q.comment.size(), kCommentSize));
  r.answer = q.answer;
  r.difficulty = q.difficulty;
  r.choiceCount = static_cast<int32_t>(q.choices.size());
  r.qtClass = q.qtClass;
  r.grammarCode = q.grammarCode;
  return r;
}

// Writes a library file as the engine stores it (scrambled by offset when asked).
inline void writeLibrary(const std::string& path, const std::vector<Question>& qs, bool scrambled) {
  std::string bytes;
  for (size_t n = 0; n < qs.size(); ++n) {
    ChoiceQtRecord r = makeRecord(qs[n]);
    if (scrambled) scrambleAt(&r, kRecordSize, n * kRecordSize);
    bytes.append(reinterpret_cast<const char*>(&r), kRecordSize);
  }
  writeBytes(path, bytes);
}

// n simple questions: "Question i", four choices, answer i % 4.
inline std::vector<Question> sampleQuestions(int n) {
  std::vector<Question> qs;
  for (int i = 0; i < n; ++i)
    qs.push_back({"Question " + std::to_string(i),
                  {"a" + std::to_string(i), "b", "c", "d"},
                  i % 4,
                  "Comment " + std::to_string(i),
                  1 + i % 13,
                  1001 + i % 7,
                  1});
  return qs;
}

}  // namespace corvalis::testing

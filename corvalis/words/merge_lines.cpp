// The meaning-length rule of the word-frequency export: a meaning goes on one line, and a long
// one loses its last line rather than being cut inside a sense.
#include <cstring>

#include "corvalis2013.h"

extern "C" {

int vcMergeLines(char* text, int limit) {
  if (text == nullptr) return 0;
  size_t out = 0;
  long lastBreak = -1;  // where the last run of line breaks now stands, as one blank
  bool inRun = false;
  for (size_t i = 0; text[i] != '\0'; ++i) {
    bool lineBreak = text[i] == '\r' || text[i] == '\n';
    if (lineBreak && !inRun) {
      lastBreak = static_cast<long>(out);
      text[out++] = ' ';
    } else if (!lineBreak) {
      text[out++] = text[i];
    }
    inRun = lineBreak;
  }
  text[out] = '\0';
  if (static_cast<long>(out) > limit) {
    out = lastBreak >= 0 ? static_cast<size_t>(lastBreak) : 0;
    text[out] = '\0';
  }
  return static_cast<int>(out);
}

}  // extern "C"

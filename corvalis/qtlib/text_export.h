// The per-question text writer shared by the text export and the import's duplicate report.
#pragma once

#include <string>

#include "qtlib/record.h"

namespace corvalis {

enum class ExportStyle { Original, Fill, Sentence };

// "opExportOri" and "opExportFill" by name; every other key is the sentence style.
ExportStyle exportStyle(const char* key);

// Appends one question with CR LF line ends. number -1 writes no number.
void writeQuestionText(std::string& out, const ChoiceQtRecord& r, bool withAnswer, bool withComment, bool keepMark,
                       long long number, ExportStyle style);

}  // namespace corvalis

/*
 * Runs one import from the learner's text file into a learner book through the engine's validate,
 * convert and add calls; convert runs only when answers are kept apart. The file is opened,
 * limited in size, converted to GBK and saved as a scratch copy under the install folder. Every
 * path and the mark are then converted to GBK. Each stage is reported to the optional callback
 * before it starts. The outcome's kind tells the dialog where the message belongs: a plain
 * problem, a format problem for the checker window, an outright failure, or a finish with counts.
 */
#include "catalogue/import/question_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "program/gbk_text.h"
#include "program/learner_files.h"
#include "program/libraries.h"

namespace pellacor::import {
namespace {

// The capacity handed to the engine. Buffers hold one more zero byte, so a message that fills the
// capacity still ends in zero.
constexpr int kMessageCapacity = 2000;

ImportOutcome outcome(ImportOutcome::Kind kind, const QString& message) {
  ImportOutcome o;
  o.kind = kind;
  o.message = message;
  return o;
}

// The checker's message up to its terminating zero.
QString messageOf(const QByteArray& buffer) { return fromGbk(buffer.constData()); }

}  // namespace

ImportEngine ImportEngine::bound() {
  return {VC_CORVALIS(vcChoiceQtFile_IsValidQtTxtFile), VC_CORVALIS(vcChoiceQtFile_ConvertQtAnswerFile),
          VC_CORVALIS(vcChoiceQtFile_AddQtTextFile)};
}

// Books live in the learner's userbook folder with the ".imp" extension.
QString bookPathOf(const QString& learnerDir, const QString& bookName) {
  return userbookDir(learnerDir) + u'/' + bookName + QStringLiteral(".imp");
}

ImportOutcome runImport(const ImportRequest& request, const ImportEngine& engine,
                        const std::function<void(ImportStage)>& stage) {
  using Kind = ImportOutcome::Kind;
  auto report = [&](ImportStage s) {
    if (stage) stage(s);
  };
  // An incomplete engine fails before any file is touched.
  if (!engine.complete()) return outcome(Kind::Failed, kImportFailed);

  // The learner's file is copied as GBK into the scratch folder: the engine reads GBK text
  // and GBK paths, and the learner's own path need not be expressible in GBK.
  report(ImportStage::Reading);
  QFile source(request.textFile);
  if (!source.open(QIODevice::ReadOnly)) return outcome(Kind::Problem, kCannotRead.arg(request.textFile));
  // The size is checked before reading, so an oversized file is never loaded.
  if (source.size() > kMaxImportTextBytes)
    return outcome(Kind::Problem, kTooLarge.arg(QDir::toNativeSeparators(request.textFile)));
  const GbkText text = toGbkText(source.readAll());
  source.close();
  if (!text.problem.isEmpty()) return outcome(text.formatProblem ? Kind::FormatProblem : Kind::Problem, text.problem);

  const QString scratch = request.installDir + QStringLiteral("/alltmpfile");
  QDir().mkpath(scratch);
  const QString copy = request.installDir + u'/' + kTextCopy;
  QSaveFile out(copy);
  // QSaveFile replaces the copy only on commit; a failed open, a short write or a failed commit
  // stops the import.
  if (!out.open(QIODevice::WriteOnly) || out.write(text.bytes) != text.bytes.size() || !out.commit())
    return outcome(Kind::Failed, kScratchFailed.arg(copy));
  const QString converted = request.installDir + u'/' + kConverted;
  const QString reportPath = request.installDir + u'/' + kRepeatReport;
  const QString bookPath = bookPathOf(request.learnerDir, request.bookName);
  QDir().mkpath(QFileInfo(bookPath).path());
  auto copyGbk = toGbk(copy);
  auto convertedGbk = toGbk(converted);
  auto reportGbk = toGbk(reportPath);
  auto bookGbk = toGbk(bookPath);
  auto markGbk = toGbk(request.mark);
  // A scratch path GBK cannot express is reported as a scratch failure; a book path or mark it
  // cannot express is reported as a general import failure.
  if (!copyGbk || !convertedGbk || !reportGbk) return outcome(Kind::Failed, kScratchFailed.arg(copy));
  if (!bookGbk || !markGbk) return outcome(Kind::Failed, kImportFailed);

  report(ImportStage::Checking);
  QByteArray message(kMessageCapacity + 1, '\0');
  // A result of -1 from the checker is a refusal: an empty message means the copy could not be
  // opened, and any other message goes to the format window.
  if (engine.validate(copyGbk->constData(), message.data(), kMessageCapacity, request.answersApart ? 1 : 0) == -1) {
    QString m = messageOf(message);
    return m.isEmpty() ? outcome(Kind::Problem, kOpenError) : outcome(Kind::FormatProblem, m);
  }

  QByteArray toImport = *copyGbk;
  if (request.answersApart) {
    report(ImportStage::Converting);
    message.fill('\0');
    // From convert, -1 is an open error and 0 a format problem with the checker's message; any
    // other value continues with the converted file.
    int n = engine.convert(copyGbk->constData(), convertedGbk->constData(), message.data(), kMessageCapacity);
    if (n == -1) return outcome(Kind::Problem, kOpenError);
    if (n == 0) return outcome(Kind::FormatProblem, messageOf(message));
    toImport = *convertedGbk;
  }

  report(ImportStage::Importing);
  ImportOutcome o;
  o.bookPath = bookPath;
  // Recorded before add runs, so it tells whether the book existed beforehand.
  o.newBook = !QFileInfo::exists(bookPath);
  // The duplicate-report path is passed only when repeated questions are skipped; otherwise the
  // engine gets null.
  int result = engine.add(bookGbk->constData(), toImport.constData(), 0, markGbk->constData(),
                          request.skipRepeated ? reportGbk->constData() : nullptr);
  if (result == -1) return outcome(Kind::Failed, kImportFailed);
  o.kind = Kind::Finished;
  // Any result other than -1 is split into stored and duplicate counts.
  o.count = splitImportResult(result);
  o.message = importedMessage(o.count);
  if (request.skipRepeated) o.reportPath = reportPath;
  return o;
}

}  // namespace pellacor::import

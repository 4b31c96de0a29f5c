#include "program/gbk_text.h"

#include <cstring>

#include "gbk.h"

namespace pellacor {

std::optional<QByteArray> toGbk(const QString& text) {
  auto gbk = utf8ToGbk(text.toStdString());
  if (!gbk) return std::nullopt;
  return QByteArray(gbk->data(), static_cast<qsizetype>(gbk->size()));
}

QString fromGbk(const char* gbk, qsizetype size) {
  if (gbk == nullptr) return {};
  qsizetype n = size < 0 ? static_cast<qsizetype>(std::strlen(gbk)) : size;
  const void* zero = std::memchr(gbk, 0, static_cast<size_t>(n));
  if (zero != nullptr) n = static_cast<const char*>(zero) - gbk;
  std::string_view bytes(gbk, static_cast<size_t>(n));
  if (auto utf8 = gbkToUtf8(bytes)) return QString::fromStdString(*utf8);
  // Not valid GBK as a whole: decode what can be decoded, character by character. A lead byte
  // takes the next byte only when that byte can follow it, so a damaged field never swallows
  // the "<" or quote after it; a pair that is still not GBK is one replacement character.
  QString out;
  for (size_t i = 0; i < bytes.size();) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const bool pair = byte(i) >= 0x81 && byte(i) <= 0xFE && i + 1 < bytes.size() && byte(i + 1) >= 0x40 &&
                      byte(i + 1) <= 0xFE && byte(i + 1) != 0x7F;
    const size_t len = pair ? 2 : 1;
    auto piece = gbkToUtf8(bytes.substr(i, len));
    out += piece ? QString::fromStdString(*piece) : QString(QChar::ReplacementCharacter);
    i += len;
  }
  return out;
}

QString decodePageText(const QByteArray& bytes) {
  QString utf8 = QString::fromUtf8(bytes);
  if (!utf8.contains(QChar::ReplacementCharacter)) return utf8;
  return fromGbk(bytes.constData(), bytes.size());
}

}  // namespace pellacor

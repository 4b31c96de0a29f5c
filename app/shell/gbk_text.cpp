/*
 * Converts between Qt strings and GBK bytes through gbk.h's UTF-8 converters; decoding stops at
 * the first zero byte and, if the whole input is not valid GBK, falls back to decoding piece by
 * piece.
 */
#include "shell/gbk_text.h"

#include <cstring>

#include "gbk.h"

namespace pellacor {

// Empty optional when the text cannot be converted to GBK.
std::optional<QByteArray> toGbk(const QString& text) {
  auto gbk = utf8ToGbk(text.toStdString());
  if (!gbk) return std::nullopt;
  return QByteArray(gbk->data(), static_cast<qsizetype>(gbk->size()));
}

QString fromGbk(const char* gbk, qsizetype size) {
  if (gbk == nullptr) return {};
  // A negative size means the input runs up to its terminating zero.
  qsizetype n = size < 0 ? static_cast<qsizetype>(std::strlen(gbk)) : size;
  const void* zero = std::memchr(gbk, 0, static_cast<size_t>(n));
  if (zero != nullptr) n = static_cast<const char*>(zero) - gbk;
  std::string_view bytes(gbk, static_cast<size_t>(n));
  if (auto utf8 = gbkToUtf8(bytes)) return QString::fromStdString(*utf8);
  // Not valid GBK as a whole: decode what can be decoded, character by character.
  QString out;
  for (size_t i = 0; i < bytes.size();) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    // A GBK lead byte with a byte after it is tried as a pair; a lead byte at the very end is
    // tried alone.
    size_t len = (c >= 0x81 && c <= 0xFE && i + 1 < bytes.size()) ? 2 : 1;
    auto piece = gbkToUtf8(bytes.substr(i, len));
    // Each piece that fails to decode becomes one replacement character.
    out += piece ? QString::fromStdString(*piece) : QString(QChar::ReplacementCharacter);
    i += len;
  }
  return out;
}

}  // namespace pellacor

// The one place where the program's text meets the GBK strings of the libraries.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace pellacor {

// GBK bytes of a text; nullopt when GBK cannot express it.
std::optional<QByteArray> toGbk(const QString& text);

// Text of GBK bytes up to the first zero byte. Bytes that are not GBK are decoded as
// replacement characters rather than dropped, so a damaged file still shows something.
QString fromGbk(const char* gbk, qsizetype size = -1);
inline QString fromGbk(const QByteArray& gbk) { return fromGbk(gbk.constData(), gbk.size()); }

// Text of a page file or web page: UTF-8 when it is valid UTF-8, else GBK.
QString decodePageText(const QByteArray& bytes);

}  // namespace pellacor

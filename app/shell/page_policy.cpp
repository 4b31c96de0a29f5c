#include "shell/page_policy.h"

#include <QFile>

#include "int_array_file.h"

namespace pellacor {

QByteArray pagePolicy(const QString& mediaBase) {
  // The media host as an origin ("http://host"): only sound and pictures may come from it.
  QByteArray media;
  const QUrl base(mediaBase);
  if (base.isValid() && (base.scheme() == QLatin1String("http") || base.scheme() == QLatin1String("https")) &&
      !base.host().isEmpty())
    media = " " + base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                      .toString(QUrl::FullyEncoded)
                      .toLatin1();
  return "default-src 'none'; "
         "script-src pellacor://app/bridge.js pellacor://app/script/; "
         "style-src pellacor: 'unsafe-inline'; "
         "img-src pellacor: data:" +
         media +
         "; "
         "media-src pellacor: data:" +
         media +
         "; "
         "connect-src pellacor://app/body/; "
         "font-src pellacor: data:; "
         "object-src 'none'; frame-src 'none'; child-src 'none'; worker-src 'none'; "
         "base-uri 'none'; form-action 'none'";
}

bool isOwnOrigin(const QUrl& url) {
  return url.scheme() == QLatin1String(kAppScheme) && url.host() == QLatin1String(kAppHost) && url.port() == -1 &&
         url.userInfo().isEmpty();
}

bool isOwnPage(const QUrl& url) {
  const QString path = url.path();
  return isOwnOrigin(url) && (path.startsWith(QLatin1String("/local/")) || path == QLatin1String("/blank"));
}

QByteArray withScriptForbidden(const QByteArray& html) {
  static const QByteArray meta =
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
      "img-src data:; base-uri 'none'; form-action 'none'\">";
  // The policy must come before anything of the page's own: right after "<html><head>" where the
  // page begins with them, else at the very start (the parser puts a leading <meta> into the head).
  qsizetype at = 0;
  const QByteArray lower = html.left(64).toLower();
  qsizetype i = 0;
  auto skipSpace = [&] {
    while (i < lower.size() && (lower[i] == ' ' || lower[i] == '\t' || lower[i] == '\r' || lower[i] == '\n')) ++i;
  };
  skipSpace();
  if (lower.mid(i).startsWith("<html>")) {
    i += 6;
    skipSpace();
    if (lower.mid(i).startsWith("<head>")) at = i + 6;
  }
  QByteArray out = html;
  out.insert(at, meta);
  return out;
}

bool forbidScriptInFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.readAll();
  f.close();
  return practice::writeWholeFile(path, withScriptForbidden(bytes));
}

}  // namespace pellacor

#include "program/server_probe.h"

#include <QUrl>

#include "program/gbk_text.h"
#include "program/libraries.h"
#include "program/settings.h"

namespace pellacor {
namespace {

constexpr int kProbeLimit = 4800;

// Names under ".invalid" never resolve (RFC 6761), so they are not looked up at all.
bool probeable(const QString& host) {
  return !host.trimmed().isEmpty() && !host.trimmed().endsWith(QStringLiteral(".invalid"), Qt::CaseInsensitive);
}

bool answersMarker(const QString& host, const QString& path, const QString& marker, const PageReader& read) {
  if (!probeable(host) || marker.isEmpty()) return false;
  auto page = read(QStringLiteral("http://") + host + QLatin1Char('/') + path, kProbeLimit);
  return page && page->startsWith(marker.toLatin1());
}

}  // namespace

ServerConfig serverConfigFromSettings() {
  const QString section = QStringLiteral("server");
  return {
      readSetting(kLocationApp, section, QStringLiteral("PrimaryHost"), QStringLiteral("start.pellacor.invalid")),
      readSetting(kLocationApp, section, QStringLiteral("SecondaryHost"), QStringLiteral("backup.pellacor.invalid")),
      readSetting(kLocationApp, section, QStringLiteral("Marker"), QStringLiteral("zerovir"))};
}

ProbeResult probeServers(const ServerConfig& config, const QString& installDir, const PageReader& read) {
  // Streamed sounds go over http: the player of this platform does not speak mms.
  if (answersMarker(config.primaryHost, QStringLiteral("zerovir_test.aspx"), config.marker, read)) {
    return {QStringLiteral("http://") + config.primaryHost + QLatin1Char('/'),
            QStringLiteral("http://") + config.primaryHost + QLatin1Char('/')};
  }
  ProbeResult result;
  result.mediaBase = QStringLiteral("http://") + config.secondaryHost + QLatin1Char('/');
  if (answersMarker(config.secondaryHost, QStringLiteral("lumidan_backup/zerovir_test.aspx"), config.marker, read)) {
    result.startPageBase = QStringLiteral("http://") + config.secondaryHost + QStringLiteral("/lumidan_backup/");
  } else {
    result.startPageBase = QUrl::fromLocalFile(installDir + QStringLiteral("/localwebpage/")).toString();
  }
  return result;
}

std::optional<QByteArray> readPageThroughLibrary(const QString& url, int limit) {
  auto address = toGbk(url);
  if (!address) return std::nullopt;
  // A buffer that does not begin with any marker, in case nothing is read, with room for the
  // limit and the reader's margin.
  QByteArray buffer(qMax(5000, limit + 10), ' ');
  int n = VC_CALL(Corvalis, -1, vcReadUrlContent, address->constData(), buffer.data(), limit + 10);
  if (n < 0) return std::nullopt;
  buffer.truncate(n);
  return buffer;
}

}  // namespace pellacor

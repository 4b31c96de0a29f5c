// Finds out whether the maker's web servers answer, and so where the start pages come from.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace pellacor {

struct ServerConfig {
  QString primaryHost;
  QString secondaryHost;
  QString marker;  // the word a test page begins with
};

// Host names and marker from the settings (application "Pellacor", section "server"). The
// defaults are reserved ".invalid" names: an installation without its own server configured
// goes straight to the local pages.
ServerConfig serverConfigFromSettings();

// Reads a page; nullopt when it cannot be read. At most `limit` bytes are wanted.
using PageReader = std::function<std::optional<QByteArray>(const QString& url, int limit)>;

struct ProbeResult {
  QString startPageBase;
  QString mediaBase;
};

ProbeResult probeServers(const ServerConfig& config, const QString& installDir, const PageReader& read);

// Reads a page through the common library's vcReadUrlContent (short time-outs).
std::optional<QByteArray> readPageThroughLibrary(const QString& url, int limit);

}  // namespace pellacor

// What the program's pages may do, in one place: the policy every page of our scheme is served
// with, which addresses count as our own pages, and the policy put into exported HTML files
// before the system browser opens them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace pellacor {

// The host of our scheme: every page of the program is pellacor://app/...
inline constexpr char kAppScheme[] = "pellacor";
inline constexpr char kAppHost[] = "app";

// Content-Security-Policy of every page the scheme serves. Only our own script files run (no
// inline script, no event attributes); images and media only from our scheme, data: and the
// configured media host (mediaBase, may be empty); the page may fetch only the bodies the
// program hands it; no base, forms, frames, objects or fonts from outside.
QByteArray pagePolicy(const QString& mediaBase);

// The origin of our pages, "pellacor://app".
bool isOwnOrigin(const QUrl& url);
// A page of the program: pellacor://app/local/... or the built-in blank page.
bool isOwnPage(const QUrl& url);

// An exported HTML page with a policy <meta> that forbids script and loads from anywhere,
// placed at the start of its head. The rest of the bytes stay as they are.
QByteArray withScriptForbidden(const QByteArray& html);
// The same for a file, rewritten whole; false when it cannot be read or written.
bool forbidScriptInFile(const QString& path);

}  // namespace pellacor

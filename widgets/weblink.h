#pragma once

#include <QUrl>

#include <functional>

// Opening links in the desktop's browser, through one replaceable function so that tests can
// catch what would be opened.
namespace kes {

using UrlOpener = std::function<bool(const QUrl &url)>;

// Links that come from outside the program (downloaded lists, server rich text) open only
// when they are http or https; anything else (file:, smb:, custom handlers) is refused.
bool isWebLink(const QUrl &url);
bool openWebLink(const QUrl &url);

// Addresses the program builds itself (manual pages, licence files next to the executable).
bool openUrl(const QUrl &url);

// Replaces the opener; an empty function restores the desktop's.
void setUrlOpener(UrlOpener opener);

} // namespace kes

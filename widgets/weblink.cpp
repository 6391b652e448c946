/*
 * Opens URLs through one process-wide function kept in a function-local static, falling back to
 * QDesktopServices while that function is empty; openWebLink first admits only valid http or https
 * URLs with a host.
 */
#include "widgets/weblink.h"

#include <QDesktopServices>

namespace kes {

namespace {

UrlOpener &opener()
{
    static UrlOpener current;
    return current;
}

} // namespace

bool isWebLink(const QUrl &url)
{
    // Lowercased first, so "HTTPS" also passes.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool openWebLink(const QUrl &url)
{
    if (!isWebLink(url))
        return false;
    return openUrl(url);
}

bool openUrl(const QUrl &url)
{
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void setUrlOpener(UrlOpener newOpener)
{
    opener() = std::move(newOpener);
}

} // namespace kes

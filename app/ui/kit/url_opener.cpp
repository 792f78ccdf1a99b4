/*
 * Refuses a link without a host, such as "https:page", before the desktop is asked to open
 * anything.
 */
#include "app/ui/kit/url_opener.h"

#include <QDesktopServices>

bool openUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return false;
    return QDesktopServices::openUrl(url);
}

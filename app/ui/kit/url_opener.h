#pragma once

#include <QUrl>

// Opens a link in the external application (the browser, WhatsApp for a click-to-chat link) and
// reports whether it was opened. Only web links (http, https) are opened: links can come from
// stored or server data, and another scheme could start any program registered for it.
bool openUrl(const QUrl& url);

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace http {

using Headers = QList<std::pair<QByteArray, QByteArray>>;

// A received answer, whatever its status: callers decide what a 404 means to them.
struct Response {
    int status = 0;
    Headers headers;
    QString body;     // decoded by the character set the answer declares (UTF-8 when none)
    QByteArray bytes; // the body as received

    // The first header of that name, compared without regard to case; empty when absent.
    QByteArray header(const QByteArray& name) const;
};

// The text of a body under a Content-Type header's charset. An unknown or absent character
// set reads as UTF-8, the encoding of the JSON answers this client mostly receives.
QString decodeBody(const QByteArray& bytes, const QByteArray& contentType);

}  // namespace http

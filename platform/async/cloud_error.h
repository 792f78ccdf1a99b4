#pragma once

#include <QString>
#include <stdexcept>

namespace async {

// The failure of a cloud operation: a stable code such as "not-found" or "permission-denied"
// that callers map to their own messages, and a message for diagnostics.
class CloudError : public std::runtime_error {
public:
    CloudError(QString code, QString message = {})
        : std::runtime_error((code + QStringLiteral(": ") + message).toStdString()),
          m_code(std::move(code)), m_message(std::move(message)) {}

    const QString& code() const { return m_code; }
    const QString& message() const { return m_message; }

private:
    QString m_code;
    QString m_message;
};

}  // namespace async

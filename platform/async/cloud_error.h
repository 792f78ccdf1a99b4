#pragma once

#include <QString>
#include <exception>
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

    bool operator==(const CloudError& other) const {
        return m_code == other.m_code && m_message == other.m_message;
    }

private:
    QString m_code;
    QString m_message;
};

// Any failure as a CloudError: a CloudError stays itself, anything else becomes "unknown" with its
// text, so every listener deals with one kind of failure.
inline CloudError asCloudError(const std::exception& e) {
    if (auto* cloud = dynamic_cast<const CloudError*>(&e)) return *cloud;
    return CloudError(QStringLiteral("unknown"), QString::fromUtf8(e.what()));
}

}  // namespace async

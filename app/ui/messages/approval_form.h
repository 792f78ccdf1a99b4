#pragma once

#include "app/core/models/message_model.h"
#include "app/core/services/message_service.h"

#include <QString>
#include <optional>
#include <variant>

// What the owner typed into the dialog that accepts a custom request, read into the service to
// create. A value that does not read keeps the dialog open with the reason.
struct ApprovalForm {
    QString name;
    QString price;
    QString duration = QStringLiteral("30");
    std::optional<QString> memberName;

    // The service, or the message that says what to correct. The price is a number above 0
    // written with "," or "."; the duration a whole number of minutes above 0. An empty name
    // takes the request's text, or the custom service's name when that is empty too.
    std::variant<MessageService::ApprovedService, QString> read(const MessageModel& request) const;
};

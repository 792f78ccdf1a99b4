/*
 * Turns the typed texts into a service, or into the message for the first value that is refused.
 * The price is checked before the duration, so one problem is reported at a time.
 */
#include "app/ui/messages/approval_form.h"

#include "app/core/services/translate.h"
#include "app/core/utils/amount_text.h"

std::variant<MessageService::ApprovedService, QString> ApprovalForm::read(const MessageModel& request) const {
    const AmountText::TypedAmount typed = AmountText::parseAmount(price);
    const std::optional<double> amount = typed.value;
    if (!amount || *amount <= 0) return typed.refusal(i18n::tr("messages_invalid_price"));
    const std::optional<int> minutes = AmountText::parseWhole(duration);
    if (!minutes || *minutes <= 0) return i18n::tr("messages_invalid_duration");

    MessageService::ApprovedService service;
    // Spaces alone count as no name: with "  " typed and a request text of " Braids ", the service
    // is called "Braids".
    service.name = name.trimmed();
    if (service.name.isEmpty()) service.name = request.text().trimmed();
    if (service.name.isEmpty()) service.name = i18n::tr("messages_custom_service");
    service.price = *amount;
    service.durationMinutes = *minutes;
    service.memberName = memberName;
    if (request.imageUrl() && !request.imageUrl()->isEmpty()) service.imageUrl = request.imageUrl();
    return service;
}

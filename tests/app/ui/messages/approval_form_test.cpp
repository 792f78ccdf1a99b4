// Reading the approval dialog's fields into the service a custom request becomes.

#include "app/ui/messages/approval_form.h"

#include <gtest/gtest.h>

namespace {

// Puts typed text into an ApprovalForm's fields, reads it against a request built in memory, and
// checks which of two results comes back: the service to create, or the French sentence that says
// what to correct. The first two tests are tables that take a fresh form for each row, so no row
// leans on an earlier one. The last test reads one form several times and changes a field in
// between. The request matters to the result too, as it supplies the fallback name and the
// picture.
MessageModel request(const QString& text, std::optional<QString> image = {}) {
    MessageModel::Fields f;
    f.id = QStringLiteral("req");
    f.senderId = QStringLiteral("u1");
    f.text = text;
    f.type = QStringLiteral("custom_request");
    f.imageUrl = std::move(image);
    return MessageModel(f);
}

TEST(ApprovalForm, ThePriceAndTheDurationReadOrKeepTheDialogOpen) {
    const QString invalidPrice = QStringLiteral("Indiquez un prix supérieur à 0, par exemple 150 ou 12,5.");
    const QString invalidDuration = QStringLiteral("Indiquez une durée en minutes : un nombre entier supérieur à 0.");
    const struct {
        const char* price;
        const char* duration;
        // Filled just in the rows with an empty problem. The loop dereferences both there, so a
        // new row that should read must give both values.
        std::optional<double> readPrice;
        std::optional<int> readDuration;
        QString problem;
    } cases[] = {
        {"12,5", "45", 12.5, 45, {}},
        {" 150 ", "30", 150.0, 30, {}},
        {"12.5", " 90 ", 12.5, 90, {}},
        {"", "30", {}, {}, invalidPrice},
        {"abc", "30", {}, {}, invalidPrice},
        {"0", "30", {}, {}, invalidPrice},
        {"-5", "30", {}, {}, invalidPrice},
        {"nan", "30", {}, {}, invalidPrice},
        {"inf", "30", {}, {}, invalidPrice},
        {"100", "", {}, {}, invalidDuration},
        {"100", "45.5", {}, {}, invalidDuration},
        {"100", "0", {}, {}, invalidDuration},
        {"100", "-30", {}, {}, invalidDuration},
        {"100", "une heure", {}, {}, invalidDuration},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.price) + " / " + c.duration);
        ApprovalForm form;
        // A fixed name keeps the name's fallback out of this test.
        form.name = QStringLiteral("Chignon");
        form.price = QString::fromUtf8(c.price);
        form.duration = QString::fromUtf8(c.duration);
        const auto read = form.read(request(QStringLiteral("Un chignon ?")));
        // An empty problem marks a row that must read: "12,5" and "45" give 12.5 and 45, with a
        // comma or a point and with spaces around.
        if (c.problem.isEmpty()) {
            // Asserted first, because std::get throws when the variant holds the other
            // alternative.
            ASSERT_TRUE(std::holds_alternative<MessageService::ApprovedService>(read));
            const auto& service = std::get<MessageService::ApprovedService>(read);
            // Exact comparison works here since 12.5 and 150 have exact binary forms.
            EXPECT_EQ(service.price, *c.readPrice);
            EXPECT_EQ(service.durationMinutes, *c.readDuration);
        } else {
            ASSERT_TRUE(std::holds_alternative<QString>(read));
            EXPECT_EQ(std::get<QString>(read), c.problem);
        }
    }
}

TEST(ApprovalForm, TheNameFallsBackOnTheRequestThenOnTheCustomServicesName) {
    const struct {
        const char* typed;
        const char* requestText;
        const char* name;
    } cases[] = {
        {"  Chignon de mariée ", "Un chignon ?", "Chignon de mariée"},
        {"", "Faites-vous des tresses ?", "Faites-vous des tresses ?"},
        {"   ", "", "Prestation personnalisée"},
    };
    for (const auto& c : cases) {
        ApprovalForm form;
        form.name = QString::fromUtf8(c.typed);
        // The duration is left alone, so these rows also need a new form to start with one that
        // reads.
        form.price = QStringLiteral("200");
        const auto read = form.read(request(QString::fromUtf8(c.requestText)));
        ASSERT_TRUE(std::holds_alternative<MessageService::ApprovedService>(read)) << c.typed;
        EXPECT_EQ(std::get<MessageService::ApprovedService>(read).name, QString::fromUtf8(c.name));
    }
}

TEST(ApprovalForm, TheMemberAndThePictureGoWithTheServiceOnlyWhenThere) {
    ApprovalForm form;
    form.price = QStringLiteral("200");
    auto plain = std::get<MessageService::ApprovedService>(form.read(request(QStringLiteral("x"))));
    EXPECT_FALSE(plain.memberName);
    EXPECT_FALSE(plain.imageUrl);
    // An optional holding an empty string is not an empty optional; both must end as no picture.
    EXPECT_FALSE(std::get<MessageService::ApprovedService>(form.read(request("x", QString()))).imageUrl)
        << "an empty address is no picture";

    // The same form goes on, so the price of 200 still holds.
    form.memberName = QStringLiteral("Salma");
    auto full = std::get<MessageService::ApprovedService>(form.read(request("x", QStringLiteral("file:///a.png"))));
    EXPECT_EQ(full.memberName, QStringLiteral("Salma"));
    EXPECT_EQ(full.imageUrl, QStringLiteral("file:///a.png"));
}

}  // namespace

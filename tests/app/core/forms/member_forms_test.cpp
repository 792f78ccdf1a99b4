/*
 * Exercises the service picker, the new-member form and the member edit form with one common
 * service list and a fixed time. Each test fills a form as a user would, by setting fields and
 * toggling services, then compares what the form would store. The picker is tested alone first,
 * since both member forms contain one as `services`. Nothing is written to a store: save and
 * changes return values that the tests inspect.
 */
#include "app/core/forms/member_forms.h"
#include "app/core/utils/hash_pin.h"

#include "support/value_printer.h"

#include <gtest/gtest.h>

using firestore::Array;
using firestore::Map;

namespace {

// The seven entries come down to five offered names: the second "Coupe" merges with the first, and
// the entry with only a price drops out. The spaces around the first category must not make it a
// category of its own.
const QList<Map> kServices{
    Map{{"name", "Coupe"}, {"category", " Coiffure "}},
    Map{{"name", "Brushing"}, {"category", "Coiffure"}},
    Map{{"name", "Pose gel"}, {"category", "Ongles"}},
    Map{{"title", "Soin ancien"}},                                             // older entry: its title names it
    Map{{"name", "Tresses"}, {"category", "Personnalisé"}, {"visibleTo", Array{"u1"}}},
    Map{{"name", "Coupe"}, {"category", "Autre"}},                               // the same service twice
    Map{{"price", 10}},                                                          // no name: not offered
};

// Passed to save as the present moment, so the expected creation time is exact.
const QDateTime kNow(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);

TEST(ServiceChoiceTest, OffersTheServicesByCategoryAndKeepsTheChoiceOrder) {
    // The first chosen name matches no entry of the list, as when a service was removed after
    // being assigned.
    ServiceChoice choice(kServices, {"Ancien service", "Coupe"});
    EXPECT_EQ(choice.categories(), (QStringList{"Autre", "Coiffure", "Ongles", "Personnalisé"}));
    EXPECT_TRUE(choice.offersCategories());
    // With no category picked yet, every named service is shown in list order, including the one
    // with `visibleTo`.
    EXPECT_EQ(choice.shownServices(), (QStringList{"Coupe", "Brushing", "Pose gel", "Soin ancien", "Tresses"}));
    choice.category = "Coiffure";
    EXPECT_EQ(choice.shownServices(), (QStringList{"Coupe", "Brushing"}));
    // From "Ancien service", "Coupe": the first toggle appends "Brushing", the second removes
    // "Coupe", the third appends "Pose gel". The last works although the "Coiffure" filter hides
    // that service.
    choice.toggle("Brushing");
    choice.toggle("Coupe");
    choice.toggle("Pose gel");
    EXPECT_EQ(choice.selected(), (QStringList{"Ancien service", "Brushing", "Pose gel"}))
        << "a gone service stays chosen; new ones are appended";

    // "Soin" has no category, and the expectation shows that this does not count as a second one.
    const ServiceChoice single({Map{{"name", "Coupe"}, {"category", "Coiffure"}}, Map{{"name", "Soin"}}}, {});
    EXPECT_FALSE(single.offersCategories()) << "one category: no chips, every service shown";
    EXPECT_EQ(single.shownServices(), (QStringList{"Coupe", "Soin"}));
}

TEST(NewMemberFormTest, NeedsANameAndAManagersSixDigitPin) {
    struct Case {
        const char* what;
        QString name, role, pin;
        NewMemberForm::Outcome::Kind kind;
    };
    using K = NewMemberForm::Outcome::Kind;
    // Three outcomes are told apart: a blank name is ignored without a message, a bad PIN of a
    // manager ("gerant") is invalid, and the rest is ready. The employee's PIN "12" is too short
    // but does not matter for that role. The Arabic-Indic row has six characters that Unicode
    // classes as digits, so a check for digits in general would let it through.
    const Case cases[] = {
        {"spaces only", "   ", "member", "", K::ignored},
        {"an employee", " Nora ", "member", "12", K::ready},
        {"a manager, five digits", "Sara", "gerant", "12345", K::invalid},
        {"a manager, letters", "Sara", "gerant", "12a456", K::invalid},
        {"a manager, Arabic-Indic digits", "Sara", "gerant", QString::fromUtf8("١٢٣٤٥٦"), K::invalid},
        {"a manager, seven digits", "Sara", "gerant", "1234567", K::invalid},
        {"a manager, six digits", "Sara", "gerant", "042519", K::ready},
    };
    for (const Case& c : cases) {
        // A new form for each row, so no field carries over from the row before.
        NewMemberForm form(kServices);
        form.name = c.name;
        form.role = c.role;
        form.pin = c.pin;
        const NewMemberForm::Outcome outcome = form.save("s1", kNow);
        EXPECT_EQ(outcome.kind, c.kind) << c.what;
        if (c.kind == K::invalid) {
            EXPECT_STREQ(outcome.messageKey, "team_pin_invalid") << c.what;
        }
    }
}

TEST(NewMemberFormTest, StoresTheMemberWithThePinsDigestOnlyForAManager) {
    NewMemberForm form(kServices);
    form.name = "  Sara Alaoui ";
    form.role = "gerant";
    form.pin = "042519";
    form.services.toggle("Pose gel");
    form.services.toggle("Coupe");
    const NewMemberForm::Outcome manager = form.save("s1", kNow);
    ASSERT_EQ(manager.kind, NewMemberForm::Outcome::Kind::ready);
    // The whole map is compared, so an extra or missing field fails too. The name is trimmed, the
    // phone is present as a null value, and the services follow the order of the toggles rather
    // than that of the list.
    EXPECT_EQ(manager.member.toMap(), (Map{{"salonId", "s1"},
                                           {"name", "Sara Alaoui"},
                                           {"role", "gerant"},
                                           {"pinHash", hashPin("042519")},
                                           {"phone", firestore::Value()},
                                           {"isActive", true},
                                           {"createdAt", firestore::Timestamp::fromDateTime(kNow)},
                                           {"unavailableDates", Array{}},
                                           {"unavailableSlots", Map{}},
                                           {"assignedServiceNames", Array{"Pose gel", "Coupe"}}}));

    // The same form is saved a second time with only the role changed, so the digest has to depend
    // on the role and not just on whether a PIN is filled in.
    form.role = "member";  // the PIN typed before stays behind
    const NewMemberForm::Outcome employee = form.save("s1", kNow);
    EXPECT_EQ(employee.member.role(), "member");
    EXPECT_TRUE(employee.member.pinHash().isEmpty());
}

TEST(MemberEditFormTest, GivesTheNamesAndDaysAddedAndRemoved) {
    TeamMemberModel::Fields f;
    f.id = "m1";
    f.name = "Nora";
    f.assignedServiceNames = {"Coupe", "Ancien service"};
    // Stored out of order on purpose: the form shows the days sorted, yet that reordering alone
    // must not count as a change.
    f.unavailableDates = {"2026-03-20", "2026-03-05"};
    const TeamMemberModel member(f);

    MemberEditForm untouched(member, kServices);
    EXPECT_EQ(untouched.unavailableDates(), (QStringList{"2026-03-05", "2026-03-20"}));
    EXPECT_TRUE(untouched.changes().isEmpty());

    MemberEditForm form(member, kServices);
    // "Coupe" was assigned, so its toggle removes it, while "Brushing" is added. "Ancien service"
    // is left alone and appears in neither list, although the salon no longer offers it.
    form.services.toggle("Coupe");
    form.services.toggle("Brushing");
    form.services.toggle("Pose gel");
    form.services.toggle("Pose gel");  // on and off again: no change
    form.addUnavailableDate(QDate(2026, 4, 1));
    form.addUnavailableDate(QDate(2026, 3, 5));  // already away
    form.removeUnavailableDate("2026-03-20");
    const QList<DatabaseService::ListEdit> edits = form.changes();
    // Must stop the test on a mismatch, since the lines below index both edits. The services come
    // first, then the days.
    ASSERT_EQ(edits.size(), 2);
    EXPECT_EQ(edits[0].key, "assignedServiceNames");
    EXPECT_EQ(edits[0].removed, QStringList{"Coupe"});
    EXPECT_EQ(edits[0].added, QStringList{"Brushing"});
    EXPECT_EQ(edits[1].key, "unavailableDates");
    EXPECT_EQ(edits[1].removed, QStringList{"2026-03-20"});
    EXPECT_EQ(edits[1].added, QStringList{"2026-04-01"});
    EXPECT_EQ(form.unavailableDates(), (QStringList{"2026-03-05", "2026-04-01"}));
}

}  // namespace

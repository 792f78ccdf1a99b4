// The team screen through the shell, on the embedded store: the member grid, adding a member with
// a manager's PIN, a member's services and days away, its removal, and the services' ranking.

#include "app/core/utils/hash_pin.h"
#include "app/ui/section_world.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/dialog_overlay.h"
#include "app/ui/kit/elided_label.h"
#include "app/ui/shell/desktop_shell.h"
#include "app/ui/shell/sidebar.h"
#include "app/ui/team/member_card.h"
#include "app/ui/team/team_screen.h"

#include "support/value_printer.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace dashboard_testing;
using firestore::Array;
using firestore::Map;
using firestore::Value;

namespace {

// Opens the team section on a salon with two members and a list of services, then works the cards,
// chips and dialogs as the owner would. Writes are checked in the store, in the member documents
// and in the services array held by the salon document, while the screen is polled until it shows
// them. The two sides are linked by names: a member lists service names, and a service lists
// member names in assignedMembers and memberPriority. Members are stored before the salon is
// opened, and the lookups under the screen need the section open.
const Map kCoupe{{"name", "Coupe"}, {"category", "Coiffure"}, {"duration", 45}, {"assignedMembers", Array{"Sara"}}};
// Unlike the first service, this one and the next name no assigned members.
const Map kBrushing{{"name", "Brushing"}, {"category", "Coiffure"}};
const Map kGel{{"name", "Pose gel"}, {"category", "Ongles"}};

class TeamScreenTest : public SectionWorld<TeamScreen> {
protected:
    // Nora has no services of her own, Sara has two and one day away; many expectations below rest
    // on that contrast. Sara is written field by field to give her the manager role and the day
    // away. A test that needs other services passes its own array, whose order is the stored
    // order.
    TeamScreen* openTeam(Array services = {kCoupe, kBrushing, kGel}) {
        putMember("m1", "Nora", {});
        put("salons/s1/teamMembers/m2", {{"salonId", "s1"},
                                         {"name", "Sara"},
                                         {"role", "gerant"},
                                         {"isActive", true},
                                         {"assignedServiceNames", Array{"Coupe", "Brushing"}},
                                         {"unavailableDates", Array{"2026-02-03"}}});
        openSalon({{"services", std::move(services)}});
        return openSection(ShellSection::team);
    }
    // Gives one entry per card, empty where the label is missing, so that the lists for names,
    // roles and services line up by index.
    QStringList cardTexts(const char* name) const {
        QStringList out;
        for (MemberCard* card : screen->findChildren<MemberCard*>())
            if (auto* label = card->findChild<QLabel*>(QLatin1String(name))) out << label->text();
            else out << QString();
        return out;
    }
    // Expects each card to have a name label, and gives null until the member's card exists, which
    // lets the tests wait on it.
    MemberCard* card(const QString& member) const {
        for (MemberCard* c : screen->findChildren<MemberCard*>())
            if (c->findChild<QLabel*>("memberName")->text() == member) return c;
        return nullptr;
    }
    // Chips of a category that is not shown may still exist in the dialog, so hidden ones are
    // skipped and null means "not offered now". A dialog must be open, since the result of
    // dialog() is used unchecked.
    Chip* serviceChip(const QString& name) {
        for (Chip* chip : dialog()->findChildren<Chip*>("serviceChip"))
            if (chip->text() == name && chip->isVisible()) return chip;
        return nullptr;
    }
    Map member(const QString& id) { return get("salons/s1/teamMembers/" + id); }
    // Reads the stored collection rather than the cards, so it shows what was written even before
    // the screen catches up.
    QList<Map> members() {
        QList<Map> out;
        for (const auto& doc : runTask(db->collection("salons").doc("s1").collection("teamMembers").get()).docs()) out << doc.data();
        return out;
    }
};

TEST_F(TeamScreenTest, ShowsTheMembersByNameWithTheirRoleAndServices) {
    openTeam();
    ASSERT_NE(screen, nullptr);
    // Cards appear once the members have been read; after this wait the other labels can be
    // compared at once.
    ASSERT_TRUE(waitUntil([&] { return cardTexts("memberName") == QStringList({"Nora", "Sara"}); }));
    EXPECT_EQ(cardTexts("memberRole"), (QStringList{QString::fromUtf8("Employé"), QString::fromUtf8("Gérant")}));
    EXPECT_EQ(cardTexts("memberServices"), (QStringList{"Tous les services", "2 service(s)"}))
        << "a member without services of their own performs every service";
}

TEST_F(TeamScreenTest, ALongNameIsCutInsideItsCard) {
    window.resize(1024, 700);
    // The repeated text has 27 characters, so 8 copies make 216 and the cut at 200 falls inside a
    // word. The name therefore ends without a space, and trimming could not change it.
    const QString name = QString("Khadija Bennani El Idrissi ").repeated(8).left(200);
    // A third member fills a row of three, the tightest case for the width.
    putMember("m3", name, {"Coupe"});
    openTeam();
    ASSERT_TRUE(waitUntil([&] { return screen->findChildren<MemberCard*>().size() == 3; }));
    drainEvents();
    for (MemberCard* c : screen->findChildren<MemberCard*>()) {
        // Card positions are relative to their parent, so they are mapped to the screen before
        // being compared with its rectangle.
        const QRect onScreen(c->mapTo(screen, QPoint(0, 0)), c->size());
        EXPECT_TRUE(screen->rect().contains(onScreen)) << "a card of " << c->width() << " at " << onScreen.x();
        EXPECT_LE(c->width(), screen->width() / 3) << "three cards a row";
        for (QLabel* part : c->findChildren<QLabel*>())
            EXPECT_TRUE(c->rect().contains(QRect(part->mapTo(c, QPoint(0, 0)), part->size())))
                << part->objectName().toStdString() << " inside its card";
    }
    QStringList names;
    // The label may show a shortened text, so the comparison uses the full one it keeps.
    for (MemberCard* c : screen->findChildren<MemberCard*>()) names << c->findChild<ElidedLabel*>("memberName")->fullText();
    EXPECT_TRUE(names.contains(name)) << "the whole name stays in the label's tooltip";
}

TEST_F(TeamScreenTest, TheOwnerAddsAManagerWithASixDigitPin) {
    openTeam();
    ASSERT_TRUE(waitUntil([&] { return card("Sara") != nullptr; }));
    click(screen->findChild<QPushButton*>("addMemberButton"));
    ASSERT_NE(inDialog("newMemberDialog"), nullptr);
    // The outer spaces must be gone from the stored name, which is looked up as "Amal" below.
    type(inDialog<QLineEdit>("memberNameField"), "  Amal ");
    EXPECT_FALSE(inDialog("memberPinField")->isVisible()) << "an employee has no PIN";
    // Index 1 is the manager role, stored as "gerant"; choosing it brings up the PIN field.
    inDialog<QComboBox>("memberRoleField")->setCurrentIndex(1);
    ASSERT_TRUE(inDialog("memberPinField")->isVisible());
    type(inDialog<QLineEdit>("memberPinField"), "12a45");
    EXPECT_EQ(inDialog<QLineEdit>("memberPinField")->text(), "1245") << "digits only";
    EXPECT_EQ(inDialog<QLineEdit>("memberPinField")->echoMode(), QLineEdit::Password);
    click(inDialog("saveNewMemberButton"));
    ASSERT_NE(dialog(), nullptr) << "four digits are not a PIN";
    EXPECT_EQ(inDialog<QLabel>("formError")->text(), QString::fromUtf8("Le code PIN doit compter exactement 6 chiffres."));
    // Still the two members from openTeam, so the refused save wrote nothing.
    EXPECT_EQ(members().size(), 2);

    // The leading zero matters: a PIN handled as a number would lose it and hash to something
    // else.
    type(inDialog<QLineEdit>("memberPinField"), "042519");
    // The category comes first, because a service can be clicked here once its chip is visible.
    click(inDialog("categoryChip"));  // the first category, Coiffure
    click(serviceChip("Brushing"));
    EXPECT_EQ(serviceChip("Pose gel"), nullptr) << "another category's service is not shown";
    click(inDialog("saveNewMemberButton"));

    EXPECT_EQ(dialog(), nullptr);
    Map amal;
    // The new document's id is not known to the test, so the member is found by name.
    for (const Map& m : members())
        if (m.at("name") == Value("Amal")) amal = m;
    ASSERT_FALSE(amal.empty());
    EXPECT_EQ(amal.at("role"), Value("gerant"));
    // The document holds the hash of the PIN, not its digits.
    EXPECT_EQ(amal.at("pinHash"), Value(hashPin("042519")));
    EXPECT_EQ(amal.at("assignedServiceNames"), Value(Array{"Brushing"}));
    EXPECT_EQ(amal.at("phone"), Value());
    // Cards are in name order, so the newest member comes first here.
    EXPECT_TRUE(waitUntil([&] { return cardTexts("memberName") == QStringList({"Amal", "Nora", "Sara"}); }));
}

TEST_F(TeamScreenTest, TheOwnerChangesAMembersServicesAndDaysAway) {
    openTeam();
    ASSERT_TRUE(waitUntil([&] { return card("Sara") != nullptr; }));
    click(card("Sara"));
    ASSERT_NE(inDialog("memberDialog"), nullptr);
    EXPECT_TRUE(serviceChip("Coupe")->isSelected());
    // A click on a selected chip takes the service away, and a click on an unselected one adds it.
    click(serviceChip("Coupe"));
    click(serviceChip("Pose gel"));
    inDialog<QDateEdit>("newUnavailableDate")->setDate(QDate(2026, 2, 14));
    click(inDialog("addUnavailableDateButton"));
    QStringList days;
    for (QLabel* label : dialog()->findChildren<QLabel*>("unavailableDateText")) days << label->text();
    // Days are shown as day/month/year but stored as year-month-day, as the check after saving
    // shows.
    EXPECT_EQ(days, (QStringList{"03/02/2026", "14/02/2026"}));
    click(inDialog("saveMemberButton"));

    EXPECT_EQ(dialog(), nullptr);
    // Coupe is gone, Brushing keeps its place and the new service comes after it.
    EXPECT_EQ(member("m2").at("assignedServiceNames"), Value(Array{"Brushing", "Pose gel"}));
    EXPECT_EQ(member("m2").at("unavailableDates"), Value(Array{"2026-02-03", "2026-02-14"}));
    EXPECT_EQ(member("m2").count("pinHash"), 0u) << "nothing else written";
}

TEST_F(TeamScreenTest, RemovingAMemberAsksFirstAndTakesItOutOfTheServices) {
    openTeam();
    ASSERT_TRUE(waitUntil([&] { return card("Sara") != nullptr; }));
    click(card("Sara"));
    click(inDialog("deleteMemberButton"));
    // The question opens above the member's dialog and is now the topmost one. Cancelling it makes
    // dialog() return the member's dialog again.
    DialogOverlay* question = dialog();
    ASSERT_NE(question, nullptr);
    click(question->findChild<QPushButton*>("confirmCancelButton"));
    EXPECT_NE(inDialog("memberDialog"), nullptr) << "the member's dialog stays";
    EXPECT_EQ(members().size(), 2);

    click(inDialog("deleteMemberButton"));
    click(inDialog("confirmAcceptButton"));
    // Null means no overlay is left, so accepting must close the question and the member's dialog
    // together.
    EXPECT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    EXPECT_EQ(members().size(), 1);
    // The first service is Coupe, which listed Sara alone. Its array must stay in place, empty,
    // rather than keep the name of a removed member.
    EXPECT_EQ(get("salons/s1").at("services").toArray().front().toMap().at("assignedMembers"), Value(Array{}));
    EXPECT_TRUE(waitUntil([&] { return cardTexts("memberName") == QStringList({"Nora"}); }));
}

TEST_F(TeamScreenTest, ByServiceTheOwnerMovesAMemberDown) {
    openTeam();
    ASSERT_TRUE(waitUntil([&] { return card("Sara") != nullptr; }));
    click(screen->findChild<Chip*>("byServiceChip"));
    EXPECT_EQ(screen->mode(), TeamScreen::Mode::services);
    QWidget* coupe = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* c : screen->findChildren<QWidget*>("priorityCard"))
            if (c->isVisible() && c->findChild<QLabel*>("priorityService")->text() == "Coupe") coupe = c;
        return coupe != nullptr;
    }));
    // Coupe lists Sara alone in assignedMembers and has no memberPriority yet, but Nora is ranked
    // too.
    QStringList ranked;
    for (QLabel* label : coupe->findChildren<QLabel*>("priorityMember")) ranked << label->text();
    EXPECT_EQ(ranked, (QStringList{"Nora", "Sara"})) << "Nora has no services assigned: she performs them all";
    // The first button belongs to the first ranked member, so Nora goes down and Sara moves up.
    click(coupe->findChildren<QToolButton*>("moveDown").first());
    ASSERT_TRUE(waitUntil([&] {
        // The service started without this key, so its presence tells that the move was stored.
        return get("salons/s1").at("services").toArray().front().toMap().count("memberPriority") > 0;
    }));
    EXPECT_EQ(get("salons/s1").at("services").toArray().front().toMap().at("memberPriority"), Value(Array{"Sara", "Nora"}));

    click(screen->findChild<Chip*>("byMemberChip"));
    EXPECT_EQ(screen->mode(), TeamScreen::Mode::members);
}

TEST_F(TeamScreenTest, ByServiceAServiceReservedToClientsHasNoCardAndAMoveKeepsIt) {
    const Map tresses{{"name", "Tresses"}, {"category", "Personnalisé"}, {"assignedMembers", Array{"Sara"}},
                      {"visibleTo", Array{"u1"}}};
    const Map reserved{{"name", "Nattes"}, {"category", "Personnalisé"}, {"visibleTo", Array{}}};
    // Coupe sits between the two reserved services: it is the first card but has index 1 in the
    // stored array. A move saved under the card's position would change the wrong service.
    openTeam({tresses, kCoupe, reserved});
    ASSERT_TRUE(waitUntil([&] { return card("Sara") != nullptr; }));
    click(screen->findChild<Chip*>("byServiceChip"));
    QStringList titles;
    QWidget* coupe = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The condition runs many times, so the titles of an earlier poll are dropped first.
        titles.clear();
        for (QWidget* c : screen->findChildren<QWidget*>("priorityCard"))
            if (c->isVisible()) {
                titles << c->findChild<QLabel*>("priorityService")->text();
                coupe = c;
            }
        return !titles.isEmpty();
    }));
    EXPECT_EQ(titles, QStringList{"Coupe"}) << "a service with visibleTo, even an empty list, gets no card";

    click(coupe->findChildren<QToolButton*>("moveDown").first());
    ASSERT_TRUE(waitUntil([&] {
        return get("salons/s1").at("services").toArray().at(1).toMap().count("memberPriority") > 0;
    }));
    const Array stored = get("salons/s1").at("services").toArray();
    // Whole maps are compared, so a field lost, added or changed in a reserved service would show,
    // its visibleTo list included.
    EXPECT_EQ(stored.at(0), Value(tresses));
    EXPECT_EQ(stored.at(2), Value(reserved));
}

TEST_F(TeamScreenTest, AnEmptyTeamSaysSo) {
    openSalon();
    // Opens the shell by hand because openTeam would store two members first.
    window.setCentralWidget(shell = new DesktopShell(container));
    drainEvents();
    QTest::mouseClick(shell->sidebar()->item(5), Qt::LeftButton);
    screen = qobject_cast<TeamScreen*>(shell->sectionView(5));
    // The title may be missing or hidden during the first polls, so both are tested.
    ASSERT_TRUE(waitUntil([&] {
        auto* title = screen->findChild<QLabel*>("teamEmptyTitle");
        return title && title->isVisible();
    }));
    EXPECT_EQ(screen->findChild<QLabel*>("teamEmptyTitle")->text(), QString::fromUtf8("Aucun membre dans l'équipe"));
    // An empty team must still leave a way to add its first member.
    EXPECT_TRUE(screen->findChild<QPushButton*>("addMemberButton")->isEnabled());
}

}  // namespace

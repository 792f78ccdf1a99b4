// The dashboard at the window's default and least sizes in every language: the figure cards
// share their row equally, today's list and the week keep 3/5 and 2/5, every card stands on the
// same left and right edges, and the tiles' names and services keep their share of the row. A
// change of language re-labels everything shown at once.

#include "app/core/services/app_localizations.h"
#include "app/ui/appointments/appointment_tile.h"
#include "app/ui/dashboard/dashboard_screen.h"
#include "app/ui/dashboard/owner_setup_card.h"
#include "app/ui/dashboard/owner_tasks_card.h"
#include "app/ui/kit/full_height_list_view.h"
#include "app/ui/kit/stat_card.h"
#include "app/ui/shell/sidebar.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_theme.h"
#include "dashboard_world.h"

#include <QAbstractButton>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>

using namespace dashboard_testing;

namespace {

const QChar kEllipsis(0x2026);

class DashboardLayoutTest : public DashboardWorld {
protected:
    DashboardLayoutTest() { clock.setNow(utcTime(2026, 1, 15, 10)); }
    ~DashboardLayoutTest() override {
        AppLocalizations::setCurrent(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    static void useLanguage(const QString& code) {
        AppLocalizations::setCurrent(AppLocalizationsDelegate::load(code));
        QApplication::setLayoutDirection(code == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
    }
    // A salon with set-up tasks, an unread message and today's appointments, some with long names.
    void fillSalon() {
        put("conversations/u1_s1", {{"ownerId", "s1"}, {"unreadByOwner", 2}, {"lastMessageAt", utc(2026, 1, 14)}});
        openSalon();
        auto first = appointment("a1", utcTime(2026, 1, 15, 9, 30), "upcoming", 350);
        first.clientName = "Samira Martin-Bensaïd";
        first.clientPhone = "+212654128890";
        first.serviceName = "Rehaussement de cils et teinture";
        first.assignedMemberName = "Amina";
        auto second = appointment("a2", utcTime(2026, 1, 15, 11), "completed", 1250);
        second.clientName = "سلمى الإدريسي";
        second.assignedMemberName = "Fatima Zahra";
        second.paymentStatus = "paid";
        auto third = appointment("a3", utcTime(2026, 1, 15, 14), "cancelled", 80);
        third.clientName = "Léa";
        for (const auto& f : {first, second, third}) book(f);
    }
    // The dashboard beside the sidebar's width, in a window of the given size.
    DashboardScreen* open(QSize size) {
        auto* row = new QHBoxLayout(central());
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* sidebar = new QWidget;
        sidebar->setFixedWidth(Sidebar::kWidth);
        row->addWidget(sidebar);
        auto* screen = new DashboardScreen(container);
        row->addWidget(screen, 1);
        window.setMinimumSize(0, 0);
        window.resize(size);
        waitUntil([&] {
            return screen->todayRows().rowCount() == 3 && screen->findChild<OwnerTasksCard*>()->isVisible();
        });
        drainEvents();
        return screen;
    }
    // A card's own rectangle (its shadow left out), in the window.
    QRect painted(const CardFrame* card) const {
        return QRect(card->mapTo(&window, card->cardRect().topLeft()), card->cardRect().size());
    }
    static AppointmentTileDelegate::Layout tile(DashboardScreen* s, int row) {
        QStyleOptionViewItem option;
        option.initFrom(s->todayList()->viewport());
        option.rect = s->todayList()->visualRect(s->todayRows().index(row));
        return s->todayTiles()->layout(option, s->todayRows().at(row));
    }
};

struct Shown {
    QSize size;
    const char* language;
};
void PrintTo(const Shown& shown, std::ostream* out) {
    *out << shown.language << " at " << shown.size.width() << "x" << shown.size.height();
}

class DashboardSizesTest : public DashboardLayoutTest, public ::testing::WithParamInterface<Shown> {};

TEST_P(DashboardSizesTest, CardsShareTheirRowsAndLineUp) {
    useLanguage(QString::fromLatin1(GetParam().language));
    fillSalon();
    DashboardScreen* s = open(GetParam().size);

    const auto* today = s->findChild<CardFrame*>("todayCard");
    const auto* week = s->findChild<CardFrame*>("weekCard");
    std::vector<const CardFrame*> figures;
    for (const char* name : {"statToday", "statMonth", "statWeek"}) figures.push_back(s->findChild<StatCard*>(name));
    for (const CardFrame* card : figures)
        EXPECT_NEAR(card->width(), figures[0]->width(), 1) << card->objectName().toStdString();
    EXPECT_NEAR(double(today->width()) / (today->width() + week->width()), 0.6, 0.01);

    // Every card starts on the same edge and ends on the same edge, shadow or not.
    const bool rtl = QString(GetParam().language) == "ar";
    const CardFrame* start = rtl ? figures.back() : figures.front();
    const CardFrame* end = rtl ? figures.front() : figures.back();
    const QRect setup = painted(s->findChild<OwnerSetupCard*>());
    const QRect tasks = painted(s->findChild<OwnerTasksCard*>());
    const QRect lists[] = {painted(rtl ? week : today), painted(rtl ? today : week)};
    for (const QRect& card : {setup, tasks}) {
        EXPECT_EQ(card.left(), painted(start).left());
        EXPECT_EQ(card.right(), painted(end).right());
    }
    EXPECT_EQ(lists[0].left(), setup.left());
    EXPECT_EQ(lists[1].right(), setup.right());
}

TEST_P(DashboardSizesTest, TileNamesAndServicesKeepTheirShareAndElideAtTheirEnd) {
    useLanguage(QString::fromLatin1(GetParam().language));
    fillSalon();
    DashboardScreen* s = open(GetParam().size);
    const QStringList names{"Samira Martin-Bensaïd", "سلمى الإدريسي", "Léa"};
    const QStringList services{"Rehaussement de cils et teinture  •  +212654128890", "Coupe", "Coupe"};
    const bool rtl = QString(GetParam().language) == "ar";
    for (int row = 0; row < 3; ++row) {
        const AppointmentTileDelegate::Layout t = tile(s, row);
        const std::string at =
            std::to_string(GetParam().size.width()) + " " + GetParam().language + " row " + std::to_string(row);
        // A quarter of the card at least for the name and the service, whatever the window, and
        // never less than the member chip.
        EXPECT_GE(t.client.width(), t.card.width() / 4) << at;
        EXPECT_GE(t.client.width(), t.member.width()) << at;
        // Whole, or cut at its end with an ellipsis; never cut at its start or mid-word silently.
        for (const auto& [shown, full] :
             {std::pair{t.clientText, names[row]}, std::pair{t.subtitleText, services[row]}}) {
            if (shown == full) continue;
            EXPECT_TRUE(shown.endsWith(kEllipsis)) << at << " " << shown.toStdString();
            // (An Arabic letter cut before its end keeps its joined form with a joiner.)
            EXPECT_TRUE(full.startsWith(QString(shown).remove(QChar(0x200D)).chopped(1)))
                << at << " " << shown.toStdString();
            EXPECT_GE(shown.size(), 6) << at << " keeps a readable part";
        }
        // The time opens the row on its reading side, the status closes it.
        if (rtl) EXPECT_GT(t.time.left(), t.client.right()) << at;
        else EXPECT_LT(t.time.right(), t.client.left()) << at;
        if (rtl) EXPECT_LE(t.status.left(), t.price.left()) << at;
        else EXPECT_GE(t.status.right(), t.price.right()) << at;
    }
    // The member chip takes what its name needs.
    const AppointmentTileDelegate::Layout first = tile(s, 0);
    EXPECT_EQ(first.memberText, "Amina");
    EXPECT_LE(first.member.width(), QFontMetrics(AppFonts::text(11)).horizontalAdvance("Amina") + 16);
}

// Names of usual length beside a member chip and a deposit, under the program's own look: whole
// in every language at both sizes; the chip and the service give way first.
TEST_P(DashboardSizesTest, UsualClientNamesShowWholeBesideTheMemberAndThePayment) {
    applyTheme(*qApp);
    useLanguage(QString::fromLatin1(GetParam().language));
    openSalon();
    auto deposit = appointment("a1", utcTime(2026, 1, 15, 10), "completed", 250);
    deposit.clientName = "Camille Alaoui";
    deposit.serviceName = "Coloration racines";
    deposit.clientPhone = "+212654128890";
    deposit.assignedMemberName = "Salma";
    deposit.paymentStatus = "deposit_paid";
    deposit.paymentAmount = 75;
    auto member = appointment("a2", utcTime(2026, 1, 15, 17, 30), "upcoming", 220);
    member.clientName = "Meryem Ouazzani";
    member.serviceName = "Pédicure spa";
    member.assignedMemberName = "Yasmine";
    auto paid = appointment("a3", utcTime(2026, 1, 15, 14), "upcoming", 350);
    paid.clientName = "Fatima Zahra Sebti";
    paid.assignedMemberName = "Nora";
    paid.paymentStatus = "paid";
    for (const auto& f : {deposit, member, paid}) book(f);
    DashboardScreen* s = open(GetParam().size);
    ASSERT_TRUE(waitUntil([&] { return s->todayRows().rowCount() == 3; }));
    for (int row = 0; row < 3; ++row) {
        const AppointmentTileDelegate::Layout t = tile(s, row);
        const AppointmentModel& a = s->todayRows().at(row);
        EXPECT_EQ(t.clientText, *a.clientName()) << GetParam().language << " " << GetParam().size.width();
        EXPECT_FALSE(t.memberText.isEmpty()) << "the member is still named";
        // Nothing overlaps: the chip stands clear of the name and the service.
        EXPECT_FALSE(t.member.intersects(t.client));
        EXPECT_FALSE(t.member.intersects(t.subtitle));
    }
    qApp->setStyleSheet(QString());
}

// A busy week under the program's own look: "37 appointments" and the month's revenue show whole
// in their cards, drawn smaller or on two lines when a card is narrow.
TEST_P(DashboardSizesTest, FiguresShowTheirValuesWhole) {
    applyTheme(*qApp);
    useLanguage(QString::fromLatin1(GetParam().language));
    fillSalon();
    for (int i = 0; i < 34; ++i) book(appointment(QStringLiteral("w%1").arg(i), utcTime(2026, 1, 9 + i % 7, 8 + i / 7)));
    DashboardScreen* s = open(GetParam().size);
    ASSERT_TRUE(waitUntil([&] { return s->findChild<StatCard*>("statWeek")->value().startsWith("37"); }));
    for (const char* name : {"statToday", "statMonth", "statWeek"}) {
        auto* value = s->findChild<StatCard*>(name)->findChild<QLabel*>("statValue");
        const QRect room = value->contentsRect();
        const QRect needed = QFontMetrics(value->font())
                                 .boundingRect(QRect(0, 0, room.width(), 1000),
                                               value->wordWrap() ? int(Qt::TextWordWrap) : 0, value->text());
        EXPECT_LE(needed.width(), room.width()) << name << " " << value->text().toStdString();
        EXPECT_LE(needed.height(), room.height()) << name << " " << value->text().toStdString();
    }
    qApp->setStyleSheet(QString());
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, DashboardSizesTest,
                         ::testing::Values(Shown{{1280, 800}, "fr"}, Shown{{1024, 700}, "fr"}, Shown{{1280, 800}, "en"},
                                           Shown{{1024, 700}, "en"}, Shown{{1280, 800}, "ar"}, Shown{{1024, 700}, "ar"},
                                           Shown{{1280, 800}, "es"}, Shown{{1024, 700}, "es"}),
                         [](const auto& info) {
                             return std::string(info.param.language) + "_" + std::to_string(info.param.size.width());
                         });

// French texts, as patterns (placeholders match anything), whose English text is another.
std::vector<QRegularExpression> frenchOnlyTexts() {
    const auto read = [](const char* code) {
        QFile file(QStringLiteral(":/lang/%1.json").arg(QLatin1String(code)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object();
    };
    const QJsonObject french = read("fr");
    const QJsonObject english = read("en");
    std::vector<QRegularExpression> patterns;
    for (auto it = french.begin(); it != french.end(); ++it) {
        const QString text = it.value().toString();
        if (english.value(it.key()).toString() == text) continue;
        QString pattern = QRegularExpression::escape(text);
        pattern.replace(QRegularExpression(QStringLiteral(R"(\\\{[a-zA-Z]+\\\})")), QStringLiteral(".*"));
        patterns.emplace_back(QRegularExpression::anchoredPattern(pattern));
    }
    return patterns;
}

TEST_F(DashboardLayoutTest, ALanguageChangeRelabelsTheWholeDashboardAtOnce) {
    fillSalon();
    DashboardScreen* s = open({1280, 800});
    ASSERT_EQ(tile(s, 2).statusText, "Annulé");

    useLanguage(QStringLiteral("en"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&window, &change);
    drainEvents();

    QStringList shown;
    for (const QLabel* label : s->findChildren<QLabel*>())
        if (label->isVisibleTo(s)) shown << label->text();
    for (const QAbstractButton* button : s->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(s)) shown << button->text() << button->toolTip();
    for (int row = 0; row < s->todayRows().rowCount(); ++row) {
        const AppointmentTileDelegate::Layout t = tile(s, row);
        shown << t.clientText << t.subtitleText << t.paymentText << t.statusText;
    }
    EXPECT_TRUE(shown.contains("To do"));
    EXPECT_TRUE(shown.contains("Cancelled"));
    const std::vector<QRegularExpression> french = frenchOnlyTexts();
    for (const QString& text : shown) {
        if (text.isEmpty()) continue;
        for (const QRegularExpression& pattern : french)
            EXPECT_FALSE(pattern.match(text).hasMatch()) << "still French: " << text.toStdString();
    }
}

}  // namespace

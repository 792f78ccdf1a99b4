// The appointment tile painted in a list view: what a row shows, the phones looked up once per
// client for every row, the click that opens a row, and how a row shares its width at the
// widths the screens give it, in both reading directions.

#include "app/core/services/client_phone_book.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/dashboard/dashboard_world.h"
#include "tile_list.h"

#include <QSignalSpy>

using namespace dashboard_testing;
using tile_testing::TileList;

namespace {

const QDateTime kAt = utcTime(2026, 1, 15, 14, 30);  // 14:30 on the salon's wall clock
const QChar kEllipsis(0x2026);

class AppointmentTileTest : public DashboardWorld {
protected:
    static AppointmentModel withClient(const QString& id, const QString& clientId) {
        auto f = appointment(id, kAt);
        f.clientId = clientId;
        return AppointmentModel(f);
    }
};

TEST_F(AppointmentTileTest, ARowShowsTimeClientServicePhoneMemberPriceAndBadges) {
    TileList list(central(), 900);
    list.tiles->setCurrency("EUR");
    auto f = appointment("a1", kAt, "completed", 80);
    f.clientName = "Salma";
    f.clientPhone = "+212600000001";
    f.assignedMemberName = "Amina";
    f.paymentStatus = "deposit_paid";
    list.rows.setRecords({AppointmentModel(f)});
    AppointmentTileDelegate::Layout row = list.shown(0);
    EXPECT_EQ(row.timeText, "14:30");
    EXPECT_EQ(row.clientText, "Salma");
    EXPECT_EQ(row.subtitleText, "Coupe  •  +212600000001");
    EXPECT_EQ(row.memberText, "Amina");
    EXPECT_EQ(row.priceText, CurrencyHelper::format(80, "EUR"));
    // A deposit without an amount shows 0 in the salon's currency.
    EXPECT_EQ(row.paymentText, "Acompte " + CurrencyHelper::format(0, "EUR"));
    EXPECT_EQ(row.statusText, "Terminé");

    // A later state of the same appointment: paid, unassigned, a status this system never writes.
    f.paymentStatus = "paid";
    f.assignedMemberName.reset();
    f.status = "no_show";
    list.rows.setRecords({AppointmentModel(f)});
    row = list.shown(0);
    EXPECT_EQ(row.paymentText, "Payé");
    EXPECT_TRUE(row.member.isNull());
    EXPECT_EQ(row.statusText, "no_show");

    f.paymentStatus = "refunded";
    f.clientName.reset();
    f.clientPhone.reset();
    list.rows.setRecords({AppointmentModel(f)});
    list.tiles->setCurrency(CurrencyHelper::defaultCurrency);
    row = list.shown(0);
    EXPECT_TRUE(row.payment.isNull());
    EXPECT_EQ(row.clientText, "Client");
    EXPECT_EQ(row.subtitleText, "Coupe");
    EXPECT_EQ(row.priceText, CurrencyHelper::format(80, "MAD"));
}

TEST_F(AppointmentTileTest, PhonesAreLookedUpOncePerClientForEveryRow) {
    put("users/u1", {{"whatsapp", "  +212611111111 "}, {"phone", "0522"}});
    put("users/u2", {{"phone", "+212622222222"}});
    TileList list(central(), 900);
    ClientPhoneBook book;
    list.tiles->setPhoneLookup([&book](const QString& clientId) { return book.phone(clientId); });
    QObject::connect(&book, &ClientPhoneBook::found, list.view->viewport(), qOverload<>(&QWidget::update));
    backend().resetReadCounts();
    list.rows.setRecords({withClient("a1", "u1"), withClient("a2", "u2"), withClient("a3", "walk-in"),
                          withClient("a4", ""), withClient("a5", "nobody"), withClient("a6", "u1")});
    EXPECT_EQ(list.shown(0).subtitleText, "Coupe") << "no phone before the lookup";
    const QStringList expected{"Coupe  •  +212611111111", "Coupe  •  +212622222222", "Coupe", "Coupe", "Coupe",
                               "Coupe  •  +212611111111"};
    const auto subtitles = [&] {
        QStringList shown;
        for (int row = 0; row < list.rows.rowCount(); ++row) shown << list.shown(row).subtitleText;
        return shown;
    };
    waitUntil([&] { return subtitles() == expected; });
    EXPECT_EQ(subtitles(), expected);
    EXPECT_EQ(backend().readCount("users/u1"), 1) << "one read for both of u1's rows";
    EXPECT_EQ(backend().readCount("users/walk-in"), 0);

    // An appointment that carries its own phone shows it at once, without a lookup.
    auto own = appointment("a7", kAt);
    own.clientId = "u3";
    own.clientPhone = "+33 6";
    list.rows.setRecords({AppointmentModel(own)});
    EXPECT_EQ(list.shown(0).subtitleText, "Coupe  •  +33 6");
    EXPECT_EQ(backend().readCount("users/u3"), 0);
}

TEST_F(AppointmentTileTest, AClickOnTheCardOpensItsAppointmentOnlyWhenRowsOpen) {
    TileList list(central(), 900);
    list.rows.setRecords({AppointmentModel(appointment("a1", kAt)), AppointmentModel(appointment("a2", kAt))});
    QSignalSpy opened(list.tiles, &AppointmentTileDelegate::openRequested);
    QTest::mouseClick(list.view->viewport(), Qt::LeftButton, {}, list.centreOf(1));
    EXPECT_EQ(opened.size(), 0) << "rows do not open by default";

    list.tiles->setOpenable(true);
    QTest::mouseClick(list.view->viewport(), Qt::LeftButton, {}, list.centreOf(1));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).value<AppointmentModel>().id(), "a2");
    // The gap under a card belongs to no row's card.
    const QRect second = list.view->visualRect(list.rows.index(0));
    QTest::mouseClick(list.view->viewport(), Qt::LeftButton, {}, QPoint(second.center().x(), second.bottom() - 2));
    EXPECT_EQ(opened.size(), 1);
}

class TileWidthTest : public AppointmentTileTest, public ::testing::WithParamInterface<Qt::LayoutDirection> {};

// Widths a row gets: the dashboard's today list at 1024 and 1280 wide, and a full-width list.
TEST_P(TileWidthTest, NameAndServiceElideAtTheirEndAndKeepTheirShare) {
    auto f = appointment("a1", utcTime(2026, 1, 15, 9, 0), "upcoming", 1250);
    f.clientName = "Samira Martin-Bensaïd de la Fontaine";
    f.serviceName = "Rehaussement de cils et teinture";
    f.clientPhone = "+212654128890";
    f.assignedMemberName = "Amina";
    f.paymentStatus = "paid";
    for (const int width : {380, 560, 980}) {
        TileList list(central(), width, GetParam());
        list.rows.setRecords({AppointmentModel(f)});
        const AppointmentTileDelegate::Layout row = list.shown(0);
        const std::string at = std::to_string(width);
        // Whole when there is room, else cut at its end; at the dashboard's widths there is none.
        const QString subtitle = "Rehaussement de cils et teinture  •  +212654128890";
        for (const auto& [shown, full] : {std::pair{row.clientText, *f.clientName}, std::pair{row.subtitleText, subtitle}}) {
            if (width < 600) {
                EXPECT_NE(shown, full) << at;
            }
            if (shown == full) continue;
            EXPECT_TRUE(shown.endsWith(kEllipsis)) << at << " " << shown.toStdString();
            EXPECT_TRUE(full.startsWith(shown.chopped(1))) << at << " " << shown.toStdString();
        }
        // The name and service take at least a third of the row, the member chip no more than its name.
        EXPECT_GE(row.client.width(), row.card.width() / 3) << at;
        EXPECT_EQ(row.memberText, "Amina") << at;
        EXPECT_LE(row.member.width(), QFontMetrics(AppFonts::text(11)).horizontalAdvance("Amina") + 16) << at;
        EXPECT_EQ(row.stacked, width < 500) << at;
        // Nothing overlaps, and the parts follow the reading direction: time, texts, chip, price;
        // in a narrow row the chip ends the service's line.
        const QRect parts[] = {row.time, row.client, row.member, row.price, row.status};
        for (const QRect& a : parts) {
            EXPECT_TRUE(row.card.contains(a)) << at;
            for (const QRect& b : parts)
                if (&a != &b && !(&a == &row.price && &b == &row.status) && !(&a == &row.status && &b == &row.price)) {
                    EXPECT_FALSE(a.intersects(b)) << at;
                }
        }
        const bool rtl = GetParam() == Qt::RightToLeft;
        const auto before = [rtl](const QRect& a, const QRect& b) { return rtl ? a.left() > b.right() : a.right() < b.left(); };
        EXPECT_TRUE(before(row.time, row.client)) << at;
        EXPECT_TRUE(before(row.stacked ? row.subtitle : row.client, row.member)) << at;
        EXPECT_TRUE(before(row.member, row.price)) << at;

        // What is drawn: the name's ink starts at the row's reading start, inside its rectangle.
        const QImage image = list.view->viewport()->grab().toImage();
        int first = -1, last = -1;
        for (int x = row.client.left(); x <= row.client.right(); ++x)
            for (int y = row.client.top(); y <= row.client.bottom(); ++y)
                if (qGray(image.pixel(x, y)) < 128) {
                    if (first < 0) first = x;
                    last = x;
                }
        ASSERT_GE(first, 0) << at << " the name is drawn";
        if (rtl) EXPECT_GE(last, row.client.right() - 3) << at;
        else EXPECT_LE(first, row.client.left() + 3) << at;
    }
}

TEST_P(TileWidthTest, TimePriceAndStatusColumnsLineUpBetweenRows) {
    auto first = appointment("a1", utcTime(2026, 1, 15, 9, 0), "upcoming", 80);
    first.assignedMemberName = "Amina";
    auto second = appointment("a2", utcTime(2026, 1, 15, 17, 45), "completed", 1250);
    second.assignedMemberName = "Fatima Zahra El Idrissi";
    second.paymentStatus = "paid";
    auto third = appointment("a3", utcTime(2026, 1, 15, 11, 11), "cancelled", 5);  // unassigned
    for (const int width : {380, 640}) {
        TileList list(central(), width, GetParam());
        list.rows.setRecords({AppointmentModel(first), AppointmentModel(second), AppointmentModel(third)});
        const bool rtl = GetParam() == Qt::RightToLeft;
        const auto start = [rtl](const QRect& r) { return rtl ? r.right() : r.left(); };
        const auto end = [rtl](const QRect& r) { return rtl ? r.left() : r.right(); };
        const AppointmentTileDelegate::Layout top = list.shown(0);
        for (int r = 1; r < 3; ++r) {
            const AppointmentTileDelegate::Layout row = list.shown(r);
            EXPECT_EQ(row.time.translated(0, top.card.top() - row.card.top()), top.time) << width;
            EXPECT_EQ(start(row.client), start(top.client)) << width;
            EXPECT_EQ(end(row.price), end(top.price)) << width;
            EXPECT_EQ(end(row.status), end(top.status)) << width;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, TileWidthTest, ::testing::Values(Qt::LeftToRight, Qt::RightToLeft));

}  // namespace

// The appointment tile's row at narrow widths: the second line is cut with an ellipsis and
// keeps its whole text in the tooltip, and the time and member columns line up from row to row.

#include "app/ui/appointments/appointment_tile.h"
#include "app/ui/dashboard/dashboard_world.h"

#include <QLabel>

using namespace dashboard_testing;

namespace {

// Each test runs once per reading direction, since the layout has to hold mirrored as well as left
// to right.
class AppointmentTileLayoutTest : public DashboardWorld, public ::testing::WithParamInterface<Qt::LayoutDirection> {
protected:
    // The direction and the width are set before the tile is shown, and the events are drained so
    // that the layout has settled before a test measures it. The parent, central(), owns the tile.
    AppointmentTile* tile(AppointmentModel::Fields f, int width) {
        auto* t = new AppointmentTile(container, AppointmentModel(std::move(f)), {}, central());
        t->setLayoutDirection(GetParam());
        t->setGeometry(0, 0, width, 64);
        t->show();
        drainEvents();
        return t;
    }
    // Positions are relative to the tile itself, so rows can be compared with each other. A
    // missing label gives a null rectangle, and two of those compare equal.
    static QRect placed(AppointmentTile* t, const QString& name) {
        auto* label = t->findChild<QLabel*>(name);
        return label ? QRect(label->mapTo(t, QPoint(0, 0)), label->size()) : QRect();
    }
};

TEST_P(AppointmentTileLayoutTest, ALongSecondLineIsElidedAndKeptWholeInTheTooltip) {
    auto f = appointment("a1", utcTime(2026, 1, 15, 9, 0));
    f.serviceName = "Rehaussement de cils";
    f.clientPhone = "+212654128890123456";
    f.assignedMemberName = "Amina";
    AppointmentTile* t = tile(f, 460);
    auto* line = t->findChild<QLabel*>("tileSubtitle");
    ASSERT_NE(line, nullptr);
    const QString full = "Rehaussement de cils  •  +212654128890123456";
    EXPECT_TRUE(line->text().endsWith(QChar(0x2026))) << line->text().toStdString();
    // Without its last character, the ellipsis, the shown text must be a prefix of the whole: the
    // cut is at the end in both directions.
    EXPECT_TRUE(full.startsWith(line->text().chopped(1)));
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->contentsRect().width());
    EXPECT_EQ(line->toolTip(), full);

    // Widened again, the whole line comes back.
    t->resize(1200, 64);
    drainEvents();
    // This holds only if the tile elides from the whole text again on each resize, not from the
    // text already cut.
    EXPECT_EQ(line->text(), full);
}

TEST_P(AppointmentTileLayoutTest, TimeAndMemberColumnsLineUpBetweenRows) {
    auto first = appointment("a1", utcTime(2026, 1, 15, 9, 0), "upcoming", 80);
    first.assignedMemberName = "Amina";
    auto second = appointment("a2", utcTime(2026, 1, 15, 17, 45), "completed", 1250);
    second.assignedMemberName = "Fatima Zahra El Idrissi";
    second.paymentStatus = "paid";
    // With no member here, the equal subtitle widths below show that the member column keeps its
    // room even when empty.
    auto third = appointment("a3", utcTime(2026, 1, 15, 11, 11), "cancelled", 5);  // unassigned
    AppointmentTile* rows[] = {tile(first, 640), tile(second, 640), tile(third, 640)};
    for (AppointmentTile* row : rows) {
        EXPECT_EQ(placed(row, "tileTime"), placed(rows[0], "tileTime")) << row->objectName().toStdString();
        EXPECT_EQ(placed(row, "tileSubtitle").width(), placed(rows[0], "tileSubtitle").width());
    }
    EXPECT_EQ(placed(rows[1], "tileMember"), placed(rows[0], "tileMember"));
    // Rules out that the time columns matched only because the label was missing or blank.
    EXPECT_FALSE(rows[0]->findChild<QLabel*>("tileTime")->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Directions, AppointmentTileLayoutTest,
                         ::testing::Values(Qt::LeftToRight, Qt::RightToLeft));

}  // namespace

/*
 * Checks a layout that places items in rows and wraps them at the width it is given. A table of
 * widths and directions gives the expected row and left edge of five equal items, and the height
 * for that width has to agree with the rows. A separate test covers hidden items.
 */
#include "app/ui/kit/flow_layout.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

struct FlowCase {
    Qt::LayoutDirection direction;
    int width;
    // Expected row of each of the five items, and its left edge.
    int rows[5];
    int lefts[5];
};

class FlowLayoutTest : public ::testing::TestWithParam<FlowCase> {};

TEST_P(FlowLayoutTest, WrapsItemsAndMirrorsInRightToLeft) {
    const FlowCase& c = GetParam();
    QWidget container;
    container.setLayoutDirection(c.direction);
    auto* flow = new FlowLayout(&container, 8, 6);
    QList<QWidget*> items;
    for (int i = 0; i < 5; ++i) {
        auto* w = new QWidget;
        w->setFixedSize(100, 30);
        flow->addWidget(w);
        items << w;
    }
    container.resize(c.width, 200);
    container.show();
    // Lays the items out now, without waiting for the event loop, so the positions below are
    // final.
    flow->activate();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // A row starts 36 below the one before: 30 of height and 6 of spacing.
        EXPECT_EQ(items[i]->y(), c.rows[i] * 36);
        // Right to left counts from the right edge: at width 250 the first item is at 250 - 100 =
        // 150 and the second at 150 - 108 = 42.
        EXPECT_EQ(items[i]->x(), c.lefts[i]);
    }
    // The last item's row counts from zero. At width 250 that is row 2, so 3 rows and 3 * 30 + 2 *
    // 6 = 102.
    const int rows = c.rows[4] + 1;
    EXPECT_EQ(flow->heightForWidth(c.width), rows * 30 + (rows - 1) * 6);
}

// 100-wide items 8 apart: two fit in 250, three in 330, all in one row at 600.
INSTANTIATE_TEST_SUITE_P(
    Widths, FlowLayoutTest,
    ::testing::Values(FlowCase{Qt::LeftToRight, 250, {0, 0, 1, 1, 2}, {0, 108, 0, 108, 0}},
                      FlowCase{Qt::RightToLeft, 250, {0, 0, 1, 1, 2}, {150, 42, 150, 42, 150}},
                      FlowCase{Qt::LeftToRight, 330, {0, 0, 0, 1, 1}, {0, 108, 216, 0, 108}},
                      FlowCase{Qt::LeftToRight, 600, {0, 0, 0, 0, 0}, {0, 108, 216, 324, 432}},
                      FlowCase{Qt::RightToLeft, 600, {0, 0, 0, 0, 0}, {500, 392, 284, 176, 68}},
                      // Narrower than one item: one per row, never an empty row.
                      FlowCase{Qt::LeftToRight, 60, {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}}));

TEST(FlowLayoutHiddenTest, HiddenItemsTakeNoPlace) {
    QWidget container;
    auto* flow = new FlowLayout(&container);
    auto* a = new QWidget, *hidden = new QWidget, *b = new QWidget;
    for (QWidget* w : {a, hidden, b}) {
        w->setFixedSize(50, 20);
        flow->addWidget(w);
    }
    hidden->hide();
    container.resize(300, 100);
    container.show();
    flow->activate();
    // 50 of width and the default spacing of 8. A place kept for the hidden item would put this
    // one at 116.
    EXPECT_EQ(b->x(), 58);
}

}  // namespace

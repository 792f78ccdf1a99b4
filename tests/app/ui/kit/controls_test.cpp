/*
 * Checks small reusable widgets on real instances: they are sized, shown, clicked or typed at,
 * then judged by their state, signals, geometry and painted pixels. Each test builds its own
 * widgets and shares nothing with the others. Where the reading direction matters, the same checks
 * run for left-to-right and right-to-left with the expected side swapped. Tests that resize a row
 * process pending events before measuring, because the layout settles only then.
 */
#include "app/ui/theme/app_colors.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/collapsible_card.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/elided_label.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/kit/loading_view.h"
#include "app/ui/kit/toggle_switch.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using testing_support::drainEvents;

namespace {

// The colour painted at a point of a widget.
QColor pixelAt(QWidget& w, QPoint p) { return w.grab().toImage().pixelColor(p * w.devicePixelRatioF()); }

// The spy keeps the argument of every emission, so the two flips are checked in order: on from the
// click, then off from Space.
TEST(ToggleSwitchTest, ClickAndSpaceFlipItAndEmit) {
    ToggleSwitch toggle;
    toggle.show();
    QSignalSpy toggled(&toggle, &QAbstractButton::toggled);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle.isChecked());
    toggle.setFocus();
    QTest::keyClick(&toggle, Qt::Key_Space);
    EXPECT_FALSE(toggle.isChecked());
    ASSERT_EQ(toggled.size(), 2);
    EXPECT_EQ(toggled[0][0].toBool(), true);
    EXPECT_EQ(toggled[1][0].toBool(), false);

    // A disabled switch ignores the click and stays off, as Space left it.
    toggle.setEnabled(false);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle.isChecked());
}

TEST(ToggleSwitchTest, ThumbSitsAtTheEndOfTheReadingDirectionWhenOn) {
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        ToggleSwitch toggle;
        toggle.setLayoutDirection(direction);
        toggle.setChecked(true);  // not shown yet: no slide, the thumb is at its place
        // The switch is never shown and no layout sizes it, so it gets its size here, before the
        // sample points are worked out from its width and height.
        toggle.resize(toggle.sizeHint());
        EXPECT_EQ(toggle.thumbPosition(), 1.0);
        const int y = toggle.height() / 2;
        // Two points 10 pixels in from either end, at mid-height: one falls on the white thumb,
        // the other on the bare track. Being on means the right end in left-to-right and the left
        // end in right-to-left.
        const QPoint right(toggle.width() - 10, y), left(10, y);
        const QPoint thumb = direction == Qt::LeftToRight ? right : left;
        const QPoint track = direction == Qt::LeftToRight ? left : right;
        EXPECT_EQ(pixelAt(toggle, thumb), QColor(Qt::white)) << direction;
        EXPECT_EQ(pixelAt(toggle, track), AppColors::brand) << direction;
    }
}

// A label whose minimum width followed the text it shows could not shrink again after showing it
// whole. Going from 900 to 160 pixels rules that out.
TEST(ElidedLabelTest, ShrinksBackAfterShowingItsWholeText) {
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* label = new ElidedLabel;
    label->setFullText(QStringLiteral("Merci pour votre fidélité : -30 % sur votre prochaine visite."));
    layout->addWidget(label);
    row.resize(900, 40);
    row.show();
    QApplication::processEvents();
    EXPECT_EQ(label->text(), label->fullText());
    // Once wide, a narrower row still gets it narrower, with its text cut.
    row.resize(160, 40);
    QApplication::processEvents();
    EXPECT_LE(label->width(), 160);
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("…")));
}

// Goes whole, cut, whole again at 700, 90 and 700 pixels. If the label's size hint followed its
// cut text, the stretch would keep the freed room and the label would stay cut.
TEST(ElidedLabelTest, ALabelGivenRoomAgainShowsItsWholeText) {
    // As in a card's title row: the name, then a stretch that takes the rest of the row.
    for (const char* name : {"Brushing", "Coloration racines", "Soin du visage hydratant", "Épilation jambes complètes"}) {
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        ElidedLabel* label = makeElidedLabel(QString::fromUtf8(name), QFont(QStringLiteral("Sans"), 15, QFont::DemiBold),
                                             Qt::black);
        layout->addWidget(label);
        layout->addStretch(1);
        row.resize(700, 40);
        row.show();
        QApplication::processEvents();
        EXPECT_EQ(label->text(), label->fullText()) << name;
        row.resize(90, 40);
        QApplication::processEvents();
        EXPECT_NE(label->text(), label->fullText()) << name << ": cut in a narrow row";
        row.resize(700, 40);
        QApplication::processEvents();
        EXPECT_EQ(label->text(), label->fullText()) << name << ": whole again";
    }
}

// The click is signalled, but the chip stays unselected until setSelected is called. Code that
// shows chips as a choice has to set the selection itself.
TEST(ChipTest, ClickIsReportedButTheOwnerDecidesTheSelection) {
    Chip chip(QStringLiteral("Tous"));
    chip.resize(chip.sizeHint());
    chip.show();
    QSignalSpy clicked(&chip, &QAbstractButton::clicked);
    QTest::mouseClick(&chip, Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_FALSE(chip.isSelected());
    // The text's own width is not enough: at least 20 pixels are kept for the space around it.
    EXPECT_GE(chip.width(), chip.fontMetrics().horizontalAdvance(QStringLiteral("Tous")) + 20);

    // A pill's rounded end spans half its height, so two pixels more lies past the curve: for a
    // chip 32 high, x is 18.
    const QPoint fill(chip.height() / 2 + 2, 4);  // inside the pill, above the text
    EXPECT_EQ(pixelAt(chip, fill), QColor(Qt::white));
    chip.setSelected(true);
    EXPECT_EQ(pixelAt(chip, fill), AppColors::brand);
    // The accent is set while the chip is selected and has to replace the brand fill at once,
    // without selecting it again.
    chip.setAccent(QColor(0x44, 0x68, 0x38));
    EXPECT_EQ(pixelAt(chip, fill), QColor(0x44, 0x68, 0x38));
}

TEST(ChipTest, AnIconLeadsTheTextInTheTextsColour) {
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        Chip chip(QStringLiteral("Blacklist"));
        // Measured before the icon is set, to compare with the width the chip asks for once it has
        // one.
        const int plainWidth = chip.sizeHint().width();
        QPixmap square(16, 16);
        // A solid square guarantees ink at its centre. It is black, yet white is expected once the
        // chip is selected, so the chip must recolour the icon and not paint it as given.
        square.fill(Qt::black);
        chip.setIcon(QIcon(square));
        chip.setLayoutDirection(direction);
        chip.resize(chip.sizeHint());
        // More than 16 wider: the icon's own width and some gap before the text.
        EXPECT_GT(chip.width(), plainWidth + 16);
        // The icon is the first thing read: at the left, or at the right in a right-to-left window.
        const int iconX = direction == Qt::LeftToRight ? 16 + 8 : chip.width() - 16 - 8;
        // iconX is 24 from the leading edge, 16 of padding plus 8, half the icon, so the point is
        // the middle of the square.
        const QPoint icon(iconX, chip.height() / 2);
        EXPECT_EQ(pixelAt(chip, icon), AppColors::text) << direction;
        chip.setSelected(true);
        EXPECT_EQ(pixelAt(chip, icon), QColor(Qt::white)) << direction;
    }
}

// Follows one card through closing and reopening. The body's visibility, the chevron's pointsUp
// property and the signal have to change together, while widgets added to the header stay in view.
TEST(CollapsibleCardTest, HeaderClickTogglesTheBodyAndReportsIt) {
    CollapsibleCard card(QStringLiteral("Tâches à faire"));
    card.bodyLayout()->addWidget(new QLabel(QStringLiteral("3 commande(s) à confirmer")));
    auto* count = new QLabel(QStringLiteral("3"));
    card.addHeaderWidget(count);
    card.resize(500, 300);
    card.show();
    QSignalSpy changed(&card, &CollapsibleCard::collapsedChanged);
    auto* chevron = card.findChild<QLabel*>(QStringLiteral("collapsibleChevron"));

    EXPECT_FALSE(card.isCollapsed());
    EXPECT_TRUE(card.body()->isVisible());
    EXPECT_TRUE(chevron->property("pointsUp").toBool());

    QTest::mouseClick(card.header(), Qt::LeftButton);
    EXPECT_TRUE(card.isCollapsed());
    EXPECT_FALSE(card.body()->isVisible());
    EXPECT_FALSE(chevron->property("pointsUp").toBool());
    EXPECT_TRUE(count->isVisible());  // the header stays whole

    // A click on the title inside the header toggles too.
    QLabel* title = nullptr;
    // The header holds other labels, the count among them, so the title is picked out by its text.
    for (QLabel* l : card.header()->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Tâches à faire")) title = l;
    ASSERT_NE(title, nullptr);
    // This click is sent to the title label itself, so it toggles the card only if the label lets
    // it reach the header.
    QTest::mouseClick(title, Qt::LeftButton);
    EXPECT_FALSE(card.isCollapsed());
    EXPECT_TRUE(card.body()->isVisible());

    card.setCollapsed(false);  // no change, no signal
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[0][0].toBool(), true);
    EXPECT_EQ(changed[1][0].toBool(), false);
}

TEST(CollapsibleCardTest, HeaderMirrorsInRightToLeft) {
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        CollapsibleCard card(QStringLiteral("Configurer votre salon"));
        card.setLayoutDirection(direction);
        card.resize(500, 200);
        card.show();
        // The chevron gets its place when the layout runs, so its geometry is read after the
        // pending events.
        drainEvents();
        auto* chevron = card.findChild<QLabel*>(QStringLiteral("collapsibleChevron"));
        const bool chevronOnRight = chevron->geometry().center().x() > card.width() / 2;
        EXPECT_EQ(chevronOnRight, direction == Qt::LeftToRight);
    }
}

TEST(DirectionalLabelTest, StartsOnTheLeadingSideUnlessCentred) {
    QWidget page;
    DirectionalLabel* leading = makeLabel(QStringLiteral("Salma"), QFont(), Qt::black);
    DirectionalLabel* centred = makeLabel(QStringLiteral("Aucune conversation."), QFont(), Qt::black);
    // As children of the page, the labels inherit the direction set on it; neither is given one of
    // its own.
    leading->setParent(&page);
    centred->setParent(&page);
    centred->setAlignment(Qt::AlignCenter);
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        page.setLayoutDirection(direction);
        // AlignAbsolute has to be part of the value: without it Qt swaps left and right in a
        // right-to-left widget, and a label already set to the right would be drawn on the left.
        EXPECT_EQ(leading->alignment() & Qt::AlignHorizontal_Mask,
                  Qt::AlignAbsolute | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
        EXPECT_EQ(centred->alignment(), Qt::AlignCenter);
    }
}

TEST(StateViewsTest, LoadingSpinsWhileShownAndErrorShowsItsMessage) {
    LoadingView loading;
    auto* spinner = loading.findChild<Spinner*>();
    ASSERT_NE(spinner, nullptr);
    loading.resize(400, 300);
    loading.show();
    EXPECT_TRUE(spinner->isSpinning());
    // The centre of a 400 by 300 view is (200, 150); two pixels are allowed for rounding.
    EXPECT_NEAR(spinner->geometry().center().x(), 200, 2);
    EXPECT_NEAR(spinner->geometry().center().y(), 150, 2);
    // Hiding the view has to stop the animation, so a view out of sight does not keep repainting.
    loading.hide();
    EXPECT_FALSE(spinner->isSpinning());

    ErrorView error(QStringLiteral("Erreur"), QStringLiteral("permission-denied"));
    EXPECT_EQ(error.message(), QStringLiteral("Erreur: permission-denied"));
    EXPECT_EQ(error.findChild<QLabel*>(QStringLiteral("errorText"))->text(), QStringLiteral("Erreur: permission-denied"));
    // With no detail the title stands alone, without a trailing colon.
    EXPECT_EQ(ErrorView::compose(QStringLiteral("Error"), QString()), QStringLiteral("Error"));
}

}  // namespace

/*
 * Shows small stat cards and checks them from the outside: the texts of their visible labels, the
 * pixels of a grabbed image and the positions of their parts. Single labels are found by object
 * name, and the badge behind the icon as the card's first child widget, so renaming or reordering
 * those children breaks the tests.
 */
#include "app/ui/kit/stat_card.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>
#include <QPainter>

namespace {

QIcon squareIcon() {
    QPixmap pm(24, 24);
    pm.fill(Qt::black);
    return QIcon(pm);
}

QStringList shownTexts(const QWidget& w) {
    QStringList texts;
    // isVisible is false until the card is shown, so show() has to come first; a hidden or empty
    // subtitle label is left out.
    for (const QLabel* l : w.findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty()) texts << l->text();
    return texts;
}

TEST(StatCardTest, ShowsTitleValueAndOnlyAGivenSubtitle) {
    const QColor blue(0x25, 0x63, 0xEB);
    StatCard plain(QStringLiteral("Rendez-vous aujourd'hui"), QStringLiteral("12"), squareIcon(), blue);
    plain.show();
    EXPECT_EQ(shownTexts(plain), (QStringList{QStringLiteral("Rendez-vous aujourd'hui"), QStringLiteral("12")}));
    EXPECT_EQ(plain.subtitle(), std::nullopt);

    StatCard withSubtitle(QStringLiteral("Revenu"), QStringLiteral("1 250 MAD"), squareIcon(), blue,
                          QStringLiteral("ce mois"));
    withSubtitle.show();
    EXPECT_EQ(shownTexts(withSubtitle),
              (QStringList{QStringLiteral("Revenu"), QStringLiteral("1 250 MAD"), QStringLiteral("ce mois")}));

    // The value is the large bold line; the title the small one above it.
    auto* title = withSubtitle.findChild<QLabel*>(QStringLiteral("statTitle"));
    auto* value = withSubtitle.findChild<QLabel*>(QStringLiteral("statValue"));
    EXPECT_LT(title->y(), value->y());
    EXPECT_GT(value->font().pixelSize(), title->font().pixelSize());
    EXPECT_GE(value->font().weight(), QFont::Bold);
}

TEST(StatCardTest, IconIsTintedOnItsColourAtTenPercent) {
    const QColor green(0x16, 0xA3, 0x4A);
    StatCard card(QStringLiteral("Clients"), QStringLiteral("48"), squareIcon(), green);
    card.resize(300, 110);
    card.show();
    const QImage image = card.grab().toImage();
    const QRect badge = card.findChildren<QWidget*>().front()->geometry();
    // Corner area of the badge: the 10 % tint over white; centre: the icon in the card's colour.
    const QColor tint = image.pixelColor(badge.topLeft() + QPoint(6, badge.height() / 2));
    // A tenth of the colour over white: red 0x16 is 22, so 255 - 23.3 gives about 232, and blue
    // 0x4A is 74, giving about 237. The margin of 2 absorbs rounding.
    EXPECT_NEAR(tint.red(), 255 - 0.1 * (255 - green.red()), 2);
    EXPECT_NEAR(tint.blue(), 255 - 0.1 * (255 - green.blue()), 2);
    // The pixmap is solid black, so a green centre shows the icon was recoloured.
    EXPECT_EQ(image.pixelColor(badge.center()), green);
}

TEST(StatCardTest, TextsStartAtTheLeadingSideInRightToLeft) {
    // Figures and French fallbacks are left-to-right text; they must still hug the icon side.
    StatCard card(QStringLiteral("Clients"), QStringLiteral("48"), squareIcon(), Qt::blue);
    card.resize(320, 110);
    card.setLayoutDirection(Qt::RightToLeft);
    card.show();
    auto* value = card.findChild<QLabel*>(QStringLiteral("statValue"));
    QWidget* badge = card.findChildren<QWidget*>().front();
    EXPECT_GT(badge->x(), value->x());
    EXPECT_TRUE(value->alignment() & Qt::AlignRight);
    card.setLayoutDirection(Qt::LeftToRight);
    // Runs the layout at once; otherwise the positions read below could still be the mirrored
    // ones.
    card.layout()->activate();
    EXPECT_TRUE(value->alignment() & Qt::AlignLeft);
    EXPECT_LT(badge->x(), value->x());
}

}  // namespace

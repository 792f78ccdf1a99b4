/*
 * Renders real widgets with the application's theme and checks the outcome through fonts, palette
 * and item geometry, and by looking at pixels of grabbed images. The fixture applies the theme
 * before each test and gathers Qt's warnings in a list shared by the whole file, so a style rule
 * that Qt complains about while a widget is polished or painted ends up there as text. The tests
 * read qApp, so a QApplication has to exist before they run.
 */
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_theme.h"
#include "app/ui/theme/style_roles.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QIcon>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// A Qt message handler is a plain function pointer and carries no state, so the messages go to a
// variable outside the fixture.
QStringList capturedWarnings;

// Keeps warnings and anything graver; debug and info messages are dropped. Nothing is passed on to
// the previous handler, so a kept message is seen only if a test prints the list.
void captureWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg) capturedWarnings << message;
}

class AppThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list outlives each fixture object, so it is emptied first. The handler goes in
        // before the theme is applied, so that warnings raised by applyTheme() itself are
        // collected too.
        capturedWarnings.clear();
        previousHandler = qInstallMessageHandler(captureWarnings);
        applyTheme(*qApp);
    }
    // The handler is global to the process: without this, messages of later tests would still land
    // in the list.
    void TearDown() override { qInstallMessageHandler(previousHandler); }
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(AppThemeTest, SheetIsCompleteAndParsesWithoutWarnings) {
    const QString sheet = appStyleSheet(appColorScheme());
    EXPECT_FALSE(sheet.contains(QLatin1Char('@'))) << "placeholder left in the style sheet";

    // The layout gives the buttons and labels added below to the page as children, so they are
    // destroyed with it at the end of the test.
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    for (ButtonVariant v : {ButtonVariant::Outlined, ButtonVariant::Primary, ButtonVariant::Danger, ButtonVariant::Text}) {
        auto* b = new QPushButton(QStringLiteral("Button"));
        setButtonVariant(b, v);
        layout->addWidget(b);
    }
    for (TextRole r : {TextRole::Body, TextRole::Heading, TextRole::Title, TextRole::Secondary, TextRole::Caption}) {
        auto* l = new QLabel(QStringLiteral("Label"));
        setTextRole(l, r);
        layout->addWidget(l);
    }
    page.grab();  // polishes and paints every rule
    EXPECT_TRUE(capturedWarnings.isEmpty()) << capturedWarnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(qApp->palette().color(QPalette::Window), AppColors::pageBackground);
}

// Pixels darker than mid grey in the columns [from, to) of a widget's image.
int darkPixels(const QImage& image, int from, int to) {
    int dark = 0;
    // The range is half-open and must lie within the image; the callers derive both ends from its
    // width.
    for (int x = from; x < to; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 160) ++dark;
    return dark;
}

TEST_F(AppThemeTest, StyledControlsStillDrawTheirArrowsAndTicks) {
    // A styled drop-down or spin button draws no arrow of its own: the sheet's images must load.
    for (const char* glyph : {":/theme/chevron_down.svg", ":/theme/chevron_up.svg", ":/theme/check.svg"})
        EXPECT_FALSE(QIcon(QLatin1String(glyph)).pixmap(12, 12).isNull()) << glyph;

    QComboBox combo;
    combo.addItem(QStringLiteral("Coiffure"));
    QSpinBox spin;
    // The element type is spelled out because the two pointers have different types, from which a
    // plain braced list could not deduce one.
    for (QWidget* w : std::initializer_list<QWidget*>{&combo, &spin}) {
        w->resize(200, 40);
        const QImage image = w->grab().toImage();
        // In an image 200 pixels wide, columns 172 to 199 must hold more than 3 dark pixels, the
        // arrow, and columns 100 to 159 none at all. The text has to end left of the middle for
        // the second check to hold.
        EXPECT_GT(darkPixels(image, image.width() - 28, image.width()), 3) << w->metaObject()->className();
        EXPECT_EQ(darkPixels(image, image.width() / 2, image.width() - 40), 0) << "stray lines";
    }

    QCheckBox box(QStringLiteral("Produit actif"));
    box.setChecked(true);
    box.resize(box.sizeHint());
    const QImage image = box.grab().toImage();
    // Only pixels of exactly the brand colour count, so edge pixels blended with the background
    // add nothing. The first 20 columns are searched, where the box sits left of its label.
    int brand = 0;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == AppColors::brand) ++brand;
    EXPECT_GT(brand, 20);
}

// The drop-downs of the forms: the role, the delivery mode, the orders' period, a product's category.
TEST_F(AppThemeTest, ADropDownOpenedByAClickShowsEveryChoiceWhole) {
    const QStringList lists[] = {
        {QStringLiteral("Employé"), QStringLiteral("Gérant")},
        {QStringLiteral("Retrait en magasin uniquement"), QStringLiteral("Livraison dans tout le pays"),
         QStringLiteral("Livraison par ville")},
        {QStringLiteral("2 dernières semaines"), QStringLiteral("Ce mois"), QStringLiteral("3 derniers mois"),
         QStringLiteral("Toutes les commandes")},
        {QStringLiteral("Cheveux"), QStringLiteral("Visage"), QStringLiteral("Corps"), QStringLiteral("Ongles"),
         QStringLiteral("Accessoires"), QStringLiteral("Autre")},
    };
    for (const QStringList& choices : lists) {
        QWidget form;
        auto* column = new QVBoxLayout(&form);
        // A second field that can hold the focus, so that the click on the combo box has to take
        // the focus as well as open the list.
        column->addWidget(new QLineEdit);
        auto* box = new QComboBox;
        box->addItems(choices);
        column->addWidget(box);
        form.resize(420, 200);
        form.show();
        QApplication::setActiveWindow(&form);
        // The click below is aimed at a window on screen, so the test stops here if the form never
        // gets there.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(box, Qt::LeftButton);  // focuses it, then opens it
        QApplication::processEvents();
        QAbstractItemView* view = box->view();
        ASSERT_TRUE(view->isVisible()) << choices.last().toStdString();
        // The rectangle is in viewport coordinates, and its bottom is the last pixel row inside
        // it. With three rows of 30 pixels in a viewport 90 high, the last row runs from 60 to 89
        // and passes, as 89 < 90; a viewport of 89 would cut it and fail.
        const QRect last = view->visualRect(box->model()->index(box->count() - 1, 0));
        EXPECT_TRUE(last.top() >= 0 && last.bottom() < view->viewport()->height())
            << choices.last().toStdString() << ": " << view->viewport()->height() << " high for " << box->count();
        // A maximum of 0 means there is nothing to scroll. The last row could also be in view
        // because the list had scrolled down and hidden the first one, which the check above would
        // not notice.
        EXPECT_EQ(view->verticalScrollBar()->maximum(), 0) << choices.last().toStdString();
        box->hidePopup();
    }
}

TEST_F(AppThemeTest, ButtonVariantsAreFilledWithTheirColour) {
    struct Case {
        ButtonVariant variant;
        QColor fill;
    } cases[] = {
        {ButtonVariant::Primary, AppColors::brand},
        {ButtonVariant::Danger, AppColors::danger},
        {ButtonVariant::Outlined, QColor(Qt::white)},
    };
    for (const Case& c : cases) {
        QPushButton button(QStringLiteral("OK"));
        setButtonVariant(&button, c.variant);
        button.resize(160, 40);
        // The fill is compared through rgb(), which reports an opaque alpha, so only the red,
        // green and blue channels count.
        const QImage image = button.grab().toImage();
        // A point inside the border, away from the text.
        EXPECT_EQ(image.pixelColor(8, image.height() / 2).rgb(), c.fill.rgb()) << c.fill.name().toStdString();
    }
}

TEST_F(AppThemeTest, BundledFacesServeTextAndHeadings) {
    EXPECT_EQ(AppFonts::resolvedTextFamily(), fonts::textFamily);
    EXPECT_EQ(AppFonts::resolvedHeadingFamily(), fonts::headingFamily);
    EXPECT_EQ(qApp->font().family(), fonts::textFamily);
    EXPECT_EQ(AppFonts::heading().family(), fonts::headingFamily);

    QLabel heading(QStringLiteral("Titre"));
    setTextRole(&heading, TextRole::Heading);
    // A style sheet sets a widget's font when the widget is polished, normally just before it is
    // first shown. This label is never shown, so without this call font() would not yet reflect
    // the heading rule.
    heading.ensurePolished();
    EXPECT_EQ(heading.font().family(), AppFonts::resolvedHeadingFamily());
    EXPECT_EQ(heading.font().pixelSize(), 22);
}

}  // namespace

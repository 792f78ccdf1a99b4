/*
 * Builds the application's look from the AppColors values, a scheme derived from the seed and the
 * resolved fonts. applyTheme() runs the parts in order: fonts are registered and looked up, then
 * come the style, the palette, the default font and the style sheet. The palette serves what
 * Fusion paints by itself, while the sheet restyles the controls it has rules for. The sheet is a
 * template whose @name@ marks are filled from one table, and that table includes the heading
 * family, so the fonts must be settled before it is built.
 */
#include "app/ui/theme/app_theme.h"

#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QApplication>
#include <QStyleFactory>
#include <utility>
#include <vector>

namespace {

// Gives #rrggbb and drops any alpha, so a translucent colour comes out opaque in the sheet.
QString hex(const QColor& c) { return c.name(QColor::HexRgb); }

// A colour between a and b (t = 0 gives a), for the paler disabled fills.
QColor mix(const QColor& a, const QColor& b, double t) {
    // Each channel moves in a straight line on its sRGB value: 0.2 mixed with white at t = 0.45
    // gives 0.2 + 0.8 * 0.45 = 0.56. Alpha is not carried over, and t is not clamped, so callers
    // keep it within 0 to 1.
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Written with @name@ placeholders so the rules read like ordinary style sheet text.
constexpr const char* kStyleSheet = R"QSS(
QPushButton {
    background: #FFFFFF; color: @text@; border: 1px solid @borderStrong@; border-radius: 10px;
    padding: 9px 18px; font-weight: 600;
}
QPushButton:hover { background: @hover@; }
QPushButton:pressed { background: @border@; }
QPushButton:disabled { color: @textMuted@; background: @hover@; border-color: @border@; }
QPushButton[variant="primary"] { background: @brand@; border-color: @brand@; color: #FFFFFF; }
QPushButton[variant="primary"]:hover { background: @brandDeep@; border-color: @brandDeep@; }
QPushButton[variant="primary"]:disabled { background: @brandDisabled@; border-color: @brandDisabled@; color: #FFFFFF; }
QPushButton[variant="danger"] { background: @danger@; border-color: @danger@; color: #FFFFFF; }
QPushButton[variant="danger"]:hover { background: @dangerDeep@; border-color: @dangerDeep@; }
QPushButton[variant="danger"]:disabled { background: @dangerDisabled@; border-color: @dangerDisabled@; }
QPushButton[variant="text"] { background: transparent; border: 1px solid transparent; color: @brand@; padding: 9px 12px; }
QPushButton[variant="text"]:hover { background: @brandTint@; }
QPushButton[variant="text"]:disabled { color: @textMuted@; background: transparent; }

QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit, QComboBox {
    background: #FFFFFF; color: @text@; border: 1px solid @borderStrong@; border-radius: 10px;
    padding: 7px 10px; selection-background-color: @primaryContainer@; selection-color: @onPrimaryContainer@;
}
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,
QDateEdit:focus, QTimeEdit:focus, QComboBox:focus { border: 2px solid @brand@; padding: 6px 9px; }
QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled, QSpinBox:disabled,
QDoubleSpinBox:disabled, QDateEdit:disabled, QTimeEdit:disabled, QComboBox:disabled {
    background: @hover@; color: @textMuted@; border-color: @border@;
}
/* A drop-down's list takes its top and bottom margins from the drop-down's top padding: once when
   the list is built, again, in the focus state, when it opens. A padding that changed with the
   focus left the list short of its last choice; the height is set by min-height instead, the
   same in both states (one more pixel of border on focus, one less of content). */
QComboBox { padding: 0 10px; min-height: 34px; }
QComboBox:focus { padding: 0 9px; min-height: 32px; }
QComboBox::drop-down, QDateEdit::drop-down { border: none; width: 28px; }
QComboBox::down-arrow, QDateEdit::down-arrow { image: url(:/theme/chevron_down.svg); width: 12px; height: 12px; }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button {
    subcontrol-origin: border; width: 24px; border: none; background: transparent;
}
QAbstractSpinBox::up-button { subcontrol-position: top right; margin: 3px 3px 0 0; }
QAbstractSpinBox::down-button { subcontrol-position: bottom right; margin: 0 3px 3px 0; }
QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover { background: @hover@; border-radius: 6px; }
QAbstractSpinBox::up-arrow { image: url(:/theme/chevron_up.svg); width: 10px; height: 10px; }
QAbstractSpinBox::down-arrow { image: url(:/theme/chevron_down.svg); width: 10px; height: 10px; }

QCheckBox, QRadioButton { spacing: 8px; color: @text@; }
QCheckBox::indicator, QRadioButton::indicator {
    width: 16px; height: 16px; border: 1px solid @borderStrong@; background: #FFFFFF;
}
QCheckBox::indicator { border-radius: 5px; }
QRadioButton::indicator { border-radius: 9px; }
QCheckBox::indicator:hover, QRadioButton::indicator:hover { border-color: @brand@; }
QCheckBox::indicator:checked { background: @brand@; border-color: @brand@; image: url(:/theme/check.svg); }
QRadioButton::indicator:checked { border: 5px solid @brand@; width: 8px; height: 8px; }
QCheckBox::indicator:disabled, QRadioButton::indicator:disabled { background: @hover@; border-color: @border@; }

QTabWidget::pane { border: 1px solid @border@; border-radius: 12px; background: #FFFFFF; top: -1px; }
QTabBar::tab {
    background: transparent; color: @textSecondary@; padding: 9px 18px; border: none;
    border-bottom: 2px solid transparent; font-weight: 500;
}
QTabBar::tab:hover { color: @text@; }
QTabBar::tab:selected { color: @brand@; border-bottom: 2px solid @brand@; font-weight: 600; }

QComboBox QAbstractItemView {
    background: #FFFFFF; border: 1px solid @border@; outline: none; padding: 4px;
    selection-background-color: @brandTint@; selection-color: @text@;
}

QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: @borderStrong@; border-radius: 3px; min-height: 32px; }
QScrollBar::handle:horizontal { background: @borderStrong@; border-radius: 3px; min-width: 32px; }
QScrollBar::handle:hover { background: @textMuted@; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QToolTip { background: @inverseSurface@; color: @onInverseSurface@; border: none; padding: 6px 8px; }

QMenu { background: #FFFFFF; border: 1px solid @border@; padding: 4px; }
QMenu::item { padding: 7px 18px; border-radius: 6px; color: @text@; }
QMenu::item:selected { background: @hover@; }

QLabel[textRole="heading"] { font-family: "@headingFamily@"; font-size: 22px; font-weight: 700; color: @textStrong@; }
QLabel[textRole="title"] { font-size: 16px; font-weight: 600; color: @textStrong@; }
QLabel[textRole="secondary"] { font-size: 13px; color: @textSecondary@; }
QLabel[textRole="caption"] { font-size: 12px; color: @textMuted@; }
)QSS";

}  // namespace

const ColorScheme& appColorScheme() {
    // Computed on the first call and kept until the program ends, so callers may hold the
    // reference and later calls see the same colours.
    static const ColorScheme scheme = ColorScheme::fromSeed(AppColors::seed);
    return scheme;
}

QPalette appPalette(const ColorScheme& s) {
    QPalette p;
    // setColor without a group writes the active, inactive and disabled groups alike. Only
    // BrightText, HighlightedText and the two tool tip roles read the scheme; the other roles take
    // AppColors directly and do not follow a different `s`.
    p.setColor(QPalette::Window, AppColors::pageBackground);
    p.setColor(QPalette::WindowText, AppColors::text);
    p.setColor(QPalette::Base, AppColors::card);
    p.setColor(QPalette::AlternateBase, AppColors::hover);
    p.setColor(QPalette::Text, AppColors::text);
    p.setColor(QPalette::Button, AppColors::card);
    p.setColor(QPalette::ButtonText, AppColors::text);
    p.setColor(QPalette::BrightText, s.onError);
    p.setColor(QPalette::Highlight, AppColors::brand);
    p.setColor(QPalette::HighlightedText, s.onPrimary);
    p.setColor(QPalette::Link, AppColors::brand);
    p.setColor(QPalette::LinkVisited, AppColors::brandDeep);
    p.setColor(QPalette::PlaceholderText, AppColors::textMuted);
    p.setColor(QPalette::ToolTipBase, s.inverseSurface);
    p.setColor(QPalette::ToolTipText, s.onInverseSurface);
    // Fusion draws frames and bevels from these.
    p.setColor(QPalette::Light, AppColors::card);
    p.setColor(QPalette::Midlight, AppColors::hover);
    p.setColor(QPalette::Mid, AppColors::borderStrong);
    p.setColor(QPalette::Dark, AppColors::textMuted);
    p.setColor(QPalette::Shadow, AppColors::textSecondary);
    // Must follow the calls above, which also write the disabled group: run earlier, the muted
    // colour would be overwritten by the normal text colour.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, AppColors::textMuted);
    p.setColor(QPalette::Disabled, QPalette::Highlight, AppColors::borderStrong);
    return p;
}

QString appStyleSheet(const ColorScheme& s) {
    // One entry for each mark in the template; a mark without an entry would stay in the sheet as
    // plain @name@ text. The two disabled fills lie 45% of the way to white. darker(115) divides
    // the HSV value by 1.15, so a value of 230 becomes 200. The heading family is read at this
    // moment: a sheet built before AppFonts::reload() keeps the earlier name.
    const std::vector<std::pair<const char*, QString>> values = {
        {"text", hex(AppColors::text)},
        {"textStrong", hex(AppColors::textStrong)},
        {"textSecondary", hex(AppColors::textSecondary)},
        {"textMuted", hex(AppColors::textMuted)},
        {"borderStrong", hex(AppColors::borderStrong)},
        {"border", hex(AppColors::border)},
        {"hover", hex(AppColors::hover)},
        {"brand", hex(AppColors::brand)},
        {"brandDeep", hex(AppColors::brandDeep)},
        {"brandTint", hex(AppColors::brandTint)},
        {"brandDisabled", hex(mix(AppColors::brand, Qt::white, 0.45))},
        {"danger", hex(AppColors::danger)},
        {"dangerDeep", hex(AppColors::danger.darker(115))},
        {"dangerDisabled", hex(mix(AppColors::danger, Qt::white, 0.45))},
        {"primaryContainer", hex(s.primaryContainer)},
        {"onPrimaryContainer", hex(s.onPrimaryContainer)},
        {"inverseSurface", hex(s.inverseSurface)},
        {"onInverseSurface", hex(s.onInverseSurface)},
        {"headingFamily", AppFonts::resolvedHeadingFamily()},
    };
    // Several rules in the template depend on sums that must stay equal between states. A line
    // edit has 1px of border and 7px of padding above its text, and 2px and 6px in focus, so the
    // text does not jump. A radio button is 16 + 2 * 1 = 18px across unchecked and 8 + 2 * 5 =
    // 18px checked, which is why its radius is 9px. An unselected tab keeps a transparent 2px line
    // for the same reason.
    QString sheet = QString::fromUtf8(kStyleSheet);
    // Both @ signs belong to the search text, so @text@ cannot match inside @textStrong@ and the
    // order of the table does not matter.
    for (const auto& [name, value] : values)
        sheet.replace(QLatin1Char('@') + QLatin1String(name) + QLatin1Char('@'), value);
    return sheet;
}

void applyTheme(QApplication& app) {
    // Comes before reload(), which can find only families the font database already holds.
    fonts::registerBundled();
    AppFonts::reload();
    // The application takes ownership of the style. It is set before the palette because a change
    // of style can bring back that style's own colours.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const ColorScheme& scheme = appColorScheme();
    app.setPalette(appPalette(scheme));
    // The sheet names a family only for heading labels, so text elsewhere takes its face from this
    // font unless a widget sets its own.
    app.setFont(AppFonts::text(14));
    // The sheet is a finished string: after a later AppFonts::reload() it would have to be built
    // and set again to name the new heading family.
    app.setStyleSheet(appStyleSheet(scheme));
}

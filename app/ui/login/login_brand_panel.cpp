/*
 * Builds the panel's column once and paints its background by hand. The constructor creates the
 * labels without text and ends with retranslate, which fills them; a language change runs
 * retranslate again, so the widgets stay and their texts alone are replaced. The gradient and
 * circles are computed from the current size at each paint, and the labels have transparent or
 * translucent backgrounds that let them show through.
 */
#include "app/ui/login/login_brand_panel.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_logo.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The label has no parent yet; the layout it is added to gives it one. Opacity becomes an alpha
// from 0 to 255 with the fraction cut off: 0.85 * 255 = 216.75 gives 216.
QLabel* whiteLabel(const QFont& font, double opacity = 1.0) {
    auto* label = new QLabel;
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: rgba(255,255,255,%1); background: transparent;")
                             .arg(static_cast<int>(opacity * 255)));
    return label;
}

}  // namespace

LoginBrandPanel::LoginBrandPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("loginBrandPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(48, 32, 48, 24);
    // This stretch and the equal one after the features share the spare height, which centres the
    // block between them and leaves the version line at the bottom.
    column->addStretch(1);

    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("loginLogo"));
    logo->setFixedSize(96, 96);
    logo->setPixmap(appLogo(96, devicePixelRatioF()));
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(22);
    m_name = whiteLabel(AppFonts::heading(42, QFont::Bold));
    column->addWidget(m_name);
    column->addSpacing(6);
    m_tagline = whiteLabel(AppFonts::text(17), 0.85);
    column->addWidget(m_tagline);
    column->addSpacing(36);

    auto* features = new QVBoxLayout;
    features->setSpacing(16);
    // Matched by index with m_features and with the keys in retranslate: a feature added or moved
    // must change in all three places.
    const MaterialIcon icons[] = {MaterialIcon::calendarToday, MaterialIcon::group, MaterialIcon::insights};
    for (size_t i = 0; i < m_features.size(); ++i) {
        // One line: a white icon in a translucent square, then its text.
        auto* row = new QHBoxLayout;
        row->setSpacing(14);
        auto* badge = new QLabel;
        badge->setFixedSize(40, 40);
        badge->setAlignment(Qt::AlignCenter);
        badge->setPixmap(materialPixmap(icons[i], Qt::white, 22));
        badge->setStyleSheet(QStringLiteral("background: rgba(255,255,255,40); border-radius: 10px;"));
        row->addWidget(badge);
        m_features.at(i) = whiteLabel(AppFonts::text(15, QFont::Medium));
        // Replaces the centring set by whiteLabel; AlignLeading puts the text next to its icon in
        // either layout direction.
        m_features.at(i)->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
        row->addWidget(m_features.at(i), 1);
        features->addLayout(row);
    }
    auto* featureBox = new QWidget;
    featureBox->setLayout(features);
    // One fixed width for the box keeps the rows' icons in a line under each other while the box
    // as a whole is centred.
    featureBox->setFixedWidth(340);
    column->addWidget(featureBox, 0, Qt::AlignHCenter);

    column->addStretch(1);
    // A fixed text: it does not follow the installed version.
    m_version = whiteLabel(AppFonts::text(12), 0.6);
    column->addWidget(m_version);
    // Comes last because it writes to every text label, so all of them must exist.
    retranslate();
}

void LoginBrandPanel::retranslate() {
    m_name->setText(i18n::tr("app_name"));
    m_tagline->setText(i18n::tr("login_tagline"));
    const char* keys[] = {i18n::key("login_feature_agenda"), i18n::key("login_feature_team"),
                          i18n::key("login_feature_finances")};
    for (size_t i = 0; i < m_features.size(); ++i) m_features.at(i)->setText(i18n::tr(keys[i]));
    m_version->setText(i18n::tr("login_version"));
}

void LoginBrandPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void LoginBrandPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, AppColors::seed);
    gradient.setColorAt(0.55, AppColors::brand);
    gradient.setColorAt(1, AppColors::brandDeep);
    p.fillRect(rect(), gradient);
    // Three large, faint circles as decoration.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 18));
    const int w = width();
    const int h = height();
    // Each circle runs past an edge, where the widget clips it. In a panel 480 by 700 this one has
    // its centre at (420, 100) and radius 160, so it reaches 100 pixels beyond the right edge.
    p.drawEllipse(QPoint(w - w / 8, h / 7), w / 3, w / 3);
    p.drawEllipse(QPoint(w / 10, h - h / 6), w / 4, w / 4);
    // The centre lies below the panel, so just the top of the circle shows: at 480 by 700 it is at
    // y = 770 with radius 96, which leaves 26 pixels in view.
    p.drawEllipse(QPoint(w / 2, h + h / 10), w / 5, w / 5);
}

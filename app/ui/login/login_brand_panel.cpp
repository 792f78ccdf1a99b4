#include "app/ui/login/login_brand_panel.h"

#include "app/ui/kit/material_icon.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QLabel* whiteLabel(const QString& text, const QFont& font, double opacity = 1.0) {
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgba(255,255,255,%1); background: transparent;")
                             .arg(static_cast<int>(opacity * 255)));
    return label;
}

// One line of the panel: a white icon in a translucent square, then its label.
QWidget* featureItem(MaterialIcon icon, const QString& label) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    auto* badge = new QLabel;
    badge->setFixedSize(40, 40);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(materialPixmap(icon, Qt::white, 22));
    badge->setStyleSheet(QStringLiteral("background: rgba(255,255,255,40); border-radius: 10px;"));
    layout->addWidget(badge);
    QLabel* text = whiteLabel(label, AppFonts::text(15, QFont::Medium));
    text->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
    layout->addWidget(text, 1);
    return row;
}

}  // namespace

LoginBrandPanel::LoginBrandPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("loginBrandPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(48, 32, 48, 24);
    column->addStretch(1);

    auto* logo = new QLabel;
    logo->setFixedSize(90, 90);
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(materialPixmap(MaterialIcon::store, Qt::white, 48));
    logo->setStyleSheet(QStringLiteral("background: rgba(255,255,255,46); border: 1px solid rgba(255,255,255,70);"
                                       " border-radius: 22px;"));
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(22);
    column->addWidget(whiteLabel(QStringLiteral("Corvane"), AppFonts::heading(42, QFont::Bold)));
    column->addSpacing(6);
    column->addWidget(whiteLabel(QStringLiteral("Gérez votre salon en toute simplicité"), AppFonts::text(17), 0.85));
    column->addSpacing(36);

    auto* features = new QVBoxLayout;
    features->setSpacing(16);
    features->addWidget(featureItem(MaterialIcon::calendarToday, QStringLiteral("Agenda & rendez-vous")));
    features->addWidget(featureItem(MaterialIcon::group, QStringLiteral("Gestion d'équipe")));
    features->addWidget(featureItem(MaterialIcon::insights, QStringLiteral("Suivi financier & statistiques")));
    auto* featureBox = new QWidget;
    featureBox->setLayout(features);
    featureBox->setMaximumWidth(340);
    column->addWidget(featureBox, 0, Qt::AlignHCenter);

    column->addStretch(1);
    // A fixed text: it does not follow the installed version.
    column->addWidget(whiteLabel(QStringLiteral("Corvane Desktop v1.0"), AppFonts::text(12), 0.6));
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
    p.drawEllipse(QPoint(w - w / 8, h / 7), w / 3, w / 3);
    p.drawEllipse(QPoint(w / 10, h - h / 6), w / 4, w / 4);
    p.drawEllipse(QPoint(w / 2, h + h / 10), w / 5, w / 5);
}

/*
 * Shows a badge, a title, a message and one button in a narrow centred column, and opens the
 * download page when the button is pressed. The address is worked out at each press from the
 * settings file, with a built-in site as fallback. Texts are set in retranslate alone, at
 * construction and on each language change.
 */
#include "app/ui/startup/force_update_screen.h"

#include "app/ui/kit/material_icon.h"
#include "app/core/services/translate.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "app/ui/kit/url_opener.h"
#include "platform/cloudapp/cloud_options.h"
#include "platform/cloudapp/settings_keys.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {
// Maximum width in pixels, which keeps the wrapped lines short in a wide window.
constexpr int kColumnWidth = 440;
const char* const kDefaultWebSite = "https://www.corvane.com";
}  // namespace

ForceUpdateScreen::ForceUpdateScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("forceUpdateScreen"));
    auto* outer = new QVBoxLayout(this);
    // A widget of its own rather than a bare layout, because a maximum width can be set on a
    // widget.
    auto* column = new QWidget;
    column->setMaximumWidth(kColumnWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(16);

    auto* badge = new QLabel;
    badge->setFixedSize(88, 88);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(materialPixmap(MaterialIcon::systemUpdate, AppColors::seed, 44));
    // A radius of 22 on an 88-pixel square rounds the corners without making a circle.
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 22px;").arg(AppColors::brandPale.name()));
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    layout->addSpacing(8);

    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("forceUpdateTitle"));
    m_title->setFont(AppFonts::heading(28, QFont::Bold));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    layout->addWidget(m_title);

    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("forceUpdateMessage"));
    m_message->setFont(AppFonts::text(15));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textSecondary.name()));
    layout->addWidget(m_message);
    layout->addSpacing(12);

    m_button = new QPushButton;
    m_button->setObjectName(QStringLiteral("forceUpdateButton"));
    m_button->setMinimumHeight(48);
    m_button->setCursor(Qt::PointingHandCursor);
    setButtonVariant(m_button, ButtonVariant::Primary);
    connect(m_button, &QPushButton::clicked, this, [this] { openDownload(); });
    layout->addWidget(m_button);

    // Equal stretches above and below keep the column in the middle of the height.
    outer->addStretch(1);
    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    // Must come after the title, the message and the button are created, since it uses all three.
    retranslate();
}

// Static and free of widget state, so the address can be obtained without a screen.
QUrl ForceUpdateScreen::downloadUrl() {
    QSettings settings(cloudapp::CloudOptions::settingsFilePath(), QSettings::IniFormat);
    // The built-in site is used when the key is absent from the file.
    const QString site = settings.value(QLatin1String(cloudapp::settings::kWebSite), QString::fromLatin1(kDefaultWebSite)).toString();
    // Spaces around the address in a hand-edited file would otherwise become part of it.
    QUrl url(site.trimmed());
    // Replaces the whole path instead of adding to it: a site set with the path "/shop/" still
    // leads to "/download.html", not "/shop/download.html".
    url.setPath(QStringLiteral("/download.html"));
    return url;
}

void ForceUpdateScreen::openDownload() { openUrl(downloadUrl()); }

void ForceUpdateScreen::retranslate() {
    m_title->setText(i18n::tr("force_update_title"));
    m_message->setText(i18n::tr("force_update_message"));
    m_button->setText(i18n::tr("force_update_button"));
}

// The base class still gets the event, as it handles the other kinds of change.
void ForceUpdateScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

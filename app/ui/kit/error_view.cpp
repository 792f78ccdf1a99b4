/*
 * Builds a page with one centred text and an optional retry button under it. The two-part
 * constructor joins its parts with compose and hands the result to the one-message constructor,
 * which lays out the label between two stretches. The button does not exist until offerRetry
 * creates it, so code that touches it must first check the pointer.
 */
#include "app/ui/kit/error_view.h"

#include "app/core/services/translate.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include "app/ui/theme/style_roles.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ErrorView::ErrorView(const QString& message, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("errorView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(14);
    m_label = new QLabel(message);
    m_label->setObjectName(QStringLiteral("errorText"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    // Lets the user select the error text with the mouse, to copy it.
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_label->setFont(AppFonts::text(14));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, AppColors::textSecondary);
    m_label->setPalette(palette);
    layout->addStretch(1);
    layout->addWidget(m_label);
    layout->addStretch(1);
}

ErrorView::ErrorView(const QString& heading, const QString& detail, QWidget* parent)
    : ErrorView(compose(heading, detail), parent) {}

QString ErrorView::compose(const QString& heading, const QString& detail) {
    return detail.isEmpty() ? heading : heading + QStringLiteral(": ") + detail;
}

QString ErrorView::failure(const QString& detail) { return compose(i18n::tr("common_error"), detail); }

void ErrorView::setMessage(const QString& message) { m_label->setText(message); }

QString ErrorView::message() const { return m_label->text(); }

void ErrorView::offerRetry() {
    // A second call keeps the existing button, so there is one button and one connection, and a
    // click emits retryRequested once.
    if (m_retry) return;
    m_retry = new QPushButton(i18n::tr("common_retry"));
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setCursor(Qt::PointingHandCursor);
    setButtonVariant(m_retry, ButtonVariant::Primary);
    connect(m_retry, &QPushButton::clicked, this, &ErrorView::retryRequested);
    // Under the text, inside the stretches that centre them both.
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, m_retry, 0, Qt::AlignHCenter);
}

void ErrorView::changeEvent(QEvent* event) {
    // Only the button's text is looked up again here. The message arrived already translated, so
    // it stays as it is until setMessage replaces it.
    if (event->type() == QEvent::LanguageChange && m_retry) m_retry->setText(i18n::tr("common_retry"));
    QWidget::changeEvent(event);
}

/*
 * Shows a centred text above a retry and a sign-out button, and turns their clicks into signals
 * without acting on them itself. The owner of the view does the work and calls setBusy around a
 * new attempt. Texts are set in retranslate alone, which runs at construction and on each language
 * change.
 */
#include "app/ui/startup/account_unavailable_view.h"

#include "app/core/services/translate.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AccountUnavailableView::AccountUnavailableView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("accountUnavailableView"));
    auto* column = new QVBoxLayout(this);
    // Equal stretches here and at the end keep the text and buttons in the middle of the height;
    // the pair in the button row does the same for the width.
    column->addStretch(1);
    m_text = new QLabel;
    m_text->setObjectName(QStringLiteral("accountUnavailableText"));
    m_text->setFont(AppFonts::text(16, QFont::Medium));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::text.name()));
    column->addWidget(m_text);
    column->addSpacing(16);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    m_retry = new QPushButton;
    m_retry->setObjectName(QStringLiteral("accountRetry"));
    setButtonVariant(m_retry, ButtonVariant::Primary);
    m_signOut = new QPushButton;
    m_signOut->setObjectName(QStringLiteral("accountSignOut"));
    setButtonVariant(m_signOut, ButtonVariant::Outlined);
    for (QPushButton* b : {m_retry, m_signOut}) {
        b->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    // Must follow the creation of the label and both buttons, which it uses without a null check.
    retranslate();

    connect(m_retry, &QPushButton::clicked, this, &AccountUnavailableView::retryRequested);
    connect(m_signOut, &QPushButton::clicked, this, &AccountUnavailableView::signOutRequested);
}

// Sign-out stays enabled, so the user can still leave while the record loads.
void AccountUnavailableView::setBusy(bool busy) { m_retry->setEnabled(!busy); }

void AccountUnavailableView::retranslate() {
    m_text->setText(i18n::tr("account_unavailable"));
    m_retry->setText(i18n::tr("common_retry"));
    m_signOut->setText(i18n::tr("account_sign_out"));
}

// Qt passes a language change down the widget tree, so the view needs no call from its parent to
// renew its texts.
void AccountUnavailableView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

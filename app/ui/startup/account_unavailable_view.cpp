#include "app/ui/startup/account_unavailable_view.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AccountUnavailableView::AccountUnavailableView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("accountUnavailableView"));
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    auto* text = new QLabel(QStringLiteral("Impossible de charger votre compte."));
    text->setObjectName(QStringLiteral("accountUnavailableText"));
    text->setFont(AppFonts::text(16, QFont::Medium));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::text.name()));
    column->addWidget(text);
    column->addSpacing(16);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    m_retry = new QPushButton(QStringLiteral("Réessayer"));
    m_retry->setObjectName(QStringLiteral("accountRetry"));
    setButtonVariant(m_retry, ButtonVariant::Primary);
    auto* signOut = new QPushButton(QStringLiteral("Se déconnecter"));
    signOut->setObjectName(QStringLiteral("accountSignOut"));
    setButtonVariant(signOut, ButtonVariant::Outlined);
    for (QPushButton* b : {m_retry, signOut}) {
        b->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);

    connect(m_retry, &QPushButton::clicked, this, &AccountUnavailableView::retryRequested);
    connect(signOut, &QPushButton::clicked, this, &AccountUnavailableView::signOutRequested);
}

void AccountUnavailableView::setBusy(bool busy) { m_retry->setEnabled(!busy); }

/*
 * Builds the page from top to bottom: icon, heading, reason, advice and, pushed down by a stretch,
 * the quit button. A click is only passed on as quitRequested(); the owner decides what it does.
 */
#include "host/startup_failure_page.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QLabel* wrappedLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    // With plain text, a reason that contains < or & is shown literally instead of being read as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

StartupFailurePage::StartupFailurePage(const Texts& texts, QWidget* parent) : QWidget(parent) {
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

    QLabel* heading = wrappedLabel(texts.heading, "startupFailureHeading", this);
    QFont bold = heading->font();
    bold.setBold(true);
    // Relative to the user's own font: 10 points become 13.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    heading->setFont(bold);

    auto* quit = new QPushButton(texts.quit, this);
    quit->setObjectName(QStringLiteral("startupFailureQuit"));
    quit->setDefault(true);
    connect(quit, &QPushButton::clicked, this, &StartupFailurePage::quitRequested);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(48, 40, 48, 40);
    column->setSpacing(16);
    column->addWidget(icon, 0, Qt::AlignLeading);
    column->addWidget(heading);
    column->addWidget(wrappedLabel(texts.reason, "startupFailureReason", this));
    column->addWidget(wrappedLabel(texts.advice, "startupFailureAdvice", this));
    column->addStretch(1);
    column->addWidget(quit, 0, Qt::AlignTrailing);
}

/*
 * Shows the state of a payment account as an icon, two texts, a box of requirements and up to two
 * buttons at a time. What is shown lives in m_shown, which holds either loading, a failure or an
 * account, and m_busy tells whether an action is running. Each public setter changes one of these
 * and calls render(), which sets the whole card again from both. The card does no work of its own:
 * its buttons only emit signals, and whoever listens reports back through the setters.
 */
#include "app/ui/payments/connect_status_card.h"

#include "app/core/services/connect_texts.h"
#include "app/core/services/failure_text.h"
#include "app/core/services/translate.h"
#include "app/ui/kit/busy_button.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/icon_text_button.h"
#include "app/ui/kit/loading_view.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/services/catalogue_look.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QColor kSlate{0x64, 0x74, 0x8B};
constexpr QColor kOrange{0xF9, 0x73, 0x16};
constexpr QColor kOrangePale{0xFF, 0xF7, 0xED};
constexpr int kIconSize = 48;

struct Look {
    MaterialIcon icon;
    QColor colour;
};

// The switch has no default, so a compiler can warn when a new state is added and not handled
// here. The not-connected case leaves the switch and shares the final return, which also gives a
// result for a value outside the enum.
Look lookOf(ConnectAccount::State state) {
    switch (state) {
    case ConnectAccount::State::active: return {MaterialIcon::checkCircle, AppColors::success};
    case ConnectAccount::State::pending: return {MaterialIcon::hourglassEmpty, kOrange};
    case ConnectAccount::State::notConnected: break;
    }
    return {MaterialIcon::linkOff, kSlate};
}

}  // namespace

// Builds the widgets once, without texts, and leaves the rest to render(). m_shown starts as
// Loading, the variant's first alternative, so a new card shows its spinner before any setter is
// called.
ConnectStatusCard::ConnectStatusCard(QWidget* parent)
    : CardFrame(CardStyle{.radius = 12, .border = AppColors::border}, parent) {
    setObjectName(QStringLiteral("statusCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    m_icon = new QLabel;
    m_icon->setObjectName(QStringLiteral("statusIcon"));
    m_icon->setFixedSize(kIconSize, kIconSize);
    m_icon->setAlignment(Qt::AlignCenter);
    header->addWidget(m_icon, 0, Qt::AlignTop);
    // The icon and the spinner are both in the header, and render() shows exactly one of them.
    m_spinner = new Spinner(28);
    m_spinner->setObjectName(QStringLiteral("statusSpinner"));
    header->addWidget(m_spinner, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = makeLabel(QString(), AppFonts::text(16, QFont::Bold), AppColors::textStrong, QStringLiteral("statusTitle"));
    texts->addWidget(m_title);
    m_line = makeLabel(QString(), AppFonts::text(13), AppColors::textSecondary, QStringLiteral("statusLine"));
    m_line->setWordWrap(true);
    texts->addWidget(m_line);
    header->addLayout(texts, 1);
    column->addLayout(header);

    m_requirements = new QWidget;
    m_requirements->setObjectName(QStringLiteral("requirementsBox"));
    m_requirements->setAttribute(Qt::WA_StyledBackground);
    m_requirements->setStyleSheet(QStringLiteral("#requirementsBox { background: %1; border-radius: 8px; }").arg(kOrangePale.name()));
    auto* box = new QVBoxLayout(m_requirements);
    box->setContentsMargins(14, 10, 14, 10);
    box->setSpacing(4);
    m_requirementsLabel = makeLabel(QString(), AppFonts::text(13, QFont::DemiBold), AppColors::text, QStringLiteral("requirementsLabel"));
    box->addWidget(m_requirementsLabel);
    // The requirement lines have a layout of their own, so render() can empty and refill it
    // without touching the label above.
    m_requirementLines = new QVBoxLayout;
    m_requirementLines->setSpacing(2);
    box->addLayout(m_requirementLines);
    column->addWidget(m_requirements);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_refresh = new QPushButton;
    m_refresh->setObjectName(QStringLiteral("refreshButton"));
    m_refresh->setMinimumHeight(42);
    m_refresh->setCursor(Qt::PointingHandCursor);
    // One signal is connected straight to another, as for the other two buttons, so a click passes
    // through without changing the card.
    connect(m_refresh, &QPushButton::clicked, this, &ConnectStatusCard::refreshRequested);
    buttons->addWidget(m_refresh, 1);
    m_main = new BusyButton(QIcon(), QString(), Qt::white);
    m_main->setObjectName(QStringLiteral("onboardButton"));
    m_main->setMinimumHeight(42);
    setButtonVariant(m_main, ButtonVariant::Primary);
    connect(m_main, &QPushButton::clicked, this, &ConnectStatusCard::onboardRequested);
    buttons->addWidget(m_main, 1);
    m_retry = new QPushButton;
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setMinimumHeight(42);
    m_retry->setCursor(Qt::PointingHandCursor);
    connect(m_retry, &QPushButton::clicked, this, &ConnectStatusCard::retryRequested);
    buttons->addWidget(m_retry, 1);
    for (QPushButton* button : {m_refresh, static_cast<QPushButton*>(m_main), m_retry}) keepIconWithText(button);
    column->addLayout(buttons);
    // Must come last, as it uses each of the widgets created above.
    render();
}

void ConnectStatusCard::showLoading() {
    m_shown = Loading{};
    render();
}

// The error itself is stored, not its sentence, so render() can word it again after a change of
// language.
void ConnectStatusCard::showError(const async::CloudError& error) {
    m_shown = Failed{error};
    render();
}

void ConnectStatusCard::showAccount(const ConnectAccount& account) {
    m_shown = account;
    render();
}

// Kept apart from m_shown, so a new account or an error arriving during an action does not enable
// the buttons again. They stay disabled until this is called with false.
void ConnectStatusCard::setBusy(bool busy) {
    m_busy = busy;
    render();
}

void ConnectStatusCard::changeEvent(QEvent* event) {
    // A full render is enough, since every text on the card is set there and nowhere else.
    if (event->type() == QEvent::LanguageChange) render();
    CardFrame::changeEvent(event);
}

// Sets every changing part on every call, whatever was shown before, so no branch has to undo
// another. The pointers taken from m_shown are valid only because nothing in here assigns to it.
void ConnectStatusCard::render() {
    const auto* account = std::get_if<ConnectAccount>(&m_shown);
    const auto* failed = std::get_if<Failed>(&m_shown);
    const bool loading = std::holds_alternative<Loading>(m_shown);
    // Without an account the state is only a placeholder. That is why the loading and failed cases
    // are tested before it below, and why the buttons also test account: otherwise a failed read
    // would look like an account that is not connected.
    const ConnectAccount::State state = account ? account->state() : ConnectAccount::State::notConnected;

    m_spinner->setVisible(loading);
    m_icon->setVisible(!loading);
    // A failure has its own look. While loading, the placeholder's icon is set too, but it is
    // hidden behind the spinner.
    const Look look = failed ? Look{MaterialIcon::errorOutline, AppColors::danger} : lookOf(state);
    m_icon->setPixmap(materialPixmap(look.icon, look.colour, 26));
    // HexArgb keeps the alpha in the colour's name. The default format drops it, and the pale tint
    // would become the full colour, hiding the icon drawn in that same colour.
    m_icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;")
                              .arg(AppColors::withAlpha(look.colour, 0.12).name(QColor::HexArgb)));

    QString title, line;
    if (loading) {
        title = i18n::tr("stripe_connect.status_loading");
    } else if (failed) {
        title = i18n::tr("common_error");
        line = failure_text::sentence(failed->error);
    } else if (state == ConnectAccount::State::active) {
        title = i18n::tr("stripe_connect.status_active");
        line = i18n::tr("stripe_connect.status_active_sub");
    } else if (state == ConnectAccount::State::pending) {
        title = i18n::tr("stripe_connect.status_pending");
        // The account can be dereferenced here because a pending state can only have come from
        // one. A given reason replaces the general sentence.
        line = account->disabledReason ? ConnectTexts::disabledReason(*account->disabledReason)
                                       : i18n::tr("stripe_connect.status_pending_sub");
    } else {
        title = i18n::tr("stripe_connect.status_not_connected");
        line = i18n::tr("stripe_connect.status_not_connected_sub");
    }
    m_title->setText(title);
    m_line->setText(line);
    // Hidden when empty, as while loading, so that it takes no room under the title.
    m_line->setVisible(!line.isEmpty());

    const QStringList due = account ? account->shownRequirements() : QStringList();
    m_requirements->setVisible(!due.isEmpty());
    m_requirementsLabel->setText(i18n::tr("stripe_connect.requirements_label"));
    // The lines of the previous render go first. Without this, two requirements would become four
    // after a mere change of language.
    CatalogueLook::clear(m_requirementLines);
    for (const QString& code : due)
        m_requirementLines->addWidget(makeLabel(QStringLiteral("• ") + ConnectTexts::requirement(code), AppFonts::text(13),
                                                AppColors::text, QStringLiteral("requirementLine")));

    // Together with the two conditions further down: not connected shows the main button alone,
    // pending shows refresh and main, active shows refresh alone, a failure shows retry alone, and
    // loading shows none.
    m_refresh->setVisible(account && state != ConnectAccount::State::notConnected);
    m_refresh->setText(i18n::tr("stripe_connect.refresh"));
    m_refresh->setIcon(materialIcon(MaterialIcon::refresh, AppColors::text, 18));
    // Disabled for any running action, not just its own, so a refresh cannot start while the
    // onboarding link is being fetched.
    m_refresh->setEnabled(!m_busy);
    m_main->setVisible(account && state != ConnectAccount::State::active);
    const QString mainText = state == ConnectAccount::State::pending ? i18n::tr("stripe_connect.continue_onboarding")
                                                                     : i18n::tr("stripe_connect.connect");
    m_main->setIdle(materialIcon(MaterialIcon::openInNew, Qt::white, 18), mainText);
    m_main->setBusy(m_busy, mainText);
    m_retry->setVisible(failed != nullptr);
    m_retry->setText(i18n::tr("common_retry"));
    m_retry->setIcon(materialIcon(MaterialIcon::refresh, AppColors::text, 18));
}

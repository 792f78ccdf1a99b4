/*
 * Shows one of four pages (loading, error, no salon or content), the last with a count, an add
 * button and the blocked entries. The show methods pick the page; showEntries also stores the
 * list, and rebuildRows turns it into widgets, one entryRow per entry, then chooses between the
 * list and the empty text and refreshes the fixed texts. Clicks go out through the Actions
 * callbacks, and the view doesn't edit its own list: an unblocked entry leaves once a new list
 * comes in through showEntries. A language change runs rebuildRows on the stored entries.
 */
#include "app/ui/clients/blacklist_view.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/kit/loading_view.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The values are the stack's indexes, so the constructor has to insert the pages in this order:
// insertWidget takes a position, not a key. The first one inserted becomes current, which makes
// loading the page shown at the start.
enum Page { loadingPage, errorPage, noSalonPage, contentPage };
enum ListPage { entriesPage, emptyPage };

QLabel* iconLabel(MaterialIcon icon, const QColor& colour, int size) {
    auto* label = new QLabel;
    label->setPixmap(materialPixmap(icon, colour, size));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

BlacklistView::BlacklistView(Actions actions, QWidget* parent) : QWidget(parent), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("blacklistView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget;
    outer->addWidget(m_pages);

    auto* loading = new QWidget;
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new Spinner, 0, Qt::AlignCenter);
    m_pages->insertWidget(loadingPage, loading);
    m_error = new ErrorView(QString());
    m_error->offerRetry();
    connect(m_error, &ErrorView::retryRequested, this, [this] { m_actions.retry(); });
    m_pages->insertWidget(errorPage, m_error);
    m_pages->insertWidget(noSalonPage, new QWidget);

    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_count = makeLabel(QString(), AppFonts::clients(14), AppColors::textSecondary, QStringLiteral("blacklistCount"));
    column->addWidget(m_count);
    m_add = new QPushButton;
    m_add->setObjectName(QStringLiteral("blacklistAdd"));
    m_add->setIcon(materialIcon(MaterialIcon::personOff, Qt::white, 18));
    m_add->setCursor(Qt::PointingHandCursor);
    setButtonVariant(m_add, ButtonVariant::Primary);
    connect(m_add, &QPushButton::clicked, this, [this] { m_actions.add(); });
    column->addWidget(m_add, 0, Qt::AlignLeading);

    m_listPages = new QStackedWidget;
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("blacklistList"));
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(0);
    listColumn->addLayout(m_rows);
    // The stretch below the rows keeps a short list at the top. Rows go into m_rows, a layout of
    // their own, so rebuildRows can empty it without losing the stretch.
    listColumn->addStretch(1);
    scroll->setWidget(list);
    m_listPages->insertWidget(entriesPage, scroll);

    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("blacklistEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(iconLabel(MaterialIcon::checkCircleOutline, AppColors::success, 56));
    m_emptyText =
        makeLabel(QString(), AppFonts::clients(15), AppColors::textSecondary, QStringLiteral("blacklistEmptyText"));
    emptyColumn->addWidget(m_emptyText, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(2);
    m_listPages->insertWidget(emptyPage, empty);
    column->addWidget(m_listPages, 1);
    m_pages->insertWidget(contentPage, m_content);

    // Has to come last: it uses the row layout, the list pages and the labels made above. With no
    // entries yet it selects the empty page and fills in the texts.
    rebuildRows();
}

void BlacklistView::showLoading() { m_pages->setCurrentIndex(loadingPage); }

void BlacklistView::showError(const QString& message) {
    m_error->setMessage(message);
    m_pages->setCurrentIndex(errorPage);
}

void BlacklistView::showNoSalon() { m_pages->setCurrentIndex(noSalonPage); }

void BlacklistView::showEntries(const QList<BlacklistEntry>& entries) {
    // The page counts as well as the list: after loading or an error, the same three entries are
    // built afresh, since the current index is not contentPage.
    const bool same =
        m_pages->currentIndex() == contentPage && entries == m_entries && m_rows->count() == entries.size();
    m_pages->setCurrentIndex(contentPage);
    // Every change of the salon's document delivers the list again: rows that are already shown
    // stay, with a removal that is still running.
    if (same) return;
    m_entries = entries;
    rebuildRows();
}

// The old rows are deleted at once, and with them the buttons that a running unblock may still
// point to; its QPointer then reads null.
void BlacklistView::rebuildRows() {
    // takeAt only hands over the layout item, so the widget in it has to be deleted separately,
    // and before the item that leads to it.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const BlacklistEntry& entry : m_entries) m_rows->addWidget(entryRow(entry));
    m_listPages->setCurrentIndex(m_entries.isEmpty() ? emptyPage : entriesPage);
    retranslate();
}

QWidget* BlacklistView::entryRow(const BlacklistEntry& entry) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("blacklistRow"));
    // Lets this plain widget paint its style sheet's border; the id selector keeps that border off
    // the labels and the button inside.
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(QStringLiteral("#blacklistRow { border-bottom: 1px solid %1; }").arg(AppColors::border.name()));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 12, 4, 12);
    line->setSpacing(14);

    auto* badge = iconLabel(MaterialIcon::block, AppColors::danger, 20);
    badge->setFixedSize(40, 40);
    // A radius of half the 40 pixel side makes a circle. HexArgb keeps the alpha in the colour's
    // name, which the plain form would drop.
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;")
                             .arg(AppColors::withAlpha(AppColors::danger, 0.1).name(QColor::HexArgb)));
    line->addWidget(badge);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeLabel(entry.name().value_or(i18n::tr("common_unknown")),
                               AppFonts::clients(15, QFont::DemiBold), AppColors::textStrong,
                               QStringLiteral("blacklistName")));
    texts->addWidget(
        makeLabel(entry.phone(), AppFonts::clients(13), AppColors::textSecondary, QStringLiteral("blacklistPhone")));
    // An entry written elsewhere without a time of blocking shows no date rather than a made-up one.
    if (const std::optional<QDateTime> at = entry.blockedAt())
        texts->addWidget(
            makeLabel(i18n::tr("clients_blocked_on", {{"date", at->toString(QStringLiteral("dd/MM/yyyy"))}}),
                      AppFonts::clients(12), AppColors::textMuted, QStringLiteral("blacklistDate")));
    line->addLayout(texts, 1);

    auto* unblockButton = new QPushButton(i18n::tr("clients_unblock"));
    unblockButton->setObjectName(QStringLiteral("blacklistUnblock"));
    unblockButton->setCursor(Qt::PointingHandCursor);
    setButtonVariant(unblockButton, ButtonVariant::Text);
    unblockButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; } QPushButton:hover { background: %2; }")
            .arg(AppColors::danger.name(), AppColors::withAlpha(AppColors::danger, 0.08).name(QColor::HexArgb)));
    // The entry is copied, as m_entries may be replaced before the click. The returned task is
    // dropped here: a QCoro coroutine starts at once and goes on without it.
    connect(unblockButton, &QPushButton::clicked, this,
            [this, button = QPointer<QPushButton>(unblockButton), entry] { unblock(button, entry); });
    line->addWidget(unblockButton);
    return row;
}

// Both arguments are taken by value so that they live in the coroutine's frame: the lambda that
// passed them is destroyed with its button, possibly while the write is still waiting.
QCoro::Task<> BlacklistView::unblock(QPointer<QPushButton> button, BlacklistEntry entry) {
    // Off until the write ends, so a second click can't start the same removal again.
    button->setEnabled(false);
    QCoro::Task<> write = m_actions.unblock(std::move(entry));
    co_await std::move(write);
    // On success the live list drops the row (and its button) by itself.
    if (button) button->setEnabled(true);
}

void BlacklistView::retranslate() {
    m_count->setText(i18n::tr("clients_n_blocked", {{"count", QString::number(m_entries.size())}}));
    m_add->setText(i18n::tr("clients_add_number"));
    m_emptyText->setText(i18n::tr("clients_no_blocked"));
}

void BlacklistView::changeEvent(QEvent* event) {
    // The rows hold translated texts too: build them again.
    if (event->type() == QEvent::LanguageChange) rebuildRows();
    QWidget::changeEvent(event);
}

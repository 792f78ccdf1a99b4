/*
 * Builds the messages screen, with a list of conversations beside the chat of the selected one,
 * and keeps it in step with two watched providers. The signed-in user decides whether anything
 * shows at all, and the conversations provider decides which page of the list pane is current. A
 * click on a row goes through select(), which records the conversation, replaces the chat view if
 * needed and marks the conversation read. Text from the composer goes out through sendMessage(), a
 * coroutine that reads the selection and the user left by those earlier steps. Texts are set in
 * retranslate() alone, so widgets are created empty and filled once they all exist.
 */
#include "app/ui/messages/messages_screen.h"

#include "app/core/providers/auth_providers.h"
#include "app/core/providers/message_providers.h"
#include "app/core/providers/read_again.h"
#include "app/core/providers/service_providers.h"
#include "app/core/services/translate.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/kit/loading_view.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/messages/chat_view.h"
#include "app/ui/messages/conversation_row_delegate.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "platform/async/clock.h"
#include "platform/async/cloud_error.h"
#include "platform/async/detach.h"
#include "platform/state/container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The order matters here: widgets first, then connections, then retranslate(), then the two
// watches. The watch callbacks use m_content, m_listPages and m_conversations, so whenever they
// run these pointers must already be set.
MessagesScreen::MessagesScreen(state::Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_watch(container, this) {
    setObjectName(QStringLiteral("messagesScreen"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Everything visible sits in this inner widget, so showUser() can hide the whole content while
    // the screen itself keeps its place in its parent.
    m_content = new QWidget;
    outer->addWidget(m_content);
    auto* panes = new QHBoxLayout(m_content);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);

    // The conversations.
    auto* listPane = new QWidget;
    listPane->setObjectName(QStringLiteral("conversationPane"));
    listPane->setAttribute(Qt::WA_StyledBackground);
    // The id selector limits the white to this pane. A bare background rule would cascade to the
    // labels and the list inside it.
    listPane->setStyleSheet(QStringLiteral("#conversationPane { background: white; }"));
    listPane->setFixedWidth(kListWidth);
    auto* listColumn = new QVBoxLayout(listPane);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    m_title = makeLabel(QString(), AppFonts::heading(22, QFont::Bold), AppColors::textStrong, QStringLiteral("messagesTitle"));
    m_title->setContentsMargins(20, 24, 20, 16);
    listColumn->addWidget(m_title);
    m_listPages = new QStackedWidget;
    m_listLoading = new LoadingView;
    m_listError = new ErrorView(QString());
    m_listError->offerRetry();
    // The handler switches no page itself. Pages change in showConversations(), which runs from
    // the watch on the same provider.
    connect(m_listError, &ErrorView::retryRequested, this,
            [this] { readAgain(m_container, ownerConversationsProvider); });
    m_listEmpty = makeLabel(QString(), AppFonts::text(14), AppColors::textMuted, QStringLiteral("conversationsEmpty"));
    m_listEmpty->setAlignment(Qt::AlignCenter);
    m_listEmpty->setWordWrap(true);
    m_conversations = new RecordListModel<ConversationModel>(this);
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("conversationList"));
    m_list->setModel(m_conversations);
    m_rows = new ConversationRowDelegate(m_list);
    m_list->setItemDelegate(m_rows);
    // The view's own selection is off because the highlighted row is tracked by conversation id in
    // the delegate, through setSelectedId(). A row number would point at another conversation once
    // the list is reordered. Clicks are still reported without a selection.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    // Rows as wide as the list, measured again when its width changes.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMouseTracking(true);
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    // The casts give the braced list one element type, since the pointers have different classes.
    // The first page added to a stacked widget becomes the current one, so the loading page shows
    // until showConversations() picks another.
    for (QWidget* page : {m_listLoading, static_cast<QWidget*>(m_listError), static_cast<QWidget*>(m_listEmpty),
                          static_cast<QWidget*>(m_list)})
        m_listPages->addWidget(page);
    listColumn->addWidget(m_listPages, 1);
    panes->addWidget(listPane);
    auto* divider = new QWidget;
    divider->setFixedWidth(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::border.name()));
    panes->addWidget(divider);

    // The chat of the selected conversation, or the invitation to select one.
    m_chatPages = new QStackedWidget;
    auto* none = new QWidget;
    none->setObjectName(QStringLiteral("noConversationSelected"));
    auto* noneColumn = new QVBoxLayout(none);
    noneColumn->addStretch(1);
    auto* icon = new QLabel;
    icon->setPixmap(materialPixmap(MaterialIcon::chatBubbleOutline, AppColors::textMuted, 56));
    icon->setAlignment(Qt::AlignCenter);
    noneColumn->addWidget(icon);
    m_selectHint = makeLabel(QString(), AppFonts::text(15), AppColors::textMuted, QStringLiteral("selectConversation"));
    m_selectHint->setAlignment(Qt::AlignCenter);
    noneColumn->addWidget(m_selectHint);
    noneColumn->addStretch(1);
    m_chatPages->addWidget(none);

    auto* chatPage = new QWidget;
    auto* chatColumn = new QVBoxLayout(chatPage);
    chatColumn->setContentsMargins(0, 0, 0, 0);
    chatColumn->setSpacing(0);
    // An empty place above the composer where select() puts the chat view. Only its content is
    // swapped, so the composer and its unsent text outlive each chat.
    m_chatSlot = new QVBoxLayout;
    m_chatSlot->setContentsMargins(0, 0, 0, 0);
    chatColumn->addLayout(m_chatSlot, 1);
    auto* composerBar = new QWidget;
    composerBar->setObjectName(QStringLiteral("composerBar"));
    composerBar->setAttribute(Qt::WA_StyledBackground);
    composerBar->setStyleSheet(QStringLiteral("#composerBar { background: white; border-top: 1px solid %1; }")
                                   .arg(AppColors::border.name()));
    auto* composerRow = new QHBoxLayout(composerBar);
    composerRow->setContentsMargins(16, 12, 16, 12);
    composerRow->setSpacing(10);
    m_composer = new QLineEdit;
    m_composer->setObjectName(QStringLiteral("composer"));
    m_composer->setMinimumHeight(44);
    m_composer->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 22px; padding: 0 18px;"
                                             " background: %2; font-size: 14px; }"
                                             "QLineEdit:focus { border-color: %3; }")
                                  .arg(AppColors::border.name(), AppColors::pageBackground.name(), AppColors::brand.name()));
    composerRow->addWidget(m_composer, 1);
    m_send = new QToolButton;
    m_send->setObjectName(QStringLiteral("sendButton"));
    m_send->setIconSize(QSize(20, 20));
    m_send->setFixedSize(44, 44);
    m_send->setCursor(Qt::PointingHandCursor);
    m_send->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 22px; }"
                                         "QToolButton:hover { background: %2; }")
                              .arg(AppColors::brand.name(), AppColors::brandDeep.name()));
    composerRow->addWidget(m_send);
    chatColumn->addWidget(composerBar);
    // This is page 1, after the invitation at page 0, and select() switches to it by that number.
    // A page inserted before it would make a click on a row show the wrong one.
    m_chatPages->addWidget(chatPage);
    panes->addWidget(m_chatPages, 1);

    connect(m_list, &QListView::clicked, this, &MessagesScreen::select);
    // Enter and the button share one lambda, so both go through the same checks in sendMessage().
    // That method is a coroutine, and a click handler cannot await it, so its task is detached
    // with a label.
    const auto send = [this] { async::detach(sendMessage(), QStringLiteral("Sending a message")); };
    connect(m_composer, &QLineEdit::returnPressed, this, send);
    connect(m_send, &QToolButton::clicked, this, send);
    retranslate();

    // A state without a value, such as one still loading, is turned into no user, which hides the
    // content just as being signed out does.
    m_watch.watch(authStateProvider, [this](const auto& user) {
        const std::optional<auth::User> signedIn = user.valueOr(std::nullopt);
        showUser(signedIn ? std::optional<QString>(signedIn->uid) : std::nullopt);
    });
    // The value passed in is ignored because showConversations() reads the current one from the
    // container.
    m_watch.watch(ownerConversationsProvider, [this](const auto&) { showConversations(); });
}

std::shared_ptr<const MessageService> MessagesScreen::service() const {
    // Read when first needed: the database is opened by then.
    return m_container.read(messageServiceProvider);
}

void MessagesScreen::showUser(const std::optional<QString>& userId) {
    // Nothing shows without a signed-in user, nor while the identity is still being read.
    m_userId = userId;
    // Hiding the content also keeps the list and the composer out of reach while m_userId is
    // empty. The id is kept because select() gives it to the chat and sendMessage() uses it as the
    // sender.
    m_content->setVisible(userId.has_value());
}

// Picks one of four pages. The error is tested first, so a state that has both an error and an
// earlier value shows the error. The model is filled only when there is a value, so its rows stay
// as they were behind the error and loading pages.
void MessagesScreen::showConversations() {
    const state::AsyncValue<QList<ConversationModel>> value = m_container.read(ownerConversationsProvider);
    if (value.hasError()) {
        m_listError->setMessage(ErrorView::failure(QString::fromUtf8(value.error()->what())));
        m_listPages->setCurrentWidget(m_listError);
        return;
    }
    if (!value.hasValue()) {
        m_listPages->setCurrentWidget(m_listLoading);
        return;
    }
    // The records are set even when the list is empty, so rows of a previous list do not linger in
    // the model behind the empty page.
    m_conversations->setRecords(value.value());
    m_listPages->setCurrentWidget(value.value().isEmpty() ? static_cast<QWidget*>(m_listEmpty) : m_list);
}

void MessagesScreen::select(const QModelIndex& index) {
    if (!index.isValid()) return;
    // A copy, because the next showConversations() replaces the model's records while m_selected
    // must stay as it was at the click.
    const ConversationModel conversation = m_conversations->at(index.row());
    m_selected = conversation;
    m_rows->setSelectedId(conversation.id());
    // The id was changed in the delegate, which the view knows nothing about. Without this repaint
    // the old row could stay highlighted until something else redraws it.
    m_list->viewport()->update();
    // The same conversation keeps its chat, with its older pages; another gets a fresh one.
    if (!m_chat || m_chat->conversationId() != conversation.id()) {
        // deleteLater() only destroys the old chat once control is back in the event loop. Until
        // then it would still be visible next to the new one, so it is taken out of the layout and
        // hidden at once. Clicking A, A, B, A builds three chats, as the second click on A keeps
        // the first.
        if (m_chat) {
            m_chatSlot->removeWidget(m_chat);
            m_chat->hide();
            m_chat->deleteLater();
        }
        m_chat = new ChatView(m_container, conversation, m_userId.value_or(QString()), service(),
                              async::Clock::instance());
        m_chatSlot->addWidget(m_chat);
    }
    m_chatPages->setCurrentIndex(1);
    m_composer->setFocus();
    // Every tap resets the count, that of the conversation already open too.
    async::detach(service()->markReadByOwner(conversation.id()), QStringLiteral("Marking the conversation read"));
}

// Sends the composer's text to the selected conversation. Everything needed is copied into locals
// before the wait, since the selection, the user and even the screen can change while the message
// is on its way.
QCoro::Task<> MessagesScreen::sendMessage() {
    // Both forms are kept: the trimmed one is sent, the typed one is put back on failure. For "
    // hello " the service gets "hello" and the owner gets the spaces back. Text of spaces only is
    // not sent and stays in the composer.
    const QString typed = m_composer->text();
    const QString text = typed.trimmed();
    if (text.isEmpty() || !m_selected || !m_userId) co_return;
    const QString conversationId = m_selected->id();
    const QString senderId = *m_userId;
    // Cleared before the wait, so a second Enter while the first message is being sent finds no
    // text and returns instead of sending it twice.
    m_composer->clear();
    // The screen can be destroyed during the wait. After it, no member may be used until this
    // pointer has been checked.
    QPointer<MessagesScreen> self(this);
    std::optional<async::CloudError> failure;
    try {
        // Getting the service and starting the send are inside the try as well, so an exception
        // thrown before the wait is handled like one thrown during it.
        QCoro::Task<> sending = service()->sendMessage(conversationId, senderId, text);
        co_await sending;
    } catch (const std::exception& error) {
        failure = async::asCloudError(error);
    }
    // Success shows nothing here. A failure is dropped if the screen is gone, as there is no
    // composer or window left to show it in.
    if (!failure || !self) co_return;
    // The text comes back unless the owner has started another one meanwhile.
    if (m_composer->text().isEmpty()) m_composer->setText(typed);
    showFloatingMessage(window(), async::Clock::instance(),
                        i18n::tr("messages_send_failed", {{QStringLiteral("error"), failure->code()}}),
                        AppColors::danger);
}

void MessagesScreen::retranslate() {
    // The send arrow points the way the text runs.
    QImage arrow = materialPixmap(MaterialIcon::send, Qt::white, 20).toImage();
    if (layoutDirection() == Qt::RightToLeft) arrow.mirror(true, false);
    m_send->setIcon(QIcon(QPixmap::fromImage(arrow)));
    m_title->setText(i18n::tr("messages_title"));
    m_listEmpty->setText(i18n::tr("messages_none"));
    m_selectHint->setText(i18n::tr("messages_select"));
    m_composer->setPlaceholderText(i18n::tr("messages_write"));
}

void MessagesScreen::changeEvent(QEvent* event) {
    // The direction matters as well as the language, because the send arrow is drawn for one
    // direction and is not turned by the layout.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) retranslate();
    QWidget::changeEvent(event);
}

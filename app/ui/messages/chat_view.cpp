/*
 * Shows one conversation: a header above a stack that switches between loading, error, empty and
 * list pages. The live page from the provider and the older pages read on demand both go into
 * m_pages, whose joined list is then set on the model. A click on a bubble's button starts a
 * coroutine that marks the message busy, waits for the outcome and records a decision in
 * m_decisions, which stateOf puts ahead of the stored status. After each wait, the coroutines
 * check that the view still exists before using its members.
 */
#include "app/ui/messages/chat_view.h"

#include "app/core/providers/message_providers.h"
#include "app/core/providers/salon_providers.h"
#include "app/core/services/translate.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/kit/loading_view.h"
#include "app/ui/messages/approve_request_dialog.h"
#include "app/ui/messages/chat_list_view.h"
#include "app/ui/messages/initial_avatar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/core/utils/currency_helper.h"
#include "platform/async/cloud_error.h"
#include "platform/async/detach.h"
#include "platform/state/container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

ChatView::ChatView(state::Container& container, ConversationModel conversation, QString userId,
                   std::shared_ptr<const MessageService> service, async::Clock& clock, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_watch(container, this),
      m_conversation(std::move(conversation)),
      m_userId(std::move(userId)),
      m_service(std::move(service)),
      m_clock(clock) {
    setObjectName(QStringLiteral("chatView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The header shows the conversation as it was when selected.
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("chatHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#chatHeader { background: white; border-bottom: 1px solid %1; }")
                              .arg(AppColors::border.name()));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 12, 20, 12);
    headerRow->setSpacing(12);
    auto* avatar = new InitialAvatar(m_conversation.clientName(), 18);
    avatar->setObjectName(QStringLiteral("chatAvatar"));
    headerRow->addWidget(avatar);
    headerRow->addWidget(makeLabel(m_conversation.clientName(), AppFonts::text(15, QFont::DemiBold),
                                   AppColors::textStrong, QStringLiteral("chatName")),
                         1);
    column->addWidget(header);

    m_body = new QStackedWidget;
    m_loading = new LoadingView;
    m_error = new ErrorView(QString());
    m_error->offerRetry();
    // Nothing is reloaded here directly: the provider's next values come back through the watch at
    // the end of the constructor.
    connect(m_error, &ErrorView::retryRequested, this,
            [this] { m_container.invalidate(conversationMessagesProvider(m_conversation.id())); });
    m_empty = makeLabel(QString(), AppFonts::text(14), AppColors::textMuted, QStringLiteral("chatEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_model = new RecordListModel<MessageModel>(this);
    // Both functions read the view's state at the moment of the call. A change of m_busy therefore
    // needs only a repaint, but one of m_decisions or m_currency needs rows measured again.
    m_list = new ChatListView(
        m_model, [this](const MessageModel& m) { return stateOf(m); },
        [this](const QString& id) { return m_busy.contains(id); });
    for (QWidget* page : {m_loading, static_cast<QWidget*>(m_error), static_cast<QWidget*>(m_empty),
                          static_cast<QWidget*>(m_list)})
        m_body->addWidget(page);
    column->addWidget(m_body, 1);

    // Shown over the top of the list while an older page is read.
    m_olderSpinner = new Spinner(20, AppColors::brand, this);
    m_olderSpinner->setObjectName(QStringLiteral("olderSpinner"));
    m_olderSpinner->resize(20, 20);
    m_olderSpinner->hide();

    connect(m_list, &ChatListView::nearTop, this, &ChatView::loadOlderMessages);
    connect(m_list, &ChatListView::actionClicked, this, &ChatView::onAction);
    retranslate();

    // Read for every row measured: kept at hand rather than copied out of the salon each time.
    m_watch.watch(ownerSalonProvider, [this](const auto&) { showCurrency(); });
    // The team is read when a request is accepted: kept live while the chat is open.
    m_watch.listen(ownerTeamProvider, [](const auto&) {});
    // Watched once the stack, the model and the list exist, because the handler uses all three.
    m_watch.watch(conversationMessagesProvider(m_conversation.id()),
                  [this](const state::AsyncValue<QList<MessageModel>>& page) { showLivePage(page); });
}

BubbleState ChatView::stateOf(const MessageModel& message) const {
    // A message not decided in this view passes nothing, and its stored status applies.
    const auto decided = m_decisions.constFind(message.id());
    return BubbleState::of(message, m_userId,
                           decided == m_decisions.cend() ? std::nullopt : std::optional<QString>(*decided), m_currency);
}

void ChatView::showCurrency() {
    // A salon that is still loading or could not be read gives no value, and the default currency
    // stands in.
    const std::optional<SalonModel> salon = m_container.read(ownerSalonProvider).valueOr(std::nullopt);
    const QString currency = salon ? salon->currency() : CurrencyHelper::defaultCurrency;
    // The salon can change in other ways than its currency; stopping here spares a full layout.
    if (currency == m_currency) return;
    m_currency = currency;
    // The agreed prices change width: the rows are measured again.
    m_list->keepingPlace([&] { m_list->doItemsLayout(); });
}

void ChatView::showLivePage(const state::AsyncValue<QList<MessageModel>>& page) {
    // Tested before the value, so an error takes the place of messages already on screen. m_pages
    // is left alone and still holds them when the next value arrives.
    if (page.hasError()) {
        const async::CloudError& error = *page.error();
        m_error->setMessage(ErrorView::failure(QString::fromUtf8(error.what())));
        m_body->setCurrentWidget(m_error);
        return;
    }
    if (!page.hasValue()) {
        m_body->setCurrentWidget(m_loading);
        return;
    }
    m_pages.setLive(page.value());
    showMessages();
}

void ChatView::showMessages() {
    const QList<MessageModel> shown = m_pages.shown();
    // m_opened is left as it is: a chat that was empty from the start still opens on its newest
    // message when the first one arrives.
    if (shown.isEmpty()) {
        m_model->setRecords({});
        m_body->setCurrentWidget(m_empty);
        return;
    }
    // Made the current page before it is filled, so the scrolling below works on the list as it is
    // displayed.
    m_body->setCurrentWidget(m_list);
    // The first filling has no place to keep and goes to the newest message; later ones keep what
    // is in view.
    if (!m_opened) {
        m_model->setRecords(shown);
        m_list->scrollToNewest();
        m_opened = true;
        return;
    }
    m_list->keepingPlace([&] { m_model->setRecords(shown); });
}

void ChatView::loadOlderMessages() {
    // Gives nothing while a page is being read, so the repeated nearTop signals of one scroll
    // start a single read.
    const std::optional<MessageModel> oldest = m_pages.beginLoad();
    if (!oldest) return;
    placeSpinner();
    m_olderSpinner->show();
    m_olderSpinner->raise();
    async::detach(readOlderPage(*oldest), QStringLiteral("Reading older messages"));
}

// The message is taken by value: the caller's copy is gone by the time the coroutine resumes.
QCoro::Task<> ChatView::readOlderPage(MessageModel oldest) {
    QPointer<ChatView> self(this);
    // Stays empty when the read fails. An empty list could not say so, because it means that the
    // start of the conversation was reached.
    std::optional<QList<MessageModel>> page;
    try {
        QCoro::Task<QList<MessageModel>> reading = m_service->getOlderMessages(m_conversation.id(), oldest);
        page = co_await reading;
    } catch (const std::exception& error) {
        // Tried again on the next scroll near the top.
        qWarning().noquote() << "⚠️ ChatView: older messages not read:" << error.what();
    }
    // If the view went away during the wait, m_pages went with it and there is no loading flag
    // left to lower.
    if (!self) co_return;
    m_olderSpinner->hide();
    if (!page) {
        // Lowers the loading flag; without it beginLoad would refuse every later attempt.
        m_pages.failLoad();
        co_return;
    }
    // The page goes in above what is being read, so the rows are set inside keepingPlace.
    // finishLoad comes first because shown() reads what it adds.
    m_list->keepingPlace([&] {
        m_pages.finishLoad(*page);
        m_model->setRecords(m_pages.shown());
    });
}

void ChatView::onAction(const MessageModel& message, BubbleAction action) {
    // One request at a time for a message: clicks are ignored while its refusal is being sent or
    // its dialog is open.
    if (m_busy.contains(message.id())) return;
    if (action == BubbleAction::refuse) async::detach(rejectRequest(message), QStringLiteral("Refusing a custom request"));
    if (action == BubbleAction::accept) async::detach(approveRequest(message), QStringLiteral("Accepting a custom request"));
}

QCoro::Task<> ChatView::rejectRequest(MessageModel request) {
    QPointer<ChatView> self(this);
    // A QCoro::Task starts running as soon as it is called, so the message is busy before onAction
    // returns and a second click finds it so.
    setBusy(request.id(), true);
    // Carried out of the catch block so that success and failure share the check of the view and
    // the end of the busy state.
    std::optional<async::CloudError> failure;
    try {
        QCoro::Task<> updating = m_service->updateCustomRequest(m_conversation.id(), request.id(),
                                                                 QString(CustomRequestStatus::rejected));
        co_await updating;
    } catch (const std::exception& error) {
        failure = async::asCloudError(error);
    }
    if (!self) co_return;
    setBusy(request.id(), false);
    // No decision is recorded after a failure, so the buttons stay and the refusal can be tried
    // again.
    if (failure) {
        showFloatingMessage(window(), m_clock,
                            i18n::tr("messages_refuse_failed", {{QStringLiteral("error"), failure->code()}}),
                            AppColors::danger);
        co_return;
    }
    setDecision(request.id(), QString(CustomRequestStatus::rejected));
}

QCoro::Task<> ChatView::approveRequest(MessageModel request) {
    // The service goes to the signed-in owner's salon, and only for a conversation of that salon.
    const std::optional<SalonModel> salon = m_container.read(ownerSalonProvider).valueOr(std::nullopt);
    // The missing salon is tested first, as its id is read next. A click made before the salon has
    // loaded ends here too, with the same message.
    if (!salon || !MessageService::clientPartOf(m_conversation.id(), salon->id())) {
        showFloatingMessage(window(), m_clock, i18n::tr("messages_request_not_yours"), AppColors::danger);
        co_return;
    }
    QList<TeamMemberModel> members;
    // A team that has not loaded reads as empty, so the dialog then gets no member to offer.
    for (const TeamMemberModel& member : m_container.read(ownerTeamProvider).valueOr({}))
        if (member.isActive()) members << member;

    const std::shared_ptr<const MessageService> service = m_service;
    const QString salonId = salon->id();
    const QString conversationId = m_conversation.id();
    const QString messageId = request.id();
    // Captures copies and a share of the service instead of this, so the dialog can still submit
    // after the view is gone.
    const ApproveRequestDialog::Submit submit = [service, salonId, conversationId,
                                                 messageId](MessageService::ApprovedService approved) {
        return service->approveCustomRequest(salonId, conversationId, messageId, std::move(approved));
    };
    QPointer<ChatView> self(this);
    // Lasts for as long as the dialog is open, not just for the call to the service.
    setBusy(messageId, true);
    QCoro::Task<std::optional<bool>> dialog = ApproveRequestDialog::open(window(), request, members, submit);
    const std::optional<bool> approved = co_await dialog;
    if (!self) co_return;
    setBusy(messageId, false);
    // Tests that there is a result, not its value: a dialog closed without approving gives none,
    // and the request keeps its buttons.
    if (approved) setDecision(messageId, QString(CustomRequestStatus::approved));
}

void ChatView::setBusy(const QString& messageId, bool busy) {
    if (busy) m_busy.insert(messageId);
    else m_busy.remove(messageId);
    // A repaint is enough: the busy state is no input of BubbleLayout::of, so no row changes size.
    m_list->viewport()->update();
}

void ChatView::setDecision(const QString& messageId, const QString& status) {
    // Stored before the row is measured again, since stateOf reads it during that measuring.
    m_decisions.insert(messageId, status);
    // The buttons give way to the decision's box: the row changes height.
    m_list->keepingPlace([&] {
        m_list->bubbles()->forget(messageId);
        const int row = m_model->rowOf(messageId);
        // The message may have left the rows during the wait; its decision is kept all the same.
        if (row >= 0) emit m_list->bubbles()->sizeHintChanged(m_model->index(row));
    });
}

void ChatView::placeSpinner() {
    // The spinner is a child of the view and in no layout, so the position of the stack is
    // translated into the view's coordinates. In a stack 600 wide it starts (600 - 20) / 2 = 290
    // from the left.
    const QPoint listTop = m_body->mapTo(this, QPoint(0, 0));
    m_olderSpinner->move(listTop.x() + (m_body->width() - m_olderSpinner->width()) / 2, listTop.y() + 8);
}

void ChatView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Moved even while hidden, so no test of its visibility is needed.
    placeSpinner();
}

void ChatView::retranslate() { m_empty->setText(i18n::tr("messages_no_messages")); }

void ChatView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // Labels, buttons and decisions change width with the language, so what the delegate
        // remembers is dropped before the rows are laid out again.
        m_list->bubbles()->forgetAll();
        m_list->keepingPlace([&] { m_list->doItemsLayout(); });
    }
    QWidget::changeEvent(event);
}

// The chat of a conversation of thousands of messages, as the messages screen shows it:
// - every row measured and laid out, and the view put on the newest message (what a change of
//   the window's width costs such a chat);
// - a page of 50 older messages inserted above, the rows in view kept in place;
// - one scroll step of the owner, painted.
// Budgets: a scroll step and a page inserted each fit in one frame (16 ms); opening a chat of
// 3,000 messages stays under 150 ms.
#include "app/core/models/message_model.h"
#include "app/ui/kit/record_list_model.h"
#include "app/ui/messages/bubble_state.h"
#include "app/ui/messages/chat_list_view.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QDateTime kStart(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC);
const QString kOwner = QStringLiteral("owner");

const char* const kTexts[] = {
    "Bonjour, il reste de la place demain matin ?",
    "Oui, à 10h30 avec Salma.",
    "Je voudrais reprendre ma couleur habituelle, celle de la dernière fois, avec un soin en plus si c'est "
    "possible. Et ma fille voudrait une coupe aussi : on peut les enchaîner ?",
    "Parfait, merci !",
};

// Messages first to last, alternating between the client and the owner, some of them requests.
QList<MessageModel> conversation(int first, int last) {
    QList<MessageModel> out;
    out.reserve(last - first + 1);
    for (int i = first; i <= last; ++i) {
        MessageModel::Fields f;
        f.id = QStringLiteral("m%1").arg(i, 6, 10, QLatin1Char('0'));
        f.senderId = i % 2 ? kOwner : QStringLiteral("client");
        f.text = QString::fromUtf8(kTexts[i % 4]);
        f.sentAt = RecordTime(kStart.addSecs(600 * i));
        if (i % 97 == 0) {
            f.type = QStringLiteral("custom_request");
            f.senderId = QStringLiteral("client");
        }
        out << MessageModel(f);
    }
    return out;
}

struct Chat {
    Chat() {
        model = std::make_unique<RecordListModel<MessageModel>>();
        view = std::make_unique<ChatListView>(
            model.get(),
            [](const MessageModel& m) { return BubbleState::of(m, kOwner, std::nullopt, QStringLiteral("MAD")); },
            [](const QString&) { return false; });
        view->resize(900, 640);
        view->show();
    }
    void paint() {
        QImage frame(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&frame);
        view->viewport()->render(&painter);
    }
    std::unique_ptr<RecordListModel<MessageModel>> model;
    std::unique_ptr<ChatListView> view;
};

void BM_OpenChat(benchmark::State& state) {
    const QList<MessageModel> messages = conversation(0, int(state.range(0)) - 1);
    for (auto _ : state) {
        state.PauseTiming();
        Chat chat;
        state.ResumeTiming();
        chat.model->setRecords(messages);
        chat.view->scrollToNewest();
    }
}
BENCHMARK(BM_OpenChat)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_InsertOlderPage(benchmark::State& state) {
    const int shown = int(state.range(0));
    Chat chat;
    QList<MessageModel> messages = conversation(100000, 100000 + shown - 1);
    chat.model->setRecords(messages);
    chat.view->scrollToNewest();
    int first = 100000;
    for (auto _ : state) {
        state.PauseTiming();
        chat.view->verticalScrollBar()->setValue(40);
        const QList<MessageModel> page = conversation(first - 50, first - 1);
        first -= 50;
        messages = page + messages;
        state.ResumeTiming();
        chat.view->keepingPlace([&] { chat.model->setRecords(messages); });
    }
}
BENCHMARK(BM_InsertOlderPage)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_ScrollStep(benchmark::State& state) {
    Chat chat;
    chat.model->setRecords(conversation(0, int(state.range(0)) - 1));
    chat.view->scrollToNewest();
    QScrollBar* bar = chat.view->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() > 1000 ? bar->value() - 120 : bar->maximum());
        chat.paint();
    }
}
BENCHMARK(BM_ScrollStep)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

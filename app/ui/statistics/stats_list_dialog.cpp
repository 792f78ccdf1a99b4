/*
 * Shows a ranked list in a modal-style card and suspends until the dialog is closed. The builder
 * lambda makes the title, the list and the close button when openDialog asks for the content, and
 * the close button ends the wait through the dialog's handle.
 */
#include "app/ui/statistics/stats_list_dialog.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/desktop_dialog.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kListSide = 500;
constexpr int kPadding = 24;
}  // namespace

QCoro::Task<> showStatsListDialog(QWidget* window, QString title, QList<RankedRow> rows) {
    // Title and rows are captured by value, so the builder depends on neither the caller's
    // variables nor the page's later figures.
    const std::function<QWidget*(DialogHandle<>)> build = [title, rows](DialogHandle<> handle) -> QWidget* {
        auto* card = new CardFrame(CardStyle{.radius = 16});
        card->setObjectName(QStringLiteral("statsListDialog"));
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(kPadding, 20, kPadding, 14);
        column->setSpacing(12);
        column->addWidget(makeLabel(title, AppFonts::text(18, QFont::DemiBold), AppColors::textStrong,
                                    QStringLiteral("statsListTitle")));
        auto* list = new QListView;
        list->setObjectName(QStringLiteral("statsList"));
        list->setFixedSize(kListSide, kListSide);
        // The view measures one row and reuses that size for the rest, so the delegate must give
        // rows of equal height.
        list->setUniformItemSizes(true);
        list->setFrameShape(QFrame::NoFrame);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setFocusPolicy(Qt::NoFocus);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        // A view does not own its model or its delegate; making the list their parent frees both
        // with it.
        auto* model = new RankedRowModel(list);
        model->setRecords(rows);
        list->setModel(model);
        list->setItemDelegate(new RankedRowDelegate(true, list));
        column->addWidget(list);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* close = new QPushButton(i18n::tr("common_close"));
        close->setObjectName(QStringLiteral("statsListClose"));
        setButtonVariant(close, ButtonVariant::Text);
        close->setCursor(Qt::PointingHandCursor);
        // The card is the connection's context, so the connection goes when the card does; the
        // lambda keeps its own copy of the handle.
        QObject::connect(close, &QPushButton::clicked, card, [handle] { handle.close(); });
        buttons->addWidget(close);
        column->addLayout(buttons);
        return card;
    };
    // The width is 500 + 2 * 24 = 548, which leaves the fixed list exactly its place between the
    // side margins. A change to either constant carries through here.
    QCoro::Task<std::optional<std::monostate>> dialog =
        openDialog<std::monostate>(window, kListSide + 2 * kPadding, build);
    co_await std::move(dialog);
}

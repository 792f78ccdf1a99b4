/*
 * Builds a card that lists an order's lines as check boxes, keeps the ticks in m_selection and
 * hands the ticked product ids to the caller's coroutine. showLines draws the rows from the
 * selection, and a press changes the selection first, then has the rows and the summary redrawn
 * from it. runConfirm switches the saving state on, awaits the write through closeWhenWritten, and
 * switches it off again only when the write failed and the dialog still exists. Until then
 * m_saving blocks a second confirmation and further changes to the selection.
 */
#include "app/ui/shop/return_order_dialog.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/dialog_buttons.h"
#include "app/ui/kit/dialog_write.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/kit/loading_view.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/services/catalogue_look.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/detach.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Shared by the icon, its pale disc and the confirm button, so a change here recolours all three.
constexpr QColor kAmber{0xD9, 0x77, 0x06};
// Upper bound of the list's height in pixels; longer lists scroll inside it.
constexpr int kListHeight = 320;

// A line of the list: a press anywhere on the row ticks or unticks it, not only on its box and text.
class ReturnLine : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Both the position and rect() are in the row's own coordinates, so the padding drawn by the
    // style sheet counts as part of the box.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

// The selection copies the lines it needs, so the order may go away after construction. The clock
// is kept by reference and must outlive the dialog.
ReturnOrderDialog::ReturnOrderDialog(const OrderModel& order, Confirm confirm, async::Clock& clock,
                                     DialogHandle<> handle, QWidget* parent)
    : CardFrame(CardStyle{.radius = 16}, parent),
      m_selection(order),
      m_confirm(std::move(confirm)),
      m_clock(clock),
      m_handle(handle) {
    setObjectName(QStringLiteral("returnOrderDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* icon = new QLabel;
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(materialPixmap(MaterialIcon::assignmentReturn, kAmber, 22));
    // A radius of 20 on a 40-pixel square gives a full circle. HexArgb is needed because the plain
    // colour name drops the alpha, which would turn the pale disc into solid amber.
    icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;")
                            .arg(AppColors::withAlpha(kAmber, 0.12).name(QColor::HexArgb)));
    header->addWidget(icon);
    auto* title = makeLabel(i18n::tr("boutique_return_dialog_title"), AppFonts::text(18, QFont::DemiBold),
                            AppColors::textStrong, QStringLiteral("returnTitle"));
    title->setWordWrap(true);
    // The stretch gives the title all the width the icon leaves, which is the width it wraps to.
    header->addWidget(title, 1);
    column->addLayout(header);
    auto* body = makeLabel(i18n::tr("boutique_return_dialog_body"), AppFonts::text(14), AppColors::textSecondary);
    body->setWordWrap(true);
    column->addWidget(body);

    QScrollArea* scroll = CatalogueLook::scrollArea(Qt::Vertical);
    scroll->setObjectName(QStringLiteral("returnLines"));
    auto* holder = new QWidget;
    m_lines = new QVBoxLayout(holder);
    m_lines->setContentsMargins(0, 0, 0, 0);
    m_lines->setSpacing(8);
    scroll->setWidget(holder);
    column->addWidget(scroll);
    // The rows must exist before the height is measured below. showLines does not touch m_summary,
    // which is still unset here; the press handler does, but it cannot run before the constructor
    // has ended.
    showLines();
    // Rows that need 150 pixels get an area of 150, and rows that need 900 get 320 and a scroll
    // bar. Measuring once is enough, since ticking changes the look of the rows and not their
    // number.
    scroll->setFixedHeight(std::min(kListHeight, holder->sizeHint().height()));

    m_summary = makeLabel(QString(), AppFonts::text(13, QFont::Medium), AppColors::text, QStringLiteral("returnSummary"));
    m_summary->setWordWrap(true);
    column->addWidget(m_summary);
    m_summary->setText(m_selection.summary());

    const DialogButtons buttons =
        makeDialogButtons({i18n::tr("common_cancel"), QStringLiteral("cancelReturnButton")},
                          {i18n::tr("boutique_return_dialog_confirm"), QStringLiteral("confirmReturnButton")},
                          ButtonVariant::Primary);
    m_cancel = buttons.cancel;
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_handle.close(); });
    m_confirmButton = buttons.action;
    m_confirmButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; border-color: %1; }").arg(kAmber.name()));
    // Taken while the button still has its text and after its style is set. setSaving empties the
    // text, and without this minimum the button could shrink around the spinner.
    m_confirmButton->setMinimumWidth(m_confirmButton->sizeHint().width());
    // A signal handler cannot await, so the coroutine is detached and runs on after the click has
    // returned.
    connect(m_confirmButton, &QPushButton::clicked, this, [this] { async::detach(runConfirm(), "Registering a return"); });
    // A child of the button but in no layout, so setSaving has to place it by hand.
    m_spinner = new Spinner(16, Qt::white, m_confirmButton);
    m_spinner->hide();
    column->addLayout(buttons.row);
}

// Throws away all rows and builds them again from the selection. One press can change several
// rows, because two lines of the same product share one tick.
void ReturnOrderDialog::showLines() {
    CatalogueLook::clear(m_lines);
    for (const OrderItem& item : m_selection.lines()) {
        const bool ticked = m_selection.isTicked(item.productId());
        // The name goes in last, so a percent sign in a product's name is not taken for a
        // placeholder. Quantity 3 of "Gel" reads "3 × Gel".
        auto* row = new ReturnLine(QStringLiteral("%1 × %2").arg(item.quantity()).arg(item.name()));
        row->setObjectName(QStringLiteral("returnLine"));
        row->setChecked(ticked);
        row->setCursor(Qt::PointingHandCursor);
        row->setStyleSheet(QStringLiteral("QCheckBox { padding: 8px 12px; border-radius: 8px; border: 1px solid %1;"
                                          " background: %2; }")
                               .arg(ticked ? AppColors::success.name() : AppColors::border.name(),
                                    ticked ? AppColors::withAlpha(AppColors::success, 0.08).name(QColor::HexArgb)
                                           : QStringLiteral("white")));
        // Copied for the handler, because the item reference does not outlast this pass of the
        // loop.
        const QString productId = item.productId();
        // clicked, unlike toggled, is not emitted by setChecked, so filling in the rows never
        // changes the selection.
        connect(row, &QCheckBox::clicked, this, [this, productId] {
            if (m_saving) return;
            m_selection.toggle(productId);
            showLines();
            m_summary->setText(m_selection.summary());
        });
        m_lines->addWidget(row);
    }
}

// Switches the buttons and the spinner together; m_cancel, m_confirmButton and m_spinner must
// exist before the first call.
void ReturnOrderDialog::setSaving(bool saving) {
    m_saving = saving;
    m_cancel->setEnabled(!saving);
    m_confirmButton->setEnabled(!saving);
    m_confirmButton->setText(saving ? QString() : i18n::tr("boutique_return_dialog_confirm"));
    // Computed on each call, because the button has its real size only once it has been laid out.
    // A 120-pixel button and a 16-pixel spinner give x = 52.
    m_spinner->move((m_confirmButton->width() - m_spinner->width()) / 2,
                    (m_confirmButton->height() - m_spinner->height()) / 2);
    m_spinner->setVisible(saving);
}

QCoro::Task<> ReturnOrderDialog::runConfirm() {
    if (m_saving) co_return;
    setSaving(true);
    // Taken before the first suspension: the dialog can be destroyed while the write is awaited,
    // and this pointer then turns null.
    QPointer<ReturnOrderDialog> self(this);
    // Confirm takes the list by value, so the write has its own copy of the ids. With nothing
    // ticked it still runs, with an empty list.
    QCoro::Task<> returning = m_confirm(m_selection.ticked());
    QCoro::Task<std::optional<QString>> closing = closeWhenWritten(m_handle, std::move(returning));
    const std::optional<QString> failure = co_await std::move(closing);
    // No failure text means the write went through, and the saving state is left on. The test of
    // self must come before any member is used, since the dialog may be gone by now.
    if (!failure || !self) co_return;
    setSaving(false);
    showFloatingMessage(window(), m_clock, *failure, AppColors::danger);
}

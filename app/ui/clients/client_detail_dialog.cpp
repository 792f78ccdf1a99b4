/*
 * Builds a card that shows one client's summary and doesn't change its contents afterwards. The
 * show method opens it through openDialog and waits; the constructor does the rest, from top to
 * bottom: head, two rows of figures, services and close button. Derived values come from
 * client_figures, amounts and dates are formatted with the currency and the moment in Context, and
 * an empty phone or an empty list of services leaves its part out.
 */
#include "app/ui/clients/client_detail_dialog.h"

#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/clients/client_figures.h"
#include "app/ui/clients/visit_date.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/theme/style_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Used twice, for the layout's side margins and for the width asked of openDialog, so that the
// content keeps its full width: 420 + 2 * 24 = 468.
constexpr int kMargin = 24;

// A figure of the dialog: a small grey label above its bold value.
QWidget* detailStat(const QString& label, const QString& value, const QString& objectName) {
    auto* stat = new QWidget;
    stat->setObjectName(objectName);
    auto* column = new QVBoxLayout(stat);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(makeLabel(label, AppFonts::clients(12), AppColors::textSecondary, QStringLiteral("statLabel")));
    column->addWidget(
        makeLabel(value, AppFonts::clients(16, QFont::Bold), AppColors::textStrong, QStringLiteral("statValue")));
    return stat;
}

// Equal stretch asks for columns of the same width, so three figures take about a third each. The
// layout comes back without a parent and has to be added to another, which then takes over the
// figures too.
QHBoxLayout* statRow(std::initializer_list<QWidget*> stats) {
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    for (QWidget* stat : stats) row->addWidget(stat, 1);
    return row;
}

// A filled strip one pixel high rather than a frame line; its colour comes from the style sheet.
QFrame* divider() {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppColors::border.name()));
    return line;
}

}  // namespace

// Summary and context are taken by value and copied again into the builder, so they stay valid for
// as long as the coroutine waits.
QCoro::Task<> ClientDetailDialog::show(QWidget* window, ClientSummaryModel summary, Context context) {
    const std::function<QWidget*(DialogHandle<>)> build = [summary, context](DialogHandle<> handle) {
        return new ClientDetailDialog(summary, context, handle);
    };
    QCoro::Task<std::optional<std::monostate>> dialog =
        openDialog<std::monostate>(window, kContentWidth + 2 * kMargin, build);
    co_await std::move(dialog);
}

// Both references are read only during construction. What a click needs later (the phone, openChat
// and the handle) is copied into the lambdas, so the dialog doesn't depend on the caller's
// objects.
ClientDetailDialog::ClientDetailDialog(const ClientSummaryModel& summary, const Context& context, DialogHandle<> handle,
                                       QWidget* parent)
    : CardFrame(CardStyle{.radius = 16}, parent) {
    setObjectName(QStringLiteral("clientDetailDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, 18);
    column->setSpacing(16);

    // Head: the initial, the name and phone, and the WhatsApp button.
    auto* head = new QHBoxLayout;
    head->setSpacing(14);
    auto* initial = new QLabel(client_figures::initial(summary.clientName()));
    initial->setObjectName(QStringLiteral("detailInitial"));
    // Fixed at 48 by 48 with a radius of 24, half the side, so the background is a circle.
    initial->setFixedSize(48, 48);
    initial->setAlignment(Qt::AlignCenter);
    initial->setFont(AppFonts::clients(20, QFont::Bold));
    initial->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 24px;")
                               .arg(AppColors::brandPale.name(), AppColors::brand.name()));
    head->addWidget(initial);
    auto* identity = new QVBoxLayout;
    identity->setSpacing(2);
    auto* name = makeLabel(summary.clientName(), AppFonts::clients(18, QFont::Bold), AppColors::textStrong,
                           QStringLiteral("detailName"));
    name->setWordWrap(true);
    identity->addWidget(name);
    const QString phone = summary.clientPhone();
    if (!phone.isEmpty())
        identity->addWidget(
            makeLabel(phone, AppFonts::clients(14), AppColors::textSecondary, QStringLiteral("detailPhone")));
    // The stretch gives the spare width to the name and phone, which pushes the button to the far
    // end.
    head->addLayout(identity, 1);
    if (!phone.isEmpty()) {
        auto* whatsapp = new QPushButton(fonts::whatsappGlyph);
        whatsapp->setObjectName(QStringLiteral("detailWhatsapp"));
        whatsapp->setToolTip(i18n::tr("clients_whatsapp"));
        whatsapp->setCursor(Qt::PointingHandCursor);
        // The button's text is a glyph of the brands font, so it needs that family; its size is
        // set in pixels, to go with the fixed 44 pixel button.
        QFont glyph(fonts::brandsFamily);
        glyph.setPixelSize(22);
        whatsapp->setFont(glyph);
        whatsapp->setFixedSize(44, 44);
        whatsapp->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                               " border-radius: 22px; padding: 0; }"
                                               "QPushButton:hover { background: %2; }")
                                    .arg(AppColors::whatsapp.name(),
                                         AppColors::withAlpha(AppColors::whatsapp, 0.12).name(QColor::HexArgb)));
        connect(whatsapp, &QPushButton::clicked, this, [openChat = context.openChat, phone] { openChat(phone); });
        head->addWidget(whatsapp, 0, Qt::AlignTop);
    }
    column->addLayout(head);
    column->addWidget(divider());

    // Captures by reference, which works because it is called only within this constructor; a
    // click handler would need its own copy of the currency.
    const auto money = [&](double amount) { return CurrencyHelper::format(amount, context.currency); };
    column->addLayout(statRow({
        detailStat(i18n::tr("clients_visits"), QString::number(summary.visitCount()), QStringLiteral("statVisits")),
        detailStat(i18n::tr("clients_total_spent"), money(summary.totalSpent()), QStringLiteral("statTotal")),
        detailStat(i18n::tr("clients_avg_basket"), money(client_figures::averageBasket(summary)),
                   QStringLiteral("statBasket")),
    }));
    // Both dates get the same moment from the context, not a fresh reading of the clock, so they
    // are worded from one point in time.
    column->addLayout(statRow({
        detailStat(i18n::tr("clients_first_visit"), visitDateText(summary.firstVisit(), context.now),
                   QStringLiteral("statFirstVisit")),
        detailStat(i18n::tr("clients_last_visit"), visitDateText(summary.lastVisit(), context.now),
                   QStringLiteral("statLastVisit")),
    }));

    // No limit is passed, so the default of five applies; an empty list leaves out the heading as
    // well.
    const QList<client_figures::ServiceUse> services = client_figures::servicesUsed(summary);
    if (!services.isEmpty()) {
        auto* list = new QVBoxLayout;
        list->setSpacing(8);
        list->addWidget(makeLabel(i18n::tr("clients_services_used"), AppFonts::clients(14, QFont::DemiBold),
                                  AppColors::textStrong, QStringLiteral("servicesUsedTitle")));
        for (const client_figures::ServiceUse& use : services) {
            auto* line = new QWidget;
            line->setObjectName(QStringLiteral("serviceUse"));
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(8);
            auto* scissors = new QLabel;
            scissors->setPixmap(materialPixmap(MaterialIcon::contentCut, AppColors::brand, 16));
            row->addWidget(scissors);
            row->addWidget(makeLabel(use.name, AppFonts::clients(14), AppColors::text, QStringLiteral("serviceName")),
                           1);
            // A count of 3 reads 3x; the name's stretch keeps the counts at the end of the row.
            row->addWidget(makeLabel(QString::number(use.count) + QLatin1Char('x'),
                                     AppFonts::clients(14, QFont::DemiBold), AppColors::textSecondary,
                                     QStringLiteral("serviceCount")));
            list->addWidget(line);
        }
        column->addLayout(list);
    }

    auto* close = new QPushButton(i18n::tr("common_close"));
    close->setObjectName(QStringLiteral("detailClose"));
    setButtonVariant(close, ButtonVariant::Text);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QPushButton::clicked, this, [handle] { handle.close(); });
    column->addWidget(close, 0, Qt::AlignRight);
}

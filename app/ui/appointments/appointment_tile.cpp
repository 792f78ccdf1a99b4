#include "app/ui/appointments/appointment_tile.h"

#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/appointments/appointment_status.h"
#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/painted_text.h"
#include "app/ui/kit/record_list_model.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kPaddingX = 14;
constexpr int kPaddingY = 10;
constexpr int kSpacing = 12;
constexpr int kNarrowSpacing = 8;
// Least widths of the columns whose content changes from row to row (amounts, statuses), so that
// the prices and status badges of a list stand one under the other.
constexpr int kPriceWidth = 96;
constexpr int kStatusWidth = 88;
// The member chip never takes more than this share of the room it shares with the name.
constexpr double kMemberShare = 0.4;
// Below this width for the name and the chip, the status badge moves under the price.
constexpr int kLeastSharedWidth = 200;

QFont timeFont() { return AppFonts::text(15, QFont::Bold); }
QFont clientFont() { return AppFonts::text(14, QFont::DemiBold); }
QFont subtitleFont() { return AppFonts::text(12); }
QFont memberFont() { return AppFonts::text(11); }
QFont priceFont() { return AppFonts::text(14, QFont::DemiBold); }
QFont statusFont() { return AppFonts::text(12, QFont::DemiBold); }
QFont paymentFont() { return AppFonts::text(9, QFont::Bold); }

// The width of any "HH:mm" in the given font, whether or not its digits are all as wide.
int timeWidth(const QFont& font) {
    const QFontMetrics metrics(font);
    int digit = 0;
    for (char d = '0'; d <= '9'; ++d) digit = std::max(digit, metrics.horizontalAdvance(QLatin1Char(d)));
    return 4 * digit + metrics.horizontalAdvance(QLatin1Char(':'));
}

int textWidth(const QFont& font, const QString& text) { return QFontMetrics(font).horizontalAdvance(text); }
int lineHeight(const QFont& font) { return QFontMetrics(font).height(); }

// A badge's size around its text: the status badge (padding 10 by 4) or the payment one (5 by 1).
QSize statusBadgeSize(const QString& text) {
    return {std::max(kStatusWidth, textWidth(statusFont(), text) + 20), lineHeight(statusFont()) + 8};
}
QSize paymentBadgeSize(const QString& text) {
    return {textWidth(paymentFont(), text) + 10, lineHeight(paymentFont()) + 2};
}
QSize memberChipSize(const QString& text) { return {textWidth(memberFont(), text) + 16, lineHeight(memberFont()) + 4}; }

void drawBadge(QPainter* p, const QRect& rect, const QString& text, const QFont& font, const QColor& foreground,
               const QColor& background, int radius) {
    p->setPen(Qt::NoPen);
    p->setBrush(background);
    p->drawRoundedRect(rect, radius, radius);
    drawText(p, rect, text, font, foreground, Qt::AlignHCenter);
}

}  // namespace

AppointmentTileDelegate::AppointmentTileDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_currency(CurrencyHelper::defaultCurrency) {}

void AppointmentTileDelegate::setCurrency(const QString& currency) { m_currency = currency; }

void AppointmentTileDelegate::setPhoneLookup(std::function<QString(const QString&)> lookup) {
    m_phoneLookup = std::move(lookup);
}

void AppointmentTileDelegate::setOpenable(bool openable) { m_openable = openable; }

QString AppointmentTileDelegate::phoneOf(const AppointmentModel& appointment) const {
    // An appointment that carries its own phone shows it from the first frame.
    const QString own = appointment.clientPhone().value_or(QString());
    if (!own.isEmpty() || !m_phoneLookup) return own;
    return m_phoneLookup(appointment.clientId());
}

AppointmentTileDelegate::Layout AppointmentTileDelegate::layout(const QStyleOptionViewItem& option,
                                                                const AppointmentModel& a) const {
    Layout l;
    l.card = option.rect.adjusted(0, 0, 0, -kGap);
    const QRect content = l.card.adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
    const int middle = content.center().y();

    // Appointment times are the salon's wall clock held in the UTC fields.
    l.timeText = a.dateTime().toUTC().toString(QStringLiteral("HH:mm"));
    const QString client = a.clientName() ? *a.clientName() : i18n::tr("common_client");
    const QString phone = phoneOf(a);
    const QString subtitle = phone.isEmpty() ? a.serviceName() : a.serviceName() + QStringLiteral("  •  ") + phone;
    const QString member = a.assignedMemberName().value_or(QString());
    l.priceText = CurrencyHelper::format(a.price(), m_currency);
    const std::optional<PaymentBadge> payment = paymentBadgeFor(a, m_currency);
    l.paymentText = payment ? payment->text : QString();
    l.statusText = appointmentStatusLabel(a.status());

    // Laid out from the left, then mirrored for a right-to-left view.
    l.time = QRect(content.left(), content.top(), timeWidth(timeFont()), content.height());
    int right = content.right() + 1;
    const QSize status = statusBadgeSize(l.statusText);
    const int priceWidth = textWidth(priceFont(), l.priceText);
    const QSize paymentSize = payment ? paymentBadgeSize(l.paymentText) : QSize();
    const int priceColumn = std::max({kPriceWidth, priceWidth, paymentSize.width()});
    const int shared = right - (l.time.right() + 1) - priceColumn - status.width() - 4 * kSpacing;
    l.stacked = shared < kLeastSharedWidth;
    // A narrow row also closes up its gaps, to leave the name as much as it can.
    const int spacing = l.stacked ? kNarrowSpacing : kSpacing;
    const int left = l.time.right() + 1 + spacing;
    if (!l.stacked) {
        // One row: the price over its payment badge, then the status badge at the end.
        l.status = QRect(QPoint(right - status.width(), middle - status.height() / 2), status);
        right = l.status.left() - spacing;
        const int priceHeight = lineHeight(priceFont());
        const int height = priceHeight + (payment ? 3 + paymentSize.height() : 0);
        const int top = middle - height / 2;
        l.price = QRect(right - priceColumn, top, priceColumn, priceHeight);
        if (payment) l.payment = QRect(QPoint(right - paymentSize.width(), top + priceHeight + 3), paymentSize);
        right -= priceColumn + spacing;
    } else {
        // Narrow: the payment badge and the price on the first line, the status badge under them.
        const int line = payment ? paymentSize.width() + 6 + priceWidth : priceWidth;
        const int column = std::max({kPriceWidth, line, status.width()});
        l.price = QRect(right - priceWidth, content.top(), priceWidth, lineHeight(priceFont()));
        if (payment)
            l.payment = QRect(QPoint(l.price.left() - 6 - paymentSize.width(),
                                     l.price.center().y() - paymentSize.height() / 2),
                              paymentSize);
        l.status = QRect(QPoint(right - status.width(), content.bottom() + 1 - status.height()), status);
        right -= column + spacing;
    }

    // The member chip takes what its name needs, up to its share; the name and service the rest.
    // In a narrow row it stands at the end of the service's line, so that the client's name,
    // which the owner reads first, keeps the whole width.
    const int clientHeight = lineHeight(clientFont());
    const int subtitleHeight = lineHeight(subtitleFont());
    const int top = middle - (clientHeight + 2 + subtitleHeight) / 2;
    int clientRight = right, subtitleRight = right;
    if (!member.isEmpty()) {
        const QSize chip = memberChipSize(member);
        const int width = std::min(chip.width(), int((right - left) * kMemberShare));
        const int centre = l.stacked ? top + clientHeight + 2 + subtitleHeight / 2 : middle;
        l.member = QRect(QPoint(right - width, centre - chip.height() / 2), QSize(width, chip.height()));
        l.memberText = width == chip.width() ? member : elided(memberFont(), member, width - 16);
        subtitleRight = l.member.left() - spacing;
        if (!l.stacked) clientRight = subtitleRight;
    }
    l.client = QRect(left, top, std::max(0, clientRight - left), clientHeight);
    l.subtitle = QRect(left, top + clientHeight + 2, std::max(0, subtitleRight - left), subtitleHeight);
    l.clientText = elided(clientFont(), client, l.client.width());
    l.subtitleText = elided(subtitleFont(), subtitle, l.subtitle.width());

    const Qt::LayoutDirection direction = option.direction;
    for (QRect* r : {&l.time, &l.client, &l.subtitle, &l.member, &l.price, &l.payment, &l.status})
        if (!r->isNull()) *r = QStyle::visualRect(direction, l.card, *r);
    return l;
}

AppointmentTileDelegate::Action AppointmentTileDelegate::actionAt(const QStyleOptionViewItem& option,
                                                                  const AppointmentModel& appointment,
                                                                  const QPoint& point) const {
    if (!m_openable) return Action::none;
    return layout(option, appointment).card.contains(point) ? Action::open : Action::none;
}

void AppointmentTileDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const AppointmentModel& a = RecordListModel<AppointmentModel>::recordAt(index);
    const Layout l = layout(option, a);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    paintCard(*p, l.card, CardStyle{.radius = 10, .border = AppColors::border});

    const Qt::Alignment leading = option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    const Qt::Alignment trailing = option.direction == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight;
    drawText(p, l.time, l.timeText, timeFont(), AppColors::textStrong, leading);
    drawText(p, l.client, l.clientText, clientFont(), AppColors::textStrong, leading);
    drawText(p, l.subtitle, l.subtitleText, subtitleFont(), AppColors::textSecondary, leading);
    if (!l.member.isNull())
        drawBadge(p, l.member, l.memberText, memberFont(), AppColors::textSecondary, AppColors::hover, 6);
    drawText(p, l.price, l.priceText, priceFont(), AppColors::textStrong, trailing);
    if (const std::optional<PaymentBadge> payment = paymentBadgeFor(a, m_currency))
        drawBadge(p, l.payment, l.paymentText, paymentFont(), payment->foreground, payment->background, 4);
    const QColor status = appointmentStatusColor(a.status());
    drawBadge(p, l.status, l.statusText, statusFont(), status, AppColors::withAlpha(status, 0.1), 8);
    p->restore();
}

QSize AppointmentTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {0, kRowHeight};
}

bool AppointmentTileDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const AppointmentModel& a = RecordListModel<AppointmentModel>::recordAt(index);
    if (mouse->button() != Qt::LeftButton || actionAt(option, a, mouse->position().toPoint()) != Action::open)
        return false;
    emit openRequested(a);
    return true;
}

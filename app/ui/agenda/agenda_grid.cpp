/*
 * Draws a laid-out day and tells which appointment was clicked. setDay stores the layout, the
 * column width and the marker, then fixes the widget's size from them; painting and hit testing
 * read that stored state and change none of it. Both find a block through blockRect, so what is
 * drawn and what answers the mouse stay in the same place. Mirroring for right-to-left is worked
 * out from the widget's direction at each call, not stored.
 */
#include "app/ui/agenda/agenda_grid.h"

#include "app/core/services/translate.h"
#include "app/core/utils/bidi_text.h"
#include "app/ui/agenda/agenda_palette.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

using namespace agenda;

namespace {

constexpr double kBlockRadius = 6;
constexpr int kEdgeWidth = 3;
constexpr int kTextPadding = 6;
constexpr double kMarkerDot = 8;
constexpr double kMarkerLine = 1.5;
constexpr double kBlockOpacity = 0.45;
const QColor kHalfHourLine = AppColors::hover;

QString hhmm(const QDateTime& t) { return t.toString(QStringLiteral("HH:mm")); }

}  // namespace

// The metrics are built from the fonts, so BlockFonts must keep declaring the fonts first: members
// are initialised in the order of their declaration.
AgendaGrid::BlockFonts::BlockFonts()
    : time(AppFonts::text(11)),
      client(AppFonts::text(12, QFont::Bold)),
      service(AppFonts::text(11)),
      timeMetrics(time),
      clientMetrics(client),
      serviceMetrics(service) {}

AgendaGrid::AgendaGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("agendaGrid"));
    // Qt then leaves the background unpainted, so paintEvent has to fill the whole exposed area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);  // the hand over blocks
}

void AgendaGrid::setDay(AgendaDayLayout day, double columnWidth, std::optional<int> markerY) {
    m_day = std::move(day);
    m_columnWidth = columnWidth;
    m_markerY = markerY;
    // The surrounding scroll area takes its range from this size. A day without members still
    // counts one column, so the width does not drop to zero.
    setFixedSize(qRound(m_columnWidth * m_day.columnCount()), gridHeight(m_day.span));
    update();
}

// In a right-to-left window column 0 ends at the widget's right edge and later ones follow to its
// left.
QRectF AgendaGrid::columnRect(int column) const {
    const double x = column * m_columnWidth;
    const QRectF rect(x, 0, m_columnWidth, height());
    if (layoutDirection() == Qt::LeftToRight) return rect;
    return QRectF(width() - x - m_columnWidth, 0, m_columnWidth, height());
}

// Splits the column evenly among the lanes of the block's group. In a column 280 wide with two
// lanes, lane 1 starts at 140 and is 140 wide, or 136 after the insets; right-to-left the same
// lane starts at 0.
QRectF AgendaGrid::blockRect(const AgendaBlock& block) const {
    const QRectF column = columnRect(block.column);
    const double laneWidth = column.width() / block.lanes;
    const double offset = layoutDirection() == Qt::LeftToRight ? block.lane * laneWidth
                                                               : column.width() - (block.lane + 1) * laneWidth;
    const QRectF lane(column.x() + offset, yOfMinute(block.startMinute, m_day.span), laneWidth,
                      block.drawnMinutes * kPixelsPerMinute);
    return lane.adjusted(kBlockInset, 0, -kBlockInset, 0);
}

// The pointer leads into m_day, so it holds only until the next setDay.
const AgendaBlock* AgendaGrid::blockAt(const QPoint& point) const {
    for (const AgendaBlock& block : m_day.blocks)
        if (blockRect(block).contains(point)) return &block;
    return nullptr;
}

void AgendaGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.fillRect(exposed, AppColors::card);
    // The grid lines come before antialiasing is turned on, so they stay sharp, and before the
    // blocks, so these cover them.
    paintLines(painter, exposed);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const AgendaBlock& block : m_day.blocks)
        if (blockRect(block).intersects(exposed)) paintBlock(painter, block);
    paintMarker(painter);
}

void AgendaGrid::paintLines(QPainter& painter, const QRect& exposed) const {
    const int left = exposed.left(), right = exposed.right();
    // The default span of 8 to 20 gives 13 rows: the line of 20:00 is at 20 + 12 * 120 = 1460 and
    // its half hour at 1520. No line closes the last row.
    for (int hour = m_day.span.firstHour; hour <= m_day.span.lastHour; ++hour) {
        painter.setPen(AppColors::border);
        const int y = yOfMinute(hour * 60, m_day.span);
        painter.drawLine(left, y, right, y);
        painter.setPen(kHalfHourLine);
        const int half = yOfMinute(hour * 60 + 30, m_day.span);
        painter.drawLine(left, half, right, half);
    }
    // Each column's border on its trailing side.
    painter.setPen(AppColors::border);
    for (int column = 0; column < m_day.columnCount(); ++column) {
        const QRectF rect = columnRect(column);
        // One pixel back from the right edge keeps the border inside its own column, and the last
        // one inside the widget.
        const int x = layoutDirection() == Qt::LeftToRight ? qRound(rect.right()) - 1 : qRound(rect.left());
        if (x >= left && x <= right) painter.drawLine(x, exposed.top(), x, exposed.bottom());
    }
}

void AgendaGrid::paintBlock(QPainter& painter, const AgendaBlock& block) const {
    const QRectF rect = blockRect(block);
    const QColor colour = columnColor(block.column);
    const bool ltr = layoutDirection() == Qt::LeftToRight;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::withAlpha(colour, kBlockOpacity));
    painter.drawRoundedRect(rect, kBlockRadius, kBlockRadius);
    // The leading edge in the full colour, following the rounded corners on its side.
    const QRectF edge(ltr ? rect.left() : rect.right() - kEdgeWidth, rect.top(), kEdgeWidth, rect.height());
    painter.setClipRect(edge);
    painter.setBrush(colour);
    painter.drawRoundedRect(rect, kBlockRadius, kBlockRadius);

    const AppointmentModel& a = block.appointment;
    // The UTC fields are the salon's wall clock, as in minuteOfDay, so the printed hour agrees
    // with the block's position. The printed end uses the real duration: 5 minutes from 10:00 read
    // 10:00 - 10:05, though the block is drawn 14 minutes tall.
    const QDateTime start = a.dateTime().toUTC();
    const QString client = a.clientName() ? *a.clientName() : i18n::tr("common_client");
    const struct {
        QString text;
        const QFont& font;
        const QFontMetricsF& metrics;
    } lines[] = {
        {bidi::isolateLtr(hhmm(start) + QStringLiteral(" - ") + hhmm(start.addSecs(qint64(a.durationMinutes()) * 60))),
         m_fonts.time, m_fonts.timeMetrics},
        {client, m_fonts.client, m_fonts.clientMetrics},
        {a.serviceName(), m_fonts.service, m_fonts.serviceMetrics},
    };
    const QRectF text = rect.adjusted(ltr ? kEdgeWidth + kTextPadding : kTextPadding, 4,
                                      ltr ? -kTextPadding : -(kEdgeWidth + kTextPadding), 0);
    // Replaces the clip of the edge strip, so the texts may use the whole block but not spill out
    // of it.
    painter.setClipRect(rect);
    // The painter follows the widget's direction: the leading side is the right in Arabic.
    const Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    double y = text.top();
    painter.setPen(AppColors::textStrong);
    for (const auto& line : lines) {
        // A line that starts inside the block is drawn even if the clip cuts its foot; one that
        // would start below is dropped. Short blocks thus lose the service first, then the client.
        if (y >= rect.bottom()) break;
        painter.setFont(line.font);
        const QString shown = line.metrics.elidedText(line.text, Qt::ElideRight, text.width());
        painter.drawText(QRectF(text.left(), y, text.width(), line.metrics.height()), alignment, shown);
        y += line.metrics.height();
    }
    painter.restore();
}

void AgendaGrid::paintMarker(QPainter& painter) const {
    if (!m_markerY) return;
    const double y = *m_markerY;
    const bool ltr = layoutDirection() == Qt::LeftToRight;
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::danger);
    for (int column = 0; column < m_day.columnCount(); ++column) {
        const QRectF rect = columnRect(column);
        const double dotX = ltr ? rect.left() : rect.right() - kMarkerDot;
        painter.drawEllipse(QRectF(dotX, y - kMarkerDot / 2, kMarkerDot, kMarkerDot));
        // The dot takes the leading 8 pixels of the column and the line the rest, so the line
        // starts after the dot, or right-to-left at the column's left edge and stops at the dot.
        const double lineX = ltr ? dotX + kMarkerDot : rect.left();
        painter.drawRect(QRectF(lineX, y - kMarkerLine / 2, rect.width() - kMarkerDot, kMarkerLine));
    }
}

void AgendaGrid::mouseMoveEvent(QMouseEvent* event) {
    setCursor(blockAt(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void AgendaGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (const AgendaBlock* block = blockAt(event->position().toPoint())) {
            const AppointmentModel appointment = block->appointment;  // the day may change meanwhile
            emit appointmentClicked(appointment);
            // Skips the base handler, which would ignore the event and so pass it on to the parent
            // widget.
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

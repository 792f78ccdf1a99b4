/*
 * Paints the hour labels with the same span and geometry helpers that set the column's fixed
 * height, so a new span changes the size and the labels together.
 */
#include "app/ui/agenda/agenda_time_column.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QPainter>

using namespace agenda;

AgendaTimeColumn::AgendaTimeColumn(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("agendaTimeColumn"));
    setFixedSize(kTimeColumnWidth, gridHeight(m_span));
}

void AgendaTimeColumn::setSpan(const AgendaSpan& span) {
    if (span == m_span) return;
    m_span = span;
    setFixedSize(kTimeColumnWidth, gridHeight(span));
    update();
}

void AgendaTimeColumn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::card);
    painter.setFont(AppFonts::text(11, QFont::Medium));
    painter.setPen(AppColors::textSecondary);
    constexpr int kLabelHeight = 16;
    for (int hour = m_span.firstHour; hour <= m_span.lastHour; ++hour) {
        const int y = yOfMinute(hour * 60, m_span);
        // The label's box is centred on the hour's y: with y at 100 the 16-pixel box starts at 92.
        // Two padded digits turn 8 into "08:00".
        painter.drawText(QRect(0, y - kLabelHeight / 2, width(), kLabelHeight), Qt::AlignCenter,
                         QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')));
    }
}

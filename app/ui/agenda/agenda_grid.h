#pragma once

#include "app/ui/agenda/agenda_day_layout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QWidget>
#include <optional>

// The columns of the agenda's time grid, painted in one widget: the hour and half-hour lines, a
// block per appointment in its column's colour (every status alike), and the current-time line.
// A click on a block asks for that appointment's detail. In a right-to-left window the first
// column stands on the right.
class AgendaGrid : public QWidget {
    Q_OBJECT
public:
    explicit AgendaGrid(QWidget* parent = nullptr);

    // Shows a day with columns of the given width and the current-time line at markerY, if any.
    void setDay(agenda::AgendaDayLayout day, double columnWidth, std::optional<int> markerY);
    const agenda::AgendaDayLayout& day() const { return m_day; }
    double columnWidth() const { return m_columnWidth; }
    std::optional<int> markerY() const { return m_markerY; }

    QRectF columnRect(int column) const;
    QRectF blockRect(const agenda::AgendaBlock& block) const;
    // The block under a point, or nullptr.
    const agenda::AgendaBlock* blockAt(const QPoint& point) const;

signals:
    void appointmentClicked(const AppointmentModel& appointment);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintLines(QPainter& painter, const QRect& exposed) const;
    void paintBlock(QPainter& painter, const agenda::AgendaBlock& block) const;
    void paintMarker(QPainter& painter) const;

    // The texts of a block, measured once rather than for every block painted.
    struct BlockFonts {
        BlockFonts();
        QFont time, client, service;
        QFontMetricsF timeMetrics, clientMetrics, serviceMetrics;
    };

    BlockFonts m_fonts;
    agenda::AgendaDayLayout m_day;
    double m_columnWidth = agenda::kMinColumnWidth;
    std::optional<int> m_markerY;
};

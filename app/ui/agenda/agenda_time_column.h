#pragma once

#include "app/ui/agenda/agenda_geometry.h"

#include <QWidget>

// The hours beside the agenda's grid, "08:00" to "20:00" or wider, each level with its line.
class AgendaTimeColumn : public QWidget {
    Q_OBJECT
public:
    explicit AgendaTimeColumn(QWidget* parent = nullptr);

    void setSpan(const agenda::AgendaSpan& span);
    const agenda::AgendaSpan& span() const { return m_span; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    agenda::AgendaSpan m_span;
};

#include "app/ui/startup/gate_slot.h"

#include <QVBoxLayout>

GateSlot::GateSlot(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void GateSlot::replace(QWidget* view) {
    if (m_view) {
        // Later, not now: the old view may be in the middle of its own call (a click, a finished
        // wait) when the gate's value changes.
        m_view->hide();
        m_view->deleteLater();
    }
    m_view = view;
    layout()->addWidget(view);
    view->show();
}

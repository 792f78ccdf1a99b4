#include "app/ui/kit/wheel_guard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>

namespace {

bool takesTheWheel(const QObject* object) {
    return qobject_cast<const QComboBox*>(object) || qobject_cast<const QAbstractSpinBox*>(object);
}

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Polish:
            // The wheel would first give such a field focus, then turn it.
            if (auto* field = qobject_cast<QWidget*>(watched);
                field && takesTheWheel(field) && field->focusPolicy() == Qt::WheelFocus)
                field->setFocusPolicy(Qt::StrongFocus);
            break;
        case QEvent::Wheel:
            if (takesTheWheel(watched) && !static_cast<QWidget*>(watched)->hasFocus()) {
                // Ignored, the wheel goes on to the parents: the scrolling form.
                event->ignore();
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void installWheelGuard(QApplication& app) {
    static auto* guard = new WheelGuard(&app);
    app.installEventFilter(guard);
}

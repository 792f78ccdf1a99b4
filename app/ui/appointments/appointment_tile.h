#pragma once

#include "app/core/models/appointment_model.h"
#include "app/ui/kit/card_frame.h"
#include "platform/state/watcher.h"

#include <functional>

class ElidedLabel;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// One appointment as a row: its time, the client with the service and phone, the member it is
// assigned to, the price with the payment badge, and the status badge. A tile belongs to one
// appointment for its whole life (lists keep tiles by appointment id): the client's phone it
// looked up stays with it, and setAppointment() shows the same appointment's later states.
class AppointmentTile : public CardFrame {
    Q_OBJECT
public:
    AppointmentTile(state::Container& container, const AppointmentModel& appointment,
                    std::function<void()> onTap = {}, QWidget* parent = nullptr);

    const AppointmentModel& appointment() const { return m_appointment; }
    void setAppointment(const AppointmentModel& appointment);
    // The phone shown on the second line; empty while none is known.
    const QString& phone() const { return m_phone; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QCoro::Task<> loadPhone();
    void render();

    state::Watcher m_watch;
    AppointmentModel m_appointment;
    std::function<void()> m_onTap;
    QString m_phone;
    QString m_currency;

    QLabel* m_time;
    QLabel* m_client;
    ElidedLabel* m_subtitle;
    ElidedLabel* m_member;
    QLabel* m_price;
    QVBoxLayout* m_priceColumn;
    QLabel* m_payment = nullptr;
    QHBoxLayout* m_row;
    QLabel* m_status = nullptr;
};

#pragma once

#include "app/ui/booking/booking_form_state.h"
#include "app/ui/booking/booking_tools.h"
#include "app/ui/kit/desktop_dialog.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
namespace state {
class Container;
}

// Opens the booking dialog over window for the signed-in owner's salon and completes when it
// closes: true when something was booked. Without a bookable service it opens nothing and says
// so in an orange message; without the salon's packs (their read failed) it opens nothing.
QCoro::Task<bool> showBookingDialog(QWidget* window, state::Container& container, BookingTools tools);

// The dialog's body: the client's name and WhatsApp number, the services or a pack, the day, the
// hour and minutes, the member of a single service, and "Créer le rendez-vous". Its choices live
// in a BookingFormState; every change of them draws the choices again.
class BookingDialogBody : public QWidget {
    Q_OBJECT
public:
    BookingDialogBody(BookingFormState form, state::Container& container, BookingTools tools,
                      DialogHandle<bool> handle, QWidget* parent = nullptr);

    const BookingFormState& form() const { return m_form; }
    // Reads the appointments of the selected date in the background (the opening read).
    void loadDayAppointments();
    // A press of "Créer le rendez-vous"; the button stays disabled until it has finished.
    QCoro::Task<> submit();

protected:
    void changeEvent(QEvent* event) override;

private:
    void redraw();
    void retranslate();
    void addServiceChoices(QVBoxLayout* column);
    void addDateAndTime(QVBoxLayout* column);
    void addMemberField(QVBoxLayout* column);
    QComboBox* hourField();
    QComboBox* minuteField();
    void toggleService(const firestore::Map& service);
    QCoro::Task<> pickDate();
    QCoro::Task<> loadDay(int load, QDate date);

    BookingFormState m_form;
    state::Container& m_container;
    BookingTools m_tools;
    DialogHandle<bool> m_handle;
    bool m_submitting = false;

    QLabel* m_nameLabel;
    QLineEdit* m_name;
    QLabel* m_whatsappLabel;
    QLineEdit* m_whatsapp;
    QWidget* m_choices = nullptr;
    QVBoxLayout* m_column;
    QLabel* m_error;
    QPushButton* m_create;
};

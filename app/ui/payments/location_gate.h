#pragma once

#include "app/core/services/geocoding_service.h"
#include "app/ui/payments/payments_look.h"

#include <QWidget>

class BusyButton;
class QLabel;
class QLineEdit;

// The salon's location form, shown in place of the payments page while the salon has no
// position: the owner types the address, the form looks its position up and stores the address,
// city, country and coordinates. Nothing is stored unless both coordinates were found. After a
// stored position the form stays busy until the page that needs the position replaces it.
class LocationGate : public QWidget {
    Q_OBJECT
public:
    using Locate = std::function<QCoro::Task<GeocodeResult>(QString searchText)>;

    LocationGate(Locate locate, PaymentsLook::SalonWrite write, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    QCoro::Task<> save();
    // Shows the error that text gives, and again in each new language.
    void fail(std::function<QString()> text);
    void fail(const char* key);

    Locate m_locate;
    PaymentsLook::SalonWrite m_write;
    std::function<QString()> m_errorText;  // the error shown, or none

    QLabel* m_heading;
    QLabel* m_explanation;
    QLabel* m_countryLabel;
    QLabel* m_addressLabel;
    QLabel* m_cityLabel;
    QLabel* m_postalCodeLabel;
    QLineEdit* m_country;
    QLineEdit* m_address;
    QLineEdit* m_city;
    QLineEdit* m_postalCode;
    QLabel* m_error;
    BusyButton* m_save;
};

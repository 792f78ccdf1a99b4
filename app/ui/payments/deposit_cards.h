#pragma once

#include "app/ui/payments/payments_look.h"

namespace async {
class Clock;
}
class BusyButton;
class QLabel;
class QLineEdit;
class ToggleSwitch;

// The cart deposit: a fixed amount asked once a booking's total reaches a threshold. The fields
// take the stored values when the card is made and keep what is typed afterwards; saving writes
// only the card's two keys, and its button is disabled while the write runs. clock times its
// floating messages.
class CartDepositCard : public CardFrame {
    Q_OBJECT
public:
    CartDepositCard(const QString& currencyCode, double threshold, double amount, PaymentsLook::SalonWrite write,
                    async::Clock& clock, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    QCoro::Task<> save();

    QString m_currency;
    PaymentsLook::SalonWrite m_write;
    async::Clock& m_clock;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_thresholdLabel;
    QLabel* m_amountLabel;
    QLineEdit* m_threshold;
    QLineEdit* m_amount;
    BusyButton* m_save;
};

// The deposit asked of clients who often cancel: a switch and a percentage. Turning the switch
// writes nothing; saving writes only the card's key, and its button is disabled meanwhile. clock
// times its floating messages.
class NoShowDepositCard : public CardFrame {
    Q_OBJECT
public:
    NoShowDepositCard(double rate, PaymentsLook::SalonWrite write, async::Clock& clock, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    QCoro::Task<> save();

    PaymentsLook::SalonWrite m_write;
    async::Clock& m_clock;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_rateLabel;
    ToggleSwitch* m_enabled;
    QWidget* m_rateField;
    QLineEdit* m_rate;
    BusyButton* m_save;
};

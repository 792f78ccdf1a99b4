#pragma once

#include "app/ui/kit/desktop_dialog.h"
#include "app/ui/promotions/promotion_form.h"

#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class Chip;
class FlowLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;
class QVBoxLayout;
namespace async {
class Clock;
}

// The body of the new-promotion dialog: the type (a percentage, a conditional offer or a code),
// its fields, the services it applies to, and an optional last day. Publishing checks the form
// and stores the promotion; the button is disabled while that write runs, and a refused form or a
// failed write keeps the dialog as typed with the reason in its error box.
class PromotionDialog : public QWidget {
    Q_OBJECT
public:
    // Stores a checked promotion; fails with the write's error.
    using Publish = std::function<QCoro::Task<>(PromotionModel)>;

    // clock gives the days the last day can be picked from and dates the publication.
    PromotionDialog(PromotionForm form, const QString& currency, Publish publish, async::Clock& clock, DialogHandle<> handle,
                    QWidget* parent = nullptr);

    const PromotionForm& form() const { return m_form; }

private:
    void buildTypeRow(QVBoxLayout* column);
    void buildServiceBlock(QVBoxLayout* column);
    void buildDays(QVBoxLayout* column);
    void buildExpiryRow(QVBoxLayout* column);
    void showType();
    void showServices();
    void showExpiry();
    void showError(const QString& message);
    QCoro::Task<> pickExpiry();
    QCoro::Task<> publish();

    PromotionForm m_form;
    Publish m_publish;
    async::Clock& m_clock;
    DialogHandle<> m_handle;

    QList<Chip*> m_typeChips;
    QWidget* m_errorBox = nullptr;
    QLabel* m_errorText = nullptr;
    QWidget* m_codeBlock = nullptr;
    QWidget* m_titleBlock = nullptr;
    QWidget* m_conditionalBlock = nullptr;
    QWidget* m_serviceBlock = nullptr;
    Chip* m_allServices = nullptr;
    Chip* m_specificServices = nullptr;
    QWidget* m_serviceChipsHolder = nullptr;
    FlowLayout* m_serviceChips = nullptr;
    QPushButton* m_expiry = nullptr;
    QToolButton* m_clearExpiry = nullptr;
    QPushButton* m_publishButton = nullptr;
};

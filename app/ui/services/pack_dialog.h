#pragma once

#include "app/ui/kit/desktop_dialog.h"
#include "app/ui/services/pack_form.h"

#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class FlowLayout;

// The body of the dialog that adds or edits a pack: its name, the services it includes (with a
// category filter when the salon has several categories), the original price they add up to,
// the pack's price and a description. The save button is disabled while its write runs; a write
// that fails keeps the dialog as typed and says why.
class PackDialog : public QWidget {
    Q_OBJECT
public:
    // Stores a ready outcome; fails with the write's error.
    using Save = std::function<QCoro::Task<>(PackForm::Outcome)>;

    PackDialog(PackForm form, Save save, DialogHandle<> handle, QWidget* parent = nullptr);

    const PackForm& form() const { return m_form; }

private:
    void showCategories();
    void showServices();
    void showOriginalPrice();
    void showError(const QString& message);
    QCoro::Task<> runSave();

    PackForm m_form;
    Save m_save;
    DialogHandle<> m_handle;

    QLineEdit* m_name;
    QWidget* m_categoryRow;
    QHBoxLayout* m_categories;
    FlowLayout* m_services;
    QLabel* m_original;
    QLineEdit* m_price;
    QTextEdit* m_description;
    QLabel* m_error;
    QPushButton* m_saveButton;
};

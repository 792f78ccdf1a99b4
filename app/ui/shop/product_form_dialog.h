#pragma once

#include "app/ui/kit/desktop_dialog.h"
#include "app/ui/shop/product_form.h"

#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class Spinner;
class ToggleSwitch;

// The body of the product form: up to three photos, the name, description, price and category,
// the delivery delay, the stock and its alert threshold, the delivery mode with the cities served
// and the fee, and whether the product is on sale. Its footer holds "Annuler" and the save button;
// both are disabled, and the dialog cannot be dismissed, while the save runs. A save that fails
// keeps the form as typed and says why. A picked photo is read and checked off the UI thread, its
// tile spinning and the save button disabled meanwhile; a refused one is said under the form.
class ProductFormDialog : public QWidget {
    Q_OBJECT
public:
    // Uploads the new photos and writes the product; fails with the first error.
    using Save = std::function<QCoro::Task<>(ProductChanges::Save)>;

    ProductFormDialog(ProductForm form, QString salonId, Save save, DialogHandle<> handle, QWidget* parent = nullptr);

    // The buttons under the scrolling body, for the dialog's frame.
    QWidget* footer() const { return m_footer; }
    const ProductForm& form() const { return m_form; }
    bool isSaving() const { return m_saving; }
    bool isReadingPhoto() const { return m_readingPhoto; }

private:
    void showPhotos();
    void showDeliveryFields();
    void showError(const QString& message);
    void setSaving(bool saving);
    void setReadingPhoto(bool reading);
    QCoro::Task<> addPhoto();
    QCoro::Task<> runSave();

    ProductForm m_form;
    QString m_salonId;
    Save m_save;
    DialogHandle<> m_handle;
    bool m_saving = false;
    bool m_readingPhoto = false;

    QHBoxLayout* m_photos;
    QComboBox* m_category;
    QComboBox* m_delivery;
    QWidget* m_citiesBox;
    QWidget* m_feeBox;
    ToggleSwitch* m_active;
    QWidget* m_footer;
    QLabel* m_error;
    QPushButton* m_cancel;
    QPushButton* m_saveButton;
    Spinner* m_spinner;
};

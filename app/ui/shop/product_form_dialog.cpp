/*
 * Builds a form whose inputs write straight into one ProductForm, m_form, and hands the result to
 * a save callback. The text fields, combos and switch update m_form as the user edits, while the
 * photo row and the delivery fields are redrawn from it by showPhotos() and showDeliveryFields().
 * Picking a photo and saving are coroutines started by button clicks and detached, so each holds a
 * QPointer to the dialog and checks it after waiting, before touching a member. m_saving and
 * m_readingPhoto keep the two apart: neither starts while either flag is set.
 */
#include "app/ui/shop/product_form_dialog.h"

#include "app/core/services/picked_image.h"
#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/kit/dialog_buttons.h"
#include "app/ui/kit/dialog_write.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/image_file_dialog.h"
#include "app/ui/kit/loading_view.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/kit/remote_image.h"
#include "app/ui/kit/toggle_switch.h"
#include "app/ui/services/catalogue_look.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/detach.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Side of a photo tile in pixels; the cropped pictures, the place of the remove button and the add
// tile are worked out from it.
constexpr int kThumb = 80;

QLabel* caption(const QString& text) {
    return makeLabel(text, AppFonts::text(13, QFont::Medium), AppColors::textSecondary);
}

// A caption above a one-line field that edits target.
QWidget* lineField(const QString& text, const QString& objectName, QString& target, bool numeric,
                   const QString& hint = QString()) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(caption(text));
    auto* edit = new QLineEdit(target);
    edit->setObjectName(objectName);
    edit->setPlaceholderText(hint);
    // Numeric fields only hint at a number pad: any text is taken and checked at the save.
    if (numeric) edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The lambda keeps a reference to target, so target must outlive the field; the callers pass
    // members of the dialog's own m_form. textEdited fires for typing but not for setText(), so
    // only the user's changes are written back.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [&target](const QString& t) { target = t; });
    column->addWidget(edit);
    return box;
}

// Stacks like lineField(), but the combo comes ready-made: the caller fills it and connects it,
// since the two combos store their choice differently.
QWidget* comboField(const QString& text, QComboBox* combo) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(caption(text));
    column->addWidget(combo);
    return box;
}

// Equal stretch factors give both fields the same share of the width. The layout has no owner
// until the caller adds it to another one.
QHBoxLayout* pair(QWidget* first, QWidget* second) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(first, 1);
    row->addWidget(second, 1);
    return row;
}

// Any type other than national or cities reads as pickup, so an unknown value still gets a label.
QString deliveryLabel(const QString& type) {
    if (type == DeliveryType::national) return i18n::tr("boutique_delivery_national");
    if (type == DeliveryType::cities) return i18n::tr("boutique_delivery_city");
    return i18n::tr("boutique_pickup_only");
}

// The picture cut to a square tile.
QPixmap thumbnailOf(const QImage& image) {
    // Expanding makes the shorter side exactly kThumb and lets the longer one overflow; the copy
    // then takes the middle. A 400 by 200 picture becomes 160 by 80, and the square is cut from x
    // = 40, y = 0.
    const QImage square = image.scaled(kThumb, kThumb, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return QPixmap::fromImage(square.copy((square.width() - kThumb) / 2, (square.height() - kThumb) / 2, kThumb, kThumb));
}

// One photo: its picture, which the caller fills, with a small round "×" at its top end corner.
QWidget* photoTile(const QString& objectName, std::function<void()> onRemove, QLabel*& picture) {
    auto* tile = new QWidget;
    tile->setObjectName(objectName);
    tile->setFixedSize(kThumb, kThumb);
    // Handed back through the reference so that the caller can fill it at once or when a download
    // ends. The tile owns the label.
    picture = new QLabel(tile);
    picture->setObjectName(QStringLiteral("photoPicture"));
    picture->setGeometry(0, 0, kThumb, kThumb);
    picture->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(AppColors::hover.name()));
    auto* remove = new QToolButton(tile);
    remove->setObjectName(QStringLiteral("removePhotoButton"));
    remove->setText(QStringLiteral("×"));
    remove->setCursor(Qt::PointingHandCursor);
    remove->setFixedSize(22, 22);
    remove->setStyleSheet(QStringLiteral("QToolButton { color: white; background: rgba(15, 23, 42, 190); border: none;"
                                         " border-radius: 11px; font-weight: bold; }"));
    // The tile has no parent yet, so this is the application's direction. The button is 22 wide
    // and sits 4 from the edge: x is 80 - 26 = 54 left to right, and 4 when mirrored.
    const bool rtl = tile->layoutDirection() == Qt::RightToLeft;
    remove->move(rtl ? 4 : kThumb - 26, 4);
    QObject::connect(remove, &QToolButton::clicked, tile, std::move(onRemove));
    return tile;
}

}  // namespace

// Each widget gets its first value from m_form before its signal is connected, so filling the form
// is not taken for an edit. showPhotos() and showDeliveryFields() come last because they need the
// layout and the boxes created here.
ProductFormDialog::ProductFormDialog(ProductForm form, QString salonId, Save save, DialogHandle<> handle,
                                     QWidget* parent)
    : QWidget(parent), m_form(std::move(form)), m_salonId(std::move(salonId)), m_save(std::move(save)),
      m_handle(handle) {
    setObjectName(QStringLiteral("productFormDialog"));
    const QString symbol = QStringLiteral(" (") + CurrencyHelper::symbol(m_form.currency()) + QStringLiteral(")");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* photos = new QVBoxLayout;
    photos->setSpacing(8);
    photos->addWidget(caption(i18n::tr("boutique_photos")));
    m_photos = new QHBoxLayout;
    m_photos->setSpacing(10);
    photos->addLayout(m_photos);
    column->addLayout(photos);

    column->addWidget(lineField(i18n::tr("boutique_product_name"), QStringLiteral("productNameField"), m_form.name, false));

    auto* descriptionBox = new QVBoxLayout;
    descriptionBox->setSpacing(6);
    descriptionBox->addWidget(caption(i18n::tr("common_description")));
    auto* description = new QTextEdit;
    description->setObjectName(QStringLiteral("productDescriptionField"));
    description->setAcceptRichText(false);
    description->setPlainText(m_form.description);
    // Room for two lines of text plus 24 pixels for the frame and margins: with a line spacing of
    // 17 the field is 58 high.
    description->setFixedHeight(description->fontMetrics().lineSpacing() * 2 + 24);
    connect(description, &QTextEdit::textChanged, this,
            [this, description] { m_form.description = description->toPlainText(); });
    descriptionBox->addWidget(description);
    column->addLayout(descriptionBox);

    m_category = new QComboBox;
    m_category->setObjectName(QStringLiteral("productCategoryField"));
    const QStringList categories = ProductForm::categoryLabels();
    m_category->addItems(categories);
    // A stored category of another language, or none, shows no label chosen.
    m_category->setCurrentIndex(int(categories.indexOf(m_form.category)));
    // activated fires only when the user picks an entry, so a stored category that matches no
    // label stays in m_form until then. The label text itself is what gets stored.
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) m_form.category = m_category->itemText(index);
    });
    column->addLayout(pair(lineField(i18n::tr("common_price") + symbol, QStringLiteral("productPriceField"),
                                     m_form.price, true),
                           comboField(i18n::tr("common_category"), m_category)));

    column->addWidget(lineField(i18n::tr("boutique_delivery_days"), QStringLiteral("productDaysField"), m_form.days, true));
    column->addLayout(pair(
        lineField(i18n::tr("boutique_stock"), QStringLiteral("productStockField"), m_form.stock, true),
        lineField(i18n::tr("boutique_stock_alert"), QStringLiteral("productThresholdField"), m_form.threshold, true)));

    m_delivery = new QComboBox;
    m_delivery->setObjectName(QStringLiteral("productDeliveryField"));
    const QStringList types = ProductForm::deliveryTypes();
    // The type travels as item data beside its translated label, so the handler below reads back
    // the stored value whatever the language.
    for (const QString& type : types) m_delivery->addItem(deliveryLabel(type), type);
    m_delivery->setCurrentIndex(int(types.indexOf(m_form.deliveryType)));
    connect(m_delivery, &QComboBox::activated, this, [this](int index) {
        m_form.deliveryType = index >= 0 ? m_delivery->itemData(index).toString() : QString(DeliveryType::pickup);
        showDeliveryFields();
    });
    column->addWidget(comboField(i18n::tr("boutique_delivery_mode"), m_delivery));
    // Kept as a member, like the fee box, because showDeliveryFields() hides the whole box,
    // caption included.
    m_citiesBox = lineField(i18n::tr("boutique_delivery_cities"), QStringLiteral("productCitiesField"), m_form.cities,
                            false, i18n::tr("boutique_delivery_cities_hint"));
    column->addWidget(m_citiesBox);
    m_feeBox = lineField(i18n::tr("boutique_delivery_fees") + symbol, QStringLiteral("productFeeField"), m_form.fee,
                         true, i18n::tr("boutique_delivery_free"));
    column->addWidget(m_feeBox);

    auto* activeRow = new QHBoxLayout;
    activeRow->addWidget(makeLabel(i18n::tr("boutique_product_active"), AppFonts::text(14, QFont::Medium),
                                   AppColors::text),
                         1);
    m_active = new ToggleSwitch;
    m_active->setObjectName(QStringLiteral("productActiveSwitch"));
    m_active->setChecked(m_form.active);
    connect(m_active, &ToggleSwitch::toggled, this, [this](bool on) { m_form.active = on; });
    activeRow->addWidget(m_active);
    column->addLayout(activeRow);

    // Left out of the body's layout on purpose: footer() gives it to the dialog's frame, which
    // keeps it in place while the body scrolls.
    m_footer = new QWidget(this);
    auto* footerColumn = new QVBoxLayout(m_footer);
    footerColumn->setContentsMargins(0, 12, 0, 0);
    footerColumn->setSpacing(10);
    m_error = makeLabel(QString(), AppFonts::text(13), AppColors::danger, QStringLiteral("formError"));
    m_error->setWordWrap(true);
    m_error->hide();
    footerColumn->addWidget(m_error);
    const DialogButtons buttons =
        makeDialogButtons({i18n::tr("common_cancel"), QStringLiteral("cancelProductButton")},
                          {m_form.isEditing() ? i18n::tr("common_save") : i18n::tr("common_add"), QStringLiteral("saveProductButton")},
                          ButtonVariant::Primary);
    m_cancel = buttons.cancel;
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_handle.close(); });
    m_saveButton = buttons.action;
    // Fixes the least width while the button still has its text, so that it does not shrink when
    // setSaving() blanks the text for the spinner.
    m_saveButton->setMinimumWidth(m_saveButton->sizeHint().width());
    connect(m_saveButton, &QPushButton::clicked, this, [this] { async::detach(runSave(), "Saving a product"); });
    m_spinner = new Spinner(16, Qt::white, m_saveButton);
    m_spinner->hide();
    footerColumn->addLayout(buttons.row);

    showPhotos();
    showDeliveryFields();
}

// Rebuilds the whole row from m_form: kept photos first, then new ones, then the add tile if there
// is room. It must run after every change to either list or to m_readingPhoto.
void ProductFormDialog::showPhotos() {
    CatalogueLook::clear(m_photos);
    QLabel* picture = nullptr;
    for (int i = 0; i < m_form.keptPhotos.size(); ++i) {
        // The index stays right because each removal rebuilds all the tiles: after A is removed
        // from A, B, C, the new tile of B holds 0. Removal is ignored during a save.
        m_photos->addWidget(photoTile(QStringLiteral("keptPhoto"), [this, i] {
            if (m_saving) return;
            m_form.keptPhotos.removeAt(i);
            showPhotos();
        }, picture));
        // The callback copies the picture pointer, since the variable is overwritten by the next
        // tile before a download may end. A null image leaves the plain background.
        loadRemoteImage(m_form.keptPhotos.at(i), picture, [picture](const QImage& image) {
            if (!image.isNull()) picture->setPixmap(thumbnailOf(image));
        });
    }
    for (int i = 0; i < m_form.newPhotos.size(); ++i) {
        m_photos->addWidget(photoTile(QStringLiteral("newPhoto"), [this, i] {
            if (m_saving) return;
            m_form.newPhotos.removeAt(i);
            showPhotos();
        }, picture));
        // The preview is optional; without one the tile keeps its background and can still be
        // removed.
        if (const auto& preview = m_form.newPhotos.at(i).preview) picture->setPixmap(thumbnailOf(*preview));
    }
    if (m_form.canAddPhoto()) {
        auto* add = new QToolButton;
        add->setObjectName(QStringLiteral("addPhotoButton"));
        add->setFixedSize(kThumb, kThumb);
        add->setCursor(Qt::PointingHandCursor);
        add->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        add->setIcon(materialIcon(MaterialIcon::addPhotoAlternate, AppColors::textSecondary, 26));
        add->setIconSize(QSize(26, 26));
        add->setText(i18n::tr("common_add"));
        add->setFont(AppFonts::text(12));
        add->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: %2; border: 1px dashed %3;"
                                          " border-radius: 8px; } QToolButton:hover { border-color: %4; }")
                               .arg(AppColors::textSecondary.name(), AppColors::pageBackground.name(),
                                    AppColors::borderStrong.name(), AppColors::brand.name()));
        connect(add, &QToolButton::clicked, this, [this] { async::detach(addPhoto(), "Picking a product photo"); });
        // The add tile is still there during a reading, because a reading starts only when a photo
        // can be added and no other can join meanwhile.
        if (m_readingPhoto) {  // the picked file is being read: the tile spins in place of its text
            add->setEnabled(false);
            add->setIcon(QIcon());
            add->setText(QString());
            auto* spinner = new Spinner(24, AppColors::textSecondary, add);
            spinner->setObjectName(QStringLiteral("photoSpinner"));
            spinner->move((kThumb - 24) / 2, (kThumb - 24) / 2);
        }
        m_photos->addWidget(add);
    }
    // Takes the spare width so that the tiles stay together at the start of the row.
    m_photos->addStretch(1);
}

// Only visibility changes: text typed in a hidden field stays in m_form and is back when the mode
// is chosen again.
void ProductFormDialog::showDeliveryFields() {
    m_citiesBox->setVisible(m_form.showsCities());
    m_feeBox->setVisible(m_form.showsFee());
}

// An empty message hides the label, which is how earlier errors are cleared.
void ProductFormDialog::showError(const QString& message) {
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
}

// Locks or unlocks the footer around a save. The save button also depends on m_readingPhoto, and
// setReadingPhoto() makes the same double check, so neither can enable it while the other forbids
// it.
void ProductFormDialog::setSaving(bool saving) {
    m_saving = saving;
    m_cancel->setEnabled(!saving);
    m_saveButton->setEnabled(!saving && !m_readingPhoto);
    m_saveButton->setText(saving ? QString() : m_form.isEditing() ? i18n::tr("common_save") : i18n::tr("common_add"));
    // Centred by hand at each call because the button's size is known only after layout. A
    // 16-pixel spinner in a 120 by 40 button goes to (52, 12).
    m_spinner->move((m_saveButton->width() - m_spinner->width()) / 2, (m_saveButton->height() - m_spinner->height()) / 2);
    m_spinner->setVisible(saving);
}

QCoro::Task<> ProductFormDialog::addPhoto() {
    if (!m_form.canAddPhoto() || m_saving || m_readingPhoto) co_return;
    QPointer<ProductFormDialog> self(this);
    QCoro::Task<std::optional<QString>> picking = pickImageFile(this);
    const std::optional<QString> picked = co_await std::move(picking);
    // Everything is checked again because the dialog may have closed, or a save or another reading
    // begun, while the file picker was open. An empty result means no file was picked, and nothing
    // changes.
    if (!self || !picked || !m_form.canAddPhoto() || m_saving || m_readingPhoto) co_return;
    // Set before the wait, so that a second pick or a save is turned away while the file is read.
    setReadingPhoto(true);
    QCoro::Task<PickedImage::Reading> loading = PickedImage::load(*picked);
    PickedImage::Reading reading = co_await std::move(loading);
    if (!self) co_return;
    if (auto* photo = std::get_if<PickedImage>(&reading)) {
        // Added before setReadingPhoto(false), whose rebuild of the row then shows the new tile.
        m_form.newPhotos << std::move(*photo);
        showError(QString());
    } else {
        showError(PickedImage::refusalText(std::get<PickedImage::Refusal>(reading)));
    }
    setReadingPhoto(false);
}

void ProductFormDialog::setReadingPhoto(bool reading) {
    m_readingPhoto = reading;
    m_saveButton->setEnabled(!reading && !m_saving);
    showPhotos();
}

// Validates the form, then runs the write and waits for its result. m_form is not reset on
// failure, so the user can correct it and try again.
QCoro::Task<> ProductFormDialog::runSave() {
    if (m_saving || m_readingPhoto) co_return;
    const ProductForm::Outcome outcome = m_form.save(m_salonId);
    // Runs whatever the outcome: a refused form shows its reason, and an empty message wipes the
    // error of an earlier attempt.
    showError(outcome.message);
    if (!outcome.save) co_return;
    setSaving(true);
    QPointer<ProductFormDialog> self(this);
    QCoro::Task<> saving = m_save(*outcome.save);
    QCoro::Task<std::optional<QString>> closing = closeWhenWritten(m_handle, std::move(saving));
    const std::optional<QString> failure = co_await std::move(closing);
    // Without a failure the controls stay locked, as the dialog is closing. The self check covers
    // a dialog destroyed during the wait.
    if (!failure || !self) co_return;
    setSaving(false);
    showError(*failure);
}

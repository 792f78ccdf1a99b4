/*
 * Edits a private copy of the salon's profile form and hands its changes to the save function
 * given by the opener. Each line edit writes what is typed straight into that copy, so submit
 * reads the form and not the widgets.
 */
#include "app/ui/salon/salon_info_dialog.h"

#include "app/core/services/translate.h"
#include "app/ui/salon/dialog_parts.h"
#include "app/ui/theme/style_roles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SalonInfoDialog::SalonInfoDialog(SalonProfileForm form, Save save, DialogHandle<> handle, QWidget* parent)
    : QWidget(parent), m_form(std::move(form)), m_save(std::move(save)), m_handle(handle) {
    setObjectName(QStringLiteral("salonInfoDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The member pointer ties one edit to one form field: it supplies the starting text and is
    // where the typing goes.
    const auto field = [this, column](const char* caption, const char* name, QString SalonProfileForm::*text) {
        auto* edit = new QLineEdit(m_form.*text);
        edit->setObjectName(QString::fromLatin1(name));
        // textEdited fires for the user's typing and not for setText, so filling an edit from code
        // would leave the form unchanged.
        connect(edit, &QLineEdit::textEdited, this, [this, text](const QString& typed) { m_form.*text = typed; });
        column->addWidget(DialogParts::labelled(i18n::tr(caption), edit));
    };
    field(i18n::key("salon_salon_name"), "salonNameField", &SalonProfileForm::name);
    field(i18n::key("salon_address"), "salonAddressField", &SalonProfileForm::address);
    field(i18n::key("salon_city"), "salonCityField", &SalonProfileForm::city);
    m_error = DialogParts::errorLine();
    column->addWidget(m_error);
    m_button = new QPushButton(i18n::tr("common_save"));
    m_button->setObjectName(QStringLiteral("saveSalonButton"));
    setButtonVariant(m_button, ButtonVariant::Primary);
    m_button->setCursor(Qt::PointingHandCursor);
    connect(m_button, &QPushButton::clicked, this, [this] { submit(); });
    column->addWidget(m_button);
}

void SalonInfoDialog::submit() {
    DialogParts::writeChanges(this, m_button, m_error, m_handle, m_save, m_form.changes(), "Saving the salon's information");
}

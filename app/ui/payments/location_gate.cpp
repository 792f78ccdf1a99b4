/*
 * Takes the salon's address from the owner, turns it into coordinates and stores both through the
 * two functions handed to the constructor. The constructor builds the form with empty texts;
 * retranslate() fills them, then and on each language change. A click starts save(), which checks
 * the fields, awaits the lookup and then awaits the write. Whatever stops it on the way goes
 * through fail(), which frees the button and shows a message that can be produced again in another
 * language.
 */
#include "app/ui/payments/location_gate.h"

#include "app/core/forms/location_form.h"
#include "app/core/services/failure_text.h"
#include "app/core/services/translate.h"
#include "app/ui/kit/busy_button.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/icon_text_button.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/services/catalogue_look.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/cloud_error.h"
#include "platform/async/detach.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace PaymentsLook;

namespace {
constexpr int kMaxWidth = 560;
const QColor kPinPale{0xFE, 0xE2, 0xE2};
}  // namespace

LocationGate::LocationGate(Locate locate, PaymentsLook::SalonWrite write, QWidget* parent)
    : QWidget(parent), m_locate(std::move(locate)), m_write(std::move(write)) {
    setObjectName(QStringLiteral("locationGate"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Scrolls when the window is too short for the whole form.
    QScrollArea* scroll = CatalogueLook::scrollArea(Qt::Vertical);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    auto* centred = new QVBoxLayout(page);
    centred->setContentsMargins(24, 24, 24, 24);
    centred->addStretch(1);
    QVBoxLayout* column = nullptr;
    CardFrame* form = card(QStringLiteral("locationCard"), &column);
    form->setMaximumWidth(kMaxWidth);
    column->setContentsMargins(28, 24, 28, 24);
    column->setSpacing(14);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The form takes 20 of 22 shares of the width until it reaches kMaxWidth, and the side
    // stretches take the rest: of 440 pixels it gets 400, with 20 on either side.
    row->addWidget(form, 20);
    row->addStretch(1);
    centred->addLayout(row);
    centred->addStretch(1);
    scroll->setWidget(page);

    auto* pin = new QLabel;
    pin->setPixmap(materialPixmap(MaterialIcon::locationOn, AppColors::danger, 30));
    pin->setAlignment(Qt::AlignCenter);
    pin->setFixedSize(56, 56);
    // A radius of half the fixed 56 pixels makes the square a circle.
    pin->setStyleSheet(QStringLiteral("background: %1; border-radius: 28px;").arg(kPinPale.name()));
    column->addWidget(pin, 0, Qt::AlignHCenter);
    m_heading = makeLabel(QString(), AppFonts::text(18, QFont::DemiBold), AppColors::textStrong, QStringLiteral("locationHeading"));
    m_heading->setWordWrap(true);
    m_heading->setAlignment(Qt::AlignCenter);
    column->addWidget(m_heading);
    m_explanation = explanation(QStringLiteral("locationExplanation"));
    m_explanation->setAlignment(Qt::AlignCenter);
    column->addWidget(m_explanation);

    // Captions start empty, as retranslate() sets their texts; labelledField() then gives each its
    // medium weight.
    auto caption = [] { return makeLabel(QString(), AppFonts::text(13), AppColors::textSecondary); };
    m_country = field(QStringLiteral("countryField"));
    m_countryLabel = caption();
    column->addWidget(labelledField(m_countryLabel, m_country));
    m_address = field(QStringLiteral("addressField"));
    m_addressLabel = caption();
    column->addWidget(labelledField(m_addressLabel, m_address));
    auto* cityRow = new QHBoxLayout;
    cityRow->setSpacing(12);
    m_city = field(QStringLiteral("cityField"));
    m_cityLabel = caption();
    // City and postal code share the row 3 to 2: of 500 pixels left beside the gap, 300 and 200.
    cityRow->addWidget(labelledField(m_cityLabel, m_city), 3);
    m_postalCode = field(QStringLiteral("postalCodeField"));
    m_postalCodeLabel = caption();
    cityRow->addWidget(labelledField(m_postalCodeLabel, m_postalCode), 2);
    column->addLayout(cityRow);

    m_error = makeLabel(QString(), AppFonts::text(13), AppColors::danger, QStringLiteral("locationError"));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);

    m_save = new BusyButton(QIcon(), QString(), Qt::white);
    m_save->setObjectName(QStringLiteral("saveLocationButton"));
    m_save->setMinimumHeight(44);
    setButtonVariant(m_save, ButtonVariant::Primary);
    keepIconWithText(m_save);
    // A click handler cannot await, so the coroutine is detached and save() reports its own
    // failures in the form.
    connect(m_save, &QPushButton::clicked, this, [this] { async::detach(save(), "Saving the salon's location"); });
    column->addWidget(m_save);
    // Comes last because it writes to the labels, fields and button made above.
    retranslate();
}

// Sets captions and placeholders but not the fields' contents, so an address half typed survives a
// change of language.
void LocationGate::retranslate() {
    m_heading->setText(i18n::tr("location_title"));
    m_explanation->setText(i18n::tr("location_explanation"));
    m_countryLabel->setText(i18n::tr("location_country"));
    m_country->setPlaceholderText(i18n::tr("location_country_hint"));
    m_addressLabel->setText(i18n::tr("location_address"));
    m_address->setPlaceholderText(i18n::tr("location_address_hint"));
    m_cityLabel->setText(i18n::tr("location_city"));
    m_city->setPlaceholderText(i18n::tr("location_city_hint"));
    m_postalCodeLabel->setText(i18n::tr("location_postal_code"));
    m_postalCode->setPlaceholderText(i18n::tr("location_postal_code_hint"));
    m_save->setIdle(materialIcon(MaterialIcon::check, Qt::white, 18), i18n::tr("location_save"));
    // A busy button got its text through setBusy(), so a save that is still running has to pass it
    // again in the new language.
    if (m_save->isBusy()) m_save->setBusy(true, i18n::tr("location_save"));
    if (m_errorText) m_error->setText(m_errorText());
}

void LocationGate::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

// text is called at once, so it must not be empty, and is then kept for later language changes, so
// it must own what it captures. Freeing the button does no harm for an incomplete form, which
// fails before the button was made busy.
void LocationGate::fail(std::function<QString()> text) {
    m_save->setBusy(false);
    m_errorText = std::move(text);
    m_error->setText(m_errorText());
    m_error->show();
}

// The lambda keeps the pointer, not the characters, so key must point to text that outlives the
// form, as a string literal does.
void LocationGate::fail(const char* key) {
    fail([key] { return i18n::tr(key); });
}

QCoro::Task<> LocationGate::save() {
    if (m_save->isBusy()) co_return;
    // Read once, before the first await: the address searched for and the address stored stay the
    // same even if the owner edits the fields meanwhile.
    const LocationForm form{m_country->text(), m_address->text(), m_city->text(), m_postalCode->text()};
    if (!form.isComplete()) {
        fail(i18n::key("location_incomplete"));
        co_return;
    }
    // The form can be destroyed while the coroutine waits. self then turns null, and it is tested
    // before members are used again.
    QPointer<LocationGate> self(this);
    m_errorText = nullptr;
    m_error->hide();
    m_save->setBusy(true, i18n::tr("location_save"));
    try {
        QCoro::Task<GeocodeResult> locating = m_locate(form.searchText());
        const GeocodeResult found = co_await std::move(locating);
        if (!self) co_return;
        // Both misses return before m_write is called, each with its own sentence, so
        // found.position is read only when neither was reported.
        if (found.kind == GeocodeResult::Kind::noPlace) {
            fail(i18n::key("location_not_found"));
            co_return;
        }
        if (found.kind == GeocodeResult::Kind::noCoordinates) {
            fail(i18n::key("location_no_coordinates"));
            co_return;
        }
        QCoro::Task<> writing = m_write(form.writes(found.position));
        co_await std::move(writing);
        // Stored: the page that needed the position takes this form's place.
    } catch (const std::exception& e) {
        // The owner reads what went wrong in a sentence of the interface language; the service's
        // own words (English diagnostics, a server's French) go to the log.
        failure_text::log(QStringLiteral("Location"), QStringLiteral("the salon's location was not saved"), e);
        // The log entry above is written even if the form is gone; only the message needs it.
        if (!self) co_return;
        // The failure is captured by value because e ends with this handler, while the function
        // runs again on a language change.
        fail([failure = async::asCloudError(e)] {
            return i18n::tr("location_error", {{"message", failure_text::sentence(failure)}});
        });
    }
}

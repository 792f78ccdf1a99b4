/*
 * Builds a small form from the stored settings and turns what was typed into a new settings value
 * when the save button is clicked. Nothing is read before that: save() checks link and discount,
 * then either shows the first refusal or hands the finished settings to saveAndClose, which runs
 * detached. One label carries both refusals and write failures, and m_stored keeps the values the
 * dialog was opened with.
 */
#include "app/ui/promotions/review_reward_dialog.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/promotions/settings_dialog_parts.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "platform/async/detach.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace SettingsDialogParts;

namespace {

QLabel* caption(const QString& text) {
    return makeLabel(text, AppFonts::text(13, QFont::Medium), AppColors::textSecondary);
}

}  // namespace

ReviewRewardDialog::ReviewRewardDialog(ReviewRewardSettings settings, bool forceEnable, Save save,
                                       DialogHandle<bool> handle, QWidget* parent)
    : QWidget(parent), m_stored(std::move(settings)), m_forceEnable(forceEnable), m_save(std::move(save)),
      m_handle(handle) {
    setObjectName(QStringLiteral("reviewRewardDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_error = addErrorText(column);
    m_error->setStyleSheet(QStringLiteral("QLabel { background: #FEF2F2; border: 1px solid #FECACA; border-radius: 10px; "
                                          "padding: 10px 12px; }"));

    column->addWidget(caption(i18n::tr("promotions_google_review_discount")));
    m_discount = new QLineEdit(QString::number(m_stored.discountPercent));
    m_discount->setObjectName(QStringLiteral("reviewDiscountField"));
    // The hint only steers on-screen keyboards; other text can still be typed or pasted, so save()
    // has to parse the field.
    m_discount->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(m_discount);
    column->addSpacing(6);

    column->addWidget(caption(i18n::tr("promotions_google_review_maps_url")));
    m_link = new QLineEdit(m_stored.googleMapsUrl);
    m_link->setObjectName(QStringLiteral("reviewLinkField"));
    m_link->setPlaceholderText(QStringLiteral("https://maps.app.goo.gl/..."));
    m_link->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    column->addWidget(m_link);
    column->addSpacing(10);

    m_saveButton = addSaveButton(column, QStringLiteral("saveReviewButton"));
    connect(m_saveButton, &QPushButton::clicked, this, [this] { this->save(); });
}

void ReviewRewardDialog::save() {
    const QString link = m_link->text().trimmed();
    const std::optional<int> discount = ReviewRewardSettings::discountFromText(m_discount->text());
    QString refusal;
    // The first refusal wins. An empty link is refused only when the reward is being switched on,
    // so otherwise a stored link can be cleared; spaces alone count as empty after trimming. The
    // dereference of discount below relies on these checks having returned early.
    if (m_forceEnable && link.isEmpty()) refusal = i18n::tr("promotions_google_review_url_required");
    else if (!link.isEmpty() && !ReviewRewardSettings::isHttpsLink(link))
        refusal = i18n::tr("promotions_google_review_url_https");
    else if (!discount) refusal = i18n::tr("promotions_google_review_discount_invalid");
    if (!refusal.isEmpty()) {
        m_error->setText(refusal);
        m_error->show();
        return;
    }
    ReviewRewardSettings settings = m_stored;
    // An ordinary save keeps the switch as stored: off with forceEnable false stays off, while
    // forceEnable true gives on.
    settings.enabled = m_forceEnable || m_stored.enabled;
    settings.discountPercent = *discount;
    settings.googleMapsUrl = link;
    // The lambda holds copies instead of this, since the detached write may outlast the dialog.
    const Save write = m_save;
    async::detach(saveAndClose(m_saveButton, m_error, m_handle, [write, settings] { return write(settings); }),
                  "Saving the review reward");
}

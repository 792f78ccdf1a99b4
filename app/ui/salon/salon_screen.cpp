/*
 * Shows the watched salon as a column of cards and starts the edits made from them. A value from
 * the provider goes through showSalon, which picks the loading, failure or own page, and rebuild
 * creates the widgets anew from m_salon. Text edits run in dialogs that hold copies of the data,
 * while picture changes run as coroutines through runFileChange. Those coroutines share
 * m_filesBusy, which outlives the buttons it disables because a rebuild may replace them midway.
 * After a wait they must check that the screen still exists before touching it.
 */
#include "app/ui/salon/salon_screen.h"

#include "app/core/forms/hours_form.h"
#include "app/core/forms/salon_profile_form.h"
#include "app/core/providers/desktop_nav_provider.h"
#include "app/core/providers/salon_providers.h"
#include "app/core/providers/service_providers.h"
#include "app/core/providers/shell_section.h"
#include "app/core/services/picked_image.h"
#include "app/core/services/salon_changes.h"
#include "app/core/services/translate.h"
#include "app/ui/kit/confirm_dialog.h"
#include "app/ui/kit/desktop_dialog.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/kit/image_file_dialog.h"
#include "app/ui/kit/load_pages.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/kit/remote_image.h"
#include "app/ui/salon/hours_dialog.h"
#include "app/ui/salon/salon_image_tile.h"
#include "app/ui/salon/salon_info_dialog.h"
#include "app/ui/salon/salon_texts.h"
#include "app/ui/services/catalogue_look.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/clock.h"
#include "platform/async/cloud_error.h"
#include "platform/async/detach.h"
#include "platform/state/container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These numbers follow the pages LoadPages has of its own and must match the order in which the
// constructor adds m_empty and then m_scroll.
enum Page { emptyPage = LoadPages::firstOwnPage, contentPage };

QLabel* iconLabel(MaterialIcon icon, const QColor& colour, int size) {
    auto* label = new QLabel;
    label->setPixmap(materialPixmap(icon, colour, size));
    label->setFixedSize(size, size);
    return label;
}

// A white card: its title row (the title and, when given, one button at its end) above content.
struct Card {
    CardFrame* frame;
    QVBoxLayout* body;
};
// The frame owns the layout returned as body, so a caller appends its content to body and hands on
// only frame. The heading takes all the spare width, which pushes the action button to the end of
// the row.
Card makeCard(const QString& objectName, const QString& title, QWidget* action = nullptr) {
    CardFrame* frame = CatalogueLook::card(objectName);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 16, 20, 18);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    QLabel* heading = makeLabel(title, AppFonts::text(16, QFont::DemiBold), AppColors::textStrong, QStringLiteral("cardTitle"));
    heading->setMinimumHeight(34);  // as tall as a title's button, so that titles side by side line up
    header->addWidget(heading, 1);
    if (action) header->addWidget(action);
    column->addLayout(header);
    return {frame, column};
}

// An icon, a grey label in a column 90 wide, and the value.
QWidget* infoRow(MaterialIcon icon, const QString& label, QWidget* value) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(iconLabel(icon, AppColors::textSecondary, 18), 0, Qt::AlignTop);
    QLabel* caption = makeLabel(label, AppFonts::text(13), AppColors::textSecondary);
    caption->setFixedWidth(90);
    line->addWidget(caption, 0, Qt::AlignTop);
    line->addWidget(value, 1);
    return row;
}

// Long values wrap instead of widening the card, and the mouse can select them for copying.
QLabel* valueLabel(const QString& text, const QString& objectName) {
    QLabel* value = makeLabel(text, AppFonts::text(14, QFont::Medium), AppColors::text, objectName);
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return value;
}

// The salon's logo in a rounded square, once loaded.
class LogoView : public QWidget {
public:
    explicit LogoView(const QString& url) {
        setObjectName(QStringLiteral("salonLogo"));
        setFixedSize(48, 48);
        // Until the image arrives, or if it comes back null, the square keeps its plain
        // background.
        loadRemoteImage(url, this, [this](const QImage& image) {
            m_image = image;
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 10, 10);
        painter.setClipPath(clip);
        // Filled before the image is drawn, so it also shows behind the transparent parts of a
        // logo.
        painter.fillRect(rect(), AppColors::hover);
        if (m_image.isNull()) return;
        const QSizeF scaled = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        // The logo covers the square and is cut evenly: one of 192 x 96 scales to 96 x 48, giving
        // x = -24, so 24 units are lost on each side and none in height.
        painter.drawImage(QRectF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                                 scaled.height()),
                          m_image);
    }

private:
    QImage m_image;
};

// This and saveFailure share the signature runFileChange expects, so that each kind of change can
// name its own failure text. Here the code is appended to the text; in saveFailure it fills a
// placeholder of the translation.
QString uploadFailure(const QString& code) { return i18n::tr("salon_upload_error") + QStringLiteral(": ") + code; }
QString saveFailure(const QString& code) { return i18n::tr("common_save_failed", {{"code", code}}); }

}  // namespace

SalonScreen::SalonScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this) {
    setObjectName(QStringLiteral("salonScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pages = new LoadPages;
    outer->addWidget(m_pages);
    m_empty = new QWidget;
    m_pages->addWidget(m_empty);
    m_scroll = CatalogueLook::scrollArea(Qt::Vertical);
    m_scroll->setObjectName(QStringLiteral("salonPage"));
    m_pages->addWidget(m_scroll);
    // Watching starts last, because showSalon uses the pages and the scroll area created above.
    m_watch.watch(ownerSalonProvider, [this](const auto& salon) { showSalon(salon); });
}

void SalonScreen::changeEvent(QEvent* event) {
    // Texts are translated when their widgets are built, so a new language needs the widgets built
    // again even though the salon is the same.
    if (event->type() == QEvent::LanguageChange && m_pages) rebuild();
    QWidget::changeEvent(event);
}

void SalonScreen::showSalon(const state::AsyncValue<std::optional<SalonModel>>& salon) {
    // A reload that still carries an earlier value passes this test and the next one, so the page
    // stays up instead of giving way to the loading or failure page.
    if (salon.isLoading() && !salon.hasValue()) {
        m_pages->showLoading();
        return;
    }
    if (salon.hasError() && !salon.hasValue()) {
        m_pages->showFailure(salon.error()->message());
        return;
    }
    const std::optional<SalonModel> value = salon.valueOr(std::nullopt);
    // An equal value needs no new widgets, but only while one of the screen's own pages is
    // showing. The first answer may be "no salon", which equals the initial m_salon; the index
    // test lets it through so that the loading page is replaced. The same holds for an unchanged
    // salon that returns after a failure.
    if (value == m_salon && m_pages->currentIndex() >= emptyPage) return;
    m_salon = value;
    rebuild();
}

void SalonScreen::rebuild() {
    if (!m_salon) {
        // Built again each time, in the language of the moment.
        delete m_empty->layout();
        // Deleting a layout leaves its widgets in place as children of m_empty, so they are
        // deleted separately. The old layout has to go first in any case, since a widget accepts
        // no second layout while it has one.
        qDeleteAll(m_empty->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        auto* column = new QVBoxLayout(m_empty);
        column->addStretch(1);
        column->addWidget(iconLabel(MaterialIcon::store, AppColors::textMuted, 56), 0, Qt::AlignHCenter);
        column->addWidget(makeLabel(i18n::tr("salon_not_configured"), AppFonts::text(18, QFont::DemiBold),
                                    AppColors::textStrong, QStringLiteral("salonEmptyTitle")),
                          0, Qt::AlignHCenter);
        column->addWidget(makeLabel(i18n::tr("salon_configure_mobile"), AppFonts::text(14), AppColors::textSecondary),
                          0, Qt::AlignHCenter);
        column->addStretch(1);
        m_pages->setCurrentIndex(emptyPage);
        return;
    }
    const SalonModel& salon = *m_salon;
    // Read while the old page is still in the scroll area, since taking that page out changes the
    // bar's range and value.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("salonContent"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(32, 28, 32, 24);
    column->setSpacing(20);

    auto* header = new QHBoxLayout;
    header->addWidget(makeLabel(i18n::tr("salon_title"), AppFonts::heading(26, QFont::Bold), AppColors::textStrong,
                                QStringLiteral("salonTitle")),
                      1);
    auto* edit = new QPushButton(materialIcon(MaterialIcon::edit, AppColors::text, 18), i18n::tr("common_edit"));
    edit->setObjectName(QStringLiteral("editSalonButton"));
    edit->setCursor(Qt::PointingHandCursor);
    connect(edit, &QPushButton::clicked, this, [this] { editInfo(); });
    header->addWidget(edit, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(20);
    // The stretches of 2 and 1 share the width beyond the spacing about two to one, and aligning
    // to the top lets each card keep its own height.
    cards->addWidget(infoCard(salon), 2, Qt::AlignTop);
    cards->addWidget(hoursCard(salon), 1, Qt::AlignTop);
    column->addLayout(cards);
    column->addWidget(imagesCard(salon));
    column->addWidget(paymentsCard());
    column->addStretch(1);

    // takeWidget hands ownership back, so the old page must be deleted here; its buttons and their
    // connections go with it. On the first build there is no page and deleting null does nothing.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(page);
    m_scroll->verticalScrollBar()->setValue(scrolled);
    // The new buttons start enabled, so a file change still running has to disable them again.
    // This comes after setWidget because setFilesBusy searches the page held by the scroll area.
    setFilesBusy(m_filesBusy);
    m_pages->setCurrentIndex(contentPage);
}

QWidget* SalonScreen::infoCard(const SalonModel& salon) {
    Card card = makeCard(QStringLiteral("infoCard"), i18n::tr("salon_info"));
    auto* logo = new QWidget;
    auto* logoLine = new QHBoxLayout(logo);
    logoLine->setContentsMargins(0, 0, 0, 0);
    logoLine->setSpacing(12);
    // A missing address and an empty one are treated alike: neither starts a load, and the text
    // takes the logo's place.
    if (salon.logoUrl() && !salon.logoUrl()->isEmpty()) logoLine->addWidget(new LogoView(*salon.logoUrl()));
    else logoLine->addWidget(makeLabel(i18n::tr("salon_no_logo"), AppFonts::text(14), AppColors::textMuted,
                                       QStringLiteral("noLogo")));
    auto* change = new QPushButton(i18n::tr("salon_change_logo"));
    change->setObjectName(QStringLiteral("changeLogoButton"));
    setButtonVariant(change, ButtonVariant::Text);
    change->setCursor(Qt::PointingHandCursor);
    // The click only starts the coroutine. Passing replaceLogo here and addImage in imagesCard is
    // all that tells the two uploads apart.
    connect(change, &QPushButton::clicked, this, [this] { async::detach(uploadPickedImage(SalonChanges::replaceLogo), "Changing the salon's logo"); });
    logoLine->addWidget(change);
    logoLine->addStretch(1);
    card.body->addWidget(infoRow(MaterialIcon::photoLibrary, i18n::tr("salon_logo"), logo));

    card.body->addWidget(infoRow(MaterialIcon::store, i18n::tr("salon_name"), valueLabel(salon.name(), "salonName")));
    card.body->addWidget(
        infoRow(MaterialIcon::locationOn, i18n::tr("salon_address"), valueLabel(salon.address(), "salonAddress")));
    card.body->addWidget(infoRow(MaterialIcon::locationCity, i18n::tr("salon_city"), valueLabel(salon.city(), "salonCity")));
    card.body->addWidget(
        infoRow(MaterialIcon::category, i18n::tr("salon_category"), valueLabel(salon.category(), "salonCategory")));
    // One decimal is kept, so a rating of 4.66 reads as 4.7, followed by the translated review
    // count in brackets.
    const QString rating = QString::number(salon.rating(), 'f', 1) + QStringLiteral(" (") +
                           i18n::tr("salon_n_reviews", {{"count", QString::number(salon.reviewCount())}}) + u')';
    card.body->addWidget(infoRow(MaterialIcon::star, i18n::tr("salon_rating"), valueLabel(rating, "salonRating")));
    return card.frame;
}

QWidget* SalonScreen::hoursCard(const SalonModel& salon) {
    QToolButton* edit = CatalogueLook::iconButton(MaterialIcon::edit, AppColors::brand, i18n::tr("salon_edit_hours"),
                                                  QStringLiteral("editHoursButton"), 18);
    connect(edit, &QToolButton::clicked, this, [this] { editHours(); });
    Card card = makeCard(QStringLiteral("hoursCard"), i18n::tr("salon_hours"), edit);
    card.body->setSpacing(8);
    for (int i = 0; i < int(OpeningHours::days().size()); ++i) {
        // The same index picks the key looked up in the stored hours and the name shown beside
        // them, so the two cannot drift apart.
        const OpeningHours::DayHours hours =
            OpeningHours::dayHours(salon.workingHours(), QString::fromLatin1(OpeningHours::days().at(i).key));
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        QLabel* day = makeLabel(SalonTexts::dayName(i), AppFonts::text(14, QFont::Medium), AppColors::text,
                                QStringLiteral("hourDay"));
        day->setFixedWidth(80);
        line->addWidget(day);
        // Led by a left-to-right mark, so that a right-to-left page keeps the opening time first.
        line->addWidget(hours.isOpen ? makeLabel(QChar(0x200E) + hours.open + QStringLiteral(" - ") + hours.close,
                                                 AppFonts::text(14),
                                                 AppColors::textStrong, QStringLiteral("hourValue"))
                                     : makeLabel(i18n::tr("common_closed"), AppFonts::text(14), AppColors::textMuted,
                                                 QStringLiteral("hourValue")),
                        1);
        card.body->addLayout(line);
    }
    return card.frame;
}

QWidget* SalonScreen::imagesCard(const SalonModel& salon) {
    QToolButton* add = CatalogueLook::iconButton(MaterialIcon::add, AppColors::brand, i18n::tr("salon_add_image"),
                                                 QStringLiteral("addImageButton"), 20);
    connect(add, &QToolButton::clicked, this, [this] { async::detach(uploadPickedImage(SalonChanges::addImage), "Adding a salon image"); });
    Card card = makeCard(QStringLiteral("imagesCard"),
                         i18n::tr("salon_images") + QStringLiteral(" (%1)").arg(salon.images().size()), add);
    // Without images the card holds one line of text and no strip; the add button is already in
    // its title row.
    if (salon.images().isEmpty()) {
        card.body->addWidget(makeLabel(i18n::tr("salon_no_images"), AppFonts::text(14), AppColors::textSecondary,
                                       QStringLiteral("noImages")));
        return card.frame;
    }
    QScrollArea* strip = CatalogueLook::scrollArea(Qt::Horizontal);
    strip->setObjectName(QStringLiteral("imageStrip"));
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 6);
    line->setSpacing(12);
    for (const QString& url : salon.images()) {
        auto* tile = new SalonImageTile(url);
        // The tile sends its address and not a position, so the request still means the same image
        // if the list changes before it is carried out.
        connect(tile, &SalonImageTile::removeRequested, this,
                [this](const QString& shown) { async::detach(removeImage(shown), "Removing a salon image"); });
        line->addWidget(tile);
    }
    line->addStretch(1);
    strip->setWidget(row);
    // This gives 182: 160 for a tile, 6 for the row's bottom margin and 16 to spare.
    strip->setFixedHeight(SalonImageTile::kSize.height() + 22);
    card.body->addWidget(strip);
    return card.frame;
}

QWidget* SalonScreen::paymentsCard() {
    Card card = makeCard(QStringLiteral("paymentsCard"), i18n::tr("stripe_connect.title"));
    auto* line = new QHBoxLayout;
    line->setSpacing(14);
    line->addWidget(iconLabel(MaterialIcon::creditCard, AppColors::brand, 28), 0, Qt::AlignTop);
    QLabel* text = makeLabel(i18n::tr("stripe_connect.intro_body"), AppFonts::text(14), AppColors::textSecondary,
                             QStringLiteral("paymentsText"));
    text->setWordWrap(true);
    line->addWidget(text, 1);
    auto* configure = new QPushButton(i18n::tr("stripe_connect.configure_cta"));
    configure->setObjectName(QStringLiteral("configurePaymentsButton"));
    // The arrow after the text, pointing the way the page reads.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QPixmap arrow = materialPixmap(MaterialIcon::arrowForward, Qt::white, 18);
    if (rtl) arrow = arrow.transformed(QTransform().scale(-1, 1));
    configure->setIcon(QIcon(arrow));
    // A button puts its icon at the leading side, so giving it the direction opposite to the page
    // moves the arrow behind the text. On a left-to-right page the button runs right to left and
    // the arrow lands on the right; on a right-to-left page it lands on the left, mirrored above.
    configure->setLayoutDirection(rtl ? Qt::LeftToRight : Qt::RightToLeft);
    setButtonVariant(configure, ButtonVariant::Primary);
    configure->setCursor(Qt::PointingHandCursor);
    // Payments are set up in another section, so the button changes the shared navigation value
    // and opens nothing itself.
    connect(configure, &QPushButton::clicked, this,
            [this] { m_container.set(desktopNavProvider, sectionNumber(ShellSection::payments)); });
    line->addWidget(configure, 0, Qt::AlignVCenter);
    card.body->addLayout(line);
    return card.frame;
}

void SalonScreen::editInfo() {
    if (!m_salon) return;
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    const QString salonId = m_salon->id();
    const SalonProfileForm form(*m_salon);
    // The service and the id are captured by value, so the save keeps writing to the salon the
    // dialog was opened for, even if m_salon is replaced or the screen closes meanwhile. The form
    // is a copy too, so a live update does not overwrite what is being typed.
    const SalonInfoDialog::Save save = [db, salonId](firestore::Map changes) { return db->updateSalon(salonId, changes); };
    const std::function<QWidget*(DialogHandle<>)> body = [form, save](DialogHandle<> handle) {
        return new SalonInfoDialog(form, save, handle);
    };
    async::detach(showDesktopDialog<>(window(), i18n::tr("salon_edit_salon"), body), "Showing the salon dialog");
}

void SalonScreen::editHours() {
    if (!m_salon) return;
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    const QString salonId = m_salon->id();
    const HoursForm form(m_salon->workingHours());
    // Built as in editInfo: the service, the id and the form are copies taken when the dialog
    // opens, independent of later values of m_salon.
    const HoursDialog::Save save = [db, salonId](firestore::Map changes) { return db->updateSalon(salonId, changes); };
    const std::function<QWidget*(DialogHandle<>)> body = [form, save](DialogHandle<> handle) {
        return new HoursDialog(form, save, handle);
    };
    async::detach(showDesktopDialog<>(window(), i18n::tr("salon_edit_hours"), body, 550), "Showing the hours dialog");
}

QCoro::Task<> SalonScreen::runFileChange(std::function<QCoro::Task<>()> change,
                                         QString (*failureText)(const QString& code)) {
    // The screen can be destroyed while the change runs, and this pointer then turns null. It must
    // be taken before the first wait.
    QPointer<SalonScreen> self(this);
    setFilesBusy(true);
    std::optional<QString> failure;
    try {
        // The change is a by-value parameter and so lives in the coroutine's frame. That keeps its
        // captures, among them the service the running task refers to, alive until the task ends.
        QCoro::Task<> running = change();
        co_await std::move(running);
    } catch (const std::exception& e) {
        // Only the text is kept here; it is shown further down, once the screen is known to exist
        // and its buttons are enabled again.
        failure = failureText(async::asCloudError(e).code());
    }
    if (!self) co_return;
    setFilesBusy(false);
    if (failure) showFloatingMessage(window(), async::Clock::instance(), *failure, AppColors::danger);
}

QCoro::Task<> SalonScreen::uploadPickedImage(Upload upload) {
    if (!m_salon || m_filesBusy) co_return;
    QPointer<SalonScreen> self(this);
    std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    // Service and id are read before the picker opens, so the picture goes to the salon shown at
    // the click.
    QString salonId = m_salon->id();
    QCoro::Task<std::optional<QString>> picking = pickImageFile(window());
    const std::optional<QString> file = co_await std::move(picking);
    // The flag is tested a second time because it is not set while the picker is open, so another
    // file change may have begun since. A cancelled picker gives no file and ends here without a
    // message.
    if (!file || !self || m_filesBusy) co_return;
    setFilesBusy(true);
    QCoro::Task<PickedImage::Reading> loading = PickedImage::load(*file);
    const PickedImage::Reading reading = co_await std::move(loading);
    if (!self) co_return;
    // Released here so that a refused picture leaves the buttons usable. An accepted one sets the
    // flag again in runFileChange before control returns to the event loop, so no click can slip
    // in between.
    setFilesBusy(false);
    if (const auto* refusal = std::get_if<PickedImage::Refusal>(&reading)) {
        showFloatingMessage(window(), async::Clock::instance(), PickedImage::refusalText(*refusal), AppColors::danger);
        co_return;
    }
    // The picture's bytes are copied into the function, and the time is read when the upload
    // starts, not when the file was picked.
    std::function<QCoro::Task<>()> uploading = [upload, db, salonId, image = std::get<PickedImage>(reading).bytes] {
        return upload(*db, salonId, image, async::Clock::instance().now());
    };
    QCoro::Task<> running = runFileChange(std::move(uploading), uploadFailure);
    co_await std::move(running);
}

// The address is taken by value because the signal passes a reference to the tile's own string,
// and a rebuild during the question deletes that tile.
QCoro::Task<> SalonScreen::removeImage(QString url) {
    if (!m_salon || m_filesBusy) co_return;
    QPointer<SalonScreen> self(this);
    std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    QString salonId = m_salon->id();
    QCoro::Task<std::optional<bool>> asking =
        showConfirmDialog(window(), i18n::tr("salon_remove_image"), i18n::tr("salon_remove_image_desc"),
                          i18n::tr("common_cancel"), i18n::tr("common_delete"), true);
    const std::optional<bool> confirmed = co_await std::move(asking);
    // A dialog closed without an answer gives an empty optional, which differs from true just as a
    // plain no does, so both leave the image alone.
    if (confirmed != true || !self) co_return;
    std::function<QCoro::Task<>()> removing = [db, salonId, url] { return SalonChanges::removeImage(*db, salonId, url); };
    QCoro::Task<> running = runFileChange(std::move(removing), saveFailure);
    co_await std::move(running);
}

void SalonScreen::setFilesBusy(bool busy) {
    // Stored before the page is looked for, so that a page built later still picks up the state.
    m_filesBusy = busy;
    QWidget* page = m_scroll->widget();
    if (!page) return;
    // The buttons are found by object name on the current page, including one remove button per
    // tile, so no pointers to deleted buttons are kept. A button renamed where it is created drops
    // out of this list and stays enabled during a change.
    for (const char* name : {"addImageButton", "changeLogoButton", "removeImageButton"})
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>(QString::fromLatin1(name)))
            button->setEnabled(!busy);
}

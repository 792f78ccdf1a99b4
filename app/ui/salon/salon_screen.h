#pragma once

#include "app/core/models/salon_model.h"
#include "platform/state/watcher.h"

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class DatabaseService;
class LoadPages;
class QScrollArea;

// Section 3 of the shell, the salon's page: its information and logo, its weekly opening hours,
// its images and the way to card payments. The page is drawn again from each live value of the
// salon. Every change writes only its own keys (the profile's fields, the changed days, one image
// added or removed, the logo), so that two running at once both stay; a file the salon drops is
// deleted once the salon is stored.
class SalonScreen : public QWidget {
    Q_OBJECT
public:
    explicit SalonScreen(state::Container& container, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showSalon(const state::AsyncValue<std::optional<SalonModel>>& salon);
    void rebuild();
    QWidget* infoCard(const SalonModel& salon);
    QWidget* hoursCard(const SalonModel& salon);
    QWidget* imagesCard(const SalonModel& salon);
    QWidget* paymentsCard();

    void editInfo();
    void editHours();
    // A salon file change that uploads a picture: a new photo or the logo.
    using Upload = QCoro::Task<> (*)(const DatabaseService&, QString salonId, QByteArray image, QDateTime now);
    // Lets the owner pick a picture, reads and checks it off the UI thread (a refusal is shown)
    // and uploads it with upload, the buttons disabled throughout.
    QCoro::Task<> uploadPickedImage(Upload upload);
    QCoro::Task<> removeImage(QString url);
    // The image and logo buttons stay disabled while a file change they started runs.
    void setFilesBusy(bool busy);
    // Runs one change of the salon's files with those buttons disabled; a failure is shown as the
    // text `failureText` makes of its code.
    QCoro::Task<> runFileChange(std::function<QCoro::Task<>()> change, QString (*failureText)(const QString& code));

    state::Container& m_container;
    state::Watcher m_watch;
    std::optional<SalonModel> m_salon;
    bool m_filesBusy = false;

    LoadPages* m_pages;
    QWidget* m_empty;
    QScrollArea* m_scroll;
};

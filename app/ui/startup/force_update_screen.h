#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;
class QPushButton;

// The blocking screen of a build older than the minimum the service accepts: it only offers the
// download page, and fills the window until the program is restarted with a newer build.
class ForceUpdateScreen : public QWidget {
    Q_OBJECT
public:
    explicit ForceUpdateScreen(QWidget* parent = nullptr);

    // The download page, "/download.html" on the project's web site. The site is a setting
    // ("app/webSite" in the settings file of the cloud options).
    static QUrl downloadUrl();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    // Opens the download page in the external browser, without waiting or checking the outcome.
    void openDownload();

    QLabel* m_title;
    QLabel* m_message;
    QPushButton* m_button;
};

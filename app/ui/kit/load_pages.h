#pragma once

#include <QStackedWidget>

class ErrorView;

// The pages of a view fed by a value that loads: a spinner until the first value, the failure's
// text (with "Réessayer" when the view offers it) when it could not be read, then the view's own
// pages, added after these two.
class LoadPages : public QStackedWidget {
    Q_OBJECT
public:
    enum Page { loadingPage = 0, errorPage = 1, firstOwnPage = 2 };

    explicit LoadPages(QWidget* parent = nullptr);

    ErrorView* errorView() const { return m_error; }
    void showLoading() { setCurrentIndex(loadingPage); }
    // "Erreur: " and detail, in place of the view's pages.
    void showFailure(const QString& detail);
    bool showsFailure() const { return currentIndex() == errorPage; }
    // Shows the retry button on the failure page; a click emits retryRequested.
    void offerRetry();

signals:
    void retryRequested();

private:
    ErrorView* m_error;
};

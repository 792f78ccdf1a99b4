#pragma once

#include <QStackedWidget>

class ErrorView;

// The pages of a view fed by a value that loads: a spinner until the first value, the failure's
// text when it could not be read, then the view's own pages, added after these two.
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

private:
    ErrorView* m_error;
};

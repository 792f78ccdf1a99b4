/*
 * Stacks the loading and error pages first and forwards the error page's retry signal.
 */
#include "app/ui/kit/load_pages.h"

#include "app/ui/kit/error_view.h"
#include "app/ui/kit/loading_view.h"

LoadPages::LoadPages(QWidget* parent) : QStackedWidget(parent), m_error(new ErrorView(QString())) {
    // The insertion order must match the Page values.
    insertWidget(loadingPage, new LoadingView);
    insertWidget(errorPage, m_error);
}

void LoadPages::offerRetry() {
    m_error->offerRetry();
    // The unique connection keeps repeated calls from emitting the signal several times per click.
    connect(m_error, &ErrorView::retryRequested, this, &LoadPages::retryRequested, Qt::UniqueConnection);
}

void LoadPages::showFailure(const QString& detail) {
    m_error->setMessage(ErrorView::failure(detail));
    setCurrentIndex(errorPage);
}

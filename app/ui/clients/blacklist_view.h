#pragma once

#include "app/core/models/blacklist_entry.h"

#include <QList>
#include <QWidget>
#include <QPointer>
#include <functional>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class ErrorView;

// The blacklist tab: how many numbers are blocked, the button that blocks one more, and the
// entries in stored order, each with its name, phone, the day it was blocked and "Débloquer".
// The screen tells it what the salon and its document hold and does the writes.
class BlacklistView : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> add;                             // opens the block dialog
        std::function<QCoro::Task<>(BlacklistEntry)> unblock;  // removes one entry; reports its own failure
        std::function<void()> retry;                           // reads the salon's entries again after a failure
    };

    explicit BlacklistView(Actions actions, QWidget* parent = nullptr);

    // While the salon loads; when it or its entries failed (with "Réessayer"); when there is none
    // (an empty area, no button).
    void showLoading();
    void showError(const QString& message);
    void showNoSalon();
    // The salon's entries (none yet until its document arrives).
    void showEntries(const QList<BlacklistEntry>& entries);
    const QList<BlacklistEntry>& entries() const { return m_entries; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuildRows();
    QWidget* entryRow(const BlacklistEntry& entry);
    QCoro::Task<> unblock(QPointer<QPushButton> button, BlacklistEntry entry);
    void retranslate();

    Actions m_actions;
    QList<BlacklistEntry> m_entries;
    QStackedWidget* m_pages;
    ErrorView* m_error;
    QWidget* m_content;
    QLabel* m_count;
    QPushButton* m_add;
    QStackedWidget* m_listPages;
    QVBoxLayout* m_rows;
    QLabel* m_emptyText;
};

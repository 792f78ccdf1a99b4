#pragma once

#include "app/core/models/client_summary_model.h"
#include "app/ui/clients/client_table_model.h"

#include <QTableView>

// The clients table: a header row on a light background, then one row per client under thin
// dividers. The rank badge and the WhatsApp button sit in fixed slots at both ends; the six
// columns between them share the rest of the width 3:2:1:2:2:1, except that no column is made
// narrower than the longest word of its title (titles wrap), and the phone, visits, last visit
// and total columns than their widest value: the client and service columns give up the width,
// down to a readable least width, and cut their texts instead. A click
// on the WhatsApp button (a client with a phone) asks for the chat, a click anywhere else on a
// row for the client. The titles follow the language by themselves.
class ClientTable : public QTableView {
    Q_OBJECT
public:
    static constexpr int kSlotWidth = 48;
    static constexpr int kRowHeight = 60;
    // The clients' names keep at least this much when the window is narrow.
    static constexpr int kClientMinWidth = 128;
    // And their favourite services this much: about ten letters ("Coloration", "Maquillage").
    static constexpr int kServiceMinWidth = 100;

    explicit ClientTable(ClientTableModel* model, QWidget* parent = nullptr);

    ClientTableModel* clientModel() const { return m_model; }
    // Sizes the columns for the widest values of these summaries: those of the whole period, so
    // that the columns stay put while the owner types, sorts or changes tab.
    void sizeColumnsFor(const QList<ClientSummaryModel>& summaries);
    // Shows the totals in this currency.
    void setCurrency(const QString& currency);
    // The row under the mouse, or -1.
    int hoveredRow() const { return m_hoveredRow; }
    // Where a row's cell is on screen, in viewport coordinates (for tests and tooltips).
    QRect cellRect(int row, int column) const { return visualRect(model()->index(row, column)); }

signals:
    void clientClicked(const ClientSummaryModel& summary);
    void whatsappClicked(const QString& phone);

protected:
    bool viewportEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void layoutColumns();
    int minimumColumnWidth(int column) const;
    // The texts among which a column's widest cell is: none for the columns that cut their
    // long texts with an ellipsis.
    QStringList widestCandidates(ClientColumn column) const;
    void setHoveredRow(int row);
    void onClicked(const QModelIndex& index);

    ClientTableModel* m_model;
    int m_hoveredRow = -1;
    // The widest values of the summaries the columns are sized for.
    QString m_longestPhone = QStringLiteral("—");
    int m_mostVisits = 0;
    double m_largestTotal = 0;
};

#pragma once

#include "app/core/models/client_summary_model.h"
#include "app/ui/kit/record_list_model.h"

#include <QDateTime>
#include <functional>

// The columns of the clients table, in their order: two fixed slots around six columns that
// share the rest of the width.
enum class ClientColumn { rank, client, phone, visits, favoriteService, lastVisit, total, whatsapp };
inline constexpr int kClientColumnCount = 8;

// The rows of the clients table. A row's rank (RankRole) is its position in the list shown, from
// 1, so the first three of whatever sort and search are in force are the stars. Each cell's
// display text is what the table shows; the delegate paints the badge and the WhatsApp button.
class ClientTableModel : public RecordTableModel<ClientSummaryModel> {
public:
    static constexpr int RankRole = Qt::UserRole;

    // now gives the moment the last visits are counted from.
    explicit ClientTableModel(std::function<QDateTime()> now, QObject* parent = nullptr);

    // The salon's currency, for the totals.
    void setCurrency(const QString& currency);
    const QString& currency() const { return m_currency; }
    // The texts again, in the language now shown.
    void retranslate();

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static ClientColumn columnOf(const QModelIndex& index) { return static_cast<ClientColumn>(index.column()); }

private:
    QString text(const ClientSummaryModel& summary, ClientColumn column) const;

    std::function<QDateTime()> m_now;
    QString m_currency;
};

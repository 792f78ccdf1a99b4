/*
 * Gives the table its texts, alignments, tooltips and titles from the records held by the base
 * class. Cell texts are not stored: each is made when it is asked for, from the record, the
 * currency, the clock or the current language. So setCurrency and retranslate touch no record and
 * announce that texts have changed, which makes the view ask again.
 */
#include "app/ui/clients/client_table_model.h"

#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/clients/visit_date.h"

namespace {

// Used for the cells and for the titles alike, so that a title lines up with its values.
Qt::Alignment alignmentOf(ClientColumn column) {
    switch (column) {
        case ClientColumn::visits: return Qt::AlignCenter;
        case ClientColumn::total: return Qt::AlignRight | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Null means a slot column without a title; headerData turns it into an empty text.
const char* headerKey(ClientColumn column) {
    switch (column) {
        case ClientColumn::client: return i18n::key("common_client");
        case ClientColumn::phone: return i18n::key("common_phone");
        case ClientColumn::visits: return i18n::key("clients_visits");
        case ClientColumn::favoriteService: return i18n::key("clients_fav_service");
        case ClientColumn::lastVisit: return i18n::key("clients_last_visit");
        case ClientColumn::total: return i18n::key("clients_total");
        case ClientColumn::rank:
        case ClientColumn::whatsapp: return nullptr;
    }
    return nullptr;
}

}  // namespace

ClientTableModel::ClientTableModel(std::function<QDateTime()> now, QObject* parent)
    : RecordTableModel<ClientSummaryModel>(parent),
      m_now(std::move(now)),
      m_currency(CurrencyHelper::defaultCurrency) {}

void ClientTableModel::setCurrency(const QString& currency) {
    if (currency == m_currency) return;
    m_currency = currency;
    // An empty table must skip the signal: rowCount() - 1 would be -1 and give an invalid index.
    if (rowCount() > 0) {
        const int total = int(ClientColumn::total);
        emit dataChanged(index(0, total), index(rowCount() - 1, total));
    }
}

void ClientTableModel::retranslate() {
    // Titles exist without rows, so this goes out even for an empty table; ClientTable also lays
    // out its columns again on this signal.
    emit headerDataChanged(Qt::Horizontal, 0, kClientColumnCount - 1);
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kClientColumnCount - 1));
}

// A cell has no children, so a valid parent has no columns.
int ClientTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kClientColumnCount; }

QString ClientTableModel::text(const ClientSummaryModel& s, ClientColumn column) const {
    switch (column) {
        case ClientColumn::client: return s.clientName();
        case ClientColumn::phone: return s.clientPhone().isEmpty() ? QStringLiteral("—") : s.clientPhone();
        case ClientColumn::visits: return QString::number(s.visitCount());
        case ClientColumn::favoriteService: return s.favoriteService();
        // The clock is read on each call, so the same visit can read differently the next time the
        // cell is drawn.
        case ClientColumn::lastVisit: return visitDateText(s.lastVisit(), m_now());
        case ClientColumn::total: return CurrencyHelper::format(s.totalSpent(), m_currency);
        case ClientColumn::rank:
        case ClientColumn::whatsapp: return QString();
    }
    return QString();
}

QVariant ClientTableModel::data(const QModelIndex& index, int role) const {
    using Check = QAbstractItemModel::CheckIndexOption;
    // An index out of range or with a parent gets an empty value here, before its row is used to
    // fetch a record.
    if (!checkIndex(index, Check::IndexIsValid | Check::ParentIsInvalid)) return {};
    const ClientSummaryModel& s = at(index.row());
    const ClientColumn column = columnOf(index);
    switch (role) {
        case Qt::DisplayRole: return text(s, column);
        case RankRole: return index.row() + 1;
        case Qt::TextAlignmentRole: return int(alignmentOf(column));
        case Qt::ToolTipRole:
            if (column == ClientColumn::whatsapp && !s.clientPhone().isEmpty()) return i18n::tr("clients_whatsapp");
            // The two columns whose long texts are cut offer the full text as a tooltip.
            if (column == ClientColumn::client || column == ClientColumn::favoriteService) return text(s, column);
            return {};
        default: return {};
    }
}

QVariant ClientTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kClientColumnCount) return {};
    const auto column = static_cast<ClientColumn>(section);
    if (role == Qt::DisplayRole) {
        const char* key = headerKey(column);
        return key ? i18n::tr(key) : QString();
    }
    // Long titles wrap onto a second line rather than take width from the clients' names.
    if (role == Qt::TextAlignmentRole) return int(alignmentOf(column)) | Qt::TextWordWrap;
    return {};
}

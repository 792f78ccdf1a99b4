/*
 * Shows the client rows as a table whose column widths are computed here, not by the header. The
 * widths follow from the viewport's width, the shares, the titles and the widest values remembered
 * by sizeColumnsFor; layoutColumns puts them together and runs again after a resize, new titles,
 * new summaries or a new currency. Mouse moves keep the hovered row up to date, and a click
 * becomes one of two signals, so the table itself opens nothing.
 */
#include "app/ui/clients/client_table.h"

#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/clients/client_row_delegate.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <array>
#include <cmath>
#include <numeric>

namespace {
// The shares of the width between the two slots: client, phone, visits, favourite service,
// last visit, total.
constexpr std::array<int, 6> kShares{3, 2, 1, 2, 2, 1};
}  // namespace

ClientTable::ClientTable(ClientTableModel* model, QWidget* parent) : QTableView(parent), m_model(model) {
    setObjectName(QStringLiteral("clientTable"));
    setModel(model);
    setItemDelegate(new ClientRowDelegate(this));
    setShowGrid(false);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Without tracking, mouse moves arrive only while a button is held, and the hovered row would
    // not follow the pointer.
    setMouseTracking(true);
    viewport()->setCursor(Qt::PointingHandCursor);

    // Every row has the same height, which keeps thousands of rows cheap to lay out.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);

    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setTextElideMode(Qt::ElideNone);
    header->setFixedHeight(44);
    header->setFont(AppFonts::clients(13, QFont::DemiBold));
    // Titles stand where the cells' texts do.
    header->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; color: %2; border: none;"
                       " border-bottom: 1px solid %3; padding: 0 %4px; }")
            .arg(AppColors::pageBackground.name(), AppColors::textSecondary.name(), AppColors::border.name())
            .arg(ClientRowDelegate::kTextPadding));
    setStyleSheet(QStringLiteral("QTableView { background: %1; border: none; }").arg(AppColors::card.name()));

    connect(this, &QAbstractItemView::clicked, this, &ClientTable::onClicked);
    // New titles can have a longer longest word, so a change of language needs new widths.
    connect(model, &QAbstractItemModel::headerDataChanged, this, &ClientTable::layoutColumns);
}

void ClientTable::sizeColumnsFor(const QList<ClientSummaryModel>& summaries) {
    // The dash is what the model shows for a client without a phone, so it is the least this
    // column must hold.
    m_longestPhone = QStringLiteral("—");
    m_mostVisits = 0;
    m_largestTotal = 0;
    for (const ClientSummaryModel& s : summaries) {
        if (s.clientPhone().size() > m_longestPhone.size()) m_longestPhone = s.clientPhone();
        m_mostVisits = std::max(m_mostVisits, s.visitCount());
        // The size counts whatever the sign: -500 weighs more than 300, and widestCandidates
        // measures both signs.
        m_largestTotal = std::max(m_largestTotal, std::abs(s.totalSpent()));
    }
    layoutColumns();
}

void ClientTable::setCurrency(const QString& currency) {
    // The model takes the currency first, because the layout measures totals in the currency it
    // reads back from the model.
    m_model->setCurrency(currency);
    layoutColumns();
}

bool ClientTable::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::Resize: layoutColumns(); break;
        case QEvent::Leave: setHoveredRow(-1); break;
        default: break;
    }
    return QTableView::viewportEvent(event);
}

void ClientTable::mouseMoveEvent(QMouseEvent* event) {
    // Below the last row rowAt gives -1, which clears the hover.
    setHoveredRow(rowAt(event->position().toPoint().y()));
    QTableView::mouseMoveEvent(event);
}

QStringList ClientTable::widestCandidates(ClientColumn column) const {
    switch (column) {
        case ClientColumn::phone: return {m_longestPhone};
        case ClientColumn::visits: return {QString::number(m_mostVisits)};
        case ClientColumn::total:
            return {CurrencyHelper::format(m_largestTotal, m_model->currency()),
                    CurrencyHelper::format(-m_largestTotal, m_model->currency())};
        case ClientColumn::lastVisit:
            return {i18n::tr("common_today"), i18n::tr("common_yesterday"),
                    i18n::tr("common_days_ago", {{"count", "6"}}), i18n::tr("common_weeks_ago", {{"count", "4"}}),
                    QStringLiteral("00/00/0000")};
        default: return {};
    }
}

// The least width is the widest of the title's words and the candidate values, plus the padding on
// both sides. A column without candidates rests on its title and, for client and service, on a
// constant.
int ClientTable::minimumColumnWidth(int column) const {
    // The title's longest word: titles wrap.
    const QString title = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    int width = 0;
    for (const QString& word : title.split(u' ', Qt::SkipEmptyParts))
        width = std::max(width, horizontalHeader()->fontMetrics().horizontalAdvance(word));
    // Digits are not all as wide: measure values with the widest one.
    const QFontMetrics cell(ClientRowDelegate::cellFont(column));
    QChar widestDigit = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (cell.horizontalAdvance(QChar(d)) > cell.horizontalAdvance(widestDigit)) widestDigit = QChar(d);
    for (QString text : widestCandidates(static_cast<ClientColumn>(column))) {
        // Each digit is replaced in a copy: if 8 is the widest, 1 204 is measured as 8 888, so
        // other numbers of that shape fit too.
        for (QChar& c : text)
            if (c >= u'0' && c <= u'9') c = widestDigit;
        width = std::max(width, cell.horizontalAdvance(text));
    }
    const int minimum = width + 2 * ClientRowDelegate::kTextPadding;
    switch (static_cast<ClientColumn>(column)) {
        case ClientColumn::client: return std::max(minimum, kClientMinWidth);
        case ClientColumn::favoriteService: return std::max(minimum, kServiceMinWidth);
        default: return minimum;
    }
}

void ClientTable::layoutColumns() {
    // The two slots come off first; a viewport narrower than both leaves 0 to share, not a
    // negative width.
    const int available = std::max(0, viewport()->width() - 2 * kSlotWidth);
    const int parts = std::accumulate(kShares.begin(), kShares.end(), 0);
    std::array<int, kShares.size()> minimum{}, width{};
    int total = 0;
    for (size_t i = 0; i < kShares.size(); ++i) {
        minimum[i] = minimumColumnWidth(int(ClientColumn::client) + int(i));
        // With 1000 available and 11 parts, the shares 3, 2 and 1 give 272, 181 and 90; integer
        // division drops the fractions.
        width[i] = std::max(minimum[i], available * kShares[i] / parts);
        total += width[i];
    }
    // Columns raised to their minimum take their width from the others, down to their minimums;
    // a window too narrow for every minimum scrolls sideways.
    const int excess = total - available;
    // Room is what the columns have above their minimums, and each gives in proportion to its own
    // part of it: with an excess of 20 and a room of 200, a column 50 above its minimum loses 50 *
    // 20 / 200 = 5. Taking no more than the room keeps every column at its minimum or above, and a
    // room of 0 is excluded because it is the divisor.
    int room = 0;
    for (size_t i = 0; i < kShares.size(); ++i) room += width[i] - minimum[i];
    if (excess > 0 && room > 0) {
        const int taken = std::min(excess, room);
        for (size_t i = 0; i < kShares.size(); ++i) width[i] -= (width[i] - minimum[i]) * taken / room;
    }
    // What rounding left goes to the client column, so the row ends exactly at the last slot.
    total = std::accumulate(width.begin(), width.end(), 0);
    // In the example of 1000 the six widths add up to 995 when no minimum raises them, and the
    // client column gets the missing 5. When the sum is too large, it gives up the rest only if it
    // stays at its minimum or above.
    if (total < available)
        width[0] += available - total;
    else if (total > available && width[0] - (total - available) >= minimum[0])
        width[0] -= total - available;

    setColumnWidth(int(ClientColumn::rank), kSlotWidth);
    setColumnWidth(int(ClientColumn::whatsapp), kSlotWidth);
    for (size_t i = 0; i < kShares.size(); ++i) setColumnWidth(int(ClientColumn::client) + int(i), width[i]);
}

void ClientTable::setHoveredRow(int row) {
    // The early return saves a repaint for each mouse move within one row.
    if (row == m_hoveredRow) return;
    m_hoveredRow = row;
    viewport()->update();
}

void ClientTable::onClicked(const QModelIndex& index) {
    if (!index.isValid()) return;
    const ClientSummaryModel& summary = ClientTableModel::recordAt(index);
    if (ClientTableModel::columnOf(index) == ClientColumn::whatsapp && !summary.clientPhone().isEmpty())
        emit whatsappClicked(summary.clientPhone());
    else
        emit clientClicked(summary);
}

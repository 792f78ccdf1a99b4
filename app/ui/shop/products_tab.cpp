/*
 * Shows a list of products as a table, or a loading, failure or empty page in its place.
 * showProducts() picks the page from the state it is given and feeds the records to a model, whose
 * rows ProductRowDelegate paints. The header takes its cells from the delegate's own columns(),
 * which keeps the titles over the rows. Edit, delete and retry requests are only passed on as
 * signals, so the owner does the work and calls showProducts() again with the result.
 */
#include "app/ui/shop/products_tab.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/load_pages.h"
#include "app/ui/services/catalogue_look.h"
#include "app/ui/shop/product_row_delegate.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QLabel>
#include <QListView>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <array>

namespace {

// Numbered from firstOwnPage in the order the constructor adds them, the empty state and then the
// table; changing one order means changing the other.
enum Page { emptyPage = LoadPages::firstOwnPage, tablePage };

// Translation keys in the order of ProductRowDelegate::Column. Keeping keys and not texts lets
// retranslate() look them up again after a language change.
constexpr std::array<const char*, ProductRowDelegate::columnCount> kTitles{
    i18n::key("boutique_product"), i18n::key("common_category"), i18n::key("common_price"),
    i18n::key("boutique_stock"),   i18n::key("common_status"),   i18n::key("common_actions")};

// The titles of the table's columns, placed as the rows place their cells.
class TableHeader : public QWidget {
public:
    TableHeader() {
        setObjectName(QStringLiteral("productTableHeader"));
        setFixedHeight(44);
        for (int c = 0; c < ProductRowDelegate::columnCount; ++c) {
            auto* title = new QLabel(this);
            title->setObjectName(QStringLiteral("columnTitle"));
            title->setFont(AppFonts::text(12, QFont::DemiBold));
            title->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textSecondary.name()));
            m_titles[size_t(c)] = title;
        }
        retranslate();
    }
    void retranslate() {
        for (size_t c = 0; c < m_titles.size(); ++c) m_titles[c]->setText(i18n::tr(kTitles[c]));
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        place();
        QWidget::resizeEvent(event);
    }
    void changeEvent(QEvent* event) override {
        // A change of direction does not resize the header, so the titles have to be moved here as
        // well.
        if (event->type() == QEvent::LayoutDirectionChange) place();
        QWidget::changeEvent(event);
    }

private:
    void place() {
        const auto cells = ProductRowDelegate::columns(rect(), layoutDirection());
        for (int c = 0; c < ProductRowDelegate::columnCount; ++c) {
            QLabel* title = m_titles[size_t(c)];
            title->setGeometry(cells[size_t(c)]);
            // alignment() already returns the mirrored side. Without AlignAbsolute the label would
            // mirror it again, and in a right-to-left view a price title would sit on the right
            // over prices aligned left.
            title->setAlignment(ProductRowDelegate::alignment(ProductRowDelegate::Column(c), layoutDirection()) |
                                Qt::AlignAbsolute | Qt::AlignVCenter);
        }
    }

    std::array<QLabel*, ProductRowDelegate::columnCount> m_titles{};
};

}  // namespace

ProductsTab::ProductsTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("productsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pages = new LoadPages;
    m_pages->offerRetry();
    connect(m_pages, &LoadPages::retryRequested, this, &ProductsTab::retryRequested);
    column->addWidget(m_pages);
    // Created without text; retranslate() at the end of the constructor writes it through the
    // label found by name.
    QWidget* empty = CatalogueLook::emptyState(MaterialIcon::storefront, QString(), QStringLiteral("noProducts"));
    m_empty = empty->findChild<QLabel*>(QStringLiteral("emptyText"));
    m_pages->addWidget(empty);

    auto* card = new CardFrame(CardStyle{.radius = 12, .border = AppColors::border});
    card->setObjectName(QStringLiteral("productTable"));
    auto* cardColumn = new QVBoxLayout(card);
    // One pixel on each side keeps the header and rows from covering the card's border.
    cardColumn->setContentsMargins(1, 1, 1, 1);
    cardColumn->setSpacing(0);
    m_header = new TableHeader;
    cardColumn->addWidget(m_header);
    auto* divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppColors::border.name()));
    cardColumn->addWidget(divider);
    m_table = new QListView;
    m_table->setObjectName(QStringLiteral("productRows"));
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setUniformItemSizes(true);
    // Rows are neither selected nor focused, as they act only through their two buttons.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setMouseTracking(true);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->viewport()->setAutoFillBackground(false);
    m_table->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    // The view does not take ownership of a delegate, so the table is given as its parent.
    m_rows = new ProductRowDelegate(m_table);
    m_table->setItemDelegate(m_rows);
    m_table->setModel(&m_model);
    connect(m_rows, &ProductRowDelegate::editRequested, this, &ProductsTab::editRequested);
    connect(m_rows, &ProductRowDelegate::deleteRequested, this, &ProductsTab::deleteRequested);
    cardColumn->addWidget(m_table, 1);
    m_pages->addWidget(card);
    retranslate();
}

// An error is tested first, so it wins even over a value still held. A value without an error
// shows the table, or the empty page when it has no rows. The failure and loading branches leave
// the model's records as they were.
void ProductsTab::showProducts(const state::AsyncValue<QList<ProductModel>>& products) {
    if (products.hasError()) {
        m_pages->showFailure(products.error()->message());
        return;
    }
    if (!products.hasValue()) {
        m_pages->showLoading();
        return;
    }
    m_model.setRecords(products.value());
    m_pages->setCurrentIndex(m_model.rowCount() == 0 ? emptyPage : tablePage);
}

void ProductsTab::setCurrency(const QString& currency) {
    m_rows->setCurrency(currency);
    // The model has not changed, so nothing else would make the rows repaint with the new
    // currency.
    m_table->viewport()->update();
}

// The cast relies on the constructor having stored a TableHeader in m_header. Rows need only a
// repaint, because the delegate looks up the badge texts each time it paints.
void ProductsTab::retranslate() {
    static_cast<TableHeader*>(m_header)->retranslate();
    m_empty->setText(i18n::tr("boutique_no_products"));
    m_table->viewport()->update();
}

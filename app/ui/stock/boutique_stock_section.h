#pragma once

#include "app/core/models/stock_levels.h"
#include "app/ui/kit/card_frame.h"

#include <optional>

class QLabel;

// The stock screen's card on the shop's products: how many active products there are, and how
// many of them are out of stock or low, in the colours of the worst level. It hides itself while
// the products load or failed and when no product is active.
class BoutiqueStockSection : public CardFrame {
    Q_OBJECT
public:
    explicit BoutiqueStockSection(QWidget* parent = nullptr);

    // The products as they stand; none hides the card (loading, failed).
    void setSummary(const std::optional<ShopStockSummary>& summary);
    void retranslate();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<ShopStockSummary> m_summary;
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_detail;
    QLabel* m_hint;
};

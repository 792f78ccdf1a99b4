#pragma once

#include "app/core/models/promotion_model.h"
#include "app/ui/kit/card_frame.h"

class QToolButton;
class ToggleSwitch;

// One promotion on the promotions screen: its type's icon, title and status badge, description,
// discount, code, minimum amount and last valid day, with the on/off switch (not for an expired
// promotion) and the delete button. The card is 2.6 times as wide as it is high, or higher when
// its content needs it. It only reports clicks: the screen writes, and builds the card anew from
// the stored promotion.
class PromotionCard : public CardFrame {
    Q_OBJECT
public:
    // busy: a write the card started is still running; its buttons stay disabled meanwhile.
    PromotionCard(const PromotionModel& promotion, const QString& currency, bool busy, QWidget* parent = nullptr);

    const QString& promotionId() const { return m_id; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void switched(bool on);
    void deleteRequested();

private:
    QString m_id;
};

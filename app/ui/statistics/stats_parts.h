#pragma once

#include "app/core/utils/statistics_figures.h"
#include "app/ui/kit/material_icon.h"

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

class QLabel;

// A period choice of the statistics page: outlined in green on a pale green fill while chosen,
// grey on white otherwise; the change of look fades in over 180 ms.
class PeriodChip : public QAbstractButton {
    Q_OBJECT
public:
    explicit PeriodChip(QWidget* parent = nullptr);

    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_chosen = false;
    double m_highlight = 0;  // 0 plain, 1 chosen
};

// One month of the comparison: a narrow bar in its colour, the label above the amount, and the
// count of appointments at the trailing end.
class CompareRow : public QWidget {
    Q_OBJECT
public:
    CompareRow(const QColor& marker, const QString& objectName, QWidget* parent = nullptr);
    void setTexts(const QString& label, const QString& amount, const QString& count);

private:
    QLabel* m_label;
    QLabel* m_amount;
    QLabel* m_count;
};

// The change between the two months: "N/A" in grey, or a green pill with a rising arrow, or a
// red one with a falling arrow, around the rounded percentage.
class ChangePill : public QWidget {
    Q_OBJECT
public:
    explicit ChangePill(QWidget* parent = nullptr);
    void setIndicator(const ChangeIndicator& indicator);
    const ChangeIndicator& indicator() const { return m_indicator; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChangeIndicator m_indicator;
};

// A small figure of the shop card: a grey label above a large number on a tinted tile. Tiles of
// a row share its width: the label wraps and a number too wide is drawn smaller, then on two lines.
class ShopTile : public QWidget {
    Q_OBJECT
public:
    explicit ShopTile(const QString& objectName, QWidget* parent = nullptr);
    void setTexts(const QString& label, const QString& value);
    void setColours(const QColor& tile, const QColor& value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kValueSize = 18;
    static constexpr int kLeastValueSize = 13;
    QLabel* m_label;
    QLabel* m_value;
};

// A light grey box with an icon and a label on the leading side and a count on the trailing side.
class DeliveryBadge : public QWidget {
    Q_OBJECT
public:
    DeliveryBadge(MaterialIcon icon, const QString& objectName, QWidget* parent = nullptr);
    void setTexts(const QString& label, int count);

private:
    QLabel* m_label;
    QLabel* m_count;
};

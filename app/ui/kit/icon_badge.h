#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

// An icon in the given colour on a rounded square tinted with that colour (10 % by default),
// as figure cards and card headers show them.
class IconBadge : public QWidget {
    Q_OBJECT
public:
    IconBadge(const QIcon& icon, const QColor& colour, int iconSize = 24, int padding = 12, int radius = 10,
              QWidget* parent = nullptr);
    // A background other than the tint of the icon's colour.
    void setBackground(const QColor& background);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_icon;
    QColor m_colour;
    QColor m_background;
    int m_iconSize;
    int m_padding;
    int m_radius;
};

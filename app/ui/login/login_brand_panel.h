#pragma once

#include <QWidget>

// The left panel of the sign-in screen: the brand's name and tagline with three feature lines
// on a diagonal gradient of the brand greens. It only shows; nothing in it reacts.
class LoginBrandPanel : public QWidget {
    Q_OBJECT
public:
    explicit LoginBrandPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

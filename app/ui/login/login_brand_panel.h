#pragma once

#include <QWidget>
#include <array>

class QLabel;

// The left panel of the sign-in screen: the program's logo, name and tagline with three feature
// lines on a diagonal gradient of the brand greens. It only shows; nothing in it reacts.
class LoginBrandPanel : public QWidget {
    Q_OBJECT
public:
    explicit LoginBrandPanel(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();

    QLabel* m_name;
    QLabel* m_tagline;
    std::array<QLabel*, 3> m_features{};
    QLabel* m_version;
};

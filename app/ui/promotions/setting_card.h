#pragma once

#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/material_icon.h"

class QLabel;
class QPushButton;
class ToggleSwitch;

// One settings card of the promotions screen: the icon on its tile, the title over a one-line
// state, a switch at the end, and, only while the switch is on, a button that opens the
// settings' dialog. A click moves the switch and reports the new value; the screen writes it and
// sets the card back to what is stored when the write fails or is called off.
class SettingCard : public CardFrame {
    Q_OBJECT
public:
    SettingCard(MaterialIcon icon, const QColor& tile, const QColor& accent, const QString& objectName,
                QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& configureLabel);
    // The stored value: the switch's position, the state text and the configure button.
    void setValue(bool on, const QString& stateText);
    bool value() const;
    // While a write of the switch runs, the switch is disabled.
    void setBusy(bool busy);

signals:
    void switched(bool on);
    void configureClicked();

private:
    QLabel* m_title;
    QLabel* m_state;
    ToggleSwitch* m_switch;
    QPushButton* m_configure;
    bool m_showingStored = false;  // the switch moves to the stored value: no click to report
};

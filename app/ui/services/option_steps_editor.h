#pragma once

#include "app/ui/services/option_steps.h"

#include <QWidget>

class QVBoxLayout;
namespace async {
class Clock;
}

// The option steps of the service dialog, one bordered box per step: its number, its name, its
// move and delete buttons, then its choices. Plain choices are edited here (name, price and
// duration modifiers, removal); galleries and custom choices, managed in the mobile app, show
// read-only. Typing changes the working copy without redrawing; adding, moving or removing
// redraws the boxes.
class OptionStepsEditor : public QWidget {
    Q_OBJECT
public:
    // steps must outlive the editor (the dialog owns both); clock stamps the new choices' ids.
    OptionStepsEditor(OptionSteps& steps, QString currencySymbol, async::Clock& clock, QWidget* parent = nullptr);

    void rebuild();

private:
    QWidget* stepBox(int index);
    QWidget* readOnlyChoice(const OptionSteps::Choice& choice);
    QWidget* plainChoice(int step, int index);

    OptionSteps& m_steps;
    QString m_currencySymbol;
    async::Clock& m_clock;
    QVBoxLayout* m_boxes;
};

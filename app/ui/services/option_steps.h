#pragma once

#include "app/core/models/option_steps_edit.h"
#include "platform/firestore/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The working copy of a service's option steps while the service dialog is open: the client goes
// through the steps in order and picks one choice in each. Nothing done here reaches the salon
// before the dialog saves. The desktop edits steps and plain choices; a gallery of designs and a
// custom choice are made in the mobile app and kept exactly as they are. Every stored key of a
// step or choice is kept, known or not.
class OptionSteps {
public:
    enum class ChoiceKind { plain, gallery, custom };

    struct Choice {
        int origin = -1;     // its place in its step as opened; -1 when added here
        firestore::Map map;  // the stored choice; a plain one gets its label and modifiers on save
        ChoiceKind kind = ChoiceKind::plain;
        QString label;
        QString priceText;
        QString durationText;
        QString prefilledPrice;  // the texts the fields started with: unchanged, the stored value stays
        QString prefilledDuration;
    };
    struct Step {
        int origin = -1;     // its place as opened; -1 when added here
        firestore::Map map;  // the stored step; gets its label and choices on save
        QString label;
        QList<Choice> choices;
    };

    explicit OptionSteps(const firestore::Array& stored = {});

    const QList<Step>& steps() const { return m_steps; }
    bool isEmpty() const { return m_steps.isEmpty(); }
    // Whether the owner changed anything since the dialog opened.
    bool isTouched() const { return m_touched; }

    static ChoiceKind kindOf(const firestore::Map& choice);
    // How many designs a gallery choice holds.
    static int galleryCount(const firestore::Map& choice);

    // The step the options switch starts with when there is none: id "step1".
    void addFirstStep();
    // A step at the end; its id is "step" and the time, unique among the steps.
    void addStep(qint64 nowMs);
    void removeStep(int step);
    // Moves a step one place up (delta -1) or down (+1); nothing past either end.
    void moveStep(int step, int delta);
    void setStepLabel(int step, const QString& label);
    // A plain choice at the end of the step; its id is "c" and the time, unique in the service.
    void addChoice(int step, qint64 nowMs);
    // Removes a plain choice; gallery and custom choices stay.
    void removeChoice(int step, int choice);
    void setChoiceLabel(int step, int choice, const QString& label);
    void setPriceText(int step, int choice, const QString& text);
    void setDurationText(int step, int choice, const QString& text);

    // What saving applies to the steps as stored then; none while a changed modifier is not a
    // whole number.
    std::optional<OptionStepsEdit> edit() const;

private:
    Choice* plainChoice(int step, int choice);
    QStringList ids() const;
    QString uniqueId(const QString& base) const;

    firestore::Array m_opened;
    QList<Step> m_steps;
    bool m_touched = false;
};

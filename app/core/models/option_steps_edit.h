#pragma once

#include "platform/firestore/value.h"

#include <QList>

// The owner's edit of a service's option steps, applied when the service is saved to the steps as
// stored at that moment. The mobile app changes the steps while the service dialog is open (a
// design added to a gallery, a gallery choice, a step), so the edit is not the owner's steps
// written whole: it holds the steps as the dialog opened on them and the owner's steps, each step
// and choice knowing the one it came from. Applying it brings only the owner's changes (names,
// modifiers, plain choices and steps added, removed or moved) into the stored steps; whatever the
// owner did not change keeps its stored value, and what was added meanwhile stays, next to the
// step or choice it followed. A step or choice removed meanwhile stays removed.
class OptionStepsEdit {
public:
    // A choice as the owner left it, and its place in its step as opened (-1: the owner added it).
    struct Choice {
        int origin = -1;
        firestore::Map map;
    };
    // A step as the owner left it (its keys but `choices`), its place as opened (-1: added).
    struct Step {
        int origin = -1;
        firestore::Map map;
        QList<Choice> choices;
    };

    OptionStepsEdit(firestore::Array opened, QList<Step> steps);

    // The stored steps with the owner's changes.
    firestore::Array applyTo(const firestore::Array& stored) const;
    // Applies the edit to the service's `options` as stored; `isComplex` becomes true, or, with no
    // step left, neither key stays. Returns whether the service changed.
    bool applyToService(firestore::Map& service) const;

private:
    firestore::Array m_opened;
    QList<Step> m_steps;
};

/*
 * Turns the stored array of steps into a working copy that can be edited, and back into an edit to
 * save. The constructor reads each entry into a Step with its Choices, keeping the raw map and the
 * original place beside the editable texts. The changing methods check their indexes, work on
 * those texts and lists, and mark the copy as touched. Only edit() parses the modifier texts and
 * merges them with the labels into copies of the maps, so it can be called repeatedly.
 */
#include "app/ui/services/option_steps.h"

#include "app/core/models/loose_fields.h"
#include "app/core/utils/amount_text.h"

#include <utility>

using firestore::Array;
using firestore::Map;
using firestore::Value;
using namespace LooseFields;

namespace {

// A stored modifier as its field shows it; "0" when absent.
QString modifierText(const Map& choice, const QString& key) {
    // A value that is neither an integer nor a double also shows as "0", while the map keeps what
    // was stored.
    const Value* v = entryOf(choice, key);
    if (v && v->isInteger()) return QString::number(v->toInteger());
    if (v && v->isDouble()) return AmountText::exact(v->toDouble());
    return QStringLiteral("0");
}

// Sets a changed modifier; false when its text is not a whole number.
bool putModifier(Map& choice, const QString& key, const QString& text, const QString& prefilled) {
    // Comparing texts keeps an untouched value with its stored type, and an absent key stays
    // absent. A stored 2.5 therefore does not block saving, as only a changed text has to be a
    // whole number.
    if (text == prefilled) return true;
    const std::optional<int> value = AmountText::parseWhole(text);
    if (!value) return false;
    choice[key] = *value;
    return true;
}

const QString kPrice = QStringLiteral("priceModifier");
const QString kDuration = QStringLiteral("durationModifier");

}  // namespace

OptionSteps::OptionSteps(const Array& stored) : m_opened(stored) {
    for (const Value& stepValue : stored) {
        Step step;
        // Every entry is appended, even one that is not a map, so this count equals the entry's
        // index in the stored array.
        step.origin = int(m_steps.size());
        if (stepValue.isMap()) step.map = stepValue.toMap();
        step.label = textOf(step.map, QStringLiteral("label"));
        const Value* choices = entryOf(step.map, QStringLiteral("choices"));
        if (choices && choices->isArray()) {
            for (const Value& choiceValue : choices->toArray()) {
                Choice choice;
                choice.origin = int(step.choices.size());
                if (choiceValue.isMap()) choice.map = choiceValue.toMap();
                choice.kind = kindOf(choice.map);
                choice.label = textOf(choice.map, QStringLiteral("label"));
                // Both texts start out equal; a later difference is what tells putModifier that
                // the field was changed.
                choice.priceText = choice.prefilledPrice = modifierText(choice.map, kPrice);
                choice.durationText = choice.prefilledDuration = modifierText(choice.map, kDuration);
                step.choices.append(choice);
            }
        }
        m_steps.append(step);
    }
}

OptionSteps::ChoiceKind OptionSteps::kindOf(const Map& choice) {
    // The gallery flag is tested first, so a choice carrying both flags counts as a gallery.
    if (flag(choice, QStringLiteral("isGallery"))) return ChoiceKind::gallery;
    if (flag(choice, QStringLiteral("isCustom"))) return ChoiceKind::custom;
    return ChoiceKind::plain;
}

int OptionSteps::galleryCount(const Map& choice) {
    const Value* items = entryOf(choice, QStringLiteral("galleryItems"));
    return items && items->isArray() ? int(items->toArray().size()) : 0;
}

QStringList OptionSteps::ids() const {
    QStringList ids;
    for (const Step& step : m_steps) {
        ids << textOf(step.map, QStringLiteral("id"));
        for (const Choice& choice : step.choices) ids << textOf(choice.map, QStringLiteral("id"));
    }
    return ids;
}

// Tries the base, then numbered variants: if "step5" and "step5_2" are taken, the result is
// "step5_3". This separates two additions within one millisecond.
QString OptionSteps::uniqueId(const QString& base) const {
    const QStringList taken = ids();
    QString id = base;
    for (int n = 2; taken.contains(id); ++n) id = base + u'_' + QString::number(n);
    return id;
}

void OptionSteps::addFirstStep() {
    // With steps present this does nothing, so the fixed id below cannot clash with another.
    if (!m_steps.isEmpty()) return;
    Step step;
    step.map = {{"id", "step1"}, {"label", ""}, {"choices", Array{}}};
    m_steps.append(step);
    m_touched = true;
}

void OptionSteps::addStep(qint64 nowMs) {
    Step step;
    step.map = {{"id", uniqueId(QStringLiteral("step") + QString::number(nowMs))}, {"label", ""}, {"choices", Array{}}};
    m_steps.append(step);
    m_touched = true;
}

void OptionSteps::removeStep(int step) {
    if (step < 0 || step >= m_steps.size()) return;
    // The steps behind move up one place but keep their origin: after removing step 0, the former
    // step 1 sits at index 0 with origin 1.
    m_steps.removeAt(step);
    m_touched = true;
}

void OptionSteps::moveStep(int step, int delta) {
    const int target = step + delta;
    if (step < 0 || step >= m_steps.size() || target < 0 || target >= m_steps.size()) return;
    // The two steps trade places whole, with their origins and choices. Of three steps, moving
    // step 2 by +1 gives target 3 and was refused above.
    m_steps.swapItemsAt(step, target);
    m_touched = true;
}

void OptionSteps::setStepLabel(int step, const QString& label) {
    if (step < 0 || step >= m_steps.size() || m_steps[step].label == label) return;
    m_steps[step].label = label;
    m_touched = true;
}

void OptionSteps::addChoice(int step, qint64 nowMs) {
    if (step < 0 || step >= m_steps.size()) return;
    Choice choice;
    choice.map = {{"id", uniqueId(QStringLiteral("c") + QString::number(nowMs))},
                  {"label", ""},
                  {kPrice, 0},
                  {kDuration, 0}};
    choice.priceText = choice.prefilledPrice = QStringLiteral("0");
    choice.durationText = choice.prefilledDuration = QStringLiteral("0");
    m_steps[step].choices.append(choice);
    m_touched = true;
}

// Gate for every change to an existing choice: a bad index, a gallery or a custom choice gives
// null, and the callers then do nothing. The pointer holds only until the list of choices changes.
OptionSteps::Choice* OptionSteps::plainChoice(int step, int choice) {
    if (step < 0 || step >= m_steps.size()) return nullptr;
    QList<Choice>& choices = m_steps[step].choices;
    if (choice < 0 || choice >= choices.size() || choices[choice].kind != ChoiceKind::plain) return nullptr;
    return &choices[choice];
}

void OptionSteps::removeChoice(int step, int choice) {
    if (!plainChoice(step, choice)) return;
    m_steps[step].choices.removeAt(choice);
    m_touched = true;
}

void OptionSteps::setChoiceLabel(int step, int choice, const QString& label) {
    Choice* c = plainChoice(step, choice);
    if (!c || c->label == label) return;
    c->label = label;
    m_touched = true;
}

void OptionSteps::setPriceText(int step, int choice, const QString& text) {
    Choice* c = plainChoice(step, choice);
    if (!c || c->priceText == text) return;
    // Unfinished text is accepted as typed; edit() decides whether it is a number.
    c->priceText = text;
    m_touched = true;
}

void OptionSteps::setDurationText(int step, int choice, const QString& text) {
    Choice* c = plainChoice(step, choice);
    if (!c || c->durationText == text) return;
    c->durationText = text;
    m_touched = true;
}

std::optional<OptionStepsEdit> OptionSteps::edit() const {
    QList<OptionStepsEdit::Step> steps;
    for (const Step& step : m_steps) {
        OptionStepsEdit::Step edited{step.origin, step.map, {}};
        // The choices travel in their own list with their origins, so the copy inside the map is
        // dropped.
        edited.map.erase(QStringLiteral("choices"));
        edited.map[QStringLiteral("label")] = step.label;
        for (const Choice& choice : step.choices) {
            Map choiceMap = choice.map;
            if (choice.kind == ChoiceKind::plain) {
                choiceMap[QStringLiteral("label")] = choice.label;
                // One unreadable modifier in any plain choice cancels the whole edit, so no
                // partial result comes out.
                if (!putModifier(choiceMap, kPrice, choice.priceText, choice.prefilledPrice) ||
                    !putModifier(choiceMap, kDuration, choice.durationText, choice.prefilledDuration))
                    return std::nullopt;
            }
            edited.choices.append({choice.origin, choiceMap});
        }
        steps.append(edited);
    }
    // The array as opened goes along because the origins are indexes into it.
    return OptionStepsEdit(m_opened, steps);
}

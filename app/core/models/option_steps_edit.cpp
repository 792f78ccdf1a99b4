#include "app/core/models/option_steps_edit.h"

#include "app/core/models/loose_fields.h"

#include <QHash>

using firestore::Array;
using firestore::Map;
using firestore::Value;
using namespace LooseFields;

namespace {

const QString kChoices = QStringLiteral("choices");
const QString kOptions = QStringLiteral("options");
const QString kIsComplex = QStringLiteral("isComplex");

Map mapOf(const Value& value) { return value.isMap() ? value.toMap() : Map{}; }

Array choicesOf(const Map& step) {
    const Value* choices = entryOf(step, kChoices);
    return choices && choices->isArray() ? choices->toArray() : Array{};
}

QString idOf(const Value& item) { return item.isMap() ? textOf(item.toMap(), QStringLiteral("id")) : QString(); }

// Where each opened item stands in stored now: the stored item still equal to it, else the one
// with its id (changed meanwhile); -1 when it is gone. A stored item stands for one opened item
// at most.
QList<int> locate(const Array& opened, const Array& stored) {
    QList<int> at(qsizetype(opened.size()), -1);
    QList<bool> taken(qsizetype(stored.size()), false);
    const auto take = [&](size_t item, auto matches) {
        for (size_t s = 0; s < stored.size(); ++s) {
            if (taken[s] || !matches(stored[s])) continue;
            at[item] = int(s);
            taken[s] = true;
            return;
        }
    };
    for (size_t i = 0; i < opened.size(); ++i) take(i, [&](const Value& s) { return s == opened[i]; });
    for (size_t i = 0; i < opened.size(); ++i) {
        const QString id = idOf(opened[i]);
        if (at[i] < 0 && !id.isEmpty()) take(i, [&](const Value& s) { return idOf(s) == id; });
    }
    return at;
}

// The stored map with the keys the owner changed (set to another value than opened, or dropped);
// `choices` is merged apart.
Map withChanges(const Map& opened, const Map& mine, Map stored) {
    for (const auto& [key, value] : mine) {
        if (key == kChoices) continue;
        const auto was = opened.find(key);
        if (was == opened.end() || !(was->second == value)) stored[key] = value;
    }
    for (const auto& [key, value] : opened)
        if (key != kChoices && !mine.contains(key)) stored.erase(key);
    return stored;
}

// The owner's list merged into stored: the owner's items in the owner's order, each kept one as
// stored with the owner's changes (merge), those the owner removed left out, and the items added
// meanwhile right after the kept item they followed in stored (or first).
template <class Item, class Merge>
Array mergeList(const Array& opened, const QList<Item>& mine, const Array& stored, Merge merge) {
    const QList<int> at = locate(opened, stored);
    QList<bool> known(qsizetype(stored.size()), false);
    QList<int> keptAs(qsizetype(stored.size()), -1);
    for (int s : at)
        if (s >= 0) known[s] = true;
    for (qsizetype i = 0; i < mine.size(); ++i) {
        const int origin = mine[i].origin;
        if (origin >= 0 && origin < at.size() && at[origin] >= 0) keptAs[at[origin]] = int(i);
    }
    QHash<int, QList<int>> following;  // by the owner's item they follow; -1: first
    int anchor = -1;
    for (qsizetype s = 0; s < qsizetype(stored.size()); ++s) {
        if (keptAs[s] >= 0) anchor = keptAs[s];
        else if (!known[s]) following[anchor] << int(s);
    }

    Array merged;
    const auto addFollowing = [&](int item) {
        for (int s : following.value(item)) merged.push_back(stored[s]);
    };
    addFollowing(-1);
    for (qsizetype i = 0; i < mine.size(); ++i) {
        const Item& item = mine[i];
        if (item.origin < 0) {
            merged.push_back(merge(item, Map{}, Map{}));
        } else {
            const int s = item.origin < at.size() ? at[item.origin] : -1;
            if (s < 0) continue;  // removed meanwhile
            merged.push_back(merge(item, mapOf(opened[item.origin]), mapOf(stored[s])));
        }
        addFollowing(int(i));
    }
    return merged;
}

Value mergeChoice(const OptionStepsEdit::Choice& mine, const Map& opened, const Map& stored) {
    return withChanges(opened, mine.map, stored);
}

}  // namespace

OptionStepsEdit::OptionStepsEdit(Array opened, QList<Step> steps) : m_opened(std::move(opened)), m_steps(std::move(steps)) {}

Array OptionStepsEdit::applyTo(const Array& stored) const {
    return mergeList(m_opened, m_steps, stored, [](const Step& mine, const Map& opened, const Map& storedStep) {
        Map step = withChanges(opened, mine.map, storedStep);
        step[kChoices] = mergeList(choicesOf(opened), mine.choices, choicesOf(storedStep), mergeChoice);
        return Value(step);
    });
}

bool OptionStepsEdit::applyToService(Map& service) const {
    const Map before = service;
    const Value* options = entryOf(service, kOptions);
    Array steps = applyTo(options && options->isArray() ? options->toArray() : Array{});
    if (steps.empty()) {
        service.erase(kOptions);
        service.erase(kIsComplex);
    } else {
        service[kOptions] = std::move(steps);
        service[kIsComplex] = true;
    }
    return service != before;
}

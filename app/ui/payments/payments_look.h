#pragma once

#include "app/ui/kit/card_frame.h"
#include "platform/firestore/value.h"

#include <QColor>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// What the payments section's cards and forms share.
namespace PaymentsLook {

// Writes keys of the salon document; fails as the write does.
using SalonWrite = std::function<QCoro::Task<>(firestore::Map keys)>;

inline constexpr QColor kAmber{0xF5, 0x9E, 0x0B};
inline constexpr QColor kAmberPale{0xFF, 0xF8, 0xE1};
inline constexpr QColor kAmberBorder{0xFD, 0xE6, 0x8A};

// A white card with its column of content (margins inside, 12 between items).
CardFrame* card(const QString& objectName, QVBoxLayout** column);
// A card title and a grey explanation under it.
QLabel* title(const QString& objectName);
QLabel* explanation(const QString& objectName);
// A field with its small caption above it.
QWidget* labelledField(QLabel* caption, QWidget* field);
QLineEdit* field(const QString& objectName, const QString& placeholder = QString());

}  // namespace PaymentsLook

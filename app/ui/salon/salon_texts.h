#pragma once

#include <QString>

// Texts the salon page and its dialogs share.
namespace SalonTexts {

// The translated name of a day (0 is Monday) with its first letter in upper case.
QString dayName(int index);

}  // namespace SalonTexts

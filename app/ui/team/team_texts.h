#pragma once

#include <QString>

// Texts the team screen and its dialogs share.
namespace TeamTexts {

// "Gérant" for a manager; any other role reads as an employee.
QString roleLabel(const QString& role);

}  // namespace TeamTexts

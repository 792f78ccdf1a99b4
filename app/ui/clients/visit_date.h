#pragma once

#include <QDateTime>
#include <QString>

// When a client came, as the clients screen says it, from whole 24-hour periods between date and
// now (not calendar days: a visit at 20:00 yesterday seen at 09:00 today is today): "Aujourd'hui",
// "Hier", "Il y a {count} jours" up to 6, "Il y a {count} sem." from 7 to 29, then the date as
// dd/MM/yyyy in the device's time zone. A date in the future, which a clock set differently on
// the server side can give, reads as today.
QString visitDateText(const QDateTime& date, const QDateTime& now);

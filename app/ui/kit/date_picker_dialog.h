#pragma once

#include <QDate>
#include <QLocale>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

// A month calendar in an in-window dialog over window, showing initial, offering the dates from
// first to last, in the given language. Completes with the date clicked (or chosen with the
// keyboard and Enter), or with nothing when it is dismissed.
QCoro::Task<std::optional<QDate>> showDatePicker(QWidget* window, const QDate& initial, const QDate& first,
                                                 const QDate& last, const QLocale& locale);

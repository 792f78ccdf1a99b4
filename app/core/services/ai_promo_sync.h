#pragma once

#include <qcoro/qcorotask.h>

// Asks the server side to bring the salon's automatic promotions up to date with its settings
// ("syncAiPromosNow", no data). Its answer says nothing this program uses; failures are the
// function's cloud errors.
QCoro::Task<> syncAiPromosNow();

#pragma once

#include "platform/firestore/value.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace functions {

// Where calls are carried out: the embedded handlers, or the cloud service.
class Backend {
public:
    virtual ~Backend() = default;
    // The function's result; failures are async::CloudError with a callable-function code.
    virtual QCoro::Task<firestore::Map> invoke(QString region, QString name, firestore::Map data) = 0;
};

}  // namespace functions

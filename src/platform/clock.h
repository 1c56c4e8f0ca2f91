#pragma once
// The time of day comes from an injected clock, so that tests can fix "now".
#include <QDateTime>

namespace zev {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace zev

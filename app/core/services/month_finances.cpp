/*
 * Loads one month's revenue and then its charges, turning the live charge stream into a single
 * awaited value. The adapter subscribes when constructed and keeps the first value or error in
 * state shared with its callbacks. Resuming the coroutine cancels the subscription, then returns
 * the value or throws the error.
 */
#include "app/core/services/month_finances.h"

#include "app/core/services/database_service.h"
#include "platform/async/post.h"

#include <coroutine>
#include <memory>

namespace {

// The first value or failure of a stream, after which the subscription ends.
template <class T>
class FirstValue {
public:
    explicit FirstValue(const async::Stream<T>& stream) : m_state(std::make_shared<State>()) {
        // Weak, because the state owns the subscription: callbacks holding it strongly could keep
        // both alive. A delivery after the state is gone is dropped.
        std::weak_ptr<State> weak = m_state;
        m_state->subscription = stream.subscribe(
            [weak](const T& value) {
                if (auto state = weak.lock()) state->settle(value, std::nullopt);
            },
            [weak](const async::CloudError& error) {
                if (auto state = weak.lock()) state->settle(std::nullopt, error);
            });
    }

    // A result delivered during subscribe finds no waiter and posts nothing; done then lets
    // co_await go on without suspending.
    bool await_ready() const { return m_state->done; }
    void await_suspend(std::coroutine_handle<> waiter) { m_state->waiter = waiter; }
    T await_resume() {
        m_state->subscription.cancel();
        if (m_state->error) throw *m_state->error;
        return std::move(*m_state->value);
    }

private:
    struct State {
        std::optional<T> value;
        std::optional<async::CloudError> error;
        std::coroutine_handle<> waiter;
        async::Subscription subscription;
        bool done = false;

        void settle(std::optional<T> v, std::optional<async::CloudError> e) {
            // Later deliveries are ignored, so the waiter is resumed once and its result cannot
            // change before it runs.
            if (done) return;
            done = true;
            value = std::move(v);
            error = std::move(e);
            // Resumed from the event loop, never inside the stream's own delivery.
            if (waiter) async::post([h = waiter] { h.resume(); });
        }
    };
    std::shared_ptr<State> m_state;
};

}  // namespace

QCoro::Task<MonthFinances> loadMonthFinances(QString salonId, FinanceMonth month) {
    const DatabaseService db;
    MonthFinances result;
    QCoro::Task<double> revenue = db.getMonthlyRevenue(salonId, month.year, month.month);
    result.revenue = co_await std::move(revenue);
    FirstValue<QList<ChargeModel>> charges(db.getCharges(salonId, month.month, month.year));
    result.charges = co_await charges;
    co_return result;
}

#pragma once

#include "app/core/services/translate.h"
#include "platform/state/watcher.h"

#include <QWidget>

class GateSlot;

// Follows the identity state: the spinner until it is known, the sign-in screen without a
// signed-in user (or when the identity state failed), the owner gate with one.
class AuthGate : public QWidget {
    Q_OBJECT
public:
    explicit AuthGate(state::Container& container, QWidget* parent = nullptr);
    QWidget* view() const;

private:
    state::Watcher m_watch;
    GateSlot* m_slot;
};

// Follows the signed-in account's user record: the shell for an owner; for any other account
// the sign-in screen with the owners-only message while the account is signed out; a retry or
// sign-out choice when no record could be loaded; the error text when the load failed. While the
// record loads again, the view of the previous result stays.
class UserTypeGate : public QWidget {
    Q_OBJECT
public:
    // The sign-in screen's message to an account that is not an owner's.
    static constexpr const char* ownersOnlyMessageKey = i18n::key("login_owners_only");

    explicit UserTypeGate(state::Container& container, QWidget* parent = nullptr);
    QWidget* view() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    state::Watcher m_watch;
    GateSlot* m_slot;
};

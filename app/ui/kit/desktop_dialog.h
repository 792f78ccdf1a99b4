#pragma once

#include "app/ui/kit/dialog_overlay.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <variant>

template <class T>
struct DialogState : DialogCompletion {
    std::optional<T> value;
};

// What a dialog's content receives to close its dialog. Copies share one dialog; the first
// completion or close wins, and anything after it (a write that finished late, say) does nothing.
// While the dialog writes (holdOpen) it cannot be closed, by the handle either.
template <class T = std::monostate>
class DialogHandle {
public:
    DialogHandle() = default;
    DialogHandle(std::shared_ptr<DialogState<T>> state, DialogOverlay* overlay)
        : m_state(std::move(state)), m_overlay(overlay) {}

    // Closes the dialog with a value.
    void complete(T value) const {
        if (!isOpen() || isWriting()) return;
        m_state->value = std::move(value);
        close();
    }
    // Closes the dialog with no value.
    void close() const {
        if (m_overlay && !m_overlay->isWriting()) m_overlay->dismiss();
    }
    bool isOpen() const { return m_state && !m_state->isDone(); }
    // Keeps the dialog open for as long as the guard lives: a write of the dialog runs.
    [[nodiscard]] DialogWriting holdOpen() const { return DialogWriting(m_overlay); }

private:
    bool isWriting() const { return m_overlay && m_overlay->isWriting(); }

    std::shared_ptr<DialogState<T>> m_state;
    QPointer<DialogOverlay> m_overlay;
};

// Opens an in-window dialog whose card buildCard makes, width wide, and completes with the value
// the card closed it with, or with no value when it was dismissed (barrier, Escape, close
// button) or its window went away. Callers may also just let it run without waiting.
template <class T>
QCoro::Task<std::optional<T>> openDialog(QWidget* window, int width,
                                         std::function<QWidget*(DialogHandle<T>)> buildCard,
                                         DialogBarrier barrier = {}) {
    if (!window) co_return std::nullopt;
    auto state = std::make_shared<DialogState<T>>();
    auto* overlay = new DialogOverlay(window, state);
    overlay->setBarrier(barrier);
    overlay->setCard(buildCard(DialogHandle<T>(state, overlay)), width);
    overlay->open();
    co_await state->finished();
    co_return std::move(state->value);
}

// The standard frame around a dialog's content: the title with a close button, a separator, and
// the content in a vertically scrolling body with 24 of spacing on every side.
QWidget* makeDialogFrame(const QString& title, QWidget* body, std::function<void()> onClose);
// The frame of a plain dialog, closed by its own buttons: the title without a close button, the
// scrolling body, and the footer (its buttons) always in view under it.
QWidget* makePlainDialogFrame(const QString& title, QWidget* body, QWidget* footer);

// The application's dialog frame. The body is built with the dialog's handle, so a form can close
// its dialog with a value when its work is done.
template <class T = std::monostate>
QCoro::Task<std::optional<T>> showDesktopDialog(QWidget* window, const QString& title,
                                                std::function<QWidget*(DialogHandle<T>)> body, int width = 500) {
    return openDialog<T>(window, width, [title, body = std::move(body)](DialogHandle<T> handle) {
        return makeDialogFrame(title, body(handle), [handle] { handle.close(); });
    });
}

// The same for a body that never closes its dialog itself.
template <class T = std::monostate>
QCoro::Task<std::optional<T>> showDesktopDialog(QWidget* window, const QString& title, QWidget* body,
                                                int width = 500) {
    if (!window && body) body->deleteLater();  // no dialog will take it
    return showDesktopDialog<T>(window, title,
                                std::function<QWidget*(DialogHandle<T>)>([body](DialogHandle<T>) { return body; }),
                                width);
}

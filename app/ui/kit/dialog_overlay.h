#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <coroutine>
#include <memory>

// The end of one dialog, shared by its overlay, the handles given to its content and the task
// that waits for it. It happens once; the waiting task resumes from the event loop, never inside
// the click or key press that closed the dialog.
class DialogCompletion {
public:
    DialogCompletion() = default;
    DialogCompletion(const DialogCompletion&) = delete;
    DialogCompletion& operator=(const DialogCompletion&) = delete;
    virtual ~DialogCompletion() = default;

    bool isDone() const { return m_done; }
    void finish();

    // co_await completion.finished(): waits until finish() (at once when it already happened).
    struct Awaiter {
        DialogCompletion* completion;
        bool await_ready() const noexcept { return completion->m_done; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { completion->m_waiter = waiter; }
        void await_resume() const noexcept {}
    };
    Awaiter finished() { return Awaiter{this}; }

private:
    bool m_done = false;
    std::coroutine_handle<> m_waiter;
};

// How a dialog's barrier behaves: by default a press on it or Escape closes the dialog; a dialog
// that must be answered through its own buttons is not dismissible. An invalid colour keeps the
// standard dimming. Any dialog is held open while it writes (DialogWriting).
struct DialogBarrier {
    bool dismissible = true;
    QColor colour;
};

// One in-window dialog: a dimmed barrier over the window's content area with a card in its
// centre. A press on the barrier outside the card or Escape closes the top-most dialog; the card
// is at most 85 % of the window's height. Overlays of one window stack in opening order. The
// overlay is a child of the window, so it dies with it, and its completion then happens too.
class DialogOverlay : public QWidget {
    Q_OBJECT
public:
    DialogOverlay(QWidget* window, std::shared_ptr<DialogCompletion> completion);
    ~DialogOverlay() override;

    // Takes the card (its height follows its heightForWidth / sizeHint) and its width.
    void setCard(QWidget* card, int width);
    QWidget* card() const { return m_card; }
    void setBarrier(const DialogBarrier& barrier);
    // Shows the overlay on top of the window's other dialogs and moves the focus into it.
    void open();
    // Closes this dialog; later calls do nothing.
    void dismiss();
    bool isDismissed() const { return m_dismissed; }
    // Whether a write of the dialog runs: meanwhile nothing the owner does closes it (its barrier,
    // Escape, its close button, its handle), or the write could fail with nobody to see it.
    bool isWriting() const { return m_writes > 0; }
    // Whether a press on the barrier or Escape closes it now.
    bool isDismissible() const { return m_barrier.dismissible && !isWriting(); }

    // The widget that dialogs of the window holding w cover: the main window's central area.
    static QWidget* hostFor(QWidget* w);
    // The open dialog on top of the window holding w, if any.
    static DialogOverlay* topmost(QWidget* w);
    // Closes the top-most dialog of the window holding w; false when none is open.
    static bool closeTopmost(QWidget* w);
    // The dialog whose card holds w, if any.
    static DialogOverlay* holding(QWidget* w);

    static constexpr double kMaxHeightFraction = 0.85;

signals:
    void writingChanged(bool writing);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class DialogWriting;
    void setWriting(bool started);
    void relayout();

    std::shared_ptr<DialogCompletion> m_completion;
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_previousFocus;
    QWidget* m_card = nullptr;
    int m_width = 500;
    DialogBarrier m_barrier;
    bool m_dismissed = false;
    int m_writes = 0;
};

// Holds a dialog open for as long as it lives: one write of the dialog runs (DialogHandle::holdOpen).
class DialogWriting {
public:
    explicit DialogWriting(DialogOverlay* overlay);
    DialogWriting(const DialogWriting&) = delete;
    DialogWriting& operator=(const DialogWriting&) = delete;
    ~DialogWriting();

private:
    QPointer<DialogOverlay> m_overlay;
};

#pragma once

class QApplication;

// Keeps the mouse wheel from changing a value the owner is not editing. A closed drop-down, a
// spin box or a date field takes the wheel only once it has focus (a click or the keyboard gives
// it); otherwise the wheel goes on to what is around it, so scrolling a form over its fields
// scrolls the form. One filter for every window, installed once at start-up.
void installWheelGuard(QApplication& app);

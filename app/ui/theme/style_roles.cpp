#include "app/ui/theme/style_roles.h"

#include <QStyle>
#include <QLabel>
#include <QPushButton>

namespace {

// The style sheet selects on dynamic properties; a changed property takes effect only after the
// widget is polished again.
void setStyleProperty(QWidget* w, const char* name, const char* value) {
    w->setProperty(name, QString::fromLatin1(value));
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
}

}  // namespace

void setButtonVariant(QPushButton* button, ButtonVariant variant) {
    static constexpr const char* names[] = {"outlined", "primary", "danger", "text"};
    setStyleProperty(button, "variant", names[static_cast<int>(variant)]);
}

void setTextRole(QLabel* label, TextRole role) {
    static constexpr const char* names[] = {"body", "heading", "title", "secondary", "caption"};
    setStyleProperty(label, "textRole", names[static_cast<int>(role)]);
}

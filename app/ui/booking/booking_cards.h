#pragma once

#include "app/ui/kit/card_frame.h"

#include <QString>

class QLabel;

// A tappable choice of the booking dialog, a service or a pack: its mark at the start, its name,
// a line of figures under it, and a look of its own while selected. A tap only emits tapped();
// the dialog decides what is selected and draws the cards again.
class BookingChoiceCard : public CardFrame {
    Q_OBJECT
public:
    enum class Kind { service, pack };

    BookingChoiceCard(Kind kind, const QString& name, const QString& details, bool selected,
                      QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    QString name() const;

signals:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_selected;
    QLabel* m_name;
};

#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

// A client as a pale green disc holding the first character of the name in upper case, or "?"
// for an empty name: the conversation rows and the chat's header.
namespace initial_avatar {

QString initialOf(const QString& name);
void paint(QPainter& painter, const QRectF& disc, const QString& name);

}  // namespace initial_avatar

class InitialAvatar : public QWidget {
    Q_OBJECT
public:
    InitialAvatar(const QString& name, int radius, QWidget* parent = nullptr);
    QString initial() const { return initial_avatar::initialOf(m_name); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
};

#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>

// The pictures of a chat's messages. Each address is loaded once (through the shared image
// loader, which also shares downloads between views) and kept scaled to the box the bubble
// shows it in, so painting never decodes or scales. The scaled pictures are held up to a
// memory budget; one pushed out is loaded again when it is next painted.
class MessageImages : public QObject {
    Q_OBJECT
public:
    enum class State { loading, loaded, failed };

    MessageImages(QSize box, QObject* parent = nullptr);

    // The state of the picture at address, starting its load the first time it is asked for;
    // the picture itself when loaded.
    State state(const QString& address);
    QImage image(const QString& address) const;

signals:
    // A picture finished loading, or failed to.
    void arrived(const QString& address);

private:
    void load(const QString& address);

    QSize m_box;
    QCache<QString, QImage> m_scaled;
    QSet<QString> m_loading;
    QSet<QString> m_failed;
};

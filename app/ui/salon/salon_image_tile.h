#pragma once

#include <QImage>
#include <QWidget>

class QToolButton;

// One salon image, 220 x 160 with softened corners, loaded from its address; an image that cannot
// be loaded shows a light grey box with a broken-image glyph. A round button at its top corner
// asks for its removal.
class SalonImageTile : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{220, 160};

    explicit SalonImageTile(const QString& url, QWidget* parent = nullptr);

    const QString& url() const { return m_url; }
    bool isLoaded() const { return !m_image.isNull(); }
    bool hasFailed() const { return m_failed; }
    QToolButton* removeButton() const { return m_remove; }

signals:
    void removeRequested(const QString& url);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_url;
    QImage m_image;
    bool m_failed = false;
    QToolButton* m_remove;
};

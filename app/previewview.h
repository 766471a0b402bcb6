#pragma once

#include <QImage>
#include <QWidget>

namespace vistarel::app {

// The preview ImageEnViewStep2TransitionPreview: shows one picture, a frame of the
// video's proportions, centred on the page's colour, so the margins around the frame
// never pass for the black bars inside it. A picture larger than the field is scaled
// down to fit (pictures are made to fit, so that happens only between a resize and the
// next preview). While a preview is being made the field shows nothing, as if hidden,
// keeping its place.
class PreviewView : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewView(QWidget* parent);

    // The field's size in device pixels: the size pictures are made at.
    QSize pixelSize() const;
    void showPicture(const QImage& picture);
    void clear();
    // Hidden: the page's colour only.
    void setHiddenLook(bool hidden);
    bool hasHiddenLook() const { return m_hidden; }
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    bool m_hidden = false;
};

} // namespace vistarel::app

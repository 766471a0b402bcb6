/*
 * Hand-painted buttons, labels and check boxes, plus factory functions for pre-styled labels,
 * lists, links and push buttons. Each painted widget draws its picture with paintGlyph in colours
 * from the style. The hover-aware widgets set a flag in enterEvent and leaveEvent, ask for a
 * repaint, and then call the base class. ClickLabel and BoxGlyph emit clicked only when a left
 * button is released inside them.
 */
#include "app/widgets.h"

#include "app/style.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace vistarel::app {

// NoFocus lets a click leave keyboard focus where it was. The normal colour starts transparent
// (set in the header) and the hover colour starts as kEdit.
GlyphButton::GlyphButton(const QString& name, std::optional<Glyph> glyph, QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
    , m_hover(colour::kEdit)
{
    setObjectName(name);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
}

void GlyphButton::setGlyph(Glyph glyph)
{
    m_glyph = glyph;
    update();
}

void GlyphButton::setColours(const QColor& normal, const QColor& hover)
{
    m_normal = normal;
    m_hover = hover;
    update();
}

void GlyphButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The disabled state shows only in the dimmer ink, which is how setUndoEnabled(false) on the
    // title bar becomes visible.
    p.fillRect(rect(), m_hovered ? m_hover : m_normal);
    const QColor ink = isEnabled() ? QColor(Qt::white) : colour::kDimText;
    if (m_glyph) {
        // The glyph fills a centred square 55% of the shorter side. On a 30 × 18 title-bar button
        // the side is 9.9, placed at x 10.05 and y 4.05.
        const qreal side = std::min(width(), height()) * 0.55;
        paintGlyph(p, *m_glyph, QRectF((width() - side) / 2, (height() - side) / 2, side, side),
                   ink);
        return;
    }
    // Without a glyph, as on the language tile, the button's text is drawn bold at 11 pixels,
    // centred.
    QFont f = font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(rect(), Qt::AlignCenter, text());
}

void GlyphButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void GlyphButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

ImageButton::ImageButton(const QString& name, Glyph glyph, const QString& caption, QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
{
    setObjectName(name);
    setText(caption);
    setCursor(Qt::PointingHandCursor);
}

void ImageButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The half-pixel inset puts the one-pixel border on whole pixels just inside the widget, so no
    // part of the border is clipped.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.fillRect(rect(), m_hovered ? QColor(0x36, 0x36, 0x36) : colour::kRow);
    p.setPen(m_hovered || hasFocus() ? colour::kAccent : colour::kRowLine);
    p.drawRect(box);
    // A 38-pixel glyph is centred horizontally 16 pixels from the top. The caption box starts 8
    // pixels below it, at y 62, and is height − 62 tall, so it reaches the bottom edge.
    const qreal glyphSide = 38;
    paintGlyph(p, m_glyph, QRectF((width() - glyphSide) / 2, 16, glyphSide, glyphSide),
               colour::kAccent);
    QFont f = font();
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 16 + glyphSide + 8, width(), height() - glyphSide - 24),
               Qt::AlignHCenter | Qt::AlignTop, text());
}

void ImageButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ImageButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

ClickLabel::ClickLabel(const QString& name, const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
}

// Turning link colours on goes through setHoverColours. Turning them off stops hover tracking and
// fixes the text at white.
void ClickLabel::setLinkColours(bool on)
{
    if (on) {
        setHoverColours(colour::kAccent, Qt::white);
        return;
    }
    m_hoverColours = false;
    applyColour(Qt::white);
}

void ClickLabel::setHoverColours(const QColor& normal, const QColor& hover)
{
    m_hoverColours = true;
    m_normal = normal;
    m_hover = hover;
    // The colour is chosen by where the mouse is now, so a change made while the mouse is over the
    // label shows the hover colour at once.
    applyColour(underMouse() ? hover : normal);
}

void ClickLabel::applyColour(const QColor& colour)
{
    // The label's palette is copied and only WindowText, the role the label draws its text with,
    // is changed; the other roles stay as inherited.
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A press followed by a drag out of the label and a release outside emits nothing. The base
    // handler still runs either way.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickLabel::enterEvent(QEnterEvent* event)
{
    // The palette is touched only when hover colours were set, so plain clickable labels keep
    // whatever colour they were given.
    if (m_hoverColours)
        applyColour(m_hover);
    QLabel::enterEvent(event);
}

void ClickLabel::leaveEvent(QEvent* event)
{
    if (m_hoverColours)
        applyColour(m_normal);
    QLabel::leaveEvent(event);
}

PictureIcon::PictureIcon(const QString& name, Glyph glyph, const QString& hint, QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
{
    setObjectName(name);
    setToolTip(hint);
    // With the fixed 26 × 26 size and the 4-pixel inset in paintEvent, the glyph is drawn at 18 ×
    // 18.
    setFixedSize(26, 26);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void PictureIcon::setCurrent(bool current)
{
    m_current = current;
    update();
}

void PictureIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintGlyph(p, m_glyph, QRectF(rect()).adjusted(4, 4, -4, -4),
               showsActive() ? colour::kAccent : colour::kDimText);
}

void PictureIcon::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureIcon::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

BoxGlyph::BoxGlyph(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    setFixedSize(20, 20);
    setCursor(Qt::PointingHandCursor);
}

void BoxGlyph::setTicked(bool ticked)
{
    m_ticked = ticked;
    update();
}

void BoxGlyph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The box glyph is drawn 16 × 16 at an offset of 2, centred in the fixed 20 × 20 widget.
    paintGlyph(p, m_ticked ? Glyph::BoxTicked : Glyph::BoxEmpty, QRectF(2, 2, 16, 16), Qt::white);
}

void BoxGlyph::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

// The font starts from the label's inherited font, so only the pixel size and weight change. The
// colour goes in through WindowText.
QLabel* makeLabel(const QString& name, const QString& text, int pixelSize, QFont::Weight weight,
                  const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}

QComboBox* makeList(const char* name, const QStringList& entries, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(entries);
    list->setMinimumWidth(110);
    return list;
}

QLabel* makeFieldLabel(const char* name, const QString& text, QWidget* parent)
{
    return makeLabel(QString::fromLatin1(name), text, 13, QFont::Normal, Qt::white, parent);
}

ClickLabel* makeLink(const QString& name, const QString& text, QWidget* parent)
{
    auto* link = new ClickLabel(name, text, parent);
    // Link colours are set before the underline is added, so both apply to the same label.
    link->setLinkColours(true);
    QFont f = link->font();
    f.setUnderline(true);
    link->setFont(f);
    return link;
}

QAbstractButton* makeButton(const QString& name, const QString& text, const char* role,
                            QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // The style sheet selects the look on this dynamic role property, with values such as
    // "primary" or "secondary".
    button->setProperty("role", role);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace vistarel::app

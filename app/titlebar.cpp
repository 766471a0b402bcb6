/*
 * Builds the window's own title bar: pictures and the version label at fixed places on the left,
 * and seven buttons laid out from the right edge on every resize. A small Picture widget hands its
 * painting to a plain function, so the background, logo and product name share one class. An event
 * filter on the passive parts turns a left press into moveRequested. Button clicks are passed on
 * as the bar's own signals, and the owner sets the maximise glyph and the undo and redo enabled
 * states.
 */
#include "app/titlebar.h"

#include "app/artwork.h"
#include "app/formtranslator.h"
#include "app/style.h"
#include "app/widgets.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vistarel::app {

namespace {

// Button geometry for the right-hand row: each button sits kButtonWidth + kButtonGap = 32 pixels
// left of the one before it.
constexpr int kButtonWidth = 30;
constexpr int kButtonHeight = 18;
constexpr int kButtonTop = 4;
constexpr int kButtonGap = 2;

// Paints its whole rect with a plain function pointer, so each picture needs only a function and
// not a subclass of its own.
class Picture : public QWidget
{
public:
    using Painter = void (*)(QPainter&, const QRect&);
    Picture(const QString& name, Painter painter, QWidget* parent)
        : QWidget(parent)
        , m_painter(painter)
    {
        setObjectName(name);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_painter(p, rect());
    }

private:
    Painter m_painter;
};

// A vertical gradient from dark grey at the top edge to kTitleBar at the bottom, then a darker
// one-pixel line along the bottom row to separate the bar from the content.
void paintBackground(QPainter& p, const QRect& r)
{
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, QColor(0x2A, 0x2A, 0x2A));
    gradient.setColorAt(1, colour::kTitleBar);
    p.fillRect(r, gradient);
    p.setPen(QColor(0x18, 0x18, 0x18));
    p.drawLine(r.bottomLeft(), r.bottomRight());
}

void paintLogoPicture(QPainter& p, const QRect& r)
{
    paintLogo(p, r);
}

void paintNamePicture(QPainter& p, const QRect& r)
{
    paintProductName(p, r);
}

} // namespace

// The background is created first, so as the oldest sibling it stacks beneath the logo, name,
// label and buttons made after it.
TitleBar::TitleBar(QWidget* parent)
    : QWidget(parent)
    , m_background(new Picture(QStringLiteral("ImageTop"), paintBackground, this))
    , m_logo(new Picture(QStringLiteral("ImageLogo"), paintLogoPicture, this))
    , m_name(new Picture(QStringLiteral("ImageVistarel"), paintNamePicture, this))
    , m_version(makeLabel(QStringLiteral("LabelVersion"), QString(), 11, QFont::Normal,
                          colour::kDimText, this))
    , m_language(new GlyphButton(QStringLiteral("AdvMetroTileLanguage"), std::nullopt, this))
    , m_undo(new GlyphButton(QStringLiteral("RzBmpButtonUndo"), Glyph::Undo, this))
    , m_redo(new GlyphButton(QStringLiteral("RzBmpButtonRedo"), Glyph::Redo, this))
    , m_save(new GlyphButton(QStringLiteral("RzBmpButtonSave"), Glyph::Save, this))
    , m_minimize(new GlyphButton(QStringLiteral("RzBmpButtonMinimize"), Glyph::Minimize, this))
    , m_maximize(new GlyphButton(QStringLiteral("RzBmpButtonMaximize"), Glyph::Maximize, this))
    , m_close(new GlyphButton(QStringLiteral("RzBmpButtonClose"), Glyph::Close, this))
{
    setFixedHeight(kTitleBarHeight);
    m_logo->setGeometry(10, 7, 24, 24);
    // The name's width is measured in the bar's font, rounded up, plus 4 pixels of slack. If
    // productNameWidth gives 80.3, nameWidth is 85, the name spans x 42..126 and the version label
    // starts at 42 + 85 + 8 = 135.
    const int nameWidth = static_cast<int>(std::ceil(productNameWidth(font()))) + 4;
    m_name->setGeometry(42, 7, nameWidth, 24);
    m_version->setGeometry(42 + nameWidth + 8, 14, 140, 16);
    m_version->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_language->setColours(colour::kTile, colour::kTileHover);
    markProgramTexts(m_language, {QStringLiteral("Caption")}); // the language code
    m_language->setToolTip(QStringLiteral("Sprache wechseln"));
    m_undo->setToolTip(QStringLiteral("Rückgängig (Strg+Z)"));
    m_redo->setToolTip(QStringLiteral("Wiederholen (Strg+Y)"));
    m_save->setToolTip(QStringLiteral("Projekt speichern"));
    m_minimize->setToolTip(QStringLiteral("Minimieren"));
    m_maximize->setToolTip(QStringLiteral("Maximieren"));
    m_close->setToolTip(QStringLiteral("Schließen"));
    // Only the close button gets its own hover colour; the other buttons keep GlyphButton's
    // defaults of transparent and kEdit.
    m_close->setColours(Qt::transparent, colour::kCloseHover);
    // Only the passive parts are watched, so a press on a button still reaches the button as a
    // click instead of starting a move.
    for (QWidget* w : {m_background, m_logo, m_name, static_cast<QWidget*>(m_version)})
        w->installEventFilter(this);
    connect(m_language, &QAbstractButton::clicked, this, &TitleBar::languageClicked);
    connect(m_undo, &QAbstractButton::clicked, this, &TitleBar::undoClicked);
    connect(m_redo, &QAbstractButton::clicked, this, &TitleBar::redoClicked);
    connect(m_save, &QAbstractButton::clicked, this, &TitleBar::saveClicked);
    connect(m_minimize, &QAbstractButton::clicked, this, &TitleBar::minimizeClicked);
    connect(m_maximize, &QAbstractButton::clicked, this, &TitleBar::maximizeClicked);
    connect(m_close, &QAbstractButton::clicked, this, &TitleBar::closeClicked);
}

void TitleBar::setMaximizedGlyph(bool maximized)
{
    m_maximize->setGlyph(maximized ? Glyph::Restore : Glyph::Maximize);
}

void TitleBar::setUndoEnabled(bool enabled)
{
    m_undo->setEnabled(enabled);
}

void TitleBar::setRedoEnabled(bool enabled)
{
    m_redo->setEnabled(enabled);
}

// A left press on a watched part is consumed by returning true, so that part never sees it. Other
// buttons and other event types go on to the base filter.
bool TitleBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit moveRequested();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The background is stretched over the whole bar. The buttons are then placed right to left,
// starting kFrameThickness + 2 pixels in from the right edge; the seven buttons take 7 × 30 + 6 ×
// 2 = 222 pixels.
void TitleBar::resizeEvent(QResizeEvent* event)
{
    m_background->setGeometry(rect());
    int x = width() - kFrameThickness - 2 - kButtonWidth;
    for (QWidget* button : {m_close, m_maximize, m_minimize, m_save, m_redo, m_undo, m_language}) {
        button->setGeometry(x, kButtonTop, kButtonWidth, kButtonHeight);
        x -= kButtonWidth + kButtonGap;
    }
    QWidget::resizeEvent(event);
}

} // namespace vistarel::app

/*
 * Provides a rich-text subtitle editor. SubtitleTextEdit is the text field: it reduces pasted HTML
 * to text, character formats and block alignment, reports losing focus, and after normal painting
 * strokes glyph outlines wherever a fragment's font calls for a bold outline width. SubtitleEditor
 * puts a toolbar above that field; its buttons merge character or block formats into the cursor,
 * step font sizes along a fixed ladder of pixel sizes, and pick a colour from a popup grid. After
 * every cursor or format change, showCurrentFormat sets the toggle buttons from the resolved
 * format. The text leaves as RTF, plain text or an HTML snapshot, and loadSnapshot reads that
 * snapshot back.
 */
#include "app/subtitleeditor.h"

#include "app/step2art.h"
#include "app/style.h"
#include "subtitle/rtfwriter.h"
#include "subtitle/subtitlefonts.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <cmath>

namespace vistarel::app {

namespace {

QFont defaultSubtitleFont()
{
    // This font is both the field's font and the document's default, which every format without
    // its own family or size resolves against.
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(kSubtitleFontPixels);
    return font;
}

// The text colours the colour button offers.
const QList<QColor>& swatches()
{
    // Sixteen entries, which popUpColours lays out four to a row, giving a four by four grid;
    // built once on first use.
    static const QList<QColor> colours{
        Qt::white,           QColor(0xC0, 0xC0, 0xC0), QColor(0x80, 0x80, 0x80), Qt::black,
        QColor(0xFF, 0x3B, 0x30), QColor(0xFF, 0x95, 0x00), QColor(0xFF, 0xD6, 0x0A),
        QColor(0x34, 0xC7, 0x59), QColor(0x00, 0xC7, 0xBE), QColor(0x2E, 0x9F, 0xFC),
        QColor(0x00, 0x40, 0xDD), QColor(0xAF, 0x52, 0xDE), QColor(0xFF, 0x2D, 0x9A),
        QColor(0x8B, 0x45, 0x13), QColor(0x80, 0x00, 0x00), QColor(0x00, 0x60, 0x30)};
    return colours;
}

// The effective pixel size of a character format in the document.
int pixelSizeOf(const QTextCharFormat& format, const QTextDocument& document)
{
    // resolve fills properties the format leaves unset from the document default. If no pixel size
    // results, points are converted at 4/3, so 12 pt gives 16 px.
    const QFont font = format.font().resolve(document.defaultFont());
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return int(std::nearbyint(font.pointSizeF() * 4.0 / 3.0));
}

QPainterPath glyphOutline(const QGlyphRun& run)
{
    QPainterPath path;
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    // Each glyph's path is moved to its own position in the run; the loop stops at the shorter of
    // the two lists.
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
        path.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i]));
    return path;
}

// Upward it returns the first ladder entry above the size, downward the last entry below it, and a
// size past either end stays. Examples: 30 up gives 32, 30 down gives 28, 10 up gives 16, 96 up
// stays 96, 100 down gives 96.
int steppedSize(int pixels, int direction)
{
    const QList<int>& ladder = SubtitleEditor::sizeLadder();
    if (direction > 0) {
        for (int size : ladder)
            if (size > pixels)
                return size;
        return pixels;
    }
    for (auto it = ladder.rbegin(); it != ladder.rend(); ++it)
        if (*it < pixels)
            return *it;
    return pixels;
}

// A size in pixels replaces one in points, so the format has one size only.
void setPixelSize(QTextCharFormat& format, int pixels)
{
    format.clearProperty(QTextFormat::FontPointSize);
    format.setProperty(QTextFormat::FontPixelSize, pixels);
}

Qt::Alignment effectiveAlignment(const QTextBlock& block, const QTextDocument& document)
{
    const QTextBlockFormat format = block.blockFormat();
    // A block's own alignment wins; otherwise the document default applies, which the constructor
    // sets to centred.
    if (format.hasProperty(QTextFormat::BlockAlignment))
        return format.alignment();
    return document.defaultTextOption().alignment();
}

} // namespace

SubtitleTextEdit::SubtitleTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("AdvRichEditorStep2Subtitle"));
}

void SubtitleTextEdit::focusOutEvent(QFocusEvent* event)
{
    // The base handling runs first, so focus has left before listeners react to focusLost.
    QTextEdit::focusOutEvent(event);
    emit focusLost();
}

void SubtitleTextEdit::insertFromMimeData(const QMimeData* source)
{
    // Text without HTML takes the normal path unchanged.
    if (!source->hasHtml()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    QTextDocument pasted;
    // Sizes and families the HTML leaves unset resolve against the same default as this field.
    pasted.setDefaultFont(document()->defaultFont());
    pasted.setHtml(source->html());
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    for (QTextBlock block = pasted.begin(); block.isValid(); block = block.next()) {
        // The first pasted block continues the block at the cursor; each later one opens a new
        // block that carries only the alignment.
        if (block != pasted.begin()) {
            QTextBlockFormat format;
            if (block.blockFormat().hasProperty(QTextFormat::BlockAlignment))
                format.setAlignment(block.blockFormat().alignment());
            cursor.insertBlock(format);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QString text = it.fragment().text();
            // Images and other embedded objects appear in the text as this character, so removing
            // it drops them while keeping their surrounding text.
            text.remove(QChar::ObjectReplacementCharacter);
            cursor.insertText(text, it.fragment().charFormat());
        }
    }
    // The whole paste becomes one undo step.
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void SubtitleTextEdit::paintEvent(QPaintEvent* event)
{
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    // The viewport shows the document shifted by the scroll bars, so painting in document
    // coordinates needs the same shift.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const QTextDocument& doc = *document();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QPointF blockOrigin = doc.documentLayout()->blockBoundingRect(block).topLeft();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            QFont font = format.font().resolve(doc.defaultFont());
            // The outline width is computed from the effective size in pixels, even when the
            // format gives the size in points.
            font.setPixelSize(pixelSizeOf(format, doc));
            const qreal outline = subtitle::boldOutlineWidth(font);
            // A zero or negative width means this fragment gets no outline.
            if (outline <= 0)
                continue;
            // Text without its own colour uses the palette's text colour, which the constructor
            // sets to white.
            const QColor colour = format.hasProperty(QTextFormat::ForegroundBrush)
                                      ? format.foreground().color()
                                      : palette().color(QPalette::Text);
            const QPen pen(colour, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            // glyphRuns takes positions relative to the block, not the document.
            const int from = fragment.position() - block.position();
            for (const QGlyphRun& run : block.layout()->glyphRuns(from, fragment.length()))
                painter.strokePath(glyphOutline(run).translated(blockOrigin), pen);
        }
    }
}

SubtitleEditor::SubtitleEditor(QWidget* parent)
    : QWidget(parent)
    , m_edit(new SubtitleTextEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* bar = new QWidget(this);
    buildToolbar(bar);
    layout->addWidget(bar);
    layout->addWidget(m_edit, 1);

    m_edit->setAcceptRichText(true);
    m_edit->setFont(defaultSubtitleFont());
    // pixelSizeOf and showCurrentFormat resolve against this document default, so it must match
    // the field's font.
    m_edit->document()->setDefaultFont(defaultSubtitleFont());
    QTextOption option = m_edit->document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    // Blocks without their own alignment appear centred, and the centre button shows as checked
    // for them.
    m_edit->document()->setDefaultTextOption(option);
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Base, colour::kEdit);
    pal.setColor(QPalette::Text, Qt::white);
    m_edit->setPalette(pal);
    m_edit->setStyleSheet(QStringLiteral("QTextEdit { background-color: #3F3F3F; color: white;"
                                         " border: 1px solid #4A4A4A; }"));
    connect(m_edit, &QTextEdit::currentCharFormatChanged, this, &SubtitleEditor::showCurrentFormat);
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, &SubtitleEditor::showCurrentFormat);
    // Called once so the buttons match the empty field before any cursor move.
    showCurrentFormat();
}

QToolButton* SubtitleEditor::addButton(const char* name, const QIcon& icon, bool checkable)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(icon);
    button->setIconSize(QSize(18, 18));
    button->setFixedSize(28, 26);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    // Clicking a button leaves keyboard focus, and with it the selection, in the text field.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void SubtitleEditor::buildToolbar(QWidget* bar)
{
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_bold = addButton("ToolButtonStep2SubtitleBold", toolIcon(ToolIcon::Bold), true);
    m_italic = addButton("ToolButtonStep2SubtitleItalic", toolIcon(ToolIcon::Italic), true);
    m_underline = addButton("ToolButtonStep2SubtitleUnderline", toolIcon(ToolIcon::Underline), true);
    m_strike = addButton("ToolButtonStep2SubtitleStrikeout", toolIcon(ToolIcon::Strikeout), true);
    m_colour = addButton("ToolButtonStep2SubtitleColor", toolIcon(ToolIcon::Colour), false);
    m_alignLeft = addButton("ToolButtonStep2SubtitleAlignLeft", toolIcon(ToolIcon::AlignLeft), true);
    m_alignCenter =
        addButton("ToolButtonStep2SubtitleAlignCenter", toolIcon(ToolIcon::AlignCenter), true);
    m_alignRight = addButton("ToolButtonStep2SubtitleAlignRight", toolIcon(ToolIcon::AlignRight), true);
    QToolButton* smaller =
        addButton("ToolButtonStep2SubtitleFontSmaller", toolIcon(ToolIcon::FontSmaller), false);
    QToolButton* larger =
        addButton("ToolButtonStep2SubtitleFontLarger", toolIcon(ToolIcon::FontLarger), false);
    for (QToolButton* b : {m_bold, m_italic, m_underline, m_strike})
        row->addWidget(b);
    row->addSpacing(6);
    row->addWidget(m_colour);
    row->addSpacing(6);
    for (QToolButton* b : {m_alignLeft, m_alignCenter, m_alignRight})
        row->addWidget(b);
    row->addSpacing(6);
    row->addWidget(smaller);
    row->addWidget(larger);
    row->addStretch(1);
    bar->setStyleSheet(QStringLiteral(
        "QToolButton { border: 1px solid transparent; background: transparent; }"
        "QToolButton:hover { border-color: #2E9FFC; }"
        "QToolButton:checked { background: #2E9FFC; }"));

    // clicked passes the button's new checked state, so one click both toggles the button and sets
    // or clears the style.
    connect(m_bold, &QToolButton::clicked, this, &SubtitleEditor::setBold);
    connect(m_italic, &QToolButton::clicked, this, &SubtitleEditor::setItalic);
    connect(m_underline, &QToolButton::clicked, this, &SubtitleEditor::setUnderline);
    connect(m_strike, &QToolButton::clicked, this, &SubtitleEditor::setStrikeOut);
    connect(m_colour, &QToolButton::clicked, this, &SubtitleEditor::popUpColours);
    connect(m_alignLeft, &QToolButton::clicked, this, [this] { setAlignment(Qt::AlignLeft); });
    connect(m_alignCenter, &QToolButton::clicked, this, [this] { setAlignment(Qt::AlignHCenter); });
    connect(m_alignRight, &QToolButton::clicked, this, [this] { setAlignment(Qt::AlignRight); });
    connect(smaller, &QToolButton::clicked, this, &SubtitleEditor::shrinkFont);
    connect(larger, &QToolButton::clicked, this, &SubtitleEditor::growFont);
}

const QList<int>& SubtitleEditor::sizeLadder()
{
    // The list must stay ascending, because steppedSize scans it forward for larger sizes and
    // backward for smaller ones.
    static const QList<int> ladder{16, 20, 24, 28, 32, 37, 42, 48, 56, 64, 74, 86, 96};
    return ladder;
}

void SubtitleEditor::mergeFormat(const QTextCharFormat& format)
{
    QTextCursor cursor = m_edit->textCursor();
    // With a selection the format goes onto the selected text. It is also merged into the current
    // format, so text typed next uses it as well.
    if (cursor.hasSelection())
        cursor.mergeCharFormat(format);
    m_edit->mergeCurrentCharFormat(format);
    showCurrentFormat();
}

void SubtitleEditor::setBold(bool on)
{
    QTextCharFormat f;
    // Unchecking sets the normal weight explicitly rather than leaving the weight unset.
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(f);
}

void SubtitleEditor::setItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeFormat(f);
}

void SubtitleEditor::setUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeFormat(f);
}

void SubtitleEditor::setStrikeOut(bool on)
{
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    mergeFormat(f);
}

void SubtitleEditor::setTextColour(const QColor& colour)
{
    QTextCharFormat f;
    f.setForeground(colour);
    mergeFormat(f);
}

void SubtitleEditor::setAlignment(Qt::Alignment alignment)
{
    QTextBlockFormat f;
    f.setAlignment(alignment);
    // Only alignment changes, in every block the selection touches; other block properties stay.
    m_edit->textCursor().mergeBlockFormat(f);
    showCurrentFormat();
}

void SubtitleEditor::growFont()
{
    stepFont(+1);
}

void SubtitleEditor::shrinkFont()
{
    stepFont(-1);
}

// Every stretch of the selection steps from its own size, so mixed sizes keep their
// relation.
void SubtitleEditor::stepFont(int direction)
{
    QTextDocument& doc = *document();
    QTextCursor cursor = m_edit->textCursor();
    // With no selection, the stepped size applies only to text typed next.
    if (!cursor.hasSelection()) {
        QTextCharFormat f = m_edit->currentCharFormat();
        setPixelSize(f, steppedSize(pixelSizeOf(f, doc), direction));
        m_edit->setCurrentCharFormat(f);
        return;
    }
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    struct Part
    {
        int from;
        int to;
        QTextCharFormat format;
    };
    QList<Part> parts;
    // All ranges are collected before any change, because setting formats can split or merge
    // fragments and would disturb this walk.
    for (QTextBlock b = doc.findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // Each fragment is clipped to the selection: a selection from 5 to 12 over a fragment
            // from 0 to 8 gives the range 5 to 8.
            const int from = std::max(fr.position(), start);
            const int to = std::min(fr.position() + fr.length(), end);
            if (from >= to)
                continue;
            QTextCharFormat format = fr.charFormat();
            setPixelSize(format, steppedSize(pixelSizeOf(format, doc), direction));
            parts.append({from, to, format});
        }
    }
    // All the size changes form one undo step.
    cursor.beginEditBlock();
    for (const Part& part : parts) {
        QTextCursor range(&doc);
        range.setPosition(part.from);
        range.setPosition(part.to, QTextCursor::KeepAnchor);
        // The fragment's whole format is written back with only the size changed, so its other
        // properties stay.
        range.setCharFormat(part.format);
    }
    cursor.endEditBlock();
}

void SubtitleEditor::showCurrentFormat()
{
    const QFont font = m_edit->currentCharFormat().font().resolve(document()->defaultFont());
    m_bold->setChecked(font.bold());
    m_italic->setChecked(font.italic());
    // Underline is checked when either the format itself or the resolved font has it.
    m_underline->setChecked(m_edit->currentCharFormat().fontUnderline() || font.underline());
    m_strike->setChecked(font.strikeOut());
    const Qt::Alignment a = effectiveAlignment(m_edit->textCursor().block(), *document());
    // Left is checked when no centre, right or justify flag is set. A justified block checks none
    // of the three buttons.
    m_alignLeft->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)));
    m_alignCenter->setChecked(a & Qt::AlignHCenter);
    m_alignRight->setChecked((a & Qt::AlignRight) && !(a & Qt::AlignJustify));
}

void SubtitleEditor::popUpColours()
{
    // The menu lives on the stack and exec blocks, so the lambdas' reference to it is valid while
    // a swatch can be clicked. The grid and swatches are destroyed with the menu.
    QMenu menu(this);
    auto* grid = new QWidget(&menu);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    const QList<QColor>& colours = swatches();
    for (qsizetype i = 0; i < colours.size(); ++i) {
        auto* swatch = new QToolButton(grid);
        swatch->setFixedSize(22, 22);
        swatch->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid #4A4A4A; }"
                                             "QToolButton:hover { border: 2px solid white; }")
                                  .arg(colours[i].name()));
        const QColor c = colours[i];
        connect(swatch, &QToolButton::clicked, &menu, [this, c, &menu] {
            setTextColour(c);
            menu.close();
        });
        // Index i goes to row i / 4 and column i % 4; the fifth colour (i = 4) starts the second
        // row.
        layout->addWidget(swatch, int(i / 4), int(i % 4));
    }
    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(grid);
    menu.addAction(action);
    // The menu opens at the colour button's bottom-left corner.
    menu.exec(m_colour->mapToGlobal(QPoint(0, m_colour->height())));
}

QString SubtitleEditor::rtf() const
{
    return subtitle::documentToRtf(*document());
}

QString SubtitleEditor::plainText() const
{
    return document()->toPlainText();
}

QByteArray SubtitleEditor::saveSnapshot() const
{
    // The HTML is stored as UTF-8, which loadSnapshot decodes back.
    return document()->toHtml().toUtf8();
}

void SubtitleEditor::loadSnapshot(const QByteArray& snapshot)
{
    // Clearing first means an empty snapshot leaves an empty field.
    m_edit->clear();
    if (!snapshot.isEmpty())
        m_edit->setHtml(QString::fromUtf8(snapshot));
    // A snapshot may carry a page colour; the field keeps its own.
    QTextFrame* root = document()->rootFrame();
    QTextFrameFormat frame = root->frameFormat();
    if (frame.hasProperty(QTextFormat::BackgroundBrush)) {
        frame.clearBackground();
        root->setFrameFormat(frame);
    }
    // Typing goes on after the text, in its last format.
    m_edit->moveCursor(QTextCursor::End);
    showCurrentFormat();
}

void SubtitleEditor::insertPlainSubtitle(const QString& text, const QString& font, double points,
                                         std::uint32_t colour)
{
    const QTextCharFormat saved = m_edit->currentCharFormat();
    QTextCharFormat f;
    if (!font.isEmpty())
        f.setFontFamilies(QStringList{font});
    // Points become pixels at 4/3: 12 points give 16 pixels.
    setPixelSize(f, int(std::nearbyint(points * 4.0 / 3.0)));
    // The lowest byte is red, the next green and the third blue, so 0x0000FF gives pure red.
    f.setForeground(QColor(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF)));
    f.setFontWeight(QFont::Bold);
    // A separate cursor appends at the end without moving the field's own cursor or selection.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text, f);
    // The field's current format is restored so later typing does not take on the inserted format.
    m_edit->setCurrentCharFormat(saved);
}

QColor SubtitleEditor::backgroundColour() const
{
    // The palette's base colour is the one set in the constructor.
    return m_edit->palette().color(QPalette::Base);
}

} // namespace vistarel::app

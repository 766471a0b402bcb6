/*
 * Builds the about overlay: a logo with title and version captions, a licence text, a grid with
 * one key label and one command label for each entry of WindowShortcuts::table(), a drop note and
 * a close button. The constructor creates the labels without default text and connects the
 * window's languageChanged signal to composeTexts, which fills every label from the current
 * language's messages. The grid rows and composeTexts both walk the same table, so m_keys[row] and
 * m_commands[row] always belong to table[row]. toggle shows the panel in front or hides it, and
 * Escape also hides it.
 */
#include "app/aboutpanel.h"

#include "app/artwork.h"
#include "app/formmain.h"
#include "app/formtranslator.h"
#include "app/shortcuts.h"
#include "app/style.h"
#include "app/widgets.h"
#include "lang/messagelist.h"
#include "project/version.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace vistarel::app {

namespace {

// Edge of the logo in layout pixels; the pixmap behind it is drawn at twice this size.
constexpr int kLogoSize = 40;

// Creates a caption label with no text of its own; composeTexts sets it later. Word wrap lets a
// long translation grow downward instead of widening the label.
QLabel* composedLabel(const QString& name, int pixelSize, QFont::Weight weight,
                      const QColor& colour, QWidget* parent)
{
    QLabel* label = makeLabel(name, QString(), pixelSize, weight, colour, parent);
    markProgramTexts(label, {QStringLiteral("Caption")});
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// "1.001 (1.0.0.1)": the title bar's form and all four numbers.
QString versionNumbers()
{
    // versionText gives the short form, and the four fields of the same VersionNumbers follow it
    // in brackets.
    const project::VersionNumbers v = project::programVersion();
    return project::versionText(v) +
           QStringLiteral(" (%1.%2.%3.%4)").arg(v.major).arg(v.minor).arg(v.release).arg(v.build);
}

} // namespace

// The panel is 520 by 420 with the main window as parent, and it keeps a reference to that window
// so composeTexts can read its messages.
AboutPanel::AboutPanel(TFormMain& window)
    : OverlayPanel(QStringLiteral("RzPanelAbout"), {520, 420}, colour::kPanel, &window)
    , m_window(window)
    , m_title(composedLabel(QStringLiteral("LabelAboutTitle"), 22, QFont::Light, Qt::white, this))
    , m_version(composedLabel(QStringLiteral("LabelAboutVersion"), 13, QFont::Normal,
                              colour::kDimText, this))
    , m_licence(composedLabel(QStringLiteral("LabelAboutLicence"), 13, QFont::Normal,
                              QColor(0xDD, 0xDD, 0xDD), this))
    , m_shortcutsHeading(composedLabel(QStringLiteral("LabelAboutShortcuts"), 11, QFont::DemiBold,
                                       colour::kDimText, this))
    , m_dropNote(composedLabel(QStringLiteral("LabelAboutDrop"), 12, QFont::Normal,
                               colour::kDimText, this))
    , m_close(makeButton(QStringLiteral("RzBmpButtonAboutClose"), QStringLiteral("Schließen"),
                         "primary", this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 20);
    layout->setSpacing(0);

    auto* head = new QHBoxLayout;
    head->setSpacing(14);
    auto* logo = new QLabel(this);
    // Drawn at twice the size, so it stays sharp on dense screens.
    logo->setPixmap(QPixmap::fromImage(logoImage(2 * kLogoSize)));
    // The fixed size together with scaled contents shrinks the 80-pixel image into 40 layout
    // pixels.
    logo->setFixedSize(kLogoSize, kLogoSize);
    logo->setScaledContents(true);
    head->addWidget(logo, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(m_title);
    names->addWidget(m_version);
    head->addLayout(names, 1);
    layout->addLayout(head);
    layout->addSpacing(16);
    layout->addWidget(m_licence);
    layout->addSpacing(18);

    // The heading gets 1.2 pixels of extra space between its letters, which suits the upper-case
    // text that composeTexts puts into it.
    QFont spaced = m_shortcutsHeading->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    m_shortcutsHeading->setFont(spaced);
    layout->addWidget(m_shortcutsHeading);
    layout->addSpacing(8);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(6);
    // Column 1 takes all spare width, so the key column stays as narrow as its widest key text.
    grid->setColumnStretch(1, 1);
    // Appends exactly one key label and one command label for each row of the table. composeTexts
    // indexes both lists by the table's rows, so the table has to keep this size for as long as
    // the panel exists.
    for (int row = 0; row < WindowShortcuts::table().size(); ++row) {
        m_keys << makeLabel(QString(), QString(), 13, QFont::DemiBold, colour::kAccent, this);
        m_commands << makeLabel(QString(), QString(), 13, QFont::Normal, Qt::white, this);
        for (QLabel* label : {m_keys.last(), m_commands.last()})
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(m_keys.last(), row, 0);
        grid->addWidget(m_commands.last(), row, 1);
    }
    layout->addLayout(grid);
    layout->addSpacing(14);
    layout->addWidget(m_dropNote);
    // The stretch pushes the close button down to the bottom edge whatever the height of the
    // texts.
    layout->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_close->setMinimumWidth(120);
    bottom->addWidget(m_close);
    layout->addLayout(bottom);

    connect(m_close, &QAbstractButton::clicked, this, &QWidget::hide);
    // Every language change rewrites all texts. This is also the only shown place where
    // composeTexts runs.
    connect(&window, &TFormMain::languageChanged, this, &AboutPanel::composeTexts);
}

void AboutPanel::toggle()
{
    // The same call opens a hidden panel and closes an open one.
    if (isVisible()) {
        hide();
        return;
    }
    showInFront();
    // Focus on the close button sends key presses into the panel. The button does not handle
    // Escape, so Escape reaches keyPressEvent.
    m_close->setFocus();
}

void AboutPanel::keyPressEvent(QKeyEvent* event)
{
    // Escape hides the panel. Every other key goes to OverlayPanel unchanged.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    OverlayPanel::keyPressEvent(event);
}

void AboutPanel::composeTexts()
{
    const lang::MessageList& messages = m_window.messages();
    m_title->setText(messages.message(150));
    m_version->setText(m_window.str(14) + u' ' + versionNumbers());
    m_licence->setText(messages.message(151));
    // The heading is upper-cased here, so the message itself can stay in normal case.
    m_shortcutsHeading->setText(messages.message(152).toUpper());
    const QList<WindowShortcut>& table = WindowShortcuts::table();
    // Each row shows the key text that keysText builds from that entry's keys, and the message
    // chosen by that entry's messageId.
    for (qsizetype row = 0; row < table.size(); ++row) {
        m_keys[row]->setText(WindowShortcuts::keysText(table[row].keys));
        m_commands[row]->setText(messages.message(table[row].messageId));
    }
    m_dropNote->setText(messages.message(159));
}

} // namespace vistarel::app

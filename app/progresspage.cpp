/*
 * Builds the progress page and keeps its three texts in step with the current language. The state
 * line, the button caption and the heading are held as message ids. showTexts re-reads them from
 * the form's message list whenever an id changes or the language changes. The heading falls back
 * to the caption the translator last gave the label when no heading message is set.
 */
#include "app/progresspage.h"

#include "app/formmain.h"
#include "app/formtranslator.h"
#include "app/progressring.h"
#include "app/style.h"
#include "app/widgets.h"
#include "lang/messagelist.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vistarel::app {

ProgressPage::ProgressPage(TFormMain& form)
    : QWidget(&form)
    , m_form(form)
    , m_heading(makeLabel(QStringLiteral("LabelProgressTitle"),
                          QStringLiteral("Slideshow wird erstellt..."), 20, QFont::Light, Qt::white,
                          this))
    , m_ring(new ProgressRing(this))
    , m_state(makeLabel(QStringLiteral("LabelProgressState"), QString(), 15, QFont::Normal,
                        colour::kAccent, this))
    , m_button(makeButton(QStringLiteral("RzBmpButtonProgressCancel"), QStringLiteral("Abbrechen"),
                          "secondary", this))
{
    setObjectName(QStringLiteral("RzPanelProgress"));
    markProgramTexts(m_state, {QStringLiteral("Caption")}); // Str57..Str60
    m_state->setAlignment(Qt::AlignCenter);
    m_button->setFixedSize(120, 41);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 12, 24, 10);
    layout->setSpacing(16);
    layout->addWidget(m_heading);
    layout->addWidget(m_ring, 1);
    layout->addWidget(m_state);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_button);
    bottom->addStretch(1);
    layout->addLayout(bottom);

    connect(m_button, &QAbstractButton::clicked, this, &ProgressPage::buttonClicked);
    // Both start as the built caption, so the first language change can tell a translated caption
    // from the text that showTexts last wrote.
    m_captionHeading = m_heading->text();
    m_shownHeading = m_captionHeading;
    connect(&form, &TFormMain::languageChanged, this, [this] {
        // The translator has just given the heading its caption (unless the file lacks
        // it): that is the text while a render runs.
        if (m_heading->text() != m_shownHeading)
            m_captionHeading = m_heading->text();
        showTexts();
    });
}

void ProgressPage::setProgress(int percent)
{
    m_ring->setValue(percent);
}

void ProgressPage::setStateMessage(int id)
{
    m_stateId = id;
    showTexts();
}

void ProgressPage::setButtonMessage(int id)
{
    m_buttonId = id;
    showTexts();
}

void ProgressPage::setHeadingMessage(int id)
{
    m_headingId = id;
    showTexts();
}

QString ProgressPage::headingText() const
{
    return m_heading->text();
}

QString ProgressPage::stateText() const
{
    return m_state->text();
}

QString ProgressPage::buttonText() const
{
    return m_button->text();
}

void ProgressPage::showTexts()
{
    // message(), not str(): the state of a cancelled job is a message past the first 75.
    m_state->setText(m_stateId > 0 ? m_form.messages().message(m_stateId) : QString());
    m_button->setText(m_form.messages().message(m_buttonId));
    // Id 0 restores the stored caption rather than an empty text, unlike the state line. So a
    // render started after an earlier one ended shows the caption again.
    m_shownHeading = m_headingId > 0 ? m_form.messages().message(m_headingId) : m_captionHeading;
    m_heading->setText(m_shownHeading);
}

} // namespace vistarel::app

/*
 * Builds the auto-effects overlay and answers what its caller needs when applying: the chosen
 * target, the duration position, whether motion is wanted, and a random pick among the ticked
 * effects. SyncAutoEffectNames has to fill the tick list from the transition list before
 * PickAutoEffect can return anything but -1, and the positions it returns are positions in that
 * list. The two links are not part of the layout. placeLinks moves them by hand under the list
 * after each resize and each show, into the 22 pixels kept free below it. Apply and Cancel only
 * emit applyClicked and cancelClicked.
 */
#include "app/autoeffectspanel.h"

#include "app/formtranslator.h"
#include "app/style.h"
#include "app/widgets.h"
#include "project/optionlists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace vistarel::app {

namespace {

// Horizontal gap in pixels between the two links.
constexpr int kLinkGap = 20;
// Colour for the question labels, dimmer than the white field labels.
const QColor kInfoText(0xDD, 0xDD, 0xDD);

} // namespace

AutoEffectsPanel::AutoEffectsPanel(QWidget* parent)
    : OverlayPanel(QStringLiteral("RzPanelAutoEffects"), {460, 572}, colour::kPanel, parent)
    , m_target(new QComboBox(this))
    , m_names(new QListWidget(this))
    , m_duration(new QComboBox(this))
    , m_motion(new QCheckBox(QStringLiteral("Bilder automatisch bewegen"), this))
    , m_selectAll(makeLink(QStringLiteral("LabelAutoEffectsSelectAll"),
                           QStringLiteral("Alle aktivieren"), this))
    , m_selectNone(makeLink(QStringLiteral("LabelAutoEffectsSelectNone"),
                            QStringLiteral("Alle deaktivieren"), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(8);
    layout->addWidget(makeLabel(QStringLiteral("LabelAutoEffectsTitle"),
                                QStringLiteral("Automatische Effekte"), 18, QFont::Normal,
                                Qt::white, this));
    layout->addWidget(makeLabel(QStringLiteral("LabelAutoEffectsQuestion"),
                                QStringLiteral("Für welche Slides sollen automatische Effekte "
                                               "erstellt werden?"),
                                13, QFont::Normal, kInfoText, this));
    auto* forRow = new QHBoxLayout;
    forRow->addWidget(makeLabel(QStringLiteral("LabelAutoEffectsFor"),
                                QStringLiteral("Effekte erstellen für:"), 13, QFont::Normal,
                                Qt::white, this));
    m_target->setObjectName(QStringLiteral("ElComboBoxAutoEffectsFor"));
    // The order of these entries matters: target() maps position 1 and position 2, and treats any
    // other position as all slides.
    m_target->addItems({QStringLiteral("alle Slides"), QStringLiteral("Slides ohne Effekt"),
                        QStringLiteral("der aktuelle Slide")});
    m_target->setMinimumWidth(200);
    forRow->addWidget(m_target, 1);
    layout->addLayout(forRow);
    layout->addSpacing(6);
    layout->addWidget(makeLabel(QStringLiteral("LabelAutoEffectsNames"),
                                QStringLiteral("Welche Effekte sollen verwendet werden?"), 13,
                                QFont::Normal, kInfoText, this));
    m_names->setObjectName(QStringLiteral("RzCheckListAutoEffectsNames"));
    // The entries are copies of the transition list's texts.
    markProgramTexts(m_names, {QStringLiteral("Items")});
    layout->addWidget(m_names, 1);
    layout->addSpacing(22); // room for the two links
    layout->addWidget(makeLabel(QStringLiteral("LabelAutoEffectsDurationQuestion"),
                                QStringLiteral("Welche Effektdauer soll gesetzt werden?"), 13,
                                QFont::Normal, kInfoText, this));
    auto* durationRow = new QHBoxLayout;
    durationRow->addWidget(makeLabel(QStringLiteral("LabelAutoEffectsDuration"),
                                     QStringLiteral("Effektdauer in Sekunden:"), 13, QFont::Normal,
                                     Qt::white, this));
    m_duration->setObjectName(QStringLiteral("ElComboBoxAutoEffectsDuration"));
    m_duration->addItems(project::transitionDurationEntries());
    // The list starts at the default duration position.
    m_duration->setCurrentIndex(project::kDefaultTransitionDurationPosition);
    m_duration->setMinimumWidth(90);
    durationRow->addWidget(m_duration);
    durationRow->addStretch(1);
    layout->addLayout(durationRow);
    m_motion->setObjectName(QStringLiteral("CheckBoxAutoEffectsMotion"));
    layout->addWidget(m_motion);
    layout->addSpacing(6);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QAbstractButton* apply = makeButton(QStringLiteral("RzBmpButtonAutoEffectsApply"),
                                        QStringLiteral("Übernehmen"), "primary", this);
    QAbstractButton* cancel = makeButton(QStringLiteral("RzBmpButtonAutoEffectsCancel"),
                                         QStringLiteral("Abbrechen"), "secondary", this);
    for (QAbstractButton* b : {apply, cancel}) {
        b->setMinimumWidth(120);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // The links tick or untick every entry in one step.
    connect(m_selectAll, &ClickLabel::clicked, this, [this] { setAllTicked(true); });
    connect(m_selectNone, &ClickLabel::clicked, this, [this] { setAllTicked(false); });
    connect(apply, &QAbstractButton::clicked, this, &AutoEffectsPanel::applyClicked);
    connect(cancel, &QAbstractButton::clicked, this, &AutoEffectsPanel::cancelClicked);
}

void AutoEffectsPanel::SyncAutoEffectNames(const QListWidget& transitions)
{
    // The lists are compared only by count. When the counts match, the ticks stay with their
    // positions and only texts that differ are rewritten. When the counts differ, the list is
    // rebuilt and every earlier tick is lost. Example: 10 entries growing to 12 gives 12 entries,
    // all ticked.
    if (m_names->count() == transitions.count()) {
        for (int i = 0; i < transitions.count(); ++i)
            if (m_names->item(i)->text() != transitions.item(i)->text())
                m_names->item(i)->setText(transitions.item(i)->text());
        return;
    }
    m_names->clear();
    for (int i = 0; i < transitions.count(); ++i) {
        auto* item = new QListWidgetItem(transitions.item(i)->text(), m_names);
        // With ItemIsUserCheckable and no ItemIsEditable, a click toggles the tick but the text
        // cannot be edited.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

void AutoEffectsPanel::setAllTicked(bool ticked)
{
    for (int i = 0; i < m_names->count(); ++i)
        m_names->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool AutoEffectsPanel::withMotion() const
{
    return m_motion->isChecked();
}

int AutoEffectsPanel::CountTickedEffects() const
{
    int count = 0;
    for (int i = 0; i < m_names->count(); ++i)
        if (m_names->item(i)->checkState() == Qt::Checked)
            ++count;
    return count;
}

int AutoEffectsPanel::PickAutoEffect(std::mt19937& generator) const
{
    const int ticked = CountTickedEffects();
    if (ticked == 0)
        return -1;
    // r says which ticked entry to take, counting among ticked entries only. The loop skips
    // unticked rows and counts r down at each ticked one. Example: ticks at 1, 4 and 6 with r = 2
    // return 6.
    int r = std::uniform_int_distribution<int>(0, ticked - 1)(generator);
    for (int i = 0; i < m_names->count(); ++i) {
        if (m_names->item(i)->checkState() != Qt::Checked)
            continue;
        if (r == 0)
            return i;
        --r;
    }
    return -1;
}

project::AutoEffectTarget AutoEffectsPanel::target() const
{
    // Position 0, and -1 for an empty combo, both give AllSlides.
    switch (m_target->currentIndex()) {
    case 1:
        return project::AutoEffectTarget::SlidesWithoutEffect;
    case 2:
        return project::AutoEffectTarget::CurrentSlide;
    default:
        return project::AutoEffectTarget::AllSlides;
    }
}

int AutoEffectsPanel::durationPosition() const
{
    // Returns the position in the duration entries, not seconds; -1 when the combo is empty.
    return m_duration->currentIndex();
}

void AutoEffectsPanel::placeLinks()
{
    // adjustSize first, so the widths used below belong to the current language's texts.
    for (ClickLabel* link : {m_selectAll, m_selectNone})
        link->adjustSize();
    const QRect list = m_names->geometry();
    const int y = list.bottom() + 4;
    // QRect::right() is left + width − 1, so the +1 puts the link's right edge flush with the
    // list's. Example: list x 24, width 412, link width 100 gives x 336. A 90-wide "Alle
    // aktivieren" then goes to 336 − 20 − 90 = 226.
    m_selectNone->move(list.right() + 1 - m_selectNone->width(), y);
    m_selectAll->move(m_selectNone->x() - kLinkGap - m_selectAll->width(), y);
}

void AutoEffectsPanel::resizeEvent(QResizeEvent* event)
{
    OverlayPanel::resizeEvent(event);
    // The links follow the list's geometry, which changes with the panel's size.
    placeLinks();
}

void AutoEffectsPanel::showEvent(QShowEvent* event)
{
    OverlayPanel::showEvent(event);
    // The links are placed again on each show, since the texts may have changed while the panel
    // was hidden.
    placeLinks();
}

} // namespace vistarel::app

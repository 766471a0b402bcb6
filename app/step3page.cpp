/*
 * Builds step 3's page: the video resolution, the background music and its timing, the output
 * file, and an optional job file. The constructor builds each section, wires the controls, and
 * then records the settings shown as m_stored. Each user edit rebuilds OutputSettings from the
 * controls, compares it with m_stored, and pushes an OutputSettingsStep holding both onto the
 * history; typing into one field continues a single step until that field is left. Filling from
 * data runs under Filling, so combo changes then store nothing, and afterwards m_stored is reset.
 * The job switch and job path are not part of OutputSettings, so they never become undo steps.
 */
#include "app/step3page.h"

#include "app/desktop.h"
#include "app/edithistory.h"
#include "app/formmain.h"
#include "app/formtranslator.h"
#include "app/settingssteps.h"
#include "app/step1page.h"
#include "app/step3rules.h"
#include "app/step3timing.h"
#include "app/step3widgets.h"
#include "app/style.h"
#include "app/widgets.h"
#include "project/optionlists.h"
#include "render/export/musicgraph.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace vistarel::app {

namespace {

using project::kNoPosition;
using project::kYesPosition;
// Fixed widths and heights, in pixels, of the page's label column, combo boxes, size edits and
// music list.
constexpr int kLabelColumnWidth = 250;
constexpr int kComboWidth = 180;
constexpr int kSizeEditWidth = 64;
constexpr int kMusicListHeight = 96;

// Sets a flag for the lifetime of the object; filling the page is not a user edit.
class Filling
{
public:
    // std::exchange returns the flag's earlier value, so nested fillings restore correctly. For
    // example, resetForNewProject sets the flag to true, setJobFile inside it restores true rather
    // than false, and the outer Filling finally restores false.
    explicit Filling(bool& flag) : m_flag(flag), m_before(std::exchange(flag, true)) {}
    ~Filling() { m_flag = m_before; }
    // Copying is disabled, so only one object restores the flag.
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

private:
    bool& m_flag;
    bool m_before;
};

QComboBox* makeChoice(const QString& name, const QStringList& entries, int current, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(entries);
    // An index of -1 or one past the end leaves the box without a selection.
    box->setCurrentIndex(current);
    box->setFixedWidth(kComboWidth);
    return box;
}

QComboBox* makeYesNo(const QString& name, QWidget* parent)
{
    // Each yes/no choice starts at No.
    return makeChoice(name, project::yesNoEntries(), kNoPosition, parent);
}

QLineEdit* makeSizeEdit(const QString& name, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setFixedWidth(kSizeEditWidth);
    edit->setAlignment(Qt::AlignCenter);
    // Typed characters other than digits are discarded; at most four of them.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,4}")), edit));
    // The edits start disabled; only the user-defined resolution enables them.
    edit->setEnabled(false);
    return edit;
}

// A section: its title and question above a grid of labelled rows.
QGridLayout* addSection(QWidget* section, const QString& name, const QString& title,
                        const QString& question)
{
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(makeLabel(QStringLiteral("LabelStep3%1Title").arg(name), title, 17,
                                QFont::Light, Qt::white, section));
    column->addWidget(makeLabel(QStringLiteral("LabelStep3%1Question").arg(name), question,
                                kBaseFontPixels, QFont::Normal, colour::kDimText, section));
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 6, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->setColumnMinimumWidth(0, kLabelColumnWidth);
    // Column 0 keeps the label width and column 2 takes the spare width, so controls placed there,
    // such as the music list, widen with the page.
    grid->setColumnStretch(2, 1);
    column->addLayout(grid);
    return grid;
}

QLabel* rowLabel(const QString& name, const QString& text, QWidget* parent)
{
    return makeLabel(name, text, kBaseFontPixels, QFont::Normal, Qt::white, parent);
}

void retainSpaceWhenHidden(QWidget* widget)
{
    // A hidden widget keeps its space, so hiding the music controls or the job field does not
    // shift the rows around them.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace

Step3Page::Step3Page(TFormMain& form)
    : QWidget(&form)
    , m_form(form)
{
    setObjectName(QStringLiteral("RzPanelStep3"));
    m_musicDialog = new FileDialogTexts(QStringLiteral("OpenDialogMusic"),
                                        QStringLiteral("MP3-Datei(en) hinzufügen"),
                                        QStringLiteral("MP3-Dateien|*.mp3"), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 12, 24, 10);
    layout->setSpacing(14);
    layout->addWidget(buildResolution());
    layout->addWidget(buildMusic());
    auto* line = new QFrame(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background-color: #2E9FFC;"));
    layout->addWidget(line);
    layout->addWidget(buildOutput());
    layout->addWidget(buildTask());
    layout->addStretch(1);
    QLabel* hint = makeLabel(QStringLiteral("LabelStep3Hint"),
                             QStringLiteral("Klicken Sie \"Slideshow erstellen\", um die Slideshow "
                                            "nun zu rendern und als Videodatei abzuspeichern."),
                             kBaseFontPixels, QFont::Normal, colour::kAccent, this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addLayout(buildBottom());
    connectControls();
    // The music controls and the job field start hidden to match the initial No choices.
    applyMusicVisibility();
    applyTaskVisibility();
    // Starting point for undo: the first user edit is compared against the settings as built.
    m_stored = outputSettings();
}

QWidget* Step3Page::buildResolution()
{
    auto* section = new QWidget(this);
    QGridLayout* grid = addSection(section, QStringLiteral("Resolution"),
                                   QStringLiteral("Videoauflösung"),
                                   QStringLiteral("Legen Sie die Auflösung des Videos in Pixel fest."));
    QStringList entries;
    for (const ResolutionPreset& preset : kResolutionPresets)
        entries << QString::fromUtf8(preset.name);
    entries << QString::fromUtf8(kUserDefinedEntry);
    // Starts at position 3 with the texts 1920 and 1080; applyResolutionRule is not run here, so
    // the edits keep these texts until a position is chosen.
    m_resolution = makeChoice(QStringLiteral("ElComboBoxStep3Resolution"), entries, 3, section);
    m_width = makeSizeEdit(QStringLiteral("ElEditStep3ResolutionX"), QStringLiteral("1920"), section);
    m_height = makeSizeEdit(QStringLiteral("ElEditStep3ResolutionY"), QStringLiteral("1080"), section);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(m_resolution);
    row->addSpacing(8);
    row->addWidget(m_width);
    row->addWidget(new QLabel(QStringLiteral("x"), section));
    row->addWidget(m_height);
    row->addStretch(1);
    grid->addWidget(rowLabel(QStringLiteral("LabelStep3Resolution"),
                             QStringLiteral("Videoauflösung in Pixel:"), section), 0, 0);
    grid->addLayout(row, 0, 1, 1, 2);
    return section;
}

QWidget* Step3Page::buildMusic()
{
    auto* section = new QWidget(this);
    QGridLayout* grid = addSection(section, QStringLiteral("Music"), QStringLiteral("Hintergrundmusik"),
                                   QStringLiteral("Möchten Sie Musik (MP3) in die Slideshow integrieren?"));
    m_music = makeYesNo(QStringLiteral("ElComboBoxStep3Music"), section);
    m_musicList = new QListWidget(section);
    m_musicList->setObjectName(QStringLiteral("RzListBoxStep3Music"));
    // Several files can be selected at once, and the remove icon takes them all out.
    m_musicList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_musicList->setFixedHeight(kMusicListHeight);
    m_musicList->setStyleSheet(QStringLiteral("QListWidget::item { padding: 2px 6px; }"));
    markProgramTexts(m_musicList, {QStringLiteral("Items")}); // file paths
    m_musicAddLabel = rowLabel(QStringLiteral("LabelStep3MusicAdd"),
                               QStringLiteral("MP3-Dateien hinzufügen/entfernen:"), section);
    m_musicAdd = new MusicIcon(QStringLiteral("ImageStep3MusicAdd"), MusicIcon::Kind::Add,
                               QStringLiteral("Datei(en) hinzufügen"), section);
    m_musicRemove = new MusicIcon(QStringLiteral("ImageStep3MusicRemove"), MusicIcon::Kind::Remove,
                                  QStringLiteral("Markierte Datei(en) entfernen"), section);
    auto* icons = new QHBoxLayout;
    icons->setSpacing(6);
    icons->addWidget(m_musicAdd);
    icons->addWidget(m_musicRemove);
    icons->addStretch(1);
    m_repeat = makeYesNo(QStringLiteral("ElComboBoxStep3MusicRepeat"), section);
    for (QWidget* w : {static_cast<QWidget*>(m_musicList), static_cast<QWidget*>(m_musicAddLabel),
                       static_cast<QWidget*>(m_musicAdd), static_cast<QWidget*>(m_musicRemove)})
        retainSpaceWhenHidden(w);

    grid->addWidget(rowLabel(QStringLiteral("LabelStep3Music"),
                             QStringLiteral("Hintergrundmusik integrieren:"), section), 0, 0);
    grid->addWidget(m_music, 0, 1, Qt::AlignTop);
    // The list spans rows 0..2 of column 2; the stretch on row 2 lets it take that height beside
    // the label and the icons.
    grid->addWidget(m_musicList, 0, 2, 3, 1);
    grid->addWidget(m_musicAddLabel, 1, 0);
    grid->addLayout(icons, 1, 1);
    grid->setRowStretch(2, 1);
    auto* repeatQuestion = makeLabel(QStringLiteral("LabelStep3MusicRepeatQuestion"),
                                     QStringLiteral("Soll die Musik wiederholt abgespielt werden?"),
                                     kBaseFontPixels, QFont::Normal, colour::kDimText, section);
    grid->addWidget(repeatQuestion, 3, 0, 1, 3);
    grid->addWidget(rowLabel(QStringLiteral("LabelStep3MusicRepeat"),
                             QStringLiteral("Musikliste wiederholt abspielen:"), section), 4, 0);
    grid->addWidget(m_repeat, 4, 1);
    // Step3Timing adds its own rows to this grid, starting at row 5, below the repeat choice.
    m_timing = new Step3Timing(m_form, grid, 5, section);
    return section;
}

QWidget* Step3Page::buildOutput()
{
    auto* section = new QWidget(this);
    QGridLayout* grid = addSection(
        section, QStringLiteral("Output"), QStringLiteral("Videoausgabe"),
        QStringLiteral("Wählen Sie aus, unter welchem Dateinamen das Video gespeichert werden soll."));
    m_output = new FileNameEdit(QStringLiteral("ElFileNameEditStep3Output"),
                                QStringLiteral("Ausgabedatei speichern"),
                                QStringLiteral("MP4-Dateien|*.mp4"), section);
    grid->addWidget(rowLabel(QStringLiteral("LabelStep3Output"),
                             QStringLiteral("Ausgabedatei speichern:"), section), 0, 0);
    grid->addWidget(m_output, 0, 1, 1, 2);
    return section;
}

QWidget* Step3Page::buildTask()
{
    auto* section = new QWidget(this);
    QGridLayout* grid = addSection(section, QStringLiteral("Task"), QStringLiteral("Auftrag speichern"),
                                   QStringLiteral("Möchten Sie die vorgenommenen Einstellungen in "
                                                  "Form eines Vistarel-Auftrags speichern?"));
    m_task = makeYesNo(QStringLiteral("ElComboBoxStep3Task"), section);
    m_job = new FileNameEdit(QStringLiteral("ElFileNameEditStep3Task"),
                             QStringLiteral("Auftrag speichern"),
                             QStringLiteral("Vistarel-Aufträge|*.vrj"), section);
    retainSpaceWhenHidden(m_job);
    grid->addWidget(rowLabel(QStringLiteral("LabelStep3Task"),
                             QStringLiteral("Einstellungen speichern:"), section), 0, 0);
    grid->addWidget(m_task, 0, 1);
    grid->addWidget(m_job, 0, 2);
    return section;
}

QLayout* Step3Page::buildBottom()
{
    auto* bottom = new QHBoxLayout;
    m_back = makeButton(QStringLiteral("RzBmpButtonStep3Back"), QStringLiteral("Zurück"),
                        "secondary", this);
    m_back->setFixedSize(120, 41);
    m_render = new RenderButton(QStringLiteral("RzBmpButtonStep3Render"),
                                QStringLiteral("Slideshow erstellen"), this);
    bottom->addWidget(m_back);
    bottom->addStretch(1);
    bottom->addWidget(m_render);
    return bottom;
}

void Step3Page::connectControls()
{
    const auto onUserChoice = [this](QComboBox* box, std::function<void()> handler) {
        // currentIndexChanged is also emitted by setCurrentIndex, so changes made while filling
        // are ignored here; only a user's choice runs the handler.
        connect(box, &QComboBox::currentIndexChanged, this, [this, handler = std::move(handler)] {
            if (!m_filling)
                handler();
        });
    };
    onUserChoice(m_resolution, [this] { ElComboBoxStep3ResolutionChange(); });
    onUserChoice(m_music, [this] { ElComboBoxStep3MusicChange(); });
    onUserChoice(m_task, [this] { ElComboBoxStep3TaskChange(); });
    onUserChoice(m_repeat, [this] { storeEdit(); });
    // Typing in one field is one step until the field is left.
    const std::pair<QLineEdit*, TypedField> typed[] = {{m_width, TypedField::Width},
                                                       {m_height, TypedField::Height},
                                                       {m_output->lineEdit(), TypedField::Output}};
    for (const auto& [edit, field] : typed) {
        // textEdited fires only for the user's typing, not for setText, so filling or a preset
        // writing the edits is never stored as typing.
        connect(edit, &QLineEdit::textEdited, this, [this, field] { storeTyping(field); });
        connect(edit, &QLineEdit::editingFinished, this,
                [this] { m_typingField = TypedField::None; });
    }
    // Undo and redo bring back settings through setOutputSettings, which fills the page without
    // storing.
    connect(&m_form.history(), &EditHistory::outputSettingsRestored, this,
            &Step3Page::setOutputSettings);
    connect(m_timing, &Step3Timing::modeChosen, this, [this] { storeEdit(); });
    connect(m_output, &FileNameEdit::browseClicked, this, &Step3Page::ElFileNameEditStep3OutputBrowse);
    connect(m_job, &FileNameEdit::browseClicked, this, &Step3Page::ElFileNameEditStep3TaskBrowse);
    connect(m_musicAdd, &QAbstractButton::clicked, this, &Step3Page::ImageStep3MusicAddClick);
    connect(m_musicRemove, &QAbstractButton::clicked, this, &Step3Page::ImageStep3MusicRemoveClick);
    connect(m_back, &QAbstractButton::clicked, this, &Step3Page::backClicked);
    connect(m_render, &QAbstractButton::clicked, this, &Step3Page::renderClicked);
}

// ---- the user's actions ------------------------------------------------------------

// Every user edit of a stored setting is an undo step from the settings before it.
void Step3Page::storeEdit()
{
    storeStep(TypedField::None, Typing::NewStep);
}

void Step3Page::storeTyping(TypedField field)
{
    // For example, two edits to the width make one step, an edit to the height then makes a new
    // one, and a return to the width makes yet another.
    const Typing typing = field == m_typingField ? Typing::Continues : Typing::NewStep;
    m_typingField = field;
    storeStep(field, typing);
}

void Step3Page::storeStep(TypedField field, Typing typing)
{
    project::OutputSettings now = outputSettings();
    // No difference from m_stored pushes nothing.
    if (now == m_stored)
        return;
    m_form.history().push(
        new OutputSettingsStep(m_form.history(), m_stored, now, int(field), typing));
    // The settings stored now become the before-state of the next step.
    m_stored = std::move(now);
}

void Step3Page::ElComboBoxStep3ResolutionChange()
{
    // The rule runs first, so the preset's width and height are part of the stored settings.
    applyResolutionRule();
    storeEdit();
}

// Positions 0..6 write their preset into the edits; the user-defined position keeps
// the texts and is the only one whose edits can be typed into.
void Step3Page::applyResolutionRule()
{
    const int index = m_resolution->currentIndex();
    // Any other position, including the user-defined one, leaves the edit texts unchanged.
    if (index >= 0 && index < int(kResolutionPresets.size())) {
        m_width->setText(QString::number(kResolutionPresets[size_t(index)].width));
        m_height->setText(QString::number(kResolutionPresets[size_t(index)].height));
    }
    const bool typed = index == project::kUserDefinedResolution;
    m_width->setEnabled(typed);
    m_height->setEnabled(typed);
}

void Step3Page::ElComboBoxStep3MusicChange()
{
    applyMusicVisibility();
    storeEdit();
}

void Step3Page::applyMusicVisibility()
{
    const bool shown = m_music->currentIndex() == kYesPosition;
    for (QWidget* w : {static_cast<QWidget*>(m_musicList), static_cast<QWidget*>(m_musicAddLabel),
                       static_cast<QWidget*>(m_musicAdd), static_cast<QWidget*>(m_musicRemove)})
        w->setVisible(shown);
    // The timing always receives the current list and music choice after a visibility change.
    musicListChanged();
}

void Step3Page::musicListChanged()
{
    QStringList files;
    for (int row = 0; row < m_musicList->count(); ++row)
        files << m_musicList->item(row)->text();
    // The music counts as active only when Yes is chosen; the file list is passed along either
    // way.
    m_timing->setMusic(render::musicEntries(files), m_music->currentIndex() == kYesPosition);
}

void Step3Page::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The timing refreshes each time the page is shown.
    m_timing->refresh();
}

// The job switch is not project data: changing it leaves the changed flag alone.
void Step3Page::ElComboBoxStep3TaskChange()
{
    m_job->setText(prefilledJobFile(m_job->text(), m_form.saveDialogFileName(), m_output->text()));
    applyTaskVisibility();
}

void Step3Page::applyTaskVisibility()
{
    m_job->setVisible(m_task->currentIndex() == kYesPosition);
}

void Step3Page::ImageStep3MusicAddClick()
{
    // The first time, the folder step 1 shows: the music usually lies near the pictures.
    const QString folder =
        m_lastMusicFolder.isEmpty() ? m_form.step1()->currentFolder() : m_lastMusicFolder;
    const QStringList chosen =
        m_form.chooseFiles(m_musicDialog->request(FileDialogMode::OpenMany, folder));
    // A cancelled dialog adds nothing and pushes no step.
    if (chosen.isEmpty())
        return;
    // A file already in the list is added again: the list is a playing order.
    for (const QString& file : chosen)
        m_musicList->addItem(QFileInfo(file).absoluteFilePath());
    // The next add starts in the folder of the last file chosen.
    m_lastMusicFolder = QFileInfo(chosen.last()).absolutePath();
    musicListChanged();
    storeEdit();
}

void Step3Page::ImageStep3MusicRemoveClick()
{
    bool removed = false;
    // The loop walks backwards, so taking out a row does not shift the rows still to be checked.
    for (int row = m_musicList->count() - 1; row >= 0; --row) {
        if (m_musicList->item(row)->isSelected()) {
            delete m_musicList->takeItem(row);
            removed = true;
        }
    }
    // With nothing selected, nothing changes and no step is pushed.
    if (removed) {
        musicListChanged();
        storeEdit();
    }
}

void Step3Page::ElFileNameEditStep3OutputBrowse()
{
    const QStringList chosen = m_form.chooseFiles(m_output->request(FileDialogMode::Save));
    if (chosen.isEmpty())
        return;
    // A name that is the same as the current one after adding the default extension pushes no
    // step.
    const QString name = withDefaultExtension(chosen.first(), QStringLiteral(".mp4"));
    if (name == m_output->text())
        return;
    m_output->setText(name);
    storeEdit();
}

void Step3Page::ElFileNameEditStep3TaskBrowse()
{
    const QStringList chosen = m_form.chooseFiles(m_job->request(FileDialogMode::Save));
    // The job file is not part of the stored settings, so choosing it pushes no step.
    if (!chosen.isEmpty())
        m_job->setText(withDefaultExtension(chosen.first(), QStringLiteral(".vrj")));
}

// ---- filling from data ----------------------------------------------------------------

project::OutputSettings Step3Page::outputSettings() const
{
    // Snapshot of every undoable setting on the page; the job switch and job file are not
    // included.
    project::OutputSettings s;
    s.ResolutionIndex = m_resolution->currentIndex();
    s.ResolutionX = m_width->text();
    s.ResolutionY = m_height->text();
    s.MusicIndex = m_music->currentIndex();
    s.MusicRepeat = m_repeat->currentIndex();
    for (int row = 0; row < m_musicList->count(); ++row)
        s.MusicFiles << m_musicList->item(row)->text();
    s.OutputFile = m_output->text();
    s.MusicTiming = std::int32_t(m_timing->mode());
    return s;
}

// A position outside a list leaves it without a choice, as the file asked for.
void Step3Page::setOutputSettings(const project::OutputSettings& settings)
{
    Filling filling(m_filling);
    // Typing after this goes into a step of its own, not into one before it.
    m_typingField = TypedField::None;
    m_resolution->setCurrentIndex(settings.ResolutionIndex);
    m_width->setText(settings.ResolutionX);
    m_height->setText(settings.ResolutionY);
    // The edits are enabled from the index directly rather than through applyResolutionRule, so
    // the texts loaded from the file are not overwritten by a preset.
    const bool typed = settings.ResolutionIndex == project::kUserDefinedResolution;
    m_width->setEnabled(typed);
    m_height->setEnabled(typed);
    m_music->setCurrentIndex(settings.MusicIndex);
    m_repeat->setCurrentIndex(settings.MusicRepeat);
    m_musicList->clear();
    m_musicList->addItems(settings.MusicFiles);
    m_output->setText(settings.OutputFile);
    m_timing->setMode(project::timingModeOf(settings.MusicTiming));
    // A loaded project, or an undone step, may bring other music: the lengths follow it.
    applyMusicVisibility();
    // The filled settings become the new undo baseline, so filling is never seen as a user edit.
    m_stored = outputSettings();
}

QString Step3Page::outputFile() const
{
    return m_output->text();
}

QString Step3Page::jobFile() const
{
    return m_job->text();
}

bool Step3Page::saveJob() const
{
    return m_task->currentIndex() == kYesPosition;
}

void Step3Page::setJobFile(const QString& path, bool save)
{
    Filling filling(m_filling);
    m_job->setText(path);
    m_task->setCurrentIndex(save ? kYesPosition : kNoPosition);
    applyTaskVisibility();
}

void Step3Page::resetForNewProject(const QString& defaultOutput)
{
    Filling filling(m_filling);
    m_output->setText(defaultOutput);
    // Runs nested under this Filling; the flag stays set until this function returns.
    setJobFile(QString(), false);
    m_musicList->clear();
    m_music->setCurrentIndex(kNoPosition);
    m_repeat->setCurrentIndex(kNoPosition);
    m_timing->setMode(project::TimingMode::AsSet);
    applyMusicVisibility();
    // A new project starts its undo baseline from these reset values.
    m_stored = outputSettings();
}

void Step3Page::setRenderRunning(bool running)
{
    // While rendering, the page cannot be left and a second render cannot be started.
    m_back->setEnabled(!running);
    m_render->setEnabled(!running);
}

} // namespace vistarel::app

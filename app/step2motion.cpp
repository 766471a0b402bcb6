// Step 2: how a picture moves: the motion and strength lists on "Anzeige", the editor of
// its own first and last view, and the motion the preview plays.
#include "app/formmain.h"
#include "app/motioneditorpanel.h"
#include "app/previewplayer.h"
#include "app/step2page.h"
#include "app/step3page.h"
#include "app/widgets.h"
#include "app/windowhost.h"
#include "project/framesize.h"
#include "project/mediakind.h"
#include "project/optionlists.h"
#include "project/outputsettings.h"
#include "project/slidelist.h"
#include "render/export/timeline.h"
#include "render/motion/motionplan.h"
#include "render/picture/pictureloader.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace vistarel::app {

namespace {

using project::MotionKind;
using project::TMyImageInfo;

// The editor shows the picture at most this large; the views stay in its own pixels.
constexpr int kEditorPictureSide = 1024;

// Compares the list position with MotionKind::Custom, which relies on entry i of the motion list
// being MotionKind i.
bool isCustom(const QComboBox* list)
{
    return list->currentIndex() == int(MotionKind::Custom);
}

} // namespace

// Fills row and row + 1 of the grid in columns 0 to 2; the motion editor panel is created once
// here and reused for every slide.
void Step2Page::buildMotionControls(QGridLayout* grid, QWidget* page, int row)
{
    m_motion = makeList("ElComboBoxStep2Motion", project::motionEntries(), page);
    m_motionStrength =
        makeList("ElComboBoxStep2MotionStrength", project::motionStrengthEntries(), page);
    // Starts at the default strength before any slide has been shown.
    m_motionStrength->setCurrentIndex(project::kDefaultMotionStrengthPosition);
    m_motionViews = makeLink(QStringLiteral("LabelStep2MotionViews"),
                             QStringLiteral("Ansichten festlegen"), page);
    grid->addWidget(makeFieldLabel("LabelStep2Motion", QStringLiteral("Bewegung:"), page), row, 0);
    grid->addWidget(m_motion, row, 1);
    grid->addWidget(m_motionViews, row, 2, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(makeFieldLabel("LabelStep2MotionStrength", QStringLiteral("Stärke in Prozent:"),
                                   page),
                    row + 1, 0);
    grid->addWidget(m_motionStrength, row + 1, 1);
    m_motionEditor = new MotionEditorPanel(this);

    // activated fires only for the user's choices, so the setCurrentIndex calls in
    // showMotionSettings never store or preview anything.
    connect(m_motion, &QComboBox::activated, this, &Step2Page::motionChosen);
    // Stores first, so the preview plays the record's new strength.
    connect(m_motionStrength, &QComboBox::activated, this, [this] {
        StoreSlideSettings();
        ShowStep2Preview(false);
    });
    connect(m_motionViews, &ClickLabel::clicked, this, &Step2Page::openMotionEditor);
    connect(m_motionEditor, &MotionEditorPanel::applied, this, &Step2Page::motionViewsApplied);
}

void Step2Page::showMotionSettings(const TMyImageInfo* record)
{
    if (record) {
        // A stored motion the list has no entry for shows no selection and is kept.
        const bool listed = record->Motion >= 0 && record->Motion < m_motion->count();
        m_motion->setCurrentIndex(listed ? record->Motion : -1);
        // A stored strength outside the list, for example -1, shows the default position instead
        // of no selection.
        const int strength = record->MotionStrength;
        m_motionStrength->setCurrentIndex(strength >= 0 && strength < m_motionStrength->count()
                                              ? strength
                                              : project::kDefaultMotionStrengthPosition);
        // The views are kept on the page, because the editor and storeMotionSettings read them
        // from here and not from the record.
        m_motionStart = record->MotionStart;
        m_motionEnd = record->MotionEnd;
    } else {
        // Without a record the motion list shows position 0, which the controls below treat as no
        // motion, and the views are empty.
        m_motion->setCurrentIndex(0);
        m_motionStrength->setCurrentIndex(project::kDefaultMotionStrengthPosition);
        m_motionStart = {};
        m_motionEnd = {};
    }
    updateMotionControls();
}

// Clips keep their own motion; the strength means nothing without motion or for own views.
void Step2Page::updateMotionControls()
{
    const int c = currentSlide();
    // With no current slide (c < 0) nothing counts as a clip, and the controls follow the motion
    // list alone.
    const bool clip = c >= 0 && project::IsVideoFile(m_form.slides().fileName(c));
    m_motion->setEnabled(!clip);
    // Strength is enabled only for a picture whose motion is neither position 0 nor Custom.
    m_motionStrength->setEnabled(!clip && m_motion->currentIndex() > 0 && !isCustom(m_motion));
    m_motionViews->setVisible(!clip && isCustom(m_motion));
}

bool Step2Page::storeMotionSettings(TMyImageInfo& record)
{
    const int motion = m_motion->currentIndex();
    const int strength = m_motionStrength->currentIndex();
    bool changed = storeField(record.Motion, motion, motion);
    // |= does not short-circuit, so every field is stored even after an earlier one has reported a
    // change.
    changed |= storeField(record.MotionStrength, strength, strength);
    changed |= storeField(record.MotionStart, 0, m_motionStart);
    changed |= storeField(record.MotionEnd, 0, m_motionEnd);
    return changed;
}

void Step2Page::motionChosen()
{
    // Stores first, so the record already holds the chosen motion when the preview reads it.
    StoreSlideSettings();
    updateMotionControls();
    // Choosing Custom without both views opens the editor instead of previewing;
    // motionViewsApplied previews once the views are applied.
    if (isCustom(m_motion) && (m_motionStart.isEmpty() || m_motionEnd.isEmpty())) {
        openMotionEditor();
        return;
    }
    ShowStep2Preview(false);
}

QSize Step2Page::outputFrame() const
{
    const project::OutputSettings output = m_form.step3()->outputSettings();
    // Falls back to 1920 × 1080 when the step-3 resolution does not parse.
    return project::parseFrameSize(output.ResolutionX, output.ResolutionY).value_or(QSize(1920, 1080));
}

void Step2Page::openMotionEditor()
{
    const int c = currentSlide();
    if (c < 0)
        return;
    const QString file = m_form.slides().fileName(c);
    // The wait cursor is restored before any error message, so it never stays on over the dialog.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The views are in the picture's own pixels: it is read at full size.
    const QImage picture = render::decodePicture(file);
    QApplication::restoreOverrideCursor();
    if (picture.isNull()) {
        render::showPictureLoadError(m_form.host(), file);
        return;
    }
    const TMyImageInfo* r = m_form.slides().settings(c);
    // A slide without a record is treated as not stretched.
    const bool stretch = r && r->Stretch;
    const QSizeF size = picture.size();
    const QSize frame = outputFrame();
    const QRectF bounds = render::motion::fullView(size, frame, stretch);
    // Without views of its own the editor starts from a gentle zoom in.
    render::motion::MotionInput zoom;
    zoom.kind = MotionKind::ZoomIn;
    zoom.picture = size;
    zoom.frame = frame;
    zoom.stretch = stretch;
    // This zoom-in plan is only used for whichever view, start or end, the slide does not have
    // yet.
    const render::motion::MotionPlan start = render::motion::planMotion(zoom);
    m_motionEditor->setLabels(m_form.host().message(170), m_form.host().message(171));
    // Only the displayed copy is scaled to fit 1024 × 1024, for example 4000 × 3000 becomes 1024 ×
    // 768. size still passes 4000 × 3000, so the views stay in the picture's own pixels.
    m_motionEditor->edit(picture.scaled(kEditorPictureSide, kEditorPictureSide, Qt::KeepAspectRatio,
                                        Qt::SmoothTransformation),
                         size, bounds, render::motion::viewAspect(size, frame, stretch),
                         m_motionStart.isEmpty() ? start.start : m_motionStart,
                         m_motionEnd.isEmpty() ? start.end : m_motionEnd);
}

void Step2Page::motionViewsApplied(const QRectF& start, const QRectF& end)
{
    // The views are set before StoreSlideSettings, so the stored record receives them together
    // with the Custom entry.
    m_motionStart = start;
    m_motionEnd = end;
    m_motion->setCurrentIndex(int(MotionKind::Custom));
    StoreSlideSettings();
    updateMotionControls();
    ShowStep2Preview(false);
}

std::optional<PreviewMotion> Step2Page::previewMotion(int index) const
{
    const project::SlideList& slides = m_form.slides();
    if (index < 0 || index >= slides.count())
        return std::nullopt;
    const TMyImageInfo* r = slides.settings(index);
    const render::motion::SlideMotion motion =
        render::motion::slideMotionOf(r, project::IsVideoFile(slides.fileName(index)));
    // Nothing is returned for a slide that does not move, so the preview plays no motion for it.
    if (!motion.moves())
        return std::nullopt;
    PreviewMotion preview;
    preview.motion = motion;
    preview.outputFrame = outputFrame();
    preview.displaySeconds = render::resolveSlideSettings(r, index == 0).displaySeconds;
    // outFrames is set only when a next slide exists and its effect is not 0, taken from that
    // slide's transition time; the last slide leaves it at its default.
    if (index + 1 < slides.count()) {
        const render::SlideSettings next = render::resolveSlideSettings(slides.settings(index + 1), false);
        if (next.effect != 0)
            preview.outFrames = render::transitionFrameCount(next.transitionMs);
    }
    return preview;
}

} // namespace vistarel::app

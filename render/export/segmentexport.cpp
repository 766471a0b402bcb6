/*
 * Turns the exporter's pending picture run and each clip slide into encoded segment files in the
 * work folder, and records each one in the segment list with its probed length. Segments must keep
 * slide order, so ProcessClip first flushes the pictures collected before the clip. When an encode
 * fails, the error is noted and shown only if the user has not already cancelled. ActionCanceled
 * is then set, which makes the export loop stop.
 */
#include "project/myimageinfo.h"
#include "project/optionlists.h"
#include "project/slidelist.h"
#include "render/export/exporter.h"
#include "render/export/segmentcommands.h"
#include "render/export/slideexport.h"
#include "render/export/workfolder.h"
#include "render/picture/subtitleoverlay.h"
#include "render/tools/mediaprobe.h"
#include "render/tools/toolrunner.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace vistarel::render {

bool SlideshowExporter::FlushImageRun()
{
    // With no pending pictures there is nothing to encode, and that counts as success.
    if (m_run.isEmpty())
        return true;
    m_writer.finish(); // the encoder reads the run's frames
    const double seconds = runEncodeSeconds(m_run);
    const QString runFile = runListFileName(m_folder, segmentNumber());
    const QString segment = SegmentFileName(m_folder, segmentNumber());
    // The closed run list is written first; a failed list write, or a frame write that failed in
    // the background, is reported by workFilesWritten and stops the export.
    if (!workFilesWritten(SaveListUtf8(closedRunList(m_run), runFile)))
        return false;
    const int exitCode =
        RunTool(m_host, GetFFmpegPath(), imageRunArguments(runFile, seconds, segment), nullptr,
                encoderProgress());
    // Success needs both a zero exit code and the segment file on disk.
    if (exitCode == 0 && QFile::exists(segment)) {
        // The run is emptied so a later flush does not encode the same pictures again; only now do
        // its frames count as encoder work.
        m_run.clear();
        m_workDone += framesOfSeconds(seconds);
        const double measured = GetMediaDurationFFProbe(m_host, segment);
        // The probed length is preferred; a probe giving zero or less falls back to the run's
        // computed length. Audio mode -1 marks a picture segment.
        AddSegment(segment, measured > 0 ? measured : seconds, -1);
        return true;
    }
    // A failure that happens during a cancel is not reported, since the user asked for it.
    if (!m_host.ActionCanceled) {
        m_errors << QStringLiteral("Fehler beim Erzeugen des Bild-Segments ") + segment;
        ShowRenderError(m_host);
        m_host.ActionCanceled = true;
    }
    return false;
}

bool SlideshowExporter::ProcessClip(int index, const project::TMyImageInfo* record, bool stretch,
                                    bool blur, bool& lastFrameOk)
{
    // Set to false first, so every early return leaves the caller without a last-frame picture.
    lastFrameOk = false;
    if (!FlushImageRun())
        return false;
    const QString clip = m_slides.fileName(index);
    const double clipSeconds = m_facts[std::size_t(index)].clipSeconds;

    ClipSegmentRequest request;
    request.clip = clip;
    request.segment = SegmentFileName(m_folder, segmentNumber());
    request.overlay = clipOverlay(index, record);
    request.width = m_W;
    request.height = m_H;
    request.stretch = stretch;
    request.blur = blur;
    // A clip with no settings gets audio mode 0, which EncodeClipSegment treats as keeping the
    // clip's sound.
    request.audioMode = record ? std::int32_t(project::audioModeOf(record->AudioMode)) : 0;
    request.seconds = clipSeconds;
    request.hasSound = m_hasSound[std::size_t(index)];

    if (!EncodeClipSegment(m_host, request, encoderProgress())) {
        if (!m_host.ActionCanceled) {
            m_errors << QStringLiteral("Fehler beim Erzeugen des Clip-Segments: ") + clip;
            ShowRenderError(m_host);
            m_host.ActionCanceled = true;
        }
        return false;
    }
    const double measured = GetMediaDurationFFProbe(m_host, request.segment);
    // When the probe gives nothing, the length falls back to the frame-rounded length the segment
    // was encoded with.
    AddSegment(request.segment, measured > 0 ? measured : clipSegmentSeconds(clipSeconds),
               request.audioMode);
    m_framesDone += framesOfSeconds(clipSeconds);
    m_workDone += framesOfSeconds(clipSeconds);
    // Both the shown frames and the work advance by the clip's whole frames.
    ReportFrameProgress();
    // The last frame only starts the transition into the next slide.
    if (nextSlideHasTransition(index))
        lastFrameOk = ExtractClipFrame(m_host, clip, workFile("clip_last.png"), m_W, m_H,
                                       stretch, blur, true);
    return true;
}

// The clip's subtitle as a transparent picture named after the clip's segment; empty
// when the clip has none or it cannot be made (noted in the error list).
QString SlideshowExporter::clipOverlay(int index, const project::TMyImageInfo* record)
{
    // A subtitle of only whitespace counts as none.
    if (!record || record->Subtitle.trimmed().isEmpty())
        return {};
    const QString overlay = clipOverlayFileName(m_folder, segmentNumber());
    if (RenderClipSubtitleOverlay(overlay, record->Subtitle, record->Font, record->FontColor,
                                  record->FontSize, m_W, m_H))
        return overlay;
    // A failed overlay is only noted; the clip is then encoded without a subtitle.
    m_errors << QStringLiteral("Untertitel-Overlay konnte nicht erzeugt werden: ") +
                    m_slides.fileName(index);
    return {};
}

void SlideshowExporter::AddSegment(const QString& file, double duration, std::int32_t audioMode)
{
    m_segments.push_back({file, duration, audioMode});
}

bool EncodeClipSegment(Host& host, const ClipSegmentRequest& request,
                       const TFrameProgress& onFrame)
{
    ClipSegmentSpec spec;
    spec.clip = request.clip;
    spec.segment = request.segment;
    // An overlay path whose file is absent is dropped, so the encode runs without it instead of
    // failing on a missing input.
    if (!request.overlay.isEmpty() && QFile::exists(request.overlay))
        spec.overlay = request.overlay;
    spec.width = request.width;
    spec.height = request.height;
    spec.stretch = request.stretch;
    spec.blur = request.blur;
    // The sound is kept only for audio modes 0 and 2, and only when probing found a sound stream;
    // otherwise a silent track is generated.
    spec.keepSound = (request.audioMode == 0 || request.audioMode == 2) && request.hasSound;
    spec.seconds = request.seconds;

    // Any earlier file is removed first, so the existence check below cannot pass on a leftover
    // segment.
    QFile::remove(request.segment);
    const int exitCode =
        RunTool(host, GetFFmpegPath(), clipSegmentArguments(spec), nullptr, onFrame);
    return exitCode == 0 && QFile::exists(request.segment);
}

} // namespace vistarel::render

/*
 * Builds the media and inspection helpers the export tests share. Source pictures, clips and tunes
 * are written into a temporary media folder, and the tools that make and probe them run as ffmpeg
 * and ffprobe processes found beside the test executable. ExportFixture owns the temporary base
 * folder and creates its work and media folders before making an ExportHost on the work folder;
 * slides are collected through add. After an export, probeVideo, decodedBytes and decodedFrames
 * read the result back through the same tools, and each returns an empty or zeroed result when the
 * tool fails or does not finish.
 */
#include "exportfixtures.h"

#include "lang/languagefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace vistarel::exporttest {

namespace {

// Tools are looked up in the folder of the running executable, not on the search path, so what
// that folder holds decides which tools a test build has.
QString toolPath(const char* name)
{
    return QCoreApplication::applicationDirPath() + u'/' + QString::fromLatin1(name);
}

bool runFfmpeg(const QStringList& arguments)
{
    QProcess ffmpeg;
    // Merged channels let the warning below show ffmpeg's error text; "-v error" keeps that text
    // short and "-y" overwrites an existing output.
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(toolPath("ffmpeg"), QStringList{u"-v"_qs, u"error"_qs, u"-y"_qs} + arguments);
    // A process that fails to start or does not end within two minutes counts as a failure, like a
    // non-zero exit code.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
        qWarning("ffmpeg failed: %s", ffmpeg.readAll().constData());
        return false;
    }
    return true;
}

} // namespace

const lang::MessageList& numberedMessages()
{
    // Built once, on first use; for each of kMessageCount ids the text holds a line such as
    // Str37=M37 in the FormMain section, so a shown dialog reads M37.
    static const lang::MessageList messages = [] {
        QString text = u"[FormMain]\n"_qs;
        for (int id = 0; id < lang::MessageList::kMessageCount; ++id)
            text += QStringLiteral("Str%1=M%1\n").arg(id);
        lang::MessageList list;
        list.load(lang::LanguageFile::fromText(text));
        return list;
    }();
    return messages;
}

ExportHost::ExportHost(const QString& appDataDir) : ConsoleHost(appDataDir, numberedMessages())
{
    printDialogs = false;
}

void ExportHost::pumpMessages()
{
    // The count is raised before the hook runs, so a hook sees its own pump; a hook can set
    // ActionCanceled to stop a running job, as the cancel test does.
    ++pumps;
    if (onPump)
        onPump();
}

render::DialogResult ExportHost::taskDialog(const lang::TaskDialogText& text)
{
    // The hook runs before the base dialog, so it sees the state at the moment the dialog opens.
    if (onDialog)
        onDialog();
    return ConsoleHost::taskDialog(text);
}

ExportFixture::ExportFixture()
{
    // Both folders must exist before the host is made on the work folder; their names hold an
    // apostrophe and blanks.
    QDir().mkpath(work);
    QDir().mkpath(media);
    host = std::make_unique<ExportHost>(work);
}

QString ExportFixture::picture(const QString& name, int width, int height, QColor colour)
{
    // RGB888 has no alpha, and the null format lets the file's extension choose JPEG or PNG;
    // quality 95 applies only where the format uses it.
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    const QString path = media + name;
    // A failed save is only warned about and the path is still returned, so the test fails later,
    // when the export reads the file.
    if (!image.save(path, nullptr, 95))
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

QString ExportFixture::clip(const QString& name, double seconds, bool withSound, QSize size,
                            int fps)
{
    const QString path = media + name;
    const QString duration = QString::number(seconds);
    // With the defaults and two seconds this reads testsrc=s=160x90:r=25:d=2, a moving pattern of
    // 50 frames.
    QStringList arguments = {u"-f"_qs, u"lavfi"_qs, u"-i"_qs,
                             QStringLiteral("testsrc=s=%1x%2:r=%3:d=%4")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(fps)
                                 .arg(duration)};
    // The tone is a second lavfi input of the same length, encoded as AAC; without it the clip has
    // no audio stream.
    if (withSound)
        arguments << u"-f"_qs << u"lavfi"_qs << u"-i"_qs << u"sine=f=440:d="_qs + duration
                  << u"-c:a"_qs << u"aac"_qs;
    arguments << u"-c:v"_qs << u"libx264"_qs << u"-pix_fmt"_qs << u"yuv420p"_qs << path;
    // An empty string tells the caller that ffmpeg failed.
    return runFfmpeg(arguments) ? path : QString();
}

QString ExportFixture::brokenClip(const QString& name)
{
    QFile file(media + name);
    // Text bytes under a clip's extension give a file that exists but cannot be decoded.
    if (!file.open(QIODevice::WriteOnly) || file.write("not a clip") < 0)
        qWarning("cannot write %s", qPrintable(file.fileName()));
    return file.fileName();
}

QString ExportFixture::music(const QString& name, double seconds)
{
    const QString path = media + name;
    // A 330 Hz tone, apart from the clips' 440 Hz sound, encoded as MP3.
    const QStringList arguments = {u"-f"_qs, u"lavfi"_qs, u"-i"_qs,
                                   u"sine=f=330:d="_qs + QString::number(seconds), u"-c:a"_qs,
                                   u"libmp3lame"_qs, path};
    return runFfmpeg(arguments) ? path : QString();
}

void ExportFixture::add(const QString& file, std::unique_ptr<project::TMyImageInfo> record)
{
    // The slide is appended first; only a given record replaces its settings, so without one the
    // slide stays as appendFile made it.
    const int index = slides.appendFile(file);
    if (record)
        slides.setSettings(index, std::move(record));
}

QStringList ExportFixture::lines(const QString& name) const
{
    QFile file(work + name);
    // A missing file gives the single line <missing>, so a comparison fails with a readable value.
    if (!file.open(QIODevice::ReadOnly))
        return {u"<missing>"_qs};
    QString text = QString::fromUtf8(file.readAll());
    // One trailing CR LF is dropped so no empty last element appears: "a\r\nb\r\n" gives {a, b},
    // and an empty file gives an empty list rather than {""}.
    if (text.endsWith(u"\r\n"_qs))
        text.chop(2);
    return text.isEmpty() ? QStringList() : text.split(u"\r\n"_qs);
}

std::unique_ptr<project::TMyImageInfo> slideRecord(int effect, int transitionPosition,
                                                   int durationPosition, int audioMode)
{
    // Effect, positions and audio mode are copied as given; the font fields are fixed so a
    // subtitle draws the same in every test.
    auto record = std::make_unique<project::TMyImageInfo>();
    record->Transition = effect;
    record->TransitionDuration = transitionPosition;
    record->Duration = durationPosition;
    record->AudioMode = audioMode;
    record->Font = u"Tahoma"_qs;
    record->FontColor = project::kWhite;
    record->FontSize = 1;
    return record;
}

ProbedVideo probeVideo(const QString& file)
{
    QProcess ffprobe;
    // -count_frames makes ffprobe decode every stream, so nb_read_frames is a counted number of
    // frames rather than a header value.
    ffprobe.start(toolPath("ffprobe"),
                  {u"-v"_qs, u"error"_qs, u"-count_frames"_qs, u"-show_entries"_qs,
                   u"format=duration:stream=codec_type,nb_read_frames,width,height"_qs,
                   u"-of"_qs, u"json"_qs, file});
    ProbedVideo probed;
    // On failure every count stays at zero and size stays invalid.
    if (!ffprobe.waitForFinished(120000) || ffprobe.exitCode() != 0)
        return probed;
    const QJsonObject root = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
    // ffprobe writes duration and nb_read_frames as JSON strings, so they are converted from text;
    // width and height are JSON numbers.
    probed.seconds = root[u"format"_qs][u"duration"_qs].toString().toDouble();
    for (const QJsonValue& stream : root[u"streams"_qs].toArray()) {
        const QJsonObject s = stream.toObject();
        if (s[u"codec_type"_qs].toString() == u"audio"_qs) {
            ++probed.audioStreams;
        } else if (s[u"codec_type"_qs].toString() == u"video"_qs) {
            ++probed.videoStreams;
            // With several video streams, the last one listed sets frames and size.
            probed.frames = s[u"nb_read_frames"_qs].toString().toInt();
            probed.size = QSize(s[u"width"_qs].toInt(), s[u"height"_qs].toInt());
        }
    }
    return probed;
}

QByteArray decodedBytes(const QString& file, const QStringList& outputArguments)
{
    QProcess ffmpeg;
    // The input comes before the output arguments, so those arguments apply to the output, which
    // is read from standard output once the process has ended.
    ffmpeg.start(toolPath("ffmpeg"), QStringList{u"-v"_qs, u"error"_qs, u"-i"_qs, file} + outputArguments);
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        return {};
    return ffmpeg.readAllStandardOutput();
}

QList<QByteArray> decodedFrames(const QString& file, QSize size)
{
    const QByteArray bytes =
        decodedBytes(file, {u"-map"_qs, u"0:v:0"_qs, u"-fps_mode"_qs, u"passthrough"_qs, u"-f"_qs,
                            u"rawvideo"_qs, u"-pix_fmt"_qs, u"rgb24"_qs, u"-"_qs});
    // rgb24 takes three bytes per pixel, so a 160x90 frame is 43200 bytes.
    const qsizetype frameBytes = qsizetype(size.width()) * size.height() * 3;
    QList<QByteArray> frames;
    // Only whole frames are kept: trailing bytes short of a frame are dropped, and a wrong size
    // cuts the data at the wrong points.
    for (qsizetype at = 0; at + frameBytes <= bytes.size(); at += frameBytes)
        frames << bytes.mid(at, frameBytes);
    return frames;
}

} // namespace vistarel::exporttest

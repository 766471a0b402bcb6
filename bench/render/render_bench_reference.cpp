// render_bench_reference WORK_FOLDER OUT.mkv: the lossless reference path of the render
// that left its work files (render --keep-work) and its render.log in WORK_FOLDER. Every
// video encode the render ran is run again from the same inputs with lossless H.264, and the
// results are joined as the render joined its own: OUT.mkv holds the frames the render would
// have made without any lossy encode, to measure its quality against (ffmpeg's psnr filter).

#include "render/tools/argsplit.h"
#include "render/tools/toolrunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>

using namespace vistarel;

namespace {

const QStringList kLossless = {u"-c:v"_qs, u"libx264"_qs, u"-qp"_qs, u"0"_qs, u"-preset"_qs,
                               u"ultrafast"_qs, u"-pix_fmt"_qs, u"yuv420p"_qs};

bool run(const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start(render::GetFFmpegPath(), QStringList{u"-v"_qs, u"error"_qs, u"-nostats"_qs} + arguments);
    return ffmpeg.waitForFinished(-1) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0;
}

// A logged segment encode with its video made lossless and its output renamed ref_*.
QStringList losslessSegment(QStringList arguments)
{
    for (const QString& option : {u"-c:v"_qs, u"-pix_fmt"_qs, u"-preset"_qs, u"-crf"_qs}) {
        const qsizetype at = arguments.indexOf(option);
        if (at >= 0)
            arguments.remove(at, 2);
    }
    QString output = arguments.takeLast();
    output.replace(QRegularExpression(u"seg_(\\d+)\\.mkv$"_qs), u"ref_\\1.mkv"_qs);
    return arguments + kLossless + QStringList{output};
}

int referenceOfSegments(const QString& work, const QStringList& log, const QString& out)
{
    QStringList list;
    for (const QString& line : log) {
        if (!line.startsWith(u"> ffmpeg "_qs) || !line.contains(u"seg_"_qs))
            continue;
        const QStringList arguments = losslessSegment(render::splitArgumentText(line.mid(9)));
        if (!run(arguments)) {
            std::fprintf(stderr, "failed: %s\n", qPrintable(arguments.join(u' ')));
            return 1;
        }
        list << u"file '"_qs + arguments.last() + u'\'';
    }
    QFile listFile(work + u"ref_segments.txt"_qs);
    if (list.isEmpty() || !listFile.open(QIODevice::WriteOnly))
        return 1;
    listFile.write((list.join(u'\n') + u'\n').toUtf8());
    listFile.close();
    return run({u"-y"_qs, u"-f"_qs, u"concat"_qs, u"-safe"_qs, u"0"_qs, u"-i"_qs,
                listFile.fileName(), u"-map"_qs, u"0:v"_qs, u"-c"_qs, u"copy"_qs, out})
               ? 0
               : 1;
}

// A show of pictures only: its frames list encoded as the final encode does, losslessly.
int referenceOfFrames(const QString& work, const QStringList& log, const QString& out)
{
    static const QRegularExpression length(u"^Video length \\(from slide list\\): ([0-9.]+) s"_qs);
    QString seconds;
    for (const QString& line : log) {
        if (const QRegularExpressionMatch m = length.match(line); m.hasMatch())
            seconds = m.captured(1);
    }
    if (seconds.isEmpty())
        return 1;
    return run(QStringList{u"-y"_qs, u"-f"_qs, u"concat"_qs, u"-safe"_qs, u"0"_qs, u"-i"_qs,
                           work + u"frames.txt"_qs, u"-vf"_qs, u"fps=25"_qs, u"-t"_qs, seconds} +
               kLossless + QStringList{out})
               ? 0
               : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_bench_reference WORK_FOLDER OUT.mkv\n");
        return 2;
    }
    const QString work = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    const QString out = QDir().absoluteFilePath(QString::fromLocal8Bit(argv[2]));
    QFile logFile(work + u"render.log"_qs);
    if (!logFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no render.log in %s\n", qPrintable(work));
        return 1;
    }
    const QStringList log = QString::fromUtf8(logFile.readAll()).split(u"\r\n"_qs);
    const bool segments = QFile::exists(work + u"segments.txt"_qs);
    return segments ? referenceOfSegments(work, log, out) : referenceOfFrames(work, log, out);
}

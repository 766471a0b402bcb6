// Writes the program's icon files from the logo the window draws, laid out as in an icon
// theme: hicolor/scalable/apps/NAME.svg and hicolor/SxS/apps/NAME.png for each size.
// usage: vistarel-iconmaker OUTPUT_FOLDER NAME SIZE...
#include "app/artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

namespace {

constexpr int kSvgSize = 256;

bool writeSvg(const QString& file)
{
    QSvgGenerator svg;
    svg.setFileName(file);
    svg.setSize(QSize(kSvgSize, kSvgSize));
    svg.setViewBox(QRect(0, 0, kSvgSize, kSvgSize));
    svg.setTitle(QStringLiteral("Vistarel"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    vistarel::app::paintLogo(painter, QRectF(0, 0, kSvgSize, kSvgSize));
    return painter.end();
}

bool makeFolderFor(const QString& file)
{
    return QDir().mkpath(QFileInfo(file).absolutePath());
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing needs the toolkit, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments().mid(1);
    if (args.size() < 3) {
        std::fputs("usage: vistarel-iconmaker OUTPUT_FOLDER NAME SIZE...\n", stderr);
        return 2;
    }
    const QDir out(args[0]);
    const QString name = args[1];
    const QString svg = out.filePath(QStringLiteral("hicolor/scalable/apps/%1.svg").arg(name));
    if (!makeFolderFor(svg) || !writeSvg(svg)) {
        std::fprintf(stderr, "vistarel-iconmaker: cannot write %s\n", qPrintable(svg));
        return 1;
    }
    for (const QString& sizeText : args.mid(2)) {
        const int size = sizeText.toInt();
        const QString png = out.filePath(QStringLiteral("hicolor/%1x%1/apps/%2.png").arg(size).arg(name));
        if (size <= 0 || !makeFolderFor(png) || !vistarel::app::logoImage(size).save(png)) {
            std::fprintf(stderr, "vistarel-iconmaker: cannot write %s\n", qPrintable(png));
            return 1;
        }
    }
    return 0;
}

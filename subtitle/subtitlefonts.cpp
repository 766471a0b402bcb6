#include "subtitle/subtitlefonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <map>
#include <mutex>

namespace vistarel::subtitle {

namespace {

// Where Debian's fonts-wine keeps its Tahoma files.
constexpr const char* kTahomaFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

// Bold must carry at least this much more ink than regular to read as bold; a weaker bold
// face is outlined up to a little more than that.
constexpr double kMinBoldInk = 1.3;
constexpr double kOutlinedBoldInk = 1.4;
constexpr int kSamplePixels = 64;
constexpr double kMaxOutlineEm = 0.08;
constexpr double kOutlineStepEm = 0.004;

// The ink of a sample word: the sum of its coverage, drawn as the subtitles draw it.
double inkOf(const QFont& font, qreal outline)
{
    const QString word = QStringLiteral("Fett Hamburg");
    QImage image(kSamplePixels * 10, kSamplePixels * 2, QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QPointF origin(kSamplePixels / 2.0, kSamplePixels * 1.4);
    painter.drawText(origin, word);
    if (outline > 0) {
        QPainterPath path;
        path.addText(origin, font, word);
        painter.strokePath(path,
                           QPen(Qt::white, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    painter.end();
    double ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            ink += row[x];
    }
    return ink;
}

// The outline of the family's bold, in ems.
double boldOutlineEm(const QString& family)
{
    QFont regular(family);
    regular.setPixelSize(kSamplePixels);
    regular.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    QFont bold = regular;
    bold.setBold(true);
    const double regularInk = inkOf(regular, 0);
    if (regularInk <= 0 || inkOf(bold, 0) >= kMinBoldInk * regularInk)
        return 0;
    double em = kOutlineStepEm;
    while (em < kMaxOutlineEm && inkOf(bold, em * kSamplePixels) < kOutlinedBoldInk * regularInk)
        em += kOutlineStepEm;
    return em;
}

} // namespace

qreal boldOutlineWidth(const QFont& font)
{
    static std::mutex mutex;
    static std::map<QString, double> ems;
    if (!font.bold())
        return 0;
    ensureSubtitleFonts();
    const QString family = QFontInfo(font).family();
    double em = 0;
    {
        const std::lock_guard lock(mutex);
        auto found = ems.find(family);
        if (found == ems.end())
            found = ems.emplace(family, boldOutlineEm(family)).first;
        em = found->second;
    }
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : int(font.pointSizeF() * 4 / 3);
    return em * pixels;
}

void ensureSubtitleFonts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive))
            return;
        for (const char* path : kTahomaFiles) {
            const QString file = QString::fromLatin1(path);
            if (QFile::exists(file))
                QFontDatabase::addApplicationFont(file);
        }
    });
}

QFont subtitleFont(const TFontSpec& wanted)
{
    ensureSubtitleFonts();
    // No style hint: it would override the platform's own aliases (a monospaced face
    // for "Courier New"); an unknown family still falls back to the default sans.
    QFont font(wanted.family);
    font.setPixelSize(std::max(wanted.px, 1));
    font.setBold((wanted.style & kStyleBold) != 0);
    font.setItalic((wanted.style & kStyleItalic) != 0);
    font.setUnderline((wanted.style & kStyleUnderline) != 0);
    font.setStrikeOut((wanted.style & kStyleStrikeOut) != 0);
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return font;
}

const QFontMetrics& QtTextMeasure::fontMetrics(const TFontSpec& font)
{
    const auto key = std::make_tuple(font.family, font.px, font.style);
    auto found = m_cache.find(key);
    if (found == m_cache.end())
        found = m_cache.emplace(key, QFontMetrics(subtitleFont(font))).first;
    return found->second;
}

TFontMetricsPx QtTextMeasure::metrics(const TFontSpec& font)
{
    const QFontMetrics& m = fontMetrics(font);
    return {m.ascent(), m.descent()};
}

std::int32_t QtTextMeasure::advance(const TFontSpec& font, QStringView text)
{
    return fontMetrics(font).horizontalAdvance(text.toString());
}

} // namespace vistarel::subtitle

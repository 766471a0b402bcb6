// vistarel-cli transitions: the effect catalogue as a list or as a contact sheet.
#include "cli/commands.h"

#include "project/framesize.h"
#include "project/transitioncatalogue.h"
#include "render/transitions/effectlist.h"
#include "render/transitions/registry.h"
#include "render/transitions/samplepictures.h"
#include "render/transitions/transitionrun.h"

#include <QFont>
#include <QPainter>

#include <array>

namespace vistarel::cli {

namespace {

namespace tr = render::transitions;

// Each sheet row shows six frames from 0 to 100 in steps of 20; the same values label the header
// and go to run.render as progress.
constexpr std::array<float, 6> kSheetProgress{0.0f, 20.0f, 40.0f, 60.0f, 80.0f, 100.0f};
// Pixel layout: the label column on the left, the gap between cells and rows, and the header strip
// on top.
constexpr int kLabelWidth = 360;
constexpr int kGap = 6;
constexpr int kHeaderHeight = 28;
const QColor kBackground(32, 32, 32);

QString effectName(int ordinal)
{
    return project::transitionListName(ordinal);
}

const char* familyOfOrdinal(int ordinal)
{
    return tr::familyName(tr::familyOf(tr::effectParams(ordinal)));
}

int printList(CliContext& context)
{
    // Each line holds the ordinal right-aligned in 3 characters, the name left-aligned and padded
    // to 40, then the family.
    for (int n = 0; n < project::kTransitionCount; ++n)
        context.out << QStringLiteral("%1  %2  %3\n")
                           .arg(n, 3)
                           .arg(effectName(n), -40)
                           .arg(QLatin1String(familyOfOrdinal(n)));
    return kExitOk;
}

std::optional<QSize> parseSize(const QString& text)
{
    const auto size = project::parseSizeText(text);
    // Cells wider or taller than 4096 pixels are rejected like unreadable text, so the caller
    // gives one message for both.
    if (!size || size->size.width() > 4096 || size->size.height() > 4096)
        return std::nullopt;
    return size->size;
}

void drawHeader(QPainter& p, QSize cell)
{
    p.setPen(QColor(200, 200, 200));
    for (std::size_t k = 0; k < kSheetProgress.size(); ++k) {
        // Column k starts after the label column at k times (cell width + gap): with 192-wide
        // cells, column 2 starts at 360 + 2 * 198 = 756.
        const QRect box(kLabelWidth + int(k) * (cell.width() + kGap), 0, cell.width(),
                        kHeaderHeight);
        p.drawText(box, Qt::AlignCenter, QStringLiteral("%1 %").arg(kSheetProgress[k]));
    }
}

void drawRow(QPainter& p, int row, int ordinal, QSize cell, const QImage& start,
             const QImage& target)
{
    // With 108-high cells, row 3 starts at 28 + 3 * 114 = 370.
    const int top = kHeaderHeight + row * (cell.height() + kGap);
    p.setPen(QColor(255, 255, 255));
    // The name fills the upper half of the label area aligned to its bottom and the family fills
    // the lower half aligned to its top, so the two lines meet at the row's middle.
    p.drawText(QRect(8, top, kLabelWidth - 16, cell.height() / 2), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("%1  %2").arg(ordinal).arg(effectName(ordinal)));
    p.setPen(QColor(150, 150, 150));
    p.drawText(QRect(8, top + cell.height() / 2, kLabelWidth - 16, cell.height() / 2),
               Qt::AlignLeft | Qt::AlignTop, QLatin1String(familyOfOrdinal(ordinal)));
    // One run per effect renders all six frames into frame, which is reused across the columns.
    const tr::TransitionRun run(ordinal, start, target);
    QImage frame;
    for (std::size_t k = 0; k < kSheetProgress.size(); ++k) {
        run.render(kSheetProgress[k], frame);
        p.drawImage(kLabelWidth + int(k) * (cell.width() + kGap), top, frame);
    }
}

constexpr qint64 kMaxSheetSide = 32000;
constexpr qint64 kMaxSheetPixels = 256'000'000;

int writeSheet(CliContext& context, const QString& path, QSize cell,
               const std::vector<int>& effects)
{
    const int columns = int(kSheetProgress.size());
    // The size is computed in 64 bits so that a long --effects list cannot overflow int before the
    // limit check; 250 effects with 192x108 cells give 360 + 6 * 198 = 1548 by 28 + 250 * 114 =
    // 28528.
    const qint64 width = kLabelWidth + qint64(columns) * (cell.width() + kGap);
    const qint64 height = kHeaderHeight + qint64(effects.size()) * (cell.height() + kGap);
    // The painter cannot draw past 32767 pixels, and a sheet that cannot be allocated would
    // only be found out after every row was drawn into nothing.
    if (width > kMaxSheetSide || height > kMaxSheetSide || width * height > kMaxSheetPixels) {
        context.err << "error: a sheet of " << width << " x " << height
                    << " pixels is too large (at most " << kMaxSheetSide << " per side and "
                    << kMaxSheetPixels / 1'000'000 << " megapixels); use a smaller --size or fewer"
                    << " --effects" << Qt::endl;
        return kExitUsage;
    }
    // Both sides fit in int once the limit check has passed.
    const QSize sheetSize{int(width), int(height)};
    QImage sheet(sheetSize, QImage::Format_RGB32);
    if (sheet.isNull()) {
        context.err << "error: no memory for a sheet of " << width << " x " << height << " pixels"
                    << Qt::endl;
        return kExitFailure;
    }
    sheet.fill(kBackground);
    const QImage start = tr::sampleStartPicture(cell);
    const QImage target = tr::sampleTargetPicture(cell);
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(14);
    p.setFont(font);
    drawHeader(p, cell);
    for (std::size_t i = 0; i < effects.size(); ++i)
        drawRow(p, int(i), effects[i], cell, start, target);
    // The painter is ended before saving, so every row drawn is in the image that is written.
    p.end();
    if (!sheet.save(path, "PNG")) {
        context.err << "error: cannot write " << path << Qt::endl;
        return kExitFailure;
    }
    context.out << "wrote " << path << " (" << effects.size() << " effects, " << sheetSize.width()
                << " x " << sheetSize.height() << ")\n";
    return kExitOk;
}

} // namespace

int runTransitions(CliContext& context)
{
    static const char* usage =
        "usage: vistarel-cli transitions --list\n"
        "       vistarel-cli transitions --sheet OUT.png [--size WxH] [--effects LIST]\n";
    QStringList args = context.args;
    // --list alone prints the list; with other arguments it is ignored and the sheet options are
    // read from what remains.
    if (takeFlag(args, QStringLiteral("--list")) && args.isEmpty())
        return printList(context);
    bool missing = false;
    const std::optional<QString> out = takeOption(args, QStringLiteral("--sheet"), missing);
    const std::optional<QString> sizeText = takeOption(args, QStringLiteral("--size"), missing);
    const std::optional<QString> list = takeOption(args, QStringLiteral("--effects"), missing);
    // A missing --sheet, an option without its value or any leftover argument prints only the
    // usage text.
    if (!out || missing || !args.isEmpty()) {
        context.err << usage;
        return kExitUsage;
    }
    // Without --size each cell is 192x108.
    const std::optional<QSize> cell = sizeText ? parseSize(*sizeText) : QSize(192, 108);
    if (!cell) {
        context.err << "error: --size: '" << *sizeText << "' is not accepted; give "
                    << project::sizeNamesHelp() << ", 4096 at most" << Qt::endl;
        return kExitUsage;
    }
    QString bad;
    // Without --effects the list "1-250" is used; bad receives the item that was not accepted.
    const auto effects = tr::parseEffectList(list.value_or(QStringLiteral("1-250")), &bad);
    if (!effects) {
        context.err << "error: not an effect: " << bad << Qt::endl;
        return kExitUsage;
    }
    return writeSheet(context, *out, *cell, *effects);
}

} // namespace vistarel::cli

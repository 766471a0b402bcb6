/*
 * Scans the dropped URLs in order, skips non-local ones and returns the absolute path of the first
 * existing regular file with a .vrj suffix.
 */
#include "app/projectdrop.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace vistarel::app {

QString droppedProjectFile(const QMimeData& mime)
{
    if (!mime.hasUrls())
        return {};
    for (const QUrl& url : mime.urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo file(url.toLocalFile());
        if (file.suffix().compare(u"vrj", Qt::CaseInsensitive) == 0 && file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}

} // namespace vistarel::app

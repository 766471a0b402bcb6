#pragma once

#include <QString>

class QMimeData;

namespace vistarel::app {

// The project file a drag from the file manager carries: the first local file whose name
// ends in ".vrj" (any letter case) and that exists; empty when there is none.
QString droppedProjectFile(const QMimeData& mime);

} // namespace vistarel::app

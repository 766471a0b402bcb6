#include "app/slidesteps.h"

#include <algorithm>

namespace vistarel::app {

void RemovedSlides::reserve(int count)
{
    m_files.reserve(count);
}

void RemovedSlides::add(const project::SlideList& slides, int row)
{
    if (const project::TMyImageInfo* record = slides.settings(row))
        m_records.emplace_back(count(), *record);
    m_files << slides.fileName(row);
}

std::vector<project::SlideEntry> RemovedSlides::entries(int first, int count) const
{
    std::vector<project::SlideEntry> entries;
    entries.reserve(std::size_t(count));
    for (int i = first; i < first + count; ++i)
        entries.push_back({m_files.at(i), std::nullopt});
    // Records by index: the first one at or after `first`.
    auto it = std::lower_bound(m_records.begin(), m_records.end(), first,
                               [](const auto& record, int index) { return record.first < index; });
    for (; it != m_records.end() && it->first < first + count; ++it)
        entries[std::size_t(it->first - first)].record = it->second;
    return entries;
}

InsertSlidesStep::InsertSlidesStep(EditHistory& history, QStringList files, int position)
    : EditStep(history)
    , m_files(std::move(files))
    , m_position(position)
{
}

// While the step is done its slides are in the list, so it keeps only where they are;
// an undo takes their files along for the redo.
void InsertSlidesStep::redo()
{
    project::SlideList& slides = m_history.slides();
    if (!firstRedo()) {
        std::vector<project::SlideEntry> entries;
        entries.reserve(std::size_t(m_files.size()));
        for (const QString& file : std::as_const(m_files))
            entries.push_back({file, std::nullopt});
        slides.insertEntries(m_position, entries);
    } else {
        // Which files exist is decided once; a redo brings back exactly those slides.
        m_position = std::clamp(m_position, 0, slides.count());
        m_count = slides.insertFiles(m_files, m_position);
    }
    m_files = QStringList(); // clear() would keep the memory
}

void InsertSlidesStep::undo()
{
    project::SlideList& slides = m_history.slides();
    m_files = slides.fileNames().mid(m_position, m_count);
    slides.removeSlides(m_position, m_count);
}

MoveSlidesStep::MoveSlidesStep(EditHistory& history, QList<int> rows, int position)
    : EditStep(history)
    , m_rows(std::move(rows))
    , m_position(position)
{
}

void MoveSlidesStep::redo()
{
    m_history.slides().moveSelection(m_rows, m_position);
}

void MoveSlidesStep::undo()
{
    project::SlideList& slides = m_history.slides();
    slides.reorder(
        project::inverseOrder(project::moveSelectionOrder(slides.count(), m_rows, m_position)));
}

DeleteSlidesStep::DeleteSlidesStep(EditHistory& history, QList<int> rows)
    : EditStep(history)
    , m_rows(project::normalisedSelection(std::move(rows), history.slides().count()))
{
}

void DeleteSlidesStep::redo()
{
    project::SlideList& slides = m_history.slides();
    if (firstRedo()) {
        for (int row : std::as_const(m_rows))
            m_removed.add(slides, row);
    }
    slides.deleteSelection(m_rows);
}

// Going up, each run of neighbours goes back in one piece to where it stood.
void DeleteSlidesStep::undo()
{
    project::SlideList& slides = m_history.slides();
    for (int i = 0; i < m_rows.size();) {
        int next = i + 1;
        while (next < m_rows.size() && m_rows[next] == m_rows[next - 1] + 1)
            ++next;
        slides.insertEntries(m_rows[i], m_removed.entries(i, next - i));
        i = next;
    }
}

ClearSlidesStep::ClearSlidesStep(EditHistory& history)
    : EditStep(history)
{
}

void ClearSlidesStep::redo()
{
    project::SlideList& slides = m_history.slides();
    if (firstRedo()) {
        m_removed.reserve(slides.count());
        for (int row = 0; row < slides.count(); ++row)
            m_removed.add(slides, row);
    }
    slides.clear();
}

void ClearSlidesStep::undo()
{
    m_history.slides().insertEntries(0, m_removed.entries(0, m_removed.count()));
}

} // namespace vistarel::app

#pragma once

#include "app/edithistory.h"
#include "project/slidelist.h"

#include <QList>
#include <QStringList>

#include <utility>
#include <vector>

namespace vistarel::app {

// The steps of step 1's slide strip. Each keeps only what its undo needs: the slides it
// took out (as values), or the rows and the place of a move.

// Slides taken out of the list, kept compactly: their files, and the records of those that
// had one.
class RemovedSlides
{
public:
    void reserve(int count);
    void add(const project::SlideList& slides, int row);
    int count() const { return int(m_files.size()); }
    // Entries first .. first + count - 1, as they were taken out.
    std::vector<project::SlideEntry> entries(int first, int count) const;

private:
    QStringList m_files;
    std::vector<std::pair<int, project::TMyImageInfo>> m_records; // by index into m_files
};

// Media dropped into the strip: the files that exist go in at position. A drop that
// inserts nothing is still a step (the drop counts as an edit).
class InsertSlidesStep : public EditStep
{
public:
    InsertSlidesStep(EditHistory& history, QStringList files, int position);
    void redo() override;
    void undo() override;

private:
    QStringList m_files; // the files dropped; after an undo, the files it took out
    int m_position;
    int m_count = 0;
};

// Selected slides dragged as a block to the insertion point "before position".
class MoveSlidesStep : public EditStep
{
public:
    MoveSlidesStep(EditHistory& history, QList<int> rows, int position);
    void redo() override;
    void undo() override;

private:
    QList<int> m_rows;
    int m_position;
};

// Selected slides removed with the Delete key.
class DeleteSlidesStep : public EditStep
{
public:
    DeleteSlidesStep(EditHistory& history, QList<int> rows);
    void redo() override;
    void undo() override;

private:
    QList<int> m_rows; // ascending
    RemovedSlides m_removed;
};

// "Liste leeren": every slide with its record.
class ClearSlidesStep : public EditStep
{
public:
    explicit ClearSlidesStep(EditHistory& history);
    void redo() override;
    void undo() override;

private:
    RemovedSlides m_removed;
};

} // namespace vistarel::app

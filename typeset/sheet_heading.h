#pragma once

#include "typeset/page_writer.h"

#include <QString>

namespace mivora {
struct PrintedFor;
struct SheetDocument;
} // namespace mivora

namespace mivora::layout_parts {

// The sheet's heading on a problem page: its title; on its first page also the parameters and
// the name fields, with the pupil's name and class on them where it is printed for one.
void WriteHeading(PageWriter& writer, const QString& title, const QString& parameters, bool first,
                  const PrintedFor* printedFor = nullptr);

// What a run of problems is written under: on each page it starts, the sheet's title (on the
// sheet's first page also its parameters and the name fields); above its first row, its group's
// heading where it has one. A run after another may begin on the page of the one before
// (`flowing`), below a gap, where its heading and first row fit there.
struct RunHeading
{
    QString title;
    QString parameters;
    QString group;
    bool flowing = false;
    const PrintedFor* printedFor = nullptr; // whom the sheet is for, where it is for someone
    bool composedGroup = false;             // a run of a composed paper's group, not a sheet

    // What a flowing run needs above its first row.
    qreal flowingHeight(const PageWriter& writer) const;
};

// The heading at the top of a page of the run, and the group's above its `first` row.
void WriteRunHeading(PageWriter& writer, const RunHeading& heading, bool first);

// The most columns a page of this width takes: five, or more on a wider page.
int MostColumns(const PageWriter& writer);

// Numbers are set right-aligned in a column as wide as the sheet's widest, "999：".
qreal NumberColumn(const PageWriter& writer, const SheetDocument& document);

} // namespace mivora::layout_parts

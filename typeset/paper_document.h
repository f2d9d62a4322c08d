#pragma once

#include "typeset/sheet_document.h"

#include <QString>

namespace mivora {

struct ComposedPaper;

// A composed paper as it goes on paper: titled `title`, its problems numbered through, and a
// section for each of its groups in turn (with its heading "一、20以内的进位加法"), or one section
// without a heading where the problems are shuffled. A section is written as 竖式 where its own
// problems can be, and says why where they cannot.
SheetDocument DocumentOf(const ComposedPaper& paper, const QString& title);

// Which sections of the set a 竖式 layout writes in rows instead, and why: "“二、两步混合运算
// （20 题）”三个数的题列不成竖式，按横式印出。"; empty where every section is written as 竖式 or
// none can be.
QString SectionsInRowsNote(const std::vector<SheetDocument>& sheets);

} // namespace mivora

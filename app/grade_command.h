#pragma once

#include <QStringList>

class QTextStream;

namespace mivora {

// `mivora --grade FILE… [--csv OUT]`: grades every page of the files without a window, writes
// one line a page to `out` ("文件<TAB>页<TAB>对<TAB>共<TAB>待定", or the page's problem) and, where
// asked, the class's CSV. Returns 0 where every page was graded, 1 where some page could not be,
// 2 where the command itself failed (no files, no model, the CSV not written).
int RunGradeCommand(const QStringList& arguments, QTextStream& out, QTextStream& errors);

} // namespace mivora

#pragma once

#include "marks/page_identity.h"

#include <QPageLayout>

namespace mivora {

// The paper of a page layout as a page's identity keeps it, and the layout it stands for: the
// same paper, orientation and printable area, to a hundredth of a point.
PrintedPaper PaperOf(const QPageLayout& layout);
QPageLayout PageLayoutOf(const PrintedPaper& paper);

} // namespace mivora

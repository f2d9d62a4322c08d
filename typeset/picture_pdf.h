#pragma once

#include "typeset/sheet_printing.h"

#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <optional>

namespace mivora {

// Pictures as one PDF titled `title`, a picture to a page of `page`, each as large as the
// printable area holds it without changing its shape: pages to print and hand back. `picture`
// gives picture i of `count` when it is painted, so that a class's pages are not all held at
// once. Nothing where the PDF could not be made.
std::optional<QByteArray> PicturesPdf(int count, const std::function<QImage(int)>& picture,
                                      const QString& title,
                                      const QPageLayout& page = SheetPageLayout());

} // namespace mivora

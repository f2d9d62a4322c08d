#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <optional>

class QPdfWriter;

namespace mivora {

// A PDF on `page`, titled `title` and made by this program, painted by `paint`; nothing where
// `paint` fails or the PDF could not be made.
std::optional<QByteArray> MakePdf(const QPageLayout& page, const QString& title,
                                  const std::function<bool(QPdfWriter&)>& paint);

} // namespace mivora

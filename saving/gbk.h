#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace mivora {

// `text` in the GBK code page, or nothing when it holds a character GBK cannot represent.
std::optional<QByteArray> EncodeGbk(const QString& text);

// The text that GBK `bytes` hold, or nothing where they are not GBK.
std::optional<QString> DecodeGbk(const QByteArray& bytes);

} // namespace mivora

#include "saving/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace mivora {

std::optional<QByteArray> EncodeGbk(const QString& text)
{
    QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    // A character that GBK cannot hold must not become a silent "?": decode the bytes again and
    // insist on getting the same text back.
    if (encoder.hasError() || QString(QStringDecoder("GBK").decode(bytes)) != text)
        return std::nullopt;
    return bytes;
}

std::optional<QString> DecodeGbk(const QByteArray& bytes)
{
    QStringDecoder decoder("GBK");
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace mivora

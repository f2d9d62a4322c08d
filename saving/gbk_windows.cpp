#include "saving/gbk.h"

#include <windows.h>

namespace mivora {
namespace {

constexpr UINT Gbk = 936; // the code page

} // namespace

std::optional<QByteArray> EncodeGbk(const QString& text)
{
    if (text.isEmpty())
        return QByteArray();
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const auto length = static_cast<int>(text.size());
    // A character that code page 936 cannot hold must not become a silent "?": no best-fit
    // mapping, and the "used the default character" flag is an error.
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(Gbk, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0,
                                         nullptr, &usedDefault);
    if (size <= 0 || usedDefault)
        return std::nullopt;
    QByteArray bytes(size, Qt::Uninitialized);
    if (WideCharToMultiByte(Gbk, WC_NO_BEST_FIT_CHARS, wide, length, bytes.data(), size, nullptr,
                            &usedDefault) != size ||
        usedDefault)
        return std::nullopt;
    return bytes;
}

std::optional<QString> DecodeGbk(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QString();
    const auto length = static_cast<int>(bytes.size());
    // Bytes that are not GBK fail rather than becoming replacement characters.
    const int size =
        MultiByteToWideChar(Gbk, MB_ERR_INVALID_CHARS, bytes.constData(), length, nullptr, 0);
    if (size <= 0)
        return std::nullopt;
    QString text(size, Qt::Uninitialized);
    if (MultiByteToWideChar(Gbk, MB_ERR_INVALID_CHARS, bytes.constData(), length,
                            reinterpret_cast<wchar_t*>(text.data()), size) != size)
        return std::nullopt;
    return text;
}

} // namespace mivora

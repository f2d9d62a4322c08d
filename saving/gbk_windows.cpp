#include "saving/gbk.h"

#include <windows.h>

namespace mivora {

std::optional<QByteArray> EncodeGbk(const QString& text)
{
    if (text.isEmpty())
        return QByteArray();
    constexpr UINT Gbk = 936;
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

} // namespace mivora

/*
 * Tells JPEG from PNG by the leading bytes alone, and picks a file ending for the kind.
 */
#include "upload/photo_kind.h"

namespace mivora {

PhotoKind PhotoKindOf(std::string_view bytes)
{
    // The signatures the two formats begin with.
    constexpr std::string_view JpegStart("\xFF\xD8\xFF", 3);
    constexpr std::string_view PngStart("\x89PNG\r\n\x1A\n", 8);
    if (bytes.starts_with(JpegStart))
        return PhotoKind::Jpeg;
    if (bytes.starts_with(PngStart))
        return PhotoKind::Png;
    return PhotoKind::Other;
}

const char* PhotoSuffix(PhotoKind kind)
{
    // Other gets ".jpg" too, so the ending alone does not show a JPEG.
    return kind == PhotoKind::Png ? ".png" : ".jpg";
}

} // namespace mivora

#pragma once

#include <string_view>

namespace mivora {

// What an uploaded file is, by its first bytes: phones' browsers send JPEG or PNG (HEIC is
// converted when a web page asks for a photo).
enum class PhotoKind { Jpeg, Png, Other };

PhotoKind PhotoKindOf(std::string_view bytes);

// The file name's ending for the kind: ".jpg", ".png".
const char* PhotoSuffix(PhotoKind kind);

} // namespace mivora

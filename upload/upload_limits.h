#pragma once

#include <cstddef>

// How much one 手机上传 session takes from a phone: enough for a class's photos, and bounded
// whatever a phone (or anything else on the network) sends.
namespace mivora {

// A phone's photo is 2 to 12 MB; a larger file is no photo of a sheet.
inline constexpr std::size_t LargestPhotoBytes = 30 * 1024 * 1024;

// Photos in one session: a class of 45 several times over.
inline constexpr int MostPhotosASession = 300;

// The session's token, random, in every address the phone uses: 128 bits.
inline constexpr int TokenBytes = 16;

} // namespace mivora

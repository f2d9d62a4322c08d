// Every payload a QR code may hold is either refused or names a page that is laid out again
// within the sizes the program prints.
#include "grading/page_rebuild.h"
#include "marks/page_identity.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Laying a page out measures its texts with the sheet's fonts.
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray payload(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const mivora::IdentityReading reading = mivora::DecodeIdentity(payload);
    if (const auto* identity = std::get_if<mivora::PageIdentity>(&reading))
        (void)mivora::RebuildPage(*identity);
    return 0;
}

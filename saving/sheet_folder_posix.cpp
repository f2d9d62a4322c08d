#include "saving/home_folder.h"
#include "saving/sheet_files.h"

// Without drive letters, the sheets go to the user's home folder.
namespace mivora {

QString DefaultSheetDirectory()
{
    return HomeFolder();
}

QString FallbackSheetDirectory()
{
    return {};
}

} // namespace mivora

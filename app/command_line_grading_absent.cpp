#include "app/command_line_grading.h"

#include <cstdio>

namespace mivora {

int GradeFromCommandLine(int, char*[])
{
    std::fputs("This build of the program does not grade.\n", stderr);
    return 2;
}

} // namespace mivora

/*
 * Serves builds without grading: the same entry point puts a translated message on the error
 * stream and returns exit code 2.
 */
#include "app/command_line_grading.h"

#include <QCoreApplication>
#include <cstdio>

namespace mivora {

int GradeFromCommandLine(int, char*[])
{
    std::fputs(QCoreApplication::translate("mivora::CommandLineGrading",
                                           "This build of the program does not grade.\n")
                   .toUtf8()
                   .constData(),
               stderr);
    return 2;
}

} // namespace mivora

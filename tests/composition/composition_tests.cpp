/*
 * Runs the three composition suites in turn under one QCoreApplication and exits with their summed
 * failures.
 */
#include "tests/composition/composition_suites.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    int failed = RunShapePatternTests(argc, argv);
    failed += RunPaperJsonTests(argc, argv);
    failed += RunCatalogueTests(argc, argv);
    return failed;
}

/*
 * Reads the arguments, then lets the grader call back with one result a page: the callback prints
 * the page's line at once and keeps the result. Wrong arguments or a missing model end the run
 * before grading starts. The CSV is built from the kept results once the lines are out, so a
 * failed export takes none of them back.
 */
#include "app/grade_command.h"

#include "grading/class_grading.h"
#include "saving/file_export.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace mivora {
namespace {

QString Usage()
{
    return QCoreApplication::translate("mivora::GradeCommand",
                                       "用法：mivora --grade 文件… [--csv 输出.csv]");
}

enum ExitCode { AllGraded = 0, SomeNotGraded = 1, Failed = 2 };

} // namespace

int RunGradeCommand(const QStringList& arguments, QTextStream& out, QTextStream& errors)
{
    QStringList files;
    QString csv;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        if (arguments[index] != QStringLiteral("--csv")) {
            files << arguments[index];
        } else if (index + 1 < arguments.size() && csv.isEmpty()) {
            // Stepping the index here keeps the path out of the file list. A `--csv` at the end,
            // or one after a path was already taken, gets the usage text.
            csv = arguments[++index];
        } else {
            errors << Usage() << Qt::endl;
            return Failed;
        }
    }
    if (files.isEmpty()) {
        errors << Usage() << Qt::endl;
        return Failed;
    }
    auto grader = Grader::Create();
    if (!grader) {
        errors << ModelMissingMessage << Qt::endl;
        return Failed;
    }
    std::vector<PageResult> results;
    grader->gradeFiles(files, [&out, &results](PageResult result) {
        out << QDir::toNativeSeparators(result.file) << '\t' << result.page << '\t';
        if (result.graded)
            out << result.right() << '\t' << result.total() << '\t' << result.unsure();
        else
            out << result.problem;
        // Qt::endl also flushes, so a script sees each page as it is graded.
        out << Qt::endl;
        results.push_back(std::move(result));
        return true;
    });
    if (!csv.isEmpty()) {
        if (const auto failure = ExportFile(csv, ClassCsv(results))) {
            errors << *failure << Qt::endl;
            return Failed;
        }
    }
    const bool allGraded = std::all_of(results.begin(), results.end(),
                                       [](const PageResult& result) { return result.graded; });
    return allGraded ? AllGraded : SomeNotGraded;
}

} // namespace mivora

// Prints the default sheet (100 additions from a fresh random stream) on the named printer
// through Qt's print support, as the print preview's print button does, and writes the same
// sheet as the program's own PDF, for comparison with what comes out of the queue. With
// "vertical-set", a class set of three 竖式 sheets of twelve, each followed by its answers.
//   print_sheet PRINTER PDF [vertical-set]
#include "generation/chosen_problems.h"
#include "generation/exercise_sheet.h"
#include "generation/random_source.h"
#include "typeset/sheet_document.h"
#include "typeset/sheet_printing.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 3 && argc != 4)
        return 2;
    const bool set = argc == 4 && QByteArray(argv[3]) == "vertical-set";
    mivora::DefaultRandomSource source;
    const auto sheet = std::get<mivora::ExerciseSheet>(mivora::GenerateFromFields(
        mivora::Operation::Addition, {"100", "100", set ? "12" : "100"}, false, source));
    std::vector<mivora::SheetDocument> documents;
    for (const auto& each :
         mivora::MakeClassSet(sheet, set ? 3 : 1, mivora::ProblemPool(sheet.request), source))
        documents.push_back(mivora::DocumentOf(each));
    const mivora::PaperSettings settings{set ? mivora::PaperForm::Vertical
                                             : mivora::PaperForm::Horizontal,
                                         set ? 3 : 1, mivora::AnswerPlacement::AfterEachSheet};
    const mivora::SheetDocument& document = documents.front();

    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QString::fromLocal8Bit(argv[1]));
    if (!printer.isValid())
        return 3;
    printer.setPageLayout(mivora::SheetPageLayout());
    printer.setDocName(document.fileTitle);
    if (!mivora::PrintSheets(documents, settings, printer))
        return 4;

    const auto pdf = mivora::SheetsPdf(documents, settings);
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!pdf || !file.open(QIODevice::WriteOnly) || file.write(*pdf) != pdf->size())
        return 5;
    return file.flush() ? 0 : 5;
}

// Prints the default sheet (100 additions from a fresh random stream) on the named printer
// through Qt's print support, as the print preview's print button does, and writes the same
// sheet as the program's own PDF, for comparison with what comes out of the queue.
//   print_sheet PRINTER PDF
#include "exercise_sheet.h"
#include "random_source.h"
#include "sheet_document.h"
#include "sheet_printing.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 3)
        return 2;
    mivora::DefaultRandomSource source;
    const auto sheet = std::get<mivora::ExerciseSheet>(
        mivora::Run(mivora::Operation::Addition, {"100", "100", "100"}, false, source));
    const mivora::SheetDocument document = mivora::DocumentOf(sheet);

    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QString::fromLocal8Bit(argv[1]));
    if (!printer.isValid())
        return 3;
    printer.setPageLayout(mivora::SheetPageLayout());
    printer.setDocName(document.fileTitle);
    if (!mivora::PrintSheet(document, printer))
        return 4;

    const auto pdf = mivora::SheetPdf(document);
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!pdf || !file.open(QIODevice::WriteOnly) || file.write(*pdf) != pdf->size())
        return 5;
    return file.flush() ? 0 : 5;
}

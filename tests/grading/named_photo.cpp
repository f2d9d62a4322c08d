// For the Wine test (tests/e2e/windows_e2e.sh): the second copy of a set of two, printed with its
// marks, filled in with held-out handwriting and photographed, as a JPEG; and the set's key, in
// base64, for the gradebook probe to record the set as printed for a class.
//   named_photo PHOTO.jpg KEY_FILE
#include "tests/grading/filled_pages.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <opencv2/imgcodecs.hpp>

using namespace mivora;
using namespace mivora::test;

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv); // pages are laid out and painted with their fonts
    QTemporaryDir folder;
    if (argc != 3 || !folder.isValid()) {
        std::fputs("named_photo PHOTO.jpg KEY_FILE\n", stderr);
        return 2;
    }
    const auto filled = FillSecondSheet(
        SheetRequest{Operation::Addition, {100, 100, 100}, false, {}}, PaperForm::Horizontal,
        Distortion{6, 0.03, 0.8, 0.3, 75}, folder.filePath(QStringLiteral("set.pdf")));
    if (!filled || !cv::imwrite(argv[1], filled->photo) ||
        !WriteBytes(QString::fromLocal8Bit(argv[2]), SetKeyOf(filled->identity).toBase64())) {
        std::fputs("the filled page could not be made\n", stderr);
        return 1;
    }
    return 0;
}

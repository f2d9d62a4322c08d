#include "grading/digit_crop.h"
#include "grading/digit_model.h"

#include <QImage>
#include <QTest>
#include <numeric>

using namespace mivora;

namespace {

constexpr int CropRows = 80; // the cells of digit_crops.png, as crop_cases.py writes them
constexpr int Cases = 22;    // two of each digit, then two crops with nothing to read
constexpr int Blank = 20;    // the first of those
constexpr int PairRows = 80; // the cells of pair_crops.png
constexpr int Pairs = 20;    // two of each first digit d, with 9 - d after it

cv::Mat Fixture(const char* name)
{
    const QImage image = QImage(QStringLiteral(MIVORA_FIXTURES "/grading/") + QLatin1String(name))
                             .convertToFormat(QImage::Format_Grayscale8);
    return cv::Mat(image.height(), image.width(), CV_8UC1, const_cast<uchar*>(image.constBits()),
                   static_cast<std::size_t>(image.bytesPerLine()))
        .clone();
}

} // namespace

class DigitReadingTest : public QObject
{
    Q_OBJECT

private slots:
    void cropsArePreparedAsTheModelWasTrained();
    void modelReadsHeldOutDigits();
    void pairsArePreparedAndRead();
};

// What scripts/digit_model/digit_crop.py made of the same crops, to the byte.
void DigitReadingTest::cropsArePreparedAsTheModelWasTrained()
{
    const cv::Mat crops = Fixture("digit_crops.png");
    const cv::Mat inputs = Fixture("digit_inputs.png");
    QCOMPARE(crops.rows, Cases * CropRows);
    for (int index = 0; index < Cases; ++index) {
        const auto prepared =
            PrepareDigit(crops.rowRange(index * CropRows, (index + 1) * CropRows));
        const cv::Mat expected =
            inputs.rowRange(index * DigitInputSide, (index + 1) * DigitInputSide);
        if (index >= Blank) {
            QVERIFY2(!prepared, qPrintable(QString::number(index)));
            continue;
        }
        QVERIFY2(prepared, qPrintable(QString::number(index)));
        QVERIFY2(cv::countNonZero(*prepared != expected) == 0, qPrintable(QString::number(index)));
    }
}

// The committed model loads from the program's resources and reads the prepared held-out
// digits right; what the digits' probabilities leave is the chance that the ink is no digit.
void DigitReadingTest::modelReadsHeldOutDigits()
{
    auto model = DigitModel::Load();
    QVERIFY(model);
    const cv::Mat inputs = Fixture("digit_inputs.png");
    std::vector<cv::Mat> digits;
    for (int index = 0; index < Blank; ++index)
        digits.push_back(inputs.rowRange(index * DigitInputSide, (index + 1) * DigitInputSide));
    const std::vector<DigitGuess> guesses = model->guess(digits);
    QCOMPARE(guesses.size(), digits.size());
    int right = 0;
    for (int index = 0; index < Blank; ++index) {
        const DigitGuess& guess = guesses[static_cast<std::size_t>(index)];
        // A probability; a digit squeezed narrow may read as part of one, and so unsurely.
        QVERIFY(guess.confidence > 0 && guess.confidence <= 1);
        const double digits =
            std::accumulate(guess.probabilities.begin(), guess.probabilities.end(), 0.0);
        QVERIFY(digits <= 1 + 1e-9 && guess.confidence <= digits);
        right += guess.digit == index / 2;
    }
    QCOMPARE_GE(right, Blank - 1);
    QVERIFY(model->guess({}).empty());
}

// Touching digits read whole: prepared as prepare_pair made the same crops, to the byte, and read
// by the pair model as the two digits; each digit's probability is its share of every pair it is
// in.
void DigitReadingTest::pairsArePreparedAndRead()
{
    const cv::Mat crops = Fixture("pair_crops.png");
    const cv::Mat inputs = Fixture("pair_inputs.png");
    QCOMPARE(crops.rows, Pairs * PairRows);
    std::vector<cv::Mat> prepared;
    for (int index = 0; index < Pairs; ++index) {
        const auto input = PreparePair(crops.rowRange(index * PairRows, (index + 1) * PairRows));
        QVERIFY2(input, qPrintable(QString::number(index)));
        const cv::Mat expected =
            inputs.rowRange(index * PairInputRows, (index + 1) * PairInputRows);
        QVERIFY2(cv::countNonZero(*input != expected) == 0, qPrintable(QString::number(index)));
        prepared.push_back(*input);
    }
    auto model = DigitModel::Load();
    QVERIFY(model);
    const std::vector<PairGuess> guesses = model->guessPairs(prepared);
    QCOMPARE(guesses.size(), prepared.size());
    int right = 0;
    for (int index = 0; index < Pairs; ++index) {
        const PairGuess& guess = guesses[static_cast<std::size_t>(index)];
        for (const DigitGuess& digit : guess.digits) {
            const double digits =
                std::accumulate(digit.probabilities.begin(), digit.probabilities.end(), 0.0);
            QVERIFY(digits <= 1 + 1e-9 && guess.confidence <= digit.confidence + 1e-9);
        }
        right += guess.digits[0].digit == index / 2 && guess.digits[1].digit == 9 - index / 2;
    }
    QCOMPARE_GE(right, Pairs - 2);
    QVERIFY(model->guessPairs({}).empty());
}

QTEST_MAIN(DigitReadingTest)
#include "digit_reading_test.moc"

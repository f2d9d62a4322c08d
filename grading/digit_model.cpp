#include "grading/digit_model.h"

#include "grading/digit_crop.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <numeric>

// A static library's resources are linked in only where something calls for them, by a name
// outside any namespace.
static void LinkGradingResources()
{
    Q_INIT_RESOURCE(grading);
}

namespace mivora {
namespace {

constexpr int Digits = 10;
// The digit model's outputs: the digits' logits, then that of "not one digit".
constexpr int NotADigit = Digits;
constexpr int Outputs = Digits + 1;
// The pair model's: the pairs' logits, first digit times ten and second, then "not a pair".
constexpr int Pairs = Digits * Digits;
constexpr int PairOutputs = Pairs + 1;
const QString DigitModelFile = QStringLiteral(":/grading/digit_model.onnx");
const QString SecondDigitModelFile = QStringLiteral(":/grading/second_digit_model.onnx");
const QString PairModelFile = QStringLiteral(":/grading/pair_model.onnx");

// The model in `file`, if it reads and gives `outputs` logits for a blank input of `size`.
std::optional<cv::dnn::Net> LoadNet(const QString& file, cv::Size size, int outputs)
{
    QFile model(file);
    if (!model.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = model.readAll();
    try {
        cv::dnn::Net net =
            cv::dnn::readNetFromONNX(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (net.empty())
            return std::nullopt;
        net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
        net.setInput(cv::dnn::blobFromImage(cv::Mat::zeros(size, CV_8U)));
        if (net.forward().cols != outputs)
            return std::nullopt;
        return net;
    } catch (const cv::Exception&) {
        return std::nullopt;
    }
}

// Each row of logits as its softmax.
std::vector<std::vector<double>> Softmax(const cv::Mat& logits)
{
    std::vector<std::vector<double>> rows;
    for (int row = 0; row < logits.rows; ++row) {
        const float* values = logits.ptr<float>(row);
        const float largest = *std::max_element(values, values + logits.cols);
        std::vector<double>& shares = rows.emplace_back();
        for (int column = 0; column < logits.cols; ++column)
            shares.push_back(std::exp(static_cast<double>(values[column] - largest)));
        const double sum = std::accumulate(shares.begin(), shares.end(), 0.0);
        for (double& share : shares)
            share /= sum;
    }
    return rows;
}

// A digit read as the likeliest of its probabilities.
DigitGuess GuessOf(const std::array<double, Digits>& probabilities)
{
    DigitGuess guess;
    guess.probabilities = probabilities;
    guess.digit = static_cast<int>(std::max_element(probabilities.begin(), probabilities.end()) -
                                   probabilities.begin());
    guess.confidence = probabilities[static_cast<std::size_t>(guess.digit)];
    return guess;
}

// OpenCV's dnn sets a network up again for every new shape of its input, which costs as much as
// reading dozens of digits: the inputs go in batches of one size, the last filled up with blanks.
constexpr std::size_t Batch = 32;

cv::Mat Forward(cv::dnn::Net& net, const std::vector<cv::Mat>& inputs)
{
    cv::Mat logits;
    for (std::size_t first = 0; first < inputs.size(); first += Batch) {
        const std::size_t count = std::min(Batch, inputs.size() - first);
        std::vector<cv::Mat> batch(inputs.begin() + static_cast<std::ptrdiff_t>(first),
                                   inputs.begin() + static_cast<std::ptrdiff_t>(first + count));
        batch.resize(Batch, cv::Mat::zeros(inputs.front().size(), inputs.front().type()));
        net.setInput(cv::dnn::blobFromImages(batch, 1.0 / 255));
        logits.push_back(net.forward().rowRange(0, static_cast<int>(count)));
    }
    return logits;
}

} // namespace

std::optional<DigitModel> DigitModel::Load()
{
    LinkGradingResources();
    const cv::Size digitInput{DigitInputSide, DigitInputSide};
    auto digits = LoadNet(DigitModelFile, digitInput, Outputs);
    auto secondDigits = LoadNet(SecondDigitModelFile, digitInput, Outputs);
    auto pairs = LoadNet(PairModelFile, {PairInputColumns, PairInputRows}, PairOutputs);
    if (!digits || !secondDigits || !pairs)
        return std::nullopt;
    return DigitModel(std::move(*digits), std::move(*secondDigits), std::move(*pairs));
}

double DigitGuess::notOneDigit() const
{
    return std::max(0.0, 1 - std::accumulate(probabilities.begin(), probabilities.end(), 0.0));
}

DigitGuess DigitGuess::amongDigits() const
{
    DigitGuess guess = *this;
    const double digits = 1 - notOneDigit();
    if (digits <= 0)
        return guess;
    for (double& probability : guess.probabilities)
        probability /= digits;
    guess.confidence = guess.probabilities[static_cast<std::size_t>(digit)];
    return guess;
}

std::vector<DigitGuess> DigitModel::guess(const std::vector<cv::Mat>& inputs)
{
    if (inputs.empty())
        return {};
    std::vector<DigitGuess> guesses;
    for (const std::vector<double>& shares : Softmax(Forward(digits_, inputs))) {
        std::array<double, Digits> probabilities{};
        std::copy_n(shares.begin(), Digits, probabilities.begin());
        guesses.push_back(GuessOf(probabilities));
        guesses.back().input = inputs[guesses.size() - 1];
    }
    return guesses;
}

void DigitModel::askSecondModel(const std::vector<DigitGuess*>& digits)
{
    std::vector<DigitGuess*> asked;
    std::vector<cv::Mat> inputs;
    for (DigitGuess* digit : digits)
        if (!digit->input.empty() && !digit->secondProbabilities) {
            asked.push_back(digit);
            inputs.push_back(digit->input);
        }
    if (inputs.empty())
        return;
    const std::vector<std::vector<double>> shares = Softmax(Forward(secondDigits_, inputs));
    for (std::size_t index = 0; index < asked.size(); ++index) {
        asked[index]->secondProbabilities.emplace();
        std::copy_n(shares[index].begin(), Digits, asked[index]->secondProbabilities->begin());
    }
}

std::vector<PairGuess> DigitModel::guessPairs(const std::vector<cv::Mat>& inputs)
{
    if (inputs.empty())
        return {};
    std::vector<PairGuess> guesses;
    for (const std::vector<double>& shares : Softmax(Forward(pairs_, inputs))) {
        std::array<double, Digits> first{};
        std::array<double, Digits> second{};
        for (int pair = 0; pair < Pairs; ++pair) {
            first[static_cast<std::size_t>(pair / Digits)] +=
                shares[static_cast<std::size_t>(pair)];
            second[static_cast<std::size_t>(pair % Digits)] +=
                shares[static_cast<std::size_t>(pair)];
        }
        const auto likeliest = std::max_element(shares.begin(), shares.begin() + Pairs);
        const auto pair = static_cast<int>(likeliest - shares.begin());
        PairGuess guess{{GuessOf(first), GuessOf(second)}, *likeliest};
        // The digits are the likeliest pair's, though each alone might be likelier in another.
        guess.digits[0].digit = pair / Digits;
        guess.digits[1].digit = pair % Digits;
        for (DigitGuess& digit : guess.digits)
            digit.confidence = digit.probabilities[static_cast<std::size_t>(digit.digit)];
        guesses.push_back(guess);
    }
    return guesses;
}

} // namespace mivora

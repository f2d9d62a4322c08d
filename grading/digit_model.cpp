#include "grading/digit_model.h"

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
// The model's outputs: the digits' logits, then that of "not one digit".
constexpr int NotADigit = Digits;
constexpr int Outputs = Digits + 1;
constexpr int InputSide = 28;
const QString ModelFile = QStringLiteral(":/grading/digit_model.onnx");

} // namespace

std::optional<DigitModel> DigitModel::Load()
{
    LinkGradingResources();
    QFile file(ModelFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    try {
        cv::dnn::Net net =
            cv::dnn::readNetFromONNX(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (net.empty())
            return std::nullopt;
        net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
        // A model of other outputs is not this one.
        net.setInput(cv::dnn::blobFromImage(cv::Mat::zeros(InputSide, InputSide, CV_8U)));
        if (net.forward().cols != Outputs)
            return std::nullopt;
        return DigitModel(std::move(net));
    } catch (const cv::Exception&) {
        return std::nullopt;
    }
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
    net_.setInput(cv::dnn::blobFromImages(inputs, 1.0 / 255));
    const cv::Mat logits = net_.forward();
    std::vector<DigitGuess> guesses;
    for (int row = 0; row < logits.rows; ++row) {
        const float* values = logits.ptr<float>(row);
        const float largest = *std::max_element(values, values + Outputs);
        const auto weight = [largest](float logit) {
            return std::exp(static_cast<double>(logit - largest));
        };
        DigitGuess guess;
        guess.digit = static_cast<int>(std::max_element(values, values + Digits) - values);
        double sum = weight(values[NotADigit]);
        for (int digit = 0; digit < Digits; ++digit) {
            guess.probabilities[static_cast<std::size_t>(digit)] = weight(values[digit]);
            sum += guess.probabilities[static_cast<std::size_t>(digit)];
        }
        for (double& probability : guess.probabilities)
            probability /= sum;
        guess.confidence = guess.probabilities[static_cast<std::size_t>(guess.digit)];
        guesses.push_back(guess);
    }
    return guesses;
}

} // namespace mivora

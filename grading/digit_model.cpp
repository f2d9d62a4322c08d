/*
 * Turns prepared digit pictures into digits with probabilities, using a neural network stored in
 * the program's own resources. Load yields a model only once the resource has opened and parsed
 * into a network with layers in it. After that, guess runs a whole list of pictures through the
 * network as one batch and makes one result from each row of scores, so results line up with the
 * inputs.
 */
#include "grading/digit_model.h"

#include <QFile>
#include <algorithm>
#include <cmath>

// A static library's resources are linked in only where something calls for them, by a name
// outside any namespace.
static void LinkGradingResources()
{
    Q_INIT_RESOURCE(grading);
}

namespace mivora {
namespace {

constexpr int Digits = 10;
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
        // OpenCV throws on data it cannot parse; the catch below turns that into the same empty
        // result as a resource that does not open.
        cv::dnn::Net net =
            cv::dnn::readNetFromONNX(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (net.empty())
            return std::nullopt;
        net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
        return DigitModel(std::move(net));
    } catch (const cv::Exception&) {
        return std::nullopt;
    }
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
        const int best = static_cast<int>(std::max_element(values, values + Digits) - values);
        DigitGuess guess;
        guess.digit = best;
        double sum = 0;
        for (int digit = 0; digit < Digits; ++digit) {
            // Softmax relative to the best score: exponents stay at or below 0, so large scores
            // cannot overflow, and the best digit weighs exactly 1. Scores 5 and 3 give weights 1
            // and about 0.135.
            const double weight = std::exp(static_cast<double>(values[digit] - values[best]));
            guess.probabilities[static_cast<std::size_t>(digit)] = weight;
            sum += weight;
        }
        for (double& probability : guess.probabilities)
            probability /= sum;
        guess.confidence = guess.probabilities[static_cast<std::size_t>(best)];
        guesses.push_back(guess);
    }
    return guesses;
}

} // namespace mivora

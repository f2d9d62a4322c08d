#pragma once

#include <array>
#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>
#include <optional>
#include <vector>

namespace mivora {

// What the model makes of one digit: the likeliest digit and its softmax probability, and the
// probability of every digit. What the digits' probabilities leave is that the ink is not one
// digit at all (two touching, or part of one, as a wrong cut gives it): such ink is read unsurely.
struct DigitGuess
{
    int digit = 0;
    double confidence = 0;
    std::array<double, 10> probabilities{};
    // Its piece shares columns with a neighbouring digit's: strokes of either may have been
    // taken with the other, so that this reads as another digit.
    bool overlapsNeighbour = false;
    // It was cut out of touching digits: the stroke it shares with its neighbour may have gone
    // with the other part, as a 5's bar run into the 5 beside it.
    bool cutApart = false;
    // Every digit's probability as a second model, trained alike from another seed, gives it;
    // none where only one model reads the ink (two touching digits read whole). Where the second
    // is unsure of the first's digit, the first's sureness may be its own quirk of training.
    std::optional<std::array<double, 10>> secondProbabilities = std::nullopt;
    // The prepared input it is the first model's reading of, for the second to read; empty
    // where a pair was read.
    cv::Mat input;

    // What the digits' probabilities leave to "not one digit".
    double notOneDigit() const;
    // The same reading, its probabilities those of each digit given that it is one.
    DigitGuess amongDigits() const;
};

// What the pair model makes of a piece of two touching digits read whole: the likeliest pair
// and its softmax probability, and each digit's probability over every pair it is in. What the
// pairs leave is that the piece is not two digits.
struct PairGuess
{
    std::array<DigitGuess, 2> digits;
    double confidence = 0;
};

// The committed models (resources/grading/digit_model.onnx, second_digit_model.onnx and
// pair_model.onnx, built into the program), run with OpenCV's dnn: a page's digits, and its
// pairs, in one run each.
class DigitModel
{
public:
    // Nothing where a model cannot be read.
    static std::optional<DigitModel> Load();

    // The guesses for prepared inputs (PrepareDigit), in their order, by the first model.
    std::vector<DigitGuess> guess(const std::vector<cv::Mat>& inputs);
    // The second model's probabilities for `digits` not yet given them: asked only where the
    // first model's reading does not mark an answer right, as it cannot change that verdict.
    void askSecondModel(const std::vector<DigitGuess*>& digits);
    // And for prepared pairs (PreparePair).
    std::vector<PairGuess> guessPairs(const std::vector<cv::Mat>& inputs);

private:
    DigitModel(cv::dnn::Net digits, cv::dnn::Net secondDigits, cv::dnn::Net pairs)
        : digits_(std::move(digits)), secondDigits_(std::move(secondDigits)),
          pairs_(std::move(pairs))
    {
    }

    cv::dnn::Net digits_;
    cv::dnn::Net secondDigits_;
    cv::dnn::Net pairs_;
};

} // namespace mivora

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

    // What the digits' probabilities leave to "not one digit".
    double notOneDigit() const;
    // The same reading, its probabilities those of each digit given that it is one.
    DigitGuess amongDigits() const;
};

// The committed digit model (resources/grading/digit_model.onnx, built into the program), run
// with OpenCV's dnn: a page's digits in one run.
class DigitModel
{
public:
    // Nothing where the model cannot be read.
    static std::optional<DigitModel> Load();

    // The guesses for prepared inputs (PrepareDigit), in their order.
    std::vector<DigitGuess> guess(const std::vector<cv::Mat>& inputs);

private:
    explicit DigitModel(cv::dnn::Net net) : net_(std::move(net)) {}

    cv::dnn::Net net_;
};

} // namespace mivora

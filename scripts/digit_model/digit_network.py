"""The digit classifier: a small convolutional network, 1x28x28 in, 11 logits out: digits 0 to 9,
then "not one digit" (not_digits.py).

Only layers that OpenCV 4.6's dnn module reads from ONNX (opset 11): Conv, BatchNormalization
(folded into Conv on export), Relu, MaxPool, Flatten, Gemm. About 135,000 weights, 0.54 MB as float32.
"""

import torch
from torch import nn

CLASSES = 11


def convolution(inputs, outputs):
    return [nn.Conv2d(inputs, outputs, 3, padding=1, bias=False), nn.BatchNorm2d(outputs), nn.ReLU()]


class DigitNetwork(nn.Sequential):
    def __init__(self):
        super().__init__(
            *convolution(1, 24),
            *convolution(24, 24),
            nn.MaxPool2d(2),  # 14x14
            *convolution(24, 48),
            *convolution(48, 48),
            nn.MaxPool2d(2),  # 7x7
            *convolution(48, 96),
            nn.MaxPool2d(2),  # 3x3
            nn.Flatten(),
            nn.Linear(96 * 3 * 3, 64),
            nn.ReLU(),
            nn.Dropout(0.3),
            nn.Linear(64, CLASSES),
        )


def weight_count(network):
    return sum(parameter.numel() for parameter in network.parameters())


if __name__ == "__main__":
    print(weight_count(DigitNetwork()), "weights;", DigitNetwork()(torch.zeros(1, 1, 28, 28)).shape)

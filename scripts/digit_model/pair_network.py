"""The pair classifier: a small convolutional network, 1x28x56 in, 101 logits out: the pairs
"00" to "99" (first digit * 10 + second), then "not a pair" (pair_data.py). The same layers as
the digit model's, which OpenCV 4.6's dnn module reads from ONNX (opset 11).
"""

from torch import nn

import pair_data
from digit_network import convolution as _convolution

CLASSES = pair_data.PAIRS + 1


class PairNetwork(nn.Sequential):
    def __init__(self):
        super().__init__(
            *_convolution(1, 24),
            *_convolution(24, 24),
            nn.MaxPool2d(2),  # 14x28
            *_convolution(24, 48),
            *_convolution(48, 48),
            nn.MaxPool2d(2),  # 7x14
            *_convolution(48, 96),
            nn.MaxPool2d(2),  # 3x7
            *_convolution(96, 64),
            nn.MaxPool2d(2),  # 1x3
            nn.Flatten(),
            nn.Linear(64 * 1 * 3, 128),
            nn.ReLU(),
            nn.Dropout(0.3),
            nn.Linear(128, CLASSES),
        )

"""Training images of what a wrong cut of touching digits gives: not one digit.

The grader cuts a piece of ink it takes for touching digits in several ways and lets the model
choose; a model that knows only digits reads two digits as one, or half a digit, surely too. So
it learns an eleventh class, NOT_A_DIGIT, from images made of the training digits themselves:
  - two digits side by side as one piece, touching or overlapping a little;
  - a part of a wide digit cut off where the grader might cut it (a third to three fifths of its
    width); narrow digits (a 1, a slanted 7), and narrow parts, are left out, as a single stroke
    reads as a 1.
Images are white ink on black, as the digit sources give them; augment.scanned makes them look
scanned like the digits.
"""

import cv2
import numpy as np

NOT_A_DIGIT = 10
PAIR_SHARE = 0.75
HEIGHT = 40  # the height both digits of a pair are scaled to, before the scan's look
GAP = (-0.3, 0.05)  # between a pair, as a share of the average width: below 0, they overlap
SHIFT = 0.12  # up or down, as a share of the height
SCALE = (0.85, 1.15)  # of the second digit against the first
PART = (0.33, 0.6)  # how much of a digit's width a part keeps
WIDE = 0.55  # a digit is cut only where its width is at least this share of its height
WIDE_PART = 0.3  # and a part kept where its own is: narrower, it is a stroke like a 1
MARGIN = 4


def ink_box(image):
    points = cv2.findNonZero((image > 0).astype(np.uint8))
    if points is None:
        return None
    x, y, width, height = cv2.boundingRect(points)
    return image[y : y + height, x : x + width]


def _scaled(image, height):
    width = max(1, int(round(image.shape[1] * height / image.shape[0])))
    return cv2.resize(image, (width, height), interpolation=cv2.INTER_AREA)


def _padded(image):
    return cv2.copyMakeBorder(image, MARGIN, MARGIN, MARGIN, MARGIN, cv2.BORDER_CONSTANT, value=0)


def pair_apart(first, second, random, gaps=GAP):
    """Two digits placed side by side as one piece of ink would hold them, each on its own
    canvas of the piece's size."""
    left = _scaled(first, HEIGHT)
    right = _scaled(second, max(1, int(round(HEIGHT * random.uniform(*SCALE)))))
    gap = int(round(random.uniform(*gaps) * (left.shape[1] + right.shape[1]) / 2))
    shift = int(round(random.uniform(-SHIFT, SHIFT) * HEIGHT))
    top = max(0, -shift)
    height = max(top + left.shape[0], top + shift + right.shape[0])
    start = max(0, left.shape[1] + gap)
    width = max(left.shape[1], start + right.shape[1])
    canvases = np.zeros((2, height, width), np.uint8)
    canvases[0, top : top + left.shape[0], : left.shape[1]] = left
    y = top + shift
    canvases[1, y : y + right.shape[0], start : start + right.shape[1]] = right
    return _padded(canvases[0]), _padded(canvases[1])


def pair(first, second, random):
    """Two digits as one piece of ink."""
    return np.maximum(*pair_apart(first, second, random))


def part(digit, random):
    """A part of a wide digit cut off, or nothing where the digit is narrow."""
    height, width = digit.shape
    if width < WIDE * height:
        return None
    kept = int(round(random.uniform(*PART) * width))
    piece = ink_box(digit[:, :kept] if random.random() < 0.5 else digit[:, width - kept :])
    if piece is None or piece.shape[1] < WIDE_PART * piece.shape[0]:
        return None
    return _padded(piece)


def not_digit(images, random):
    """One image that is not a digit, made from two of `images` (white on black)."""
    while True:
        first = ink_box(images[random.integers(len(images))])
        second = ink_box(images[random.integers(len(images))])
        if first is None or second is None:
            continue
        made = pair(first, second, random) if random.random() < PAIR_SHARE else part(first, random)
        if made is not None:
            return made

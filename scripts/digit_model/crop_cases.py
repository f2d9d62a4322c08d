"""Writes the cases that hold the C++ preparation of digit crops to digit_crop.py's, byte for byte,
and of pairs of touching digits to prepare_pair's.

From the held-out digits the grading tests use (held_out_sample.py), crops as a scanner gives
them: dark ink on grey paper with grain, of several sizes and strokes, a speck of dust beside
some, a few blurred; and two crops with nothing to read. digit_crops.png holds them in cells
of CELL pixels, one case a row; digit_inputs.png holds what digit_crop.prepare makes of each,
28x28 a row, or an all-white cell where it finds the crop blank. pair_crops.png holds pairs of
the same digits touching, in cells of PAIR_CELL, the first digit d and the second 9 - d, and
pair_inputs.png what digit_crop.prepare_pair makes of each, 28x56 a row.

    crop_cases.py FIXTURE_FOLDER      (tests/fixtures/grading)
"""

import os
import sys

import cv2
import numpy as np

import digit_crop

CELL = (80, 64)  # rows, columns
PAIR_CELL = (80, 128)
SEED = 20261213
PAIR_SEED = 20270104


def scanned(digit, rng, cell=CELL):
    """A crop of `cell` holding `digit` (white on black, 28x28, or a pair) as pen on paper."""
    rows, columns = cell
    height = int(rng.integers(30, 70))
    width = int(rng.integers(24, 60)) * digit.shape[1] // 28
    ink = cv2.resize(digit, (width, height), interpolation=cv2.INTER_CUBIC).astype(np.float64)
    paper = rng.uniform(200, 245)
    crop = np.full(cell, paper) + rng.normal(0, 4, cell)
    top = int(rng.integers(0, rows - height + 1))
    left = int(rng.integers(0, columns - width + 1))
    pen = rng.uniform(30, 90)
    region = crop[top : top + height, left : left + width]
    crop[top : top + height, left : left + width] = region - ink / 255 * (region - pen)
    if rng.random() < 0.5:
        y, x = int(rng.integers(0, rows - 2)), int(rng.integers(0, columns - 2))
        crop[y : y + 2, x : x + 2] = pen
    if rng.random() < 0.3:
        crop = cv2.GaussianBlur(crop, (0, 0), rng.uniform(0.5, 1.5))
    return np.clip(np.rint(crop), 0, 255).astype(np.uint8)


def touching(first, second, rng):
    """Two digits (white on black, 28x28) as one piece, the second's strokes over the first's
    right edge."""
    overlap = int(rng.integers(8, 13))
    pair = np.zeros((28, 56 - overlap), np.uint8)
    pair[:, :28] = first
    region = pair[:, 28 - overlap :]
    np.maximum(region, second, out=region)
    return pair


def pair_crops(sample, rng):
    crops = []
    for digit in range(10):
        for index in (2, 3):
            first = sample[digit * 28 : (digit + 1) * 28, index * 28 : (index + 1) * 28]
            other = 9 - digit
            second = sample[other * 28 : (other + 1) * 28, index * 28 : (index + 1) * 28]
            crops.append(scanned(touching(first, second, rng), rng, PAIR_CELL))
    return crops


def blank_crops(rng):
    grain = np.clip(np.rint(230 + rng.normal(0, 4, CELL)), 0, 255).astype(np.uint8)
    faint = grain.copy()
    faint[30:50, 20:24] -= 25  # a mark too faint to be ink
    return [grain, faint]


def main(folder):
    rng = np.random.default_rng(SEED)
    sample = cv2.imread(os.path.join(folder, "held_out_digits.png"), cv2.IMREAD_GRAYSCALE)
    crops = []
    for digit in range(10):
        for index in (0, 1):
            image = sample[digit * 28 : (digit + 1) * 28, index * 28 : (index + 1) * 28]
            crops.append(scanned(image, rng))
    crops += blank_crops(rng)
    inputs = []
    for crop in crops:
        prepared = digit_crop.prepare(crop)
        inputs.append(np.full((28, 28), 255, np.uint8) if prepared is None else prepared)
    cv2.imwrite(os.path.join(folder, "digit_crops.png"), np.vstack(crops))
    cv2.imwrite(os.path.join(folder, "digit_inputs.png"), np.vstack(inputs))
    pairs = pair_crops(sample, np.random.default_rng(PAIR_SEED))
    cv2.imwrite(os.path.join(folder, "pair_crops.png"), np.vstack(pairs))
    cv2.imwrite(os.path.join(folder, "pair_inputs.png"), np.vstack([digit_crop.prepare_pair(pair) for pair in pairs]))


if __name__ == "__main__":
    main(sys.argv[1])

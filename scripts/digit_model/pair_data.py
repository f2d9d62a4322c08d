"""Training images for the pair model: two touching digits as one piece of ink.

Children's digits often touch, and a cut between them leaves strokes of each in the other's
part, which the digit model misreads. The grader also reads such a piece whole: the pair model
learns the hundred pairs "00" to "99" from two digits with children's habits (habits.py) put side
by side as not_digits.pair does, touching or overlapping, then given a scan's or a photo's look
(augment.py); and a hundred-and-first class, NOT_A_PAIR, for what such a piece may be instead:
one wide digit, three digits touching, or a digit beside part of another.
Images are white ink on black, as the digit sources give them.
"""

import cv2
import numpy as np

import augment
import digit_crop
import habits
import not_digits

PAIRS = 100
NOT_A_PAIR = PAIRS
GAP = (-0.35, 0.02)  # between the two, as a share of their average width: below 0, they overlap
NOT_A_PAIR_SHARE = 0.15
ONE_DIGIT_SHARE = 0.4  # of the pieces that are not a pair; three digits and a digit with a part
THREE_SHARE = 0.3  # share the rest
WIDE = (1.3, 1.9)  # how much wider one digit is drawn, where it passes for two


def _childlike(images, labels, random):
    index = random.integers(len(images))
    return not_digits.ink_box(habits.childlike(images[index], int(labels[index]), random, ())), int(labels[index])


def _joined(first, second, random):
    return np.maximum(*not_digits.pair_apart(first, second, random, GAP))


def pair(images, labels, random):
    """One (white-on-black image, class) of two touching digits, class first * 10 + second."""
    while True:
        first, first_label = _childlike(images, labels, random)
        second, second_label = _childlike(images, labels, random)
        if first is not None and second is not None:
            return _joined(first, second, random), first_label * 10 + second_label


def not_a_pair(images, labels, random):
    """One white-on-black image of a piece as wide as a pair that is not two digits."""
    while True:
        first, _ = _childlike(images, labels, random)
        if first is None:
            continue
        kind = random.random()
        if kind < ONE_DIGIT_SHARE:
            height, width = first.shape
            wide = cv2.resize(first, (max(1, int(round(width * random.uniform(*WIDE)))), height))
            return cv2.copyMakeBorder(wide, 4, 4, 4, 4, cv2.BORDER_CONSTANT, value=0)
        second, _ = _childlike(images, labels, random)
        if second is None:
            continue
        if kind < ONE_DIGIT_SHARE + THREE_SHARE:
            third, _ = _childlike(images, labels, random)
            if third is None:
                continue
            return _joined(not_digits.ink_box(_joined(first, second, random)), third, random)
        part = not_digits.part(second, random)
        if part is not None:
            part = not_digits.ink_box(part)
            return _joined(first, part, random) if random.random() < 0.5 else _joined(part, first, random)


def training_input(image, random):
    """The prepared pair-model input of a white-on-black piece, made to look scanned; None where
    the look left too little of it."""
    return digit_crop.prepare_pair(augment.scanned(image, random))

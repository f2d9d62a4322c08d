"""Training images made to look like digits cut from scanned and photographed exercise sheets.

A clean image (white ink on black, 20x20 or 28x28) is enlarged as a scan of a larger digit
would be, its stroke made thinner or thicker, turned, sheared and stretched a little, blurred,
then printed as dark ink (or a pencil's grainy grey) on light, noisy paper. That crop goes through digit_crop.prepare like
any crop the grader cuts out, and the result is moved and scaled by a pixel or two, as a crop
whose box was not quite right would be. All amounts are modest: a digit stays the digit it was.
"""

import cv2
import numpy as np

import digit_crop
import habits

ENLARGEMENT = (1.5, 3.5)
STROKE_CHANGE_CHANCE = (0.2, 0.25)  # thinner, thicker
ROTATION_DEGREES = 12.0
SHEAR = 0.15
STRETCH = (0.88, 1.12)
BLUR_CHANCE = 0.5
BLUR_SIGMA_PER_ENLARGEMENT = (0.2, 0.7)
PAPER_LEVEL = (170, 255)
INK_LEVEL = (0, 110)
PENCIL_CHANCE = 0.25
PENCIL_LEVEL = (110, 170)  # an HB pencil's grey, as children press it
PENCIL_GRAIN = 0.45  # the share of the pencil's grey the paper's grain may take
NOISE_SIGMA = (0.0, 10.0)
MARGIN = 0.25
JITTER_CHANCE = 0.5
JITTER_SHIFT = 1.5
JITTER_SCALE = (0.9, 1.05)


def scanned(image, random):
    """A dark-on-light uint8 crop of the white-on-black digit image, as a scan might show it."""
    factor = random.uniform(*ENLARGEMENT)
    side = max(image.shape)
    big = cv2.resize(image, None, fx=factor, fy=factor, interpolation=cv2.INTER_LINEAR)
    margin = int(MARGIN * side * factor) + 1
    big = cv2.copyMakeBorder(big, margin, margin, margin, margin, cv2.BORDER_CONSTANT, value=0)
    big = _stroke_changed(big, factor, random)
    big = _turned(big, random)
    if random.random() < BLUR_CHANCE:
        big = cv2.GaussianBlur(big, (0, 0), random.uniform(*BLUR_SIGMA_PER_ENLARGEMENT) * factor)
    paper = random.uniform(*PAPER_LEVEL)
    amount = big.astype(np.float32) / 255.0
    if random.random() < PENCIL_CHANCE:
        ink = random.uniform(PENCIL_LEVEL[0], max(PENCIL_LEVEL[0], min(PENCIL_LEVEL[1], paper - 2 * digit_crop.MINIMUM_CONTRAST)))
        amount *= 1 - random.uniform(0, PENCIL_GRAIN, amount.shape).astype(np.float32)
    else:
        ink = random.uniform(INK_LEVEL[0], min(INK_LEVEL[1], paper - 2 * digit_crop.MINIMUM_CONTRAST))
    gray = paper - amount * (paper - ink)
    gray += random.normal(0.0, random.uniform(*NOISE_SIGMA), gray.shape)
    return np.clip(np.rint(gray), 0, 255).astype(np.uint8)


def _stroke_changed(image, factor, random):
    change = random.random()
    thinner, thicker = STROKE_CHANGE_CHANCE
    if change >= thinner + thicker:
        return image
    size = max(2, int(round(factor)))
    kernel = cv2.getStructuringElement(cv2.MORPH_ELLIPSE, (size, size))
    changed = cv2.erode(image, kernel) if change < thinner else cv2.dilate(image, kernel)
    # A stroke thinned away altogether would leave no digit.
    return changed if changed.max() > 0 else image


def _turned(image, random):
    height, width = image.shape
    angle = np.deg2rad(random.uniform(-ROTATION_DEGREES, ROTATION_DEGREES))
    rotation = np.array([[np.cos(angle), -np.sin(angle)], [np.sin(angle), np.cos(angle)]])
    shear = np.array([[1.0, random.uniform(-SHEAR, SHEAR)], [0.0, 1.0]])
    stretch = np.diag([random.uniform(*STRETCH), random.uniform(*STRETCH)])
    linear = rotation @ shear @ stretch
    centre = np.array([(width - 1) / 2, (height - 1) / 2])
    matrix = np.hstack([linear, (centre - linear @ centre)[:, None]])
    return cv2.warpAffine(image, matrix, (width, height), flags=cv2.INTER_LINEAR, borderValue=0)


def jittered(image, random):
    """The prepared 28x28 image moved and scaled slightly, as from a crop a little off."""
    if random.random() >= JITTER_CHANCE:
        return image
    scale = random.uniform(*JITTER_SCALE)
    centre = (digit_crop.SIDE - 1) / 2
    shift = random.uniform(-JITTER_SHIFT, JITTER_SHIFT, 2)
    matrix = np.array([[scale, 0.0, centre * (1 - scale) + shift[0]], [0.0, scale, centre * (1 - scale) + shift[1]]])
    return cv2.warpAffine(image, matrix, (digit_crop.SIDE, digit_crop.SIDE), flags=cv2.INTER_LINEAR, borderValue=0)


def training_image(image, random, label=None, neighbours=()):
    """One augmented, prepared 28x28 training image of a white-on-black digit image; with its
    label, children's habits (habits.py) first. None where even the plain image is blank (a piece
    that is not one digit may be cut down to nothing)."""
    if label is not None:
        image = habits.childlike(image, label, random, neighbours)
    prepared = digit_crop.prepare(scanned(image, random))
    if prepared is None:  # too faint after all: the plain image instead
        prepared = digit_crop.prepare(255 - image)
    if prepared is None:
        # The draw the jitter would take, so that the images after it are drawn as before such
        # pieces were made again: the committed model was trained so.
        random.random()
        return None
    return jittered(prepared, random)

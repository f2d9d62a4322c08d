"""How a crop of one handwritten digit becomes the model's input.

The grader does exactly this in C++ with OpenCV before it runs the model, and the training
passes every image through this same function, so the model knows only what it produces.

The crop is an 8-bit grayscale image of any size holding one digit, dark ink on light paper,
with nothing else in it (box lines and other marks are removed before).

 1. ink = 255 - gray.
 2. t = Otsu's threshold of ink (cv::threshold with THRESH_BINARY | THRESH_OTSU). Of the pixels
    with ink > t, the stroke pixels are the 8-connected components (cv::connectedComponentsWith
    Stats, connectivity 8) whose area is at least SPECK_FRACTION (0.05) of the largest one's:
    smaller ones are specks of dust or paper grain. No pixel above t: the crop is blank.
 3. paper = floor(mean ink of the pixels with ink <= t + 0.5), 0 when there are none;
    stroke = the stroke pixels' values sorted ascending, the one at index floor(0.9 * (n - 1)).
    stroke - paper < MINIMUM_CONTRAST: the crop is blank (paper texture, not ink).
 4. scaled = saturate_cast<uchar>((ink -sat paper) * (255.0 / (stroke - paper))), where -sat
    is the saturating 8-bit subtraction: cv::subtract(ink, paper, d); d.convertTo(scaled,
    CV_8U, 255.0 / (stroke - paper)). Paper becomes 0, the strokes' core 255.
 5. box = the bounding rectangle of the stroke pixels (the union of their components' boxes);
    resize scaled(box) with cv::INTER_AREA so its longer side is BOX_SIDE (20) pixels and the
    shorter floor(shorter * 20 / longer + 0.5), at least 1.
 6. (cx, cy) = (m10 / m00, m01 / m00) of cv::moments of the resized box (intensity-weighted,
    pixel centres at integer coordinates). Copy it into a black 28x28 image with its top-left
    corner at column floor(14 - cx + 0.5), row floor(14 - cy + 0.5); what falls outside the
    28x28 image is dropped.
 7. The model's input is that image / 255 as float32, shape 1x1x28x28:
    cv::dnn::blobFromImage(image, 1.0 / 255).

This is how MNIST's digits were made (fitted in a 20x20 box, centre of mass at the centre of
28x28), with the threshold and contrast steps added for scanned and photographed paper.
"""

import math

import cv2
import numpy as np

SIDE = 28
BOX_SIDE = 20
CENTRE = 14.0
STROKE_PERCENTILE = 0.9
MINIMUM_CONTRAST = 40
SPECK_FRACTION = 0.05


# The pair model's input (pair_data.py): two touching digits, fitted in a box twice and more as
# wide, in an image twice as wide, centred the same way.
PAIR_ROWS, PAIR_COLUMNS = 28, 56
PAIR_BOX = (20, 48)  # rows, columns


def prepare(gray, box_size=(BOX_SIDE, BOX_SIDE), sides=(SIDE, SIDE)):
    """The model's input image (ink white on black, `sides` rows and columns; 28x28 for a digit)
    for a uint8 crop, or None if blank: its strokes fitted in `box_size`."""
    ink = 255 - gray
    threshold, _ = cv2.threshold(ink, 0, 255, cv2.THRESH_BINARY | cv2.THRESH_OTSU)
    above = ink > threshold
    if not above.any():
        return None
    mask = _without_specks(above)
    strokes = np.sort(ink[mask])
    paper_pixels = ink[~above]
    paper = math.floor(paper_pixels.mean() + 0.5) if paper_pixels.size else 0
    stroke = int(strokes[math.floor(STROKE_PERCENTILE * (strokes.size - 1))])
    if stroke - paper < MINIMUM_CONTRAST:
        return None
    scaled = cv2.convertScaleAbs(cv2.subtract(ink, paper), alpha=255.0 / (stroke - paper))
    x, y, width, height = cv2.boundingRect(mask.astype(np.uint8))
    box = scaled[y : y + height, x : x + width]
    box_rows, box_columns = box_size
    if width * box_rows > height * box_columns:  # the width fills the box
        size = (box_columns, max(1, math.floor(height * box_columns / width + 0.5)))
    else:
        size = (max(1, math.floor(width * box_rows / height + 0.5)), box_rows)
    box = cv2.resize(box, size, interpolation=cv2.INTER_AREA)
    return _centred(box, sides)


def prepare_pair(gray):
    """The pair model's input for a crop of two touching digits, or None if blank."""
    return prepare(gray, PAIR_BOX, (PAIR_ROWS, PAIR_COLUMNS))


def _without_specks(above):
    _, labels, stats, _ = cv2.connectedComponentsWithStats(above.astype(np.uint8), connectivity=8)
    areas = stats[1:, cv2.CC_STAT_AREA]
    kept = np.flatnonzero(areas >= SPECK_FRACTION * areas.max()) + 1
    return np.isin(labels, kept)


def _centred(box, sides):
    rows, columns = sides
    moments = cv2.moments(box)
    left = math.floor(columns / 2 - moments["m10"] / moments["m00"] + 0.5)
    top = math.floor(rows / 2 - moments["m01"] / moments["m00"] + 0.5)
    image = np.zeros(sides, np.uint8)
    height, width = box.shape
    kept_rows = slice(max(top, 0), min(top + height, rows))
    kept_columns = slice(max(left, 0), min(left + width, columns))
    image[kept_rows, kept_columns] = box[
        kept_rows.start - top : kept_rows.stop - top, kept_columns.start - left : kept_columns.stop - left
    ]
    return image


def as_input(images):
    """The model's float32 input N x 1 x rows x columns for uint8 images N x rows x columns."""
    return (np.asarray(images, np.float32) / 255.0)[:, None, :, :]

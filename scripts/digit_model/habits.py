"""What children do when they write digits, done to a clean digit image before it is scanned.

Each takes a white-on-black uint8 image (20x20 or 28x28, or a drawn digit of any size), its label
and a numpy random generator, and returns an image of the same size. `childlike` applies each
habit with its own chance:

  - a 1 with a lead-in flag at its top, as many are taught; a 7 with a bar across its middle;
  - slant beyond a tidy hand's (the scan step adds the usual amount);
  - elastic wobble of the strokes;
  - a strip cut out across the digit where it crossed the printed line and the line was taken out
    with the ink over it;
  - a piece of the neighbouring digit at the left or right edge, as when two digits touch and the
    cut between them is not quite where the strokes part.

Pencil's grey and grain are the scan step's (augment.py), as they belong to the paper, not the
digit.
"""

import cv2
import numpy as np

FLAG_CHANCE = 0.5  # of the 1s
BAR_CHANCE = 0.3  # of the 7s
SLANT_CHANCE = 0.3
SLANT = 0.35  # horizontal shift per unit of height, either way
ELASTIC_CHANCE = 0.4
ELASTIC_ALPHA = 0.06  # of the side: how far a pixel may move
ELASTIC_SIGMA = 0.15  # of the side: how smooth the movement is
LINE_CUT_CHANCE = 0.12
LINE_CUT_THICKNESS = (0.04, 0.09)  # of the side
NEIGHBOUR_CHANCE = 0.12
NEIGHBOUR_SHARE = (0.08, 0.22)  # of the neighbour's width that shows


def _ink_rows_columns(image):
    rows = np.flatnonzero(image.max(1) > 64)
    columns = np.flatnonzero(image.max(0) > 64)
    return rows, columns


def flagged_one(image, random):
    """A short stroke leading in to the 1's top from the lower left."""
    rows, _ = _ink_rows_columns(image)
    if rows.size == 0:
        return image
    top = rows[0]
    x = int(np.flatnonzero(image[top] > 64).mean())
    side = image.shape[0]
    reach = int(round(side * random.uniform(0.15, 0.3)))
    width = max(1, int(round(side * random.uniform(0.05, 0.09))))
    flagged = image.copy()
    cv2.line(flagged, (x - reach, top + int(reach * random.uniform(0.6, 1.2))), (x, top), 255, width, cv2.LINE_AA)
    return flagged


def barred_seven(image, random):
    rows, columns = _ink_rows_columns(image)
    if rows.size == 0:
        return image
    y = int(rows[0] + (rows[-1] - rows[0]) * random.uniform(0.45, 0.6))
    middle = (columns[0] + columns[-1]) / 2
    half = (columns[-1] - columns[0]) * random.uniform(0.25, 0.4)
    width = max(1, int(round(image.shape[0] * random.uniform(0.05, 0.09))))
    barred = image.copy()
    cv2.line(barred, (int(middle - half), y), (int(middle + half), y), 255, width, cv2.LINE_AA)
    return barred


def slanted(image, random):
    height, width = image.shape
    shear = random.uniform(-SLANT, SLANT)
    matrix = np.array([[1.0, shear, -shear * height / 2], [0.0, 1.0, 0.0]])
    return cv2.warpAffine(image, matrix, (width, height), flags=cv2.INTER_LINEAR, borderValue=0)


def elastic(image, random):
    side = image.shape[0]
    sigma = ELASTIC_SIGMA * side
    moves = []
    for _ in range(2):
        field = cv2.GaussianBlur(random.uniform(-1, 1, image.shape).astype(np.float32), (0, 0), sigma)
        field *= ELASTIC_ALPHA * side / (np.abs(field).max() + 1e-6)
        moves.append(field)
    x, y = np.meshgrid(np.arange(image.shape[1], dtype=np.float32), np.arange(image.shape[0], dtype=np.float32))
    return cv2.remap(image, x + moves[0], y + moves[1], cv2.INTER_LINEAR, borderValue=0)


def line_cut(image, random):
    rows, _ = _ink_rows_columns(image)
    if rows.size < 4:
        return image
    side = image.shape[0]
    thickness = max(1, int(round(side * random.uniform(*LINE_CUT_THICKNESS))))
    y = int(rows[0] + (rows[-1] - rows[0]) * random.uniform(0.55, 0.9))
    cut = image.copy()
    cut[y : y + thickness] = 0
    return cut if cut.max() > 0 else image


def with_neighbour(image, neighbour, random):
    """`image` with the near edge of `neighbour` touching it at the left or right."""
    if neighbour.shape != image.shape:
        neighbour = cv2.resize(neighbour, (image.shape[1], image.shape[0]), interpolation=cv2.INTER_AREA)
    _, columns = _ink_rows_columns(image)
    _, theirs = _ink_rows_columns(neighbour)
    if columns.size == 0 or theirs.size == 0:
        return image
    shown = max(1, int(round((theirs[-1] - theirs[0] + 1) * random.uniform(*NEIGHBOUR_SHARE))))
    if random.random() < 0.5:  # on the left: its right edge ends just inside ours
        shift = columns[0] + 1 - (theirs[-1] + 1) + shown - 1
    else:
        shift = columns[-1] - theirs[0] - shown + 1
    matrix = np.array([[1.0, 0.0, float(shift)], [0.0, 1.0, 0.0]])
    moved = cv2.warpAffine(neighbour, matrix, (image.shape[1], image.shape[0]), borderValue=0)
    # The cut keeps only what of the neighbour lies over this digit's own columns.
    moved[:, : max(columns[0] - 1, 0)] = 0
    moved[:, columns[-1] + 2 :] = 0
    return np.maximum(image, moved)


def childlike(image, label, random, neighbours):
    """`image` with each habit at its chance; `neighbours` a list of other digit images."""
    if label == 1 and random.random() < FLAG_CHANCE:
        image = flagged_one(image, random)
    if label == 7 and random.random() < BAR_CHANCE:
        image = barred_seven(image, random)
    if random.random() < SLANT_CHANCE:
        image = slanted(image, random)
    if random.random() < ELASTIC_CHANCE:
        image = elastic(image, random)
    if random.random() < LINE_CUT_CHANCE:
        image = line_cut(image, random)
    if neighbours and random.random() < NEIGHBOUR_CHANCE:
        image = with_neighbour(image, neighbours[random.integers(len(neighbours))], random)
    return image

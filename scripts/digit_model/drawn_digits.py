"""Digits that are not MNIST's: drawn from Debian's handwriting fonts and from strokes drawn here.

Both give white-on-black uint8 images of 28x28 with the digit fitted in 20x20, as MNIST's are.

Fonts (Debian packages, installed for training only; see README.md): some train the model, the
others are held out and only measured (export.py), so the measure holds handwriting the model
never saw. Strokes: each digit has a few ways children write it (a 4 open or closed, a 1 with
or without its flag, a 7 with or without a bar...), as control points in a unit box; a writer
is a way of writing each digit, a slant, a pen width and a wobble of the points. Writers are
numbered; the held-out writers' numbers are never drawn in training.
"""

import glob
import os

import cv2
import numpy as np
from PIL import Image, ImageDraw, ImageFont

SIDE = 28
BOX = 20

TRAINING_FONTS = [
    "/usr/share/fonts/truetype/fifthhorseman/dkg.ttf",  # fonts-dkg-handwriting
    "/usr/share/fonts/truetype/fifthhorseman/dkgBd.ttf",
    "/usr/share/fonts/truetype/breip/Breip.ttf",  # fonts-breip
    "/usr/share/fonts/opentype/bwht/BecauseWeBuild-Regular.otf",  # fonts-bwht
    "/usr/share/fonts/opentype/bwht/BecauseWeConnect-Regular.otf",
    "/usr/share/fonts/opentype/bwht/BecauseWeCreate-Regular.otf",
    "/usr/share/fonts/opentype/bwht/BecauseWeLearn-Regular.otf",
    "/usr/share/fonts/truetype/humor-sans/Humor-Sans.ttf",  # fonts-humor-sans
    "/usr/share/fonts/truetype/kristi/Kristi.ttf",  # fonts-kristi
    "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf",  # fonts-comic-neue
    "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
]
HELD_OUT_FONTS = [
    "/usr/share/fonts/truetype/klee/KleeOne-Regular.ttf",  # fonts-klee
    "/usr/share/fonts/truetype/kiloji/kiloji.ttf",  # fonts-kiloji
    "/usr/share/fonts/opentype/bwht/BecauseWeMentor-Regular.otf",  # fonts-bwht
    "/usr/share/fonts/opentype/comic-neue/ComicNeue-Italic.otf",  # fonts-comic-neue
]
FONT_PACKAGES = "fonts-dkg-handwriting fonts-breip fonts-bwht fonts-humor-sans fonts-kristi fonts-comic-neue fonts-klee fonts-kiloji"
RENDER_SIZE = 96


def fitted(ink):
    """A white-on-black image of any size, its ink fitted in 20x20 and centred by mass in 28x28."""
    ys, xs = np.nonzero(ink > 32)
    if ys.size == 0:
        return None
    box = ink[ys.min() : ys.max() + 1, xs.min() : xs.max() + 1]
    height, width = box.shape
    longer = max(height, width)
    size = (max(1, round(width * BOX / longer)), max(1, round(height * BOX / longer)))
    box = cv2.resize(box, size, interpolation=cv2.INTER_AREA)
    moments = cv2.moments(box)
    left = int(round(SIDE / 2 - moments["m10"] / max(moments["m00"], 1e-6)))
    top = int(round(SIDE / 2 - moments["m01"] / max(moments["m00"], 1e-6)))
    image = np.zeros((SIDE, SIDE), np.uint8)
    left, top = min(max(left, 0), SIDE - size[0]), min(max(top, 0), SIDE - size[1])
    image[top : top + size[1], left : left + size[0]] = box
    return image


def font_digits(paths):
    """(images, labels, font index) of the digits 0-9 of each font that draws them all."""
    images, labels, fonts = [], [], []
    for index, path in enumerate(paths):
        if not os.path.exists(path):
            raise SystemExit(f"{path} is missing: apt-get install {FONT_PACKAGES}")
        font = ImageFont.truetype(path, RENDER_SIZE)
        for digit in range(10):
            canvas = Image.new("L", (RENDER_SIZE * 2, RENDER_SIZE * 2), 0)
            ImageDraw.Draw(canvas).text((RENDER_SIZE // 2, RENDER_SIZE // 4), str(digit), fill=255, font=font)
            image = fitted(np.asarray(canvas))
            if image is None:
                raise SystemExit(f"{path} draws no {digit}")
            images.append(image)
            labels.append(digit)
            fonts.append(index)
    return np.array(images), np.array(labels), np.array(fonts)


# Ways of writing each digit: strokes of (x, y) points in a box 0.6 wide and 1 high, y down; a
# stroke of one point (x, y, rx, ry) is an ellipse.
WAYS = {
    0: [[(0.3, 0.5, 0.28, 0.5)], [(0.3, 0.5, 0.22, 0.5)]],
    1: [[[(0.3, 0.0), (0.3, 1.0)]], [[(0.1, 0.22), (0.3, 0.0), (0.3, 1.0)]], [[(0.12, 0.2), (0.3, 0.0), (0.3, 1.0)], [(0.12, 1.0), (0.48, 1.0)]]],
    2: [[[(0.05, 0.25), (0.2, 0.02), (0.45, 0.05), (0.55, 0.27), (0.4, 0.55), (0.0, 1.0), (0.6, 1.0)]],
        [[(0.05, 0.2), (0.3, 0.0), (0.55, 0.2), (0.45, 0.5), (0.05, 0.95), (0.2, 0.85), (0.6, 1.0)]]],
    3: [[[(0.05, 0.1), (0.3, 0.0), (0.52, 0.12), (0.5, 0.35), (0.25, 0.48), (0.55, 0.62), (0.55, 0.88), (0.3, 1.0), (0.03, 0.9)]],
        [[(0.05, 0.0), (0.55, 0.0), (0.25, 0.42), (0.55, 0.6), (0.52, 0.9), (0.25, 1.0), (0.02, 0.88)]]],
    4: [[[(0.45, 1.0), (0.45, 0.0), (0.0, 0.68), (0.6, 0.68)]],
        [[(0.12, 0.0), (0.02, 0.62), (0.6, 0.62)], [(0.45, 0.25), (0.45, 1.0)]]],
    5: [[[(0.55, 0.0), (0.1, 0.0), (0.05, 0.45), (0.35, 0.38), (0.56, 0.55), (0.55, 0.85), (0.3, 1.0), (0.02, 0.9)]],
        [[(0.1, 0.0), (0.05, 0.45), (0.35, 0.38), (0.56, 0.55), (0.55, 0.85), (0.3, 1.0), (0.02, 0.9)], [(0.1, 0.0), (0.58, 0.0)]]],
    6: [[[(0.5, 0.03), (0.25, 0.2), (0.05, 0.6), (0.1, 0.92), (0.3, 1.0), (0.52, 0.88), (0.5, 0.65), (0.3, 0.55), (0.07, 0.68)]]],
    7: [[[(0.0, 0.0), (0.6, 0.0), (0.2, 1.0)]], [[(0.0, 0.0), (0.6, 0.0), (0.25, 1.0)], [(0.15, 0.5), (0.52, 0.5)]],
        [[(0.0, 0.15), (0.02, 0.0), (0.6, 0.0), (0.3, 1.0)]]],
    8: [[(0.3, 0.25, 0.2, 0.25), (0.3, 0.74, 0.26, 0.26)],
        [[(0.5, 0.1), (0.3, 0.0), (0.08, 0.15), (0.15, 0.35), (0.45, 0.6), (0.55, 0.85), (0.3, 1.0), (0.05, 0.85), (0.15, 0.6), (0.45, 0.35), (0.52, 0.15), (0.4, 0.02)]]],
    9: [[(0.3, 0.26, 0.25, 0.24), [(0.55, 0.26), (0.52, 1.0)]], [(0.3, 0.26, 0.25, 0.24), [(0.55, 0.26), (0.5, 0.75), (0.35, 1.0)]]],
}
CANVAS = 112
WOBBLE = 0.035  # of the box's height: how far a writer's point may stand from the way's


def _spline(points, steps=8):
    """Catmull-Rom through the points: the smooth stroke a hand draws through them."""
    points = np.asarray(points, np.float64)
    if len(points) < 3:
        return points
    padded = np.vstack([points[0], points, points[-1]])
    curve = []
    for i in range(1, len(padded) - 2):
        p0, p1, p2, p3 = padded[i - 1 : i + 3]
        for t in np.linspace(0, 1, steps, endpoint=False):
            curve.append(0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t**2 + (-p0 + 3 * p1 - 3 * p2 + p3) * t**3))
    curve.append(points[-1])
    return np.array(curve)


def stroke_digit(digit, writer):
    """Digit `digit` as stroke writer number `writer` draws it (the same every time)."""
    random = np.random.default_rng([digit, writer, 7])
    ways = WAYS[digit]
    way = ways[random.integers(len(ways))]
    slant = random.uniform(-0.25, 0.25)
    width = random.uniform(0.06, 0.13)
    stretch = random.uniform(0.75, 1.25)
    scale = CANVAS * 0.7
    origin = np.array([CANVAS * 0.3, CANVAS * 0.15])

    def placed(x, y):
        x, y = x * stretch + random.normal(0, WOBBLE), y + random.normal(0, WOBBLE)
        return origin + scale * np.array([x + slant * (1 - y), y])

    canvas = np.zeros((CANVAS, CANVAS), np.uint8)
    thickness = max(1, int(round(width * scale)))
    for stroke in way:
        if isinstance(stroke, tuple):  # an ellipse
            x, y, rx, ry = stroke
            centre = placed(x, y)
            axes = (max(1, int(rx * stretch * scale * random.uniform(0.85, 1.15))), max(1, int(ry * scale * random.uniform(0.9, 1.1))))
            angle = float(np.degrees(np.arctan(-slant)) + random.normal(0, 5))
            cv2.ellipse(canvas, (int(centre[0]), int(centre[1])), axes, angle, 0, 360, 255, thickness, cv2.LINE_AA)
        else:
            curve = _spline([placed(x, y) for x, y in stroke])
            cv2.polylines(canvas, [np.round(curve).astype(np.int32)], False, 255, thickness, cv2.LINE_AA)
    return fitted(canvas)


HELD_OUT_WRITERS = range(0, 200)  # stroke writers measured only; training draws from 1000 on
TRAINING_WRITERS_FROM = 1000


def stroke_digits(writers):
    images, labels = [], []
    for writer in writers:
        for digit in range(10):
            images.append(stroke_digit(digit, writer))
            labels.append(digit)
    return np.array(images), np.array(labels)


if __name__ == "__main__":
    images, labels, _ = font_digits(TRAINING_FONTS + HELD_OUT_FONTS)
    strokes, _ = stroke_digits(range(TRAINING_WRITERS_FROM, TRAINING_WRITERS_FROM + 8))
    rows = [np.hstack(list(images[i : i + 10])) for i in range(0, len(images), 10)]
    rows += [np.hstack(list(strokes[i : i + 10])) for i in range(0, len(strokes), 10)]
    cv2.imwrite("/tmp/drawn_digits.png", cv2.resize(np.vstack(rows), None, fx=2, fy=2, interpolation=cv2.INTER_NEAREST))
    print(len(images), "font digits,", len(strokes), "stroke digits: /tmp/drawn_digits.png")

"""Writes the trained pair classifier as ONNX, checks it in OpenCV's dnn and measures it.

    nice -n 19 /usr/bin/python3 export_pairs.py CACHE WORK

Takes WORK/pair_checkpoint.pt once train_pairs.py has run every epoch, writes
resources/grading/pair_model.onnx (opset 11, input "image" 1x1x28x56, output "logits" 1x101),
reads it back with cv2.dnn.readNetFromONNX, the runtime the grader uses, requires the same class
as torch for every held-out image, and writes resources/grading/pair_model.json: the input's
preparation, the training and the accuracies measured through cv2.dnn on pairs made from the
held-out digits (digit_data.py), fonts and stroke writers (drawn_digits.py), which training never
sees. The training data's versions, checksums and licences are digit_model.json's.
"""

import argparse
import hashlib
import json
import os

import cv2
import numpy as np
import torch

import digit_crop
import digit_data
import drawn_digits
import export
import pair_data
import train_pairs
from digit_network import weight_count
from pair_network import CLASSES, PairNetwork

HELD_OUT_SEED = 11
HELD_OUT_PAIRS = 3000  # of each held-out source
CONFIDENCE_LEVELS = (0.9, 0.99)


def trained_network(work):
    checkpoint = torch.load(os.path.join(work, "pair_checkpoint.pt"))
    if checkpoint["epoch"] != train_pairs.EPOCHS:
        raise SystemExit(f"trained {checkpoint['epoch']} of {train_pairs.EPOCHS} epochs: run train_pairs.py first")
    network = PairNetwork()
    network.load_state_dict(checkpoint["network"])
    return network.eval()


def held_out_sets(cache):
    """{name: (prepared images, classes)}: pairs and pieces that are no pair, made as training
    makes them from each held-out source."""
    parts = digit_data.load(cache)
    sources = {name: parts[(name, "held_out")] for name in ("mnist", "opencv")}
    fonts, font_labels, _ = drawn_digits.font_digits(drawn_digits.HELD_OUT_FONTS)
    sources["fonts"] = (fonts, font_labels)
    sources["stroke_writers"] = drawn_digits.stroke_digits(drawn_digits.HELD_OUT_WRITERS)
    sets = {}
    for name, (images, labels) in sources.items():
        random_source = np.random.default_rng(HELD_OUT_SEED)
        images = list(images)
        made = [
            train_pairs.example(images, labels, random_source, random_source.random() >= pair_data.NOT_A_PAIR_SHARE)
            for _ in range(HELD_OUT_PAIRS)
        ]
        sets[name] = (np.array([image for image, _ in made]), np.array([label for _, label in made]))
    return sets


def measures(logits, classes):
    """For the pairs: how often the likeliest pair is right, how often it is sure and then right;
    for the pieces that are no pair, how often one is taken for a pair surely."""
    shifted = np.exp(logits - logits.max(1, keepdims=True))
    probabilities = shifted / shifted.sum(1, keepdims=True)
    read = probabilities[:, : pair_data.PAIRS].argmax(1)
    confidence = probabilities[np.arange(len(read)), read]
    pairs = classes != pair_data.NOT_A_PAIR
    right = read == classes
    result = {"pairs": int(pairs.sum()), "accuracy": round(float(right[pairs].mean()), 4)}
    for level in CONFIDENCE_LEVELS:
        sure = confidence >= level
        result[f"confidence_at_least_{level}"] = {
            "share": round(float(sure[pairs].mean()), 4),
            "accuracy": round(float(right[pairs & sure].mean()), 4) if (pairs & sure).any() else None,
            "errors": int((pairs & sure & ~right).sum()),
            "no_pair_read_as_one": int((~pairs & sure).sum()),
        }
    result["no_pair"] = int((~pairs).sum())
    return result


def description(onnx_path, network, accuracies):
    with open(onnx_path, "rb") as model:
        checksum = hashlib.sha256(model.read()).hexdigest()
    return {
        "model": {
            "file": os.path.basename(onnx_path),
            "sha256": checksum,
            "bytes": os.path.getsize(onnx_path),
            "weights": weight_count(network),
            "onnx_opset": export.OPSET,
            "read_with": f"cv2.dnn.readNetFromONNX, OpenCV {cv2.__version__}",
        },
        "input": {
            "name": "image",
            "shape": [1, 1, digit_crop.PAIR_ROWS, digit_crop.PAIR_COLUMNS],
            "preparation": "scripts/digit_model/digit_crop.py prepare_pair: as a digit's (digit_model.json), "
            f"but the strokes' bounding box resized to fit {digit_crop.PAIR_BOX[0]} rows by {digit_crop.PAIR_BOX[1]} "
            f"columns and pasted into black {digit_crop.PAIR_ROWS}x{digit_crop.PAIR_COLUMNS} with its centre of mass "
            f"at ({digit_crop.PAIR_COLUMNS // 2}, {digit_crop.PAIR_ROWS // 2})",
        },
        "output": {
            "name": "logits",
            "shape": [1, CLASSES],
            "meaning": "logits of the pairs 00..99 (first digit * 10 + second), then of 'not a pair' (one wide "
            "digit, three touching, a digit and part of another: scripts/digit_model/pair_data.py); a pair's "
            "confidence is its softmax over all 101",
        },
        "training": {
            "script": "scripts/digit_model/train_pairs.py",
            "data": "pairs made anew each epoch from train.py's training digits, with children's habits",
            "seed": train_pairs.SEED,
            "epochs": train_pairs.EPOCHS,
            "pairs_per_epoch": train_pairs.PAIRS_PER_EPOCH,
            "threads": train_pairs.THREADS,
            "torch": torch.__version__,
            "opencv": cv2.__version__,
            "numpy": np.__version__,
        },
        "held_out_results": accuracies,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("cache")
    parser.add_argument("work")
    arguments = parser.parse_args()
    torch.set_num_threads(1)
    network = trained_network(arguments.work)
    os.makedirs(export.OUTPUT, exist_ok=True)
    onnx_path = os.path.join(export.OUTPUT, "pair_model.onnx")
    export.write_onnx(network, onnx_path, (digit_crop.PAIR_ROWS, digit_crop.PAIR_COLUMNS))
    accuracies = export.measured(onnx_path, network, held_out_sets(arguments.cache), measures)
    with open(os.path.join(export.OUTPUT, "pair_model.json"), "w") as file:
        json.dump(description(onnx_path, network, accuracies), file, indent=2, ensure_ascii=False)
        file.write("\n")
    print(f"wrote {onnx_path} ({os.path.getsize(onnx_path)} bytes) and pair_model.json")


if __name__ == "__main__":
    main()

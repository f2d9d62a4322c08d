"""Trains the pair classifier (pair_network.py) on pairs made anew each epoch from the training
digits of every source (train.training_set), in chunks of epochs, as train.py does the digit
classifier: seeded and with deterministic algorithms, so the same inputs give the same weights.
The pairs are made in WORKERS processes, each chunk from its own seed; the network learns on
THREADS threads (a number of threads gives the same weights every run, another number others).

    nice -n 19 /usr/bin/python3 train_pairs.py CACHE WORK [--until EPOCH]

WORK keeps pair_checkpoint.pt between runs; export_pairs.py takes it from there.
"""

import argparse
import multiprocessing
import os
import random

import numpy as np
import torch

import digit_crop
import pair_data
import train
from pair_network import PairNetwork

SEED = 20270104
EPOCHS = 16
PAIRS_PER_EPOCH = 60_000
CHUNK = 1000  # pairs made from one seed
WORKERS = 6
THREADS = 6


def seeded(epoch):
    random.seed(SEED + epoch)
    torch.manual_seed(SEED * 1000 + epoch)
    return np.random.default_rng([SEED, epoch])


def example(images, labels, random_source, is_pair):
    """One prepared input and its class, made again where the scan's look left too little."""
    while True:
        if is_pair:
            image, label = pair_data.pair(images, labels, random_source)
        else:
            image, label = pair_data.not_a_pair(images, labels, random_source), pair_data.NOT_A_PAIR
        prepared = pair_data.training_input(image, random_source)
        if prepared is not None:
            return prepared, label


_SOURCE = {}  # the training digits, shared with the worker processes as they fork


def _chunk(seeds):
    random_source = np.random.default_rng(seeds)
    images, labels = _SOURCE["images"], _SOURCE["labels"]
    return [example(images, labels, random_source, random_source.random() >= pair_data.NOT_A_PAIR_SHARE) for _ in range(CHUNK)]


def epoch_inputs(epoch, count=PAIRS_PER_EPOCH):
    with multiprocessing.get_context("fork").Pool(WORKERS) as pool:
        chunks = pool.map(_chunk, [[SEED, epoch, chunk] for chunk in range(count // CHUNK)])
    made = [item for chunk in chunks for item in chunk]
    inputs = digit_crop.as_input([image for image, _ in made])
    return torch.from_numpy(inputs), torch.tensor([label for _, label in made]).long()


def train_pairs(cache, work, until):
    torch.set_num_threads(THREADS)
    torch.use_deterministic_algorithms(True)
    seeded(0)
    _SOURCE["images"], _SOURCE["labels"] = train.training_set(cache, with_more_mnist=False)
    train.run_epochs(
        PairNetwork(),
        os.path.join(work, "pair_checkpoint.pt"),
        EPOCHS,
        until,
        PAIRS_PER_EPOCH,
        seeded,
        lambda epoch, random_source: epoch_inputs(epoch),
    )


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("cache")
    parser.add_argument("work")
    parser.add_argument("--until", type=int, default=EPOCHS)
    arguments = parser.parse_args()
    os.makedirs(arguments.work, exist_ok=True)
    train_pairs(arguments.cache, arguments.work, arguments.until)


if __name__ == "__main__":
    main()

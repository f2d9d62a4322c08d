"""Trains the digit classifier on the training part of every digit source, in chunks of epochs.

The sources: MNIST's and OpenCV's digits (digit_data.py: the mnist package's training part and
the other 50,000 of MNIST's training set), Debian's handwriting fonts and digits
drawn from strokes (drawn_digits.py), each with children's habits (habits.py) and a scan's or a
photo's look (augment.py); and, as an eleventh class, pieces that are not one digit, made anew
each epoch from the training digits (not_digits.py).

    nice -n 19 /usr/bin/python3 train.py CACHE WORK [--model NAME] [--until EPOCH]

CACHE is the folder fetch_data.sh filled; WORK keeps NAME_checkpoint.pt between runs. NAME is
digit_model (the default) or second_digit_model: the same training from another seed, whose
reading the grader asks before it marks a digit wrong. Each run goes on
from the checkpoint up to epoch EPOCH (default: all EPOCHS), so no single run takes long; the
result is the same however the epochs are split, as every epoch draws its order and dropout
from random generators seeded with (seed, epoch), and each chunk of its augmented images from
one seeded with (seed, epoch, chunk), however many processes make them. TORCH_THREADS threads
and deterministic algorithms only, so the same inputs give the same weights on the same number
of threads. export.py takes it from there.
"""

import argparse
import multiprocessing
import os
import random
import time

import numpy as np
import torch
from torch import nn

import augment
import digit_crop
import digit_data
import drawn_digits
import not_digits
from digit_network import DigitNetwork

SEEDS = {"digit_model": 20261213, "second_digit_model": 20270104}
EPOCHS = 16
BATCH = 64
LEARNING_RATE = 3e-3
WEIGHT_DECAY = 1e-4
CLEAN_SHARE = 0.2  # of the images each epoch, shown as they are (only prepared)
FONT_REPEATS = 20  # a font gives one image of each digit: each is drawn this many times an epoch
STROKE_WRITERS = 300
NOT_DIGIT_SHARE = 0.15  # as many pieces that are not one digit, against the digits, each epoch
TORCH_THREADS = 4  # the weights depend on it; more gains little for a network this small
CHUNK = 2048  # images augmented with one random generator, in one process


_training = {"seed": SEEDS["digit_model"]}  # and the images and labels, for the processes that
# augment them (forked, so shared)


def seeded(epoch):
    seed = _training["seed"]
    random.seed(seed + epoch)
    torch.manual_seed(seed * 1000 + epoch)
    return np.random.default_rng([seed, epoch])


def training_set(cache, with_more_mnist=True):
    """MNIST's and OpenCV's training digits, the training fonts' (each FONT_REPEATS times, drawn
    anew each time by the augmentation) and the training stroke writers'; without the rest of
    MNIST's training set, the set the pair model was trained on."""
    parts = digit_data.load(cache)
    if not with_more_mnist:
        parts[("mnist_more", "train")] = tuple(part[:0] for part in parts[("mnist_more", "train")])
    fonts, font_labels, _ = drawn_digits.font_digits(drawn_digits.TRAINING_FONTS)
    writers = range(drawn_digits.TRAINING_WRITERS_FROM, drawn_digits.TRAINING_WRITERS_FROM + STROKE_WRITERS)
    strokes, stroke_labels = drawn_digits.stroke_digits(writers)
    images = (
        list(parts[("mnist", "train")][0])
        + list(parts[("mnist_more", "train")][0])
        + list(parts[("opencv", "train")][0])
        + list(fonts) * FONT_REPEATS
        + list(strokes)
    )
    labels = np.concatenate(
        [parts[("mnist", "train")][1], parts[("mnist_more", "train")][1], parts[("opencv", "train")][1]]
        + [font_labels] * FONT_REPEATS
        + [stroke_labels]
    )
    return images, labels


def not_digit_count(images):
    return int(round(NOT_DIGIT_SHARE * len(images)))


def not_digit_input(images, random_source):
    """A prepared training image of a piece that is not one digit; made again where the scan's
    look left too little of it to prepare."""
    while True:
        made = augment.training_image(not_digits.not_digit(images, random_source), random_source)
        if made is not None:
            return made


def digit_inputs(images, labels, chosen, random_source):
    """The prepared inputs of the digits images[chosen]: some shown clean, the others augmented
    with a random neighbour beside them."""
    prepared = []
    for index in chosen:
        if random_source.random() < CLEAN_SHARE:
            prepared.append(digit_crop.prepare(255 - images[index]))
        else:
            neighbour = images[random_source.integers(len(images))]
            prepared.append(augment.training_image(images[index], random_source, int(labels[index]), [neighbour]))
    return prepared


def chunk_inputs(task):
    """One chunk of an epoch's inputs: ("digits", first, last) or ("not_digits", count)."""
    epoch, chunk, part = task
    random_source = np.random.default_rng([_training["seed"], epoch, chunk])
    images, labels = _training["images"], _training["labels"]
    if part[0] == "digits":
        return digit_inputs(images, labels, range(part[1], part[2]), random_source)
    return [not_digit_input(images, random_source) for _ in range(part[1])]


def epoch_tasks(epoch, images):
    parts = [("digits", first, min(first + CHUNK, len(images))) for first in range(0, len(images), CHUNK)]
    pieces = not_digit_count(images)
    parts += [("not_digits", min(CHUNK, pieces - first)) for first in range(0, pieces, CHUNK)]
    return [(epoch, chunk, part) for chunk, part in enumerate(parts)]


def epoch_inputs(epoch, images, labels, pool):
    """The epoch's inputs and their classes: every digit, then the pieces that are not one."""
    prepared = [image for chunk in pool.map(chunk_inputs, epoch_tasks(epoch, images)) for image in chunk]
    classes = np.concatenate([labels, np.full(not_digit_count(images), not_digits.NOT_A_DIGIT)])
    return torch.from_numpy(digit_crop.as_input(prepared)), torch.from_numpy(classes).long()


def new_state(network, steps):
    optimiser = torch.optim.AdamW(network.parameters(), lr=LEARNING_RATE, weight_decay=WEIGHT_DECAY)
    schedule = torch.optim.lr_scheduler.OneCycleLR(optimiser, max_lr=LEARNING_RATE, total_steps=steps)
    return network, optimiser, schedule


def run_epochs(network, checkpoint_path, epochs, until, shown, seeded_epoch, inputs_of):
    """Trains `network` from its checkpoint, if there is one, up to epoch `until` of `epochs`,
    saving the checkpoint after each: an epoch's random source is seeded_epoch(epoch), its
    `shown` inputs and classes inputs_of(epoch, random_source), shown in an order drawn from it."""
    batches = (shown + BATCH - 1) // BATCH
    network, optimiser, schedule = new_state(network, epochs * batches)
    first = 0
    if os.path.exists(checkpoint_path):
        checkpoint = torch.load(checkpoint_path)
        for part, state in ((network, "network"), (optimiser, "optimiser"), (schedule, "schedule")):
            part.load_state_dict(checkpoint[state])
        first = checkpoint["epoch"]
    loss_function = nn.CrossEntropyLoss()
    for epoch in range(first, min(until, epochs)):
        started = time.monotonic()
        random_source = seeded_epoch(epoch + 1)
        inputs, targets = inputs_of(epoch + 1, random_source)
        order = torch.from_numpy(random_source.permutation(shown))
        network.train()
        total_loss, right = 0.0, 0
        for start in range(0, shown, BATCH):
            chosen = order[start : start + BATCH]
            logits = network(inputs[chosen])
            loss = loss_function(logits, targets[chosen])
            optimiser.zero_grad()
            loss.backward()
            optimiser.step()
            schedule.step()
            total_loss += loss.item() * len(chosen)
            right += (logits.argmax(1) == targets[chosen]).sum().item()
        state = {"network": network.state_dict(), "optimiser": optimiser.state_dict(), "schedule": schedule.state_dict()}
        torch.save({**state, "epoch": epoch + 1}, checkpoint_path)
        print(
            f"epoch {epoch + 1}/{epochs}: loss {total_loss / shown:.4f}, "
            f"training accuracy {right / shown:.4f}, {time.monotonic() - started:.0f} s",
            flush=True,
        )


def checkpoint_file(work, model):
    return os.path.join(work, f"{model}_checkpoint.pt")


def train(cache, work, model, until):
    torch.set_num_threads(TORCH_THREADS)
    _training["seed"] = SEEDS[model]
    torch.use_deterministic_algorithms(True)
    seeded(0)
    images, labels = training_set(cache)
    _training.update(images=images, labels=labels)
    shown = len(images) + not_digit_count(images)
    with multiprocessing.get_context("fork").Pool() as pool:
        run_epochs(
            DigitNetwork(),
            checkpoint_file(work, model),
            EPOCHS,
            until,
            shown,
            seeded,
            lambda epoch, random_source: epoch_inputs(epoch, images, labels, pool),
        )


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("cache")
    parser.add_argument("work")
    parser.add_argument("--model", choices=sorted(SEEDS), default="digit_model")
    parser.add_argument("--until", type=int, default=EPOCHS)
    arguments = parser.parse_args()
    os.makedirs(arguments.work, exist_ok=True)
    train(arguments.cache, arguments.work, arguments.model, arguments.until)


if __name__ == "__main__":
    main()

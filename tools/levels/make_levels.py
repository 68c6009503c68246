#!/usr/bin/env python3
"""Writes the pack's 300 level files (assets/LevelData/Level_001.csv ..), the level index
(assets/levelHeaders.json) and the notes column of the map table (assets/LevelMapData.csv),
from the map plan (plan.py) and the play-tested shots and star scores (tuning.csv).

Deterministic: every level comes from its own seeded generator, so running the script
again gives the same files. Levels 1, 2, 11 and 20 are kept exactly as first written.

    tools/levels/make_levels.py [--out DIR]

With --out the level files, the index and the map table go to DIR instead (the map
table with the button positions of the one in assets/).
"""
import argparse
import csv
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import boss  # noqa: E402
import classic  # noqa: E402
import handmade  # noqa: E402
import rescue  # noqa: E402
import wheel  # noqa: E402
from hexgrid import held  # noqa: E402
from levelfile import (ASSETS, CLASSIC, HIT, MODE_WORDS, SAVE, WHEEL, board_bubbles,  # noqa: E402
                       index_text, level_text, map_table_text, write_level)
from paint import paint  # noqa: E402
from plan import LEVELS, level_plan  # noqa: E402

TUNING = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tuning.csv")


def read_tuning(path=TUNING):
    """level -> (shots, star1, star2, star3), as play-testing set them."""
    out = {}
    if os.path.exists(path):
        with open(path, newline="") as f:
            for row in csv.DictReader(line for line in f if not line.startswith("#")):
                out[int(row["level"])] = tuple(int(row[k]) for k in ("shots", "star1", "star2", "star3"))
    return out


def build_board(p):
    """The board of a planned level and its target: (board, target)."""
    rnd = random.Random(1000 + p["level"])
    shape = p.get("shape")
    if p["mode"] == SAVE:
        return rescue.build(rnd, p)
    if p["mode"] == HIT:
        return boss.build(rnd, p)
    if p["mode"] == WHEEL:
        return wheel.build(rnd, p), 1
    if shape == "lantern":
        return handmade.lantern(), 11
    if shape in ("fire_tower", "magic_bridge"):
        cells = getattr(handmade, shape)(rnd)
        return paint(rnd, cells, p["colours"], p.get("lead", 0.0)), 11
    return classic.build(rnd, p), 11


def first_guess(p, board):
    """Shots and star scores before play-testing: a bubble in three needs a shot."""
    n = len(board)
    shots = min(120, 12 + n * 2 // 5)
    star1 = 50 * n
    return shots, star1, star1 * 2, star1 * 3


def check(p, board):
    anchors = [c for c, t in board.items() if t in (51, 53)] if p["mode"] in (WHEEL, HIT) else []
    hanging = set(board) - held(board, anchors=anchors, ceiling=p["mode"] != WHEEL)
    assert not hanging, "level %d: cells hang from nothing: %s" % (p["level"], sorted(hanging)[:5])


def level_file(level, tuning, shots=None):
    """The text of one level file; `shots` overrides the tuned shot count."""
    if level in handmade.KEPT:
        return handmade.kept_levels()[level], CLASSIC, None
    p = level_plan(level)
    board, target = build_board(p)
    check(p, board)
    tuned = tuning.get(level) or first_guess(p, board)
    n_shots = shots if shots is not None else tuned[0]
    stars = tuned[1:]
    offsets = (5, 6) if p["mode"] == WHEEL else (0, 0)
    header = (p["mode"], n_shots, p["colours"], target) + stars + offsets
    title = "Level %d: %s" % (level, p["name"])
    return level_text(header, board_bubbles(board, offsets), title), p["mode"], p


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", help="write the level files, the index and the map table to this folder")
    args = ap.parse_args()
    out_dir = args.out or os.path.join(ASSETS, "LevelData")
    os.makedirs(out_dir, exist_ok=True)
    tuning = read_tuning()
    modes, notes = [], {}
    for level in range(1, LEVELS + 1):
        text, mode, p = level_file(level, tuning)
        write_level(out_dir, level, text)
        modes.append(mode)
        title = text.split("\n", 1)[0].split(",")[0]
        notes[level] = "%s: %s" % (MODE_WORDS[mode], title.split(": ", 1)[-1])
    folder = args.out or ASSETS
    with open(os.path.join(folder, "levelHeaders.json"), "w", newline="\n") as f:
        f.write(index_text(modes))
    with open(os.path.join(ASSETS, "LevelMapData.csv")) as f:
        old = f.read()
    with open(os.path.join(folder, "LevelMapData.csv"), "w", newline="\n") as f:
        f.write(map_table_text(old, notes))


if __name__ == "__main__":
    main()

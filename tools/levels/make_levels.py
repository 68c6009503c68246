#!/usr/bin/env python3
"""Writes the pack's level files assets/LevelData/Level_001.csv .. Level_300.csv.

Deterministic: every level comes from its own seeded generator, so running the script
again gives the same files. Classic levels for now: rows of colour runs hanging from
the ceiling, growing in depth and colours with the level number. Levels 1, 2, 11 and 20
are laid out by hand (they keep their colours at every start).
"""
import os
import random

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "LevelData")
WIDTH = 9  # fields per line: the nine header numbers set the file's width


def row_length(row):
    # rowOffset 0: odd rows are the shifted ones, with ten cells.
    return 10 if row % 2 else 11


def line(*cells):
    cells = [str(c) for c in cells]
    return ",".join(cells + [""] * (WIDTH - len(cells)))


def write(level, header, bubbles, title):
    lines = [line(title), line(*header), line("type", "col", "row", "attach")]
    lines += [line(t, c, r, a) for (t, c, r, a) in bubbles]
    with open(os.path.join(OUT, "Level_%03d.csv" % level), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def stripes(rows, colours, run):
    """Rows of same-colour runs of `run` cells, shifting colour every run."""
    out = []
    for r in range(rows):
        for c in range(row_length(r)):
            out.append(((c // run + r) % colours, c, r, 0))
    return out


def hand_made():
    # 1: three colours in wide bands; the first shots pop groups at once.
    write(1, (0, 30, 3, 11, 1000, 2500, 4000, 0, 0), stripes(4, 3, 4), "Level 1: first brew")
    # 2: two colours in a checker of pairs.
    write(2, (0, 30, 3, 11, 1500, 3000, 5000, 0, 0), stripes(5, 3, 2), "Level 2: pairs")
    # 11: a V of one colour holding the rest.
    b = []
    for r in range(6):
        for c in range(row_length(r)):
            centre = (row_length(r) - 1) / 2
            colour = 0 if abs(c - centre) <= r * 0.5 + 0.5 else 1 + (r + c) % 3
            b.append((colour, c, r, 0))
    write(11, (0, 35, 4, 11, 3000, 6000, 9000, 0, 0), b, "Level 11: the cauldron")
    # 20: columns of colour, with a bomb and a lightning bubble to find.
    b = [((c // 2) % 4, c, r, 0) for r in range(7) for c in range(row_length(r))]
    b = [(58 if (c, r) == (5, 4) else 52 if (c, r) == (2, 5) else t, c, r, a) for (t, c, r, a) in b]
    write(20, (0, 40, 4, 11, 4000, 8000, 12000, 0, 0), b, "Level 20: pillars")


# Special bubbles sprinkled from level 6 on, the gentler ones first.
SPECIALS = [
    (6, 58),   # bomb
    (7, 52),   # lightning: clears its row
    (9, 56),   # a colour under a cloud
    (12, 5),   # lava
    (14, 64),  # colour-shifting sea-horse
    (16, 54),  # black hole
    (18, 62),  # virus
]


def sprinkle(rnd, level, bubbles, rows):
    kinds = [code for first, code in SPECIALS if level >= first]
    if not kinds:
        return bubbles
    count = min(1 + (level - 6) // 8, 4)
    cells = [i for i, (_, c, r, _) in enumerate(bubbles) if 1 <= r < rows]
    for i in rnd.sample(cells, min(count, len(cells))):
        _, c, r, a = bubbles[i]
        bubbles[i] = (rnd.choice(kinds), c, r, a)
    return bubbles


def generated(level):
    rnd = random.Random(1000 + level)
    rows = min(10, 4 + level // 15)
    colours = 3 if level < 6 else (4 if level < 40 else 5)
    shots = 28 + rows * 3 - min(10, level // 30)
    bubbles = []
    for r in range(rows):
        c = 0
        n = row_length(r)
        while c < n:
            run = rnd.choice((2, 2, 3, 3, 4))
            colour = rnd.randrange(colours)
            for k in range(run):
                if c + k < n:
                    bubbles.append((colour, c + k, r, 0))
            c += run
    bubbles = sprinkle(rnd, level, bubbles, rows)
    # Star scores a good player reaches: one star for clearing, three for big drops.
    star1 = 600 * rows
    header = (0, shots, colours, 11, star1, star1 * 2, star1 * 10 // 3, 0, 0)
    write(level, header, bubbles, "Level %d" % level)


def main():
    os.makedirs(OUT, exist_ok=True)
    hand_made()
    for level in range(1, 301):
        if level not in (1, 2, 11, 20):
            generated(level)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the pack's level files assets/LevelData/Level_001.csv .. Level_300.csv and the
level index assets/levelHeaders.json.

Deterministic: every level comes from its own seeded generator, so running the script
again gives the same files. Classic levels are rows of colour runs hanging from the
ceiling, growing in depth and colours with the level number. Levels 1, 2, 11 and 20 are
laid out by hand (they keep their colours at every start).

The other modes come from level 6 on, each about one level in six from level 12:
save levels (caged animals hanging under the board), wheel levels (a cluster with arms
around a centre cell) and hit levels (bosses under the board). The levels that open a
tutorial or an unlock show stay classic.
"""
import os
import random

ASSETS = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
OUT = os.path.join(ASSETS, "LevelData")
HEADERS = os.path.join(ASSETS, "levelHeaders.json")

CLASSIC, SAVE, WHEEL, HIT = 0, 1, 2, 3
MODE_WORDS = {CLASSIC: "classic", SAVE: "save", WHEEL: "wheel", HIT: "hit"}
# Tutorials (1, 4, 11, 21), unlock shows (2, 5, 8, 10, 15, 25), the levels played as
# written (20, 34) and the magic school (35) stay classic.
KEEP_CLASSIC = {1, 2, 4, 5, 8, 10, 11, 15, 20, 21, 25, 34, 35}
FIRST_MODES = {6: SAVE, 7: WHEEL, 9: HIT}


def mode_of(level):
    if level in KEEP_CLASSIC:
        return CLASSIC
    if level in FIRST_MODES:
        return FIRST_MODES[level]
    if level >= 12:
        return {0: SAVE, 2: WHEEL, 4: HIT}.get(level % 6, CLASSIC)
    return CLASSIC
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


# ---- cells of the other modes ---------------------------------------------------------
#
# Rows are shifted half a cell right when odd (rowOffset even), negative rows by their
# absolute value. D is the cell size on the 720-wide design, the row pitch D - 7.

D = 720 / 11


def shifted(row):
    return abs(row) % 2 == 1


def ring(c, r):
    if shifted(r):
        return [(c, r - 1), (c + 1, r - 1), (c - 1, r), (c + 1, r), (c, r + 1), (c + 1, r + 1)]
    return [(c - 1, r - 1), (c, r - 1), (c - 1, r), (c + 1, r), (c - 1, r + 1), (c, r + 1)]


def pixel(c, r):
    x = D * c + (D / 2 if shifted(r) else 0)
    y = D - (D - 7) * (r + 1) - 10
    return x, y


def hexagon(c, r):
    """A boss or an owl: a cell and its ring."""
    return [(c, r)] + ring(c, r)


def frog(c, r):
    """Three cells: one on top (an odd row), two under it."""
    return [(c, r), (c, r + 1), (c + 1, r + 1)]


def colour_rows(rnd, rows, colours):
    out = {}
    for r in range(rows):
        c = 0
        while c < row_length(r):
            run = rnd.choice((2, 2, 3, 3, 4))
            colour = rnd.randrange(colours)
            for k in range(run):
                if c + k < row_length(r):
                    out[(c + k, r)] = colour
            c += run
    return out


def sprinkle_cells(rnd, cells, candidates, codes, count):
    for cell in rnd.sample(candidates, min(count, len(candidates))):
        cells[cell] = rnd.choice(codes)


def write_cells(level, header, cells, title):
    bubbles = [(t, c, r, 0) for (c, r), t in sorted(cells.items(), key=lambda e: (e[0][1], e[0][0]))]
    write(level, header, bubbles, title)


def groups(cells, code=53):
    """The groups of `code` cells joined through ring one."""
    left = {cell for cell, t in cells.items() if t == code}
    out = []
    while left:
        first = min(left, key=lambda c: (c[1], c[0]))
        group, todo = {first}, [first]
        left.discard(first)
        while todo:
            for n in ring(*todo.pop()):
                if n in left:
                    left.discard(n)
                    group.add(n)
                    todo.append(n)
        out.append(group)
    return out


def in_grid(cell):
    c, r = cell
    return r >= 0 and 0 <= c < row_length(r)


def save_level(level):
    """Animals hanging under the board, each from a neck of one or two bubbles that
    nothing else touches."""
    rnd = random.Random(5000 + level)
    colours = 3 if level < 40 else 4
    rows = 3 if level < 60 else 4
    animals = 1 + (level >= 18) + (level >= 60)
    kinds = ("mouse", "frog", "owl") if level >= 24 else ("mouse", "frog")
    while True:
        cells = colour_rows(rnd, rows, colours)
        board = set(cells)
        cages = []
        col = rnd.choice((1, 2))
        for _ in range(animals):
            kind = rnd.choice(kinds)
            neck = [(col, rows)]
            if level >= 30 and rnd.random() < 0.5:
                neck.append((col, rows + 1))
            top = neck[-1][1] + 1
            if kind == "mouse":
                cage = [(col, top)]
            elif kind == "frog":
                if not shifted(top):
                    neck.append((col, top))
                    top += 1
                cage = frog(col, top)
            else:
                cage = hexagon(col, top + 1)
            for cell in neck:
                cells[cell] = rnd.randrange(colours)
            for cell in cage:
                cells[cell] = 53
            cages.append((set(neck), set(cage)))
            col += 4
        ok = all(in_grid(cell) for cell in cells)
        # Each cage touches its own neck and nothing of the board or of another cage;
        # each group of animal cells is one animal of 1, 3 or 7.
        for neck, cage in cages:
            around = {n for cell in cage for n in ring(*cell)} - cage
            ok = ok and not (around & board) and (around & neck)
            for other_neck, other in cages:
                if other is not cage:
                    ok = ok and not (around & (other | other_neck))
        ok = ok and sorted(len(g) for g in groups(cells)) == sorted(len(c) for _, c in cages)
        if ok:
            break
    if level >= 6:
        bottom = sorted(cell for cell in board if cell[1] == rows - 1)
        sprinkle_cells(rnd, cells, bottom, [60], 1 + level // 80)
    shots = 34 + 4 * animals
    star1 = 500 * rows + 600 * animals
    header = (SAVE, shots, colours, animals, star1, star1 * 2, star1 * 10 // 3, 0, 0)
    write_cells(level, header, cells, "Level %d: the cages" % level)


# The wheel's centre stands at (360, 849) on the 720 x 1280 design (offsets 5 and 6);
# the play box is 0 < x < 720 and 480 < y < 1160, less half a cell.
WHEEL_CENTRE = (360, 0.90625 * 1280 - 3 * 720 / 44 - 4 * D)


def in_box(cell, margin=4):
    x, y = pixel(*cell)
    x += WHEEL_CENTRE[0]
    y += WHEEL_CENTRE[1]
    r = D / 2 + margin
    return r < x < 720 - r and 480 + r < y < 1160 - r


def wheel_level(level):
    """A cluster around a centre cell, with arms that the turns carry into the walls."""
    rnd = random.Random(6000 + level)
    colours = 3 if level < 40 else 4
    radius = 2 if level < 50 else 3
    cells = {(0, 0): 51}
    frontier = [(0, 0)]
    dist = {(0, 0): 0}
    while frontier:
        c = frontier.pop(0)
        for n in ring(*c):
            if n not in dist and dist[c] < radius:
                dist[n] = dist[c] + 1
                frontier.append(n)
    for cell in sorted(dist):
        if cell != (0, 0):
            cells[cell] = rnd.randrange(colours)
    # Arms in a few of the six directions, as far as the play box allows.
    arms = 2 + (level >= 40) + (level >= 120)
    for k in rnd.sample(range(6), arms):
        c = (0, 0)
        for step in range(6):
            c = ring(*c)[k]
            if not in_box(c):
                break
            cells.setdefault(c, rnd.randrange(colours))
    if level >= 30:
        spots = sorted(cell for cell in cells if cells[cell] < 5 and dist.get(cell, 9) >= 2)
        sprinkle_cells(rnd, cells, spots, [63, 60] if level >= 45 else [60], 1 + level // 100)
    count = len(cells)
    shots = 26 + count // 3
    star1 = 60 * count
    # The centre is written at (5, 6): the offsets put it at the layer's origin.
    header = (WHEEL, shots, colours, 1, star1, star1 * 2, star1 * 10 // 3, 5, 6)
    shifted_cells = {(c + 5, r + 6): t for (c, r), t in cells.items()}
    write_cells(level, header, shifted_cells, "Level %d: the wheel" % level)


def hit_level(level):
    """Bosses under a few rows of colours, two bubbles hanging under each."""
    rnd = random.Random(7000 + level)
    colours = 3 if level < 40 else 4
    rows = 3 if level < 70 else 4
    cells = colour_rows(rnd, rows, colours)
    bosses = 1 + (level >= 16) + (level >= 90)
    r = rows + 2 if (rows + 2) % 2 == 1 else rows + 1  # an odd row, one row clear of the board
    centres = {1: [(5, r)], 2: [(2, r), (7, r)], 3: [(1, r), (7, r), (4, r + 4)]}[bosses]
    for col, row in centres:
        for cell in hexagon(col, row):
            cells[cell] = 53
    for col, row in centres:
        for cell in ring(col, row + 1)[4:]:
            if cell not in cells and in_grid(cell):
                cells[cell] = rnd.randrange(colours)
    assert [len(g) for g in groups(cells)] == [7] * bosses, level
    if level >= 30:
        spots = sorted(cell for cell in cells if cells[cell] < 5 and cell[1] >= 1)
        sprinkle_cells(rnd, cells, spots, [58, 60], 1 + level // 100)
    shots = 30 + 6 * bosses
    star1 = 500 * rows + 800 * bosses
    header = (HIT, shots, colours, bosses, star1, star1 * 2, star1 * 10 // 3, 0, 0)
    write_cells(level, header, cells, "Level %d: the bad elf" % level)


def write_headers():
    entries = ['{\n"id": %d,\n"levelHeader": {\n"gameData": "%s"\n}\n}' % (level, MODE_WORDS[mode_of(level)])
               for level in range(1, 301)]
    with open(HEADERS, "w", newline="\n") as f:
        f.write('{\n"levelHeaders": [\n' + ",\n".join(entries) + "\n]\n}")


def main():
    os.makedirs(OUT, exist_ok=True)
    hand_made()
    makers = {SAVE: save_level, WHEEL: wheel_level, HIT: hit_level}
    for level in range(1, 301):
        if level in (1, 2, 11, 20):
            continue
        makers.get(mode_of(level), generated)(level)
    write_headers()


if __name__ == "__main__":
    main()

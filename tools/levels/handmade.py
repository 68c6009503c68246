"""The levels laid out by hand: the first ones (kept exactly as they were first written),
the two whose unlock shows point at a cell of the board, and the picture of level 34.

Levels 1, 2, 11, 20 and 34 keep their colours at every start (the game shuffles the
others'), so their colours are part of the design.
"""
from hexgrid import full_row, row_length
from levelfile import level_text

KEPT = (1, 2, 11, 20)


def stripes(rows, colours, run):
    """Rows of same-colour runs of `run` cells, shifting colour every run."""
    out = []
    for r in range(rows):
        for c in range(row_length(r)):
            out.append(((c // run + r) % colours, c, r, 0))
    return out


def kept_levels():
    """Level number -> file text of the four levels kept as first written."""
    out = {}
    # 1: three colours in wide bands; the first shots pop groups at once.
    out[1] = level_text((0, 30, 3, 11, 1000, 2500, 4000, 0, 0), stripes(4, 3, 4), "Level 1: first brew")
    # 2: two colours in a checker of pairs.
    out[2] = level_text((0, 30, 3, 11, 1500, 3000, 5000, 0, 0), stripes(5, 3, 2), "Level 2: pairs")
    # 11: a V of one colour holding the rest.
    b = []
    for r in range(6):
        for c in range(row_length(r)):
            centre = (row_length(r) - 1) / 2
            colour = 0 if abs(c - centre) <= r * 0.5 + 0.5 else 1 + (r + c) % 3
            b.append((colour, c, r, 0))
    out[11] = level_text((0, 35, 4, 11, 3000, 6000, 9000, 0, 0), b, "Level 11: the cauldron")
    # 20: columns of colour, with a bomb and a lightning bubble to find.
    b = [((c // 2) % 4, c, r, 0) for r in range(7) for c in range(row_length(r))]
    b = [(58 if (c, r) == (5, 4) else 52 if (c, r) == (2, 5) else t, c, r, a) for (t, c, r, a) in b]
    out[20] = level_text((0, 40, 4, 11, 4000, 8000, 12000, 0, 0), b, "Level 20: pillars")
    return out


def fire_tower(rnd):
    """Level 5, where the fire ball is given: a wall hanging from the board by one thin
    stem down the left edge. The unlock show points at cell (3, 20), the wall's lowest
    row; the ball flies from there up to the left edge, burns through the wall's top
    where the stem holds it, and the wall beyond its path falls."""
    cells = {cell for r in range(3) for cell in full_row(r)}
    cells.update((0, r) for r in range(3, 12))
    cells.update(cell for r in range(12, 21) for cell in full_row(r))
    return cells


def magic_bridge(rnd):
    """Level 8, where the magic ball is given: stems hang a shelf (row 16) from the board
    and a heavy piece hangs from the shelf alone. The unlock show points at cell (0, 16),
    the shelf's left end, which the left corridor leaves open: the magic ball clears the
    shelf's row and the piece under it falls."""
    cells = {cell for r in range(4) for cell in full_row(r)}
    for c in (3, 7):
        cells.update((c, r) for r in range(4, 16))
    cells.update(full_row(16))
    cells.update((c, r) for r in range(17, 20) for c in range(2, row_length(r)))
    return cells


# Level 34: a lantern face, written as the player sees it. Each letter is one cell: Y
# yellow, R red, G green, B blue (rows alternate 11 and 10 cells).
LANTERN = [
    "BYYYYGYYYYB",
    "YYYYGGYYYY",
    "YYYYYYYYYYY",
    "YRRYYYYRRY",
    "YYRRYYYRRYY",
    "YYYYYGYYYY",
    "YYYYGGGYYYY",
    "YRYYYYYYRY",
    "BYRRRRRRRYB",
    "YYYRRRRRYY",
]
LANTERN_COLOURS = {"B": 0, "G": 1, "R": 2, "Y": 3}


def lantern():
    board = {}
    for r, text in enumerate(LANTERN):
        assert len(text) == row_length(r), r
        for c, ch in enumerate(text):
            board[(c, r)] = LANTERN_COLOURS[ch]
    return board

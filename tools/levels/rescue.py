"""Save levels: animals in cages (a mouse in one cell, a frog in three, an owl in seven)
hanging under the board. An animal is freed when its cage no longer hangs from anything;
the level is won when every animal is free.

Each cage hangs from a neck of one to three bubbles under the board. Harder levels hide
the cages in pockets of the walls that hang beside them (the shots must come up a
corridor), let a wall lean on the cage (it holds the cage up too), and hang fruit under
the cage, which falls with it but is in the way.
"""
from hexgrid import groups, hexagon, held, in_grid, ring, row_length, x_of
from paint import paint
from shapes import SHAPES
import classic
import pockets

ANIMAL = 53


def cage_cells(kind, c, r):
    """The cage of `kind` whose top touches the cell (c, r - 1) from below."""
    if kind == "mouse":
        return [(c, r)]
    if kind == "frog":
        return [(c, r), (c, r + 1), (c + 1, r + 1)]  # r odd: one cell on top, two under it
    return hexagon(c, r + 1)


def _bottom(cells, c):
    """The deepest row of the chain of cells (c, 0), (c, 1), ... that `cells` holds."""
    r = 0
    while (c, r + 1) in cells:
        r += 1
    return r if (c, 0) in cells else -1


def build(rnd, p, tries=400):
    kinds = p["animals"]
    for _ in range(tries):
        base = SHAPES[p["shape"]](p["rows"], rnd, **p.get("shape_args", {}))
        made = _hang_cages(rnd, base, kinds, p)
        if made:
            board, cages = made
            # No special in a neck: a black hole or a black bubble there would hold the
            # cage for good.
            necks = {cell for neck, _ in cages for cell in neck}
            classic.place_specials(rnd, board, p, keep=necks)
            return board, len(cages)
    raise RuntimeError("level %d: no room for the cages" % p["level"])


def _hang_cages(rnd, base, kinds, p):
    lo, hi = p.get("neck", (1, 1))
    count = len(kinds)
    step = 11 / count
    colour_cells = set(base)
    cage_set = set()
    cages = []
    for i, kind in enumerate(kinds):
        x = step * (i + 0.5) + rnd.uniform(-0.25, 0.25) * step
        c = max(1, min(8, int(x)))
        b = _bottom(base, c)
        if b < 0:
            return None
        # The neck reaches below the board's cells near it, so that the cage hangs clear.
        near = max([r for (cc, r) in colour_cells if abs(x_of(cc, r) - x_of(c, b)) <= 2.5] + [b])
        neck = [(c, r) for r in range(b + 1, near + rnd.randint(lo, hi) + 1)]
        top = neck[-1][1] + 1
        if kind == "frog" and top % 2 == 0:
            neck.append((c, top))
            top += 1
        cage = cage_cells(kind, c, top)
        if not all(in_grid(cell) for cell in neck + cage):
            return None
        if any(cell in colour_cells or cell in cage_set for cell in neck + cage):
            return None
        around = {n for cell in cage for n in ring(*cell)} - set(cage)
        if around & cage_set or (around & colour_cells) - {neck[-1]}:
            return None
        colour_cells.update(neck)
        cage_set.update(cage)
        cages.append((set(neck), set(cage)))
    # Fruit under the cages (it falls with them), walls beside them.
    for neck, cage in cages:
        for _ in range(p.get("fruit", 0)):
            under = [n for cell in cage for n in ring(*cell)[4:] if in_grid(n)]
            colour_cells.update(n for n in under if n not in cage_set and n not in colour_cells)
    if p.get("pocket"):
        pieces = [list(neck | cage) for neck, cage in cages]
        colour_cells |= pockets.extend_walls(rnd, colour_cells | cage_set, pieces, cover=p.get("cover", 0),
                                             margin=p.get("margin", 1.5), lean=p.get("lean", 0))
    # Every cage touches only its own neck, what hangs under it and (when walls may lean
    # on it) walls; no cage touches another, so each is one animal.
    cells = colour_cells | cage_set
    if held(cells) != cells:
        return None
    found = sorted(len(g) for g in groups(cage_set))
    if found != sorted(len(c) for _, c in cages):
        return None
    board = paint(rnd, colour_cells, p["colours"], p.get("lead", 0.0))
    for cell in cage_set:
        board[cell] = ANIMAL
    return board, cages

"""Walls around the pieces of the save and hit levels (cages, bosses).

A piece hangs under the board; the walls grow down from the board beside it, leaving an
empty ring around the piece and a corridor under it, so that a shot reaches the piece
only by coming up the corridor. Deeper walls (`cover` rows under the piece) make the
corridor longer and the bank shots harder; `lean` lets the walls touch the piece on one
or both sides (they hold a cage up too, and bury a boss's side); `bury` fills that share
of the ring.
"""
from hexgrid import held, in_grid, ring, row_length, x_of


def piece_centre(cells):
    xs = [x_of(c, r) for c, r in cells]
    return sum(xs) / len(xs)


def extend_walls(rnd, base, pieces, cover=0, corridor=3.0, lean=0, bury=0.0, anchors=()):
    """The wall cells to add to `base` around `pieces` (each a list of cells, its neck
    included). A piece's ring stays empty except where `lean` and `bury` fill it; the
    corridor of `corridor` cells' width under each piece stays open to the bottom."""
    taken = set(base)
    for cells in pieces:
        taken.update(cells)
    keep = set()
    deepest = max(r for cells in pieces for _, r in cells)
    bottom = deepest + cover
    for cells in pieces:
        cells = set(cells)
        around = {n for cell in cells for n in ring(*cell)} - cells
        x = piece_centre(cells)
        sides = []
        if lean:
            sides = [-1, 1] if lean >= 2 else [rnd.choice((-1, 1))]
        for n in around:
            side = -1 if x_of(*n) < x else 1
            if side in sides and n[1] >= min(r for _, r in cells):
                continue  # the wall leans on the piece here
            if bury and rnd.random() < bury and n[1] >= min(r for _, r in cells):
                continue
            keep.add(n)
        low = max(r for _, r in cells)
        for r in range(low + 1, bottom + 2):
            for c in range(row_length(r)):
                if abs(x_of(c, r) - x) <= corridor / 2:
                    keep.add((c, r))
    top = min(r for cells in pieces for _, r in cells)
    fill = set()
    for r in range(max(1, top - 1), bottom + 1):
        for c in range(row_length(r)):
            cell = (c, r)
            if cell not in taken and cell not in keep and in_grid(cell):
                fill.add(cell)
    everything = taken | fill
    holding = held(everything, anchors=anchors)
    return {cell for cell in fill if cell in holding}

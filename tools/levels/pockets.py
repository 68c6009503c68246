"""Walls around the pieces of the save and hit levels (cages, bosses).

A piece hangs under the board; the walls grow down from the board beside it and leave a
shaft around it: the piece's own width and `margin` cells more on each side, from the
piece's top down to the walls' lower edge. A shot reaches the piece, and the neck it
hangs from, only by coming up the shaft (a margin of one cell lets a shot pass beside
the piece). The walls reach `cover` rows under the piece's lowest cell, so the shaft is
longer and the bank shots into it harder; `lean` lets the walls touch the first piece on
one side (they hold a cage up too); `bury` fills that share of the ring around a piece.
"""
from hexgrid import held, in_grid, ring, row_length, x_of


def extend_walls(rnd, base, pieces, cover=0, margin=1.0, lean=0, bury=0.0, anchors=()):
    """The wall cells to add to `base` around `pieces` (each a list of cells, its neck
    included)."""
    taken = set(base)
    for cells in pieces:
        taken.update(cells)
    deepest = max(r for cells in pieces for _, r in cells)
    bottom = deepest + cover
    keep = set()
    for i, cells in enumerate(pieces):
        cells = set(cells)
        xs = [x_of(c, r) for c, r in cells]
        lo, hi = min(xs) - margin, max(xs) + margin
        top = min(r for _, r in cells)
        side = rnd.choice((-1, 1)) if lean and i == 0 else 0
        centre = (min(xs) + max(xs)) / 2
        around = {n for cell in cells for n in ring(*cell)} - cells
        for r in range(top, bottom + 2):
            for c in range(row_length(r)):
                x = x_of(c, r)
                if not lo <= x <= hi:
                    continue
                if side and (x - centre) * side > 0 and (c, r) in around and r <= max(rr for _, rr in cells):
                    continue  # the wall leans on the piece here
                keep.add((c, r))
        if bury:
            for n in sorted(around):
                if n[1] >= top and rnd.random() < bury:
                    keep.discard(n)
    fill = set()
    first = min(r for cells in pieces for _, r in cells)
    for r in range(max(1, first - 1), bottom + 1):
        for c in range(row_length(r)):
            cell = (c, r)
            if cell not in taken and cell not in keep and in_grid(cell):
                fill.add(cell)
    everything = taken | fill
    holding = held(everything, anchors=anchors)
    return {cell for cell in fill if cell in holding}

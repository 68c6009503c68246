"""Wheel levels: a cluster hanging on a centre cell (type 51) that turns when a shot sticks
to it. The turn carries what stands far out into the walls; the level is won when only the
centre is left.

Cells here are relative to the centre, which the level file writes at (5, 6) with the
offsets 5 and 6: the offsets bring it to cell (0, 0), about which the wheel turns.

On the 622 x 1280 frame the centre stands 243 design units under the top of the play box
and 283 from its sides: a disc of four rings turns without ever touching the walls, so
its bubbles must all be popped or dropped; arms that reach further are cut off by the
walls as the wheel turns.
"""
import math

from hexgrid import D, HEIGHT, WIDTH, disc, held, pixel, ring
from paint import paint
import classic

HUB = 51
OFFSETS = (5, 6)
_HUB_X = WIDTH / 22 + OFFSETS[0] * D
_HUB_Y = 0.90625 * HEIGHT - 3 * WIDTH / 44 - (OFFSETS[1] - 2) * D


def in_box(cell, margin=4.0):
    """The cell lies inside the play box at the start."""
    x, y = pixel(*cell)
    x += _HUB_X
    y += _HUB_Y
    r = WIDTH / 22 + margin
    return r < x < WIDTH - r and 0.375 * HEIGHT + r < y < 0.90625 * HEIGHT - r


def reach(cell):
    """How far the cell stands from the centre (design units)."""
    x, y = pixel(*cell)
    x0, y0 = pixel(0, 0)
    return math.hypot(x - x0, y - y0)


def build(rnd, p):
    dist = disc(p["radius"])
    cells = {cell for cell in dist if in_box(cell)}
    # Holes: cells of the outer rings left out (what they held stays held through others).
    for _ in range(p.get("holes", 0)):
        ring_cells = sorted(c for c in cells if dist.get(c, 0) >= 2)
        if not ring_cells:
            break
        cell = rnd.choice(ring_cells)
        trial = cells - {cell}
        if held_by_hub(trial) == trial:
            cells = trial
    # Arms: straight lines from the disc's edge as far as the play box allows.
    for k in rnd.sample(range(6), p.get("arms", 0)):
        cur = (0, 0)
        for _ in range(p.get("arm_length", 6)):
            cur = ring(*cur)[k]
            if not in_box(cur):
                break
            cells.add(cur)
    cells.discard((0, 0))
    board = paint(rnd, cells, p["colours"], p.get("lead", 0.0))
    board[(0, 0)] = HUB
    classic.place_specials(rnd, board, p)
    return board


def held_by_hub(cells):
    return held(set(cells) | {(0, 0)}, anchors=[(0, 0)], ceiling=False) - {(0, 0)}

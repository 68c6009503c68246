"""Board shapes: the sets of cells a level's bubbles stand in, every one hanging from the
ceiling. A shape decides how a level plays far more than its colours, which the game
shuffles at each start on all but a few levels; the depth, the gaps a shot can reach
through and the necks that let a big piece fall are what a player reads in it.

Every function takes the rows (depth) and a seeded generator and returns a set of cells.
"""
import math

from hexgrid import full_row, held, in_grid, row_length, x_of

CENTRE = 5.5  # the board's middle, in cell widths from its left edge


def _keep_held(cells):
    return held({c for c in cells if in_grid(c)})


def band(rows, rnd=None):
    """Full rows: a wall to work through from below."""
    return {cell for r in range(rows) for cell in full_row(r)}


def ragged(rows, rnd, spread=2):
    """Full rows whose lower edge rises and falls across the board."""
    depth = []
    level = rows + rnd.randint(-spread, spread)
    for _ in range(12):
        level = max(rows - spread, min(rows + spread, level + rnd.choice((-1, -1, 0, 1, 1))))
        depth.append(level)
    cells = set()
    for r in range(rows + spread):
        for c in range(row_length(r)):
            if r < depth[min(11, int(x_of(c, r)))]:
                cells.add((c, r))
    return _keep_held(cells)


def funnel(rows, rnd=None, slope=0.55, least=1.5):
    """Wide at the ceiling, narrowing downwards: the sides are open to bank shots."""
    cells = set()
    for r in range(rows):
        half = max(least, CENTRE - slope * r)
        cells.update((c, r) for c in range(row_length(r)) if abs(x_of(c, r) - CENTRE) <= half)
    return _keep_held(cells)


def valley(rows, rnd=None, slope=0.7):
    """Deep at the sides, shallow in the middle: a V cut into the wall."""
    cells = set()
    for r in range(rows):
        gap = max(0.0, slope * (r - 1))
        cells.update((c, r) for c in range(row_length(r)) if abs(x_of(c, r) - CENTRE) >= gap)
    return _keep_held(cells)


def pillars(rows, rnd, top=2, width=2, gap=1):
    """A band at the ceiling with columns hanging from it; the gaps let shots climb."""
    cells = band(top)
    period = width + gap
    phase = rnd.randrange(period) if rnd else 0
    for r in range(top, rows):
        for c in range(row_length(r)):
            if (int(x_of(c, r) - 0.25) + phase) % period < width:
                cells.add((c, r))
    return _keep_held(cells)


def diagonals(rows, rnd, top=2, lean=1):
    """Slanting strands from a band: a cut high on a strand drops all of it below."""
    cells = band(top)
    for r in range(top, rows):
        for c in range(row_length(r)):
            if int(x_of(c, r) + lean * 0.5 * r) % 3 != 0:
                cells.add((c, r))
    return _keep_held(cells)


def holes(rows, rnd, count=3):
    """A wall with round holes in it: pockets that open into each other as they grow."""
    cells = band(rows)
    for _ in range(count):
        r = rnd.randrange(2, max(3, rows - 1))
        c = rnd.randrange(1, row_length(r) - 1)
        for dc, dr in ((0, 0), (-1, 0), (1, 0)):
            cells.discard((c + dc, r + dr))
        for cell in [(c, r - 1), (c, r + 1)] + ([(c + 1, r - 1), (c + 1, r + 1)] if r % 2 else
                                                 [(c - 1, r - 1), (c - 1, r + 1)]):
            cells.discard(cell)
    return _keep_held(cells)


def chandelier(rows, rnd, top=2, count=3, neck=2, blob=1):
    """A band with heavy pieces hanging from thin necks: pop a neck and the piece falls."""
    cells = band(top)
    spots = _spread(count, rnd)
    bottom = rows - 1
    for x in spots:
        c = int(x)
        neck_rows = range(top, max(top + 1, bottom - 2 * blob))
        for r in neck_rows:
            cells.add((c if r % 2 == 0 else min(c, 9), r))
        centre_r = neck_rows[-1] + blob + 1
        for r in range(centre_r - blob, centre_r + blob + 1):
            for cc in range(row_length(r)):
                if abs(x_of(cc, r) - x_of(c, centre_r)) <= blob + 0.6 - 0.5 * abs(r - centre_r):
                    cells.add((cc, r))
    return _keep_held(cells)


def arches(rows, rnd, count=2):
    """A wall with arches cut into its lower edge."""
    cells = band(rows)
    spots = _spread(count, rnd)
    for x in spots:
        radius = min(rows - 1.5, 2.2 + rnd.random())
        for r in range(rows):
            for c in range(row_length(r)):
                dx, dy = x_of(c, r) - x, (rows - r) * 0.87
                if math.hypot(dx, dy) < radius:
                    cells.discard((c, r))
    return _keep_held(cells)


def stairs(rows, rnd, low=2):
    """Shallow on one side and deep on the other."""
    cells = set()
    left = rnd.random() < 0.5 if rnd else True
    for r in range(rows):
        for c in range(row_length(r)):
            t = x_of(c, r) / 11 if left else 1 - x_of(c, r) / 11
            if r < low + t * (rows - low):
                cells.add((c, r))
    return _keep_held(cells)


def _spread(count, rnd):
    """`count` positions across the board, evenly spread with a little play."""
    step = 11 / count
    out = []
    for i in range(count):
        x = step * (i + 0.5) + (rnd.uniform(-0.4, 0.4) * step * 0.3 if rnd else 0)
        out.append(min(10.0, max(0.5, x)))
    return out


SHAPES = {
    "band": band,
    "ragged": ragged,
    "funnel": funnel,
    "valley": valley,
    "pillars": pillars,
    "diagonals": diagonals,
    "holes": holes,
    "chandelier": chandelier,
    "arches": arches,
    "stairs": stairs,
}

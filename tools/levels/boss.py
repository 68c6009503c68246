"""Hit levels: bosses (seven cells each) under the board. The bad elf sits in the lowest
boss, whose shield takes a colour; a shot of that colour beside the boss defeats it and
the elf moves on to the next lowest. The level is won when every boss is defeated.

A boss holds up what touches it, so it may hang free under the board. Easy levels leave
it in the open; harder ones set it in a pocket of walls reached up a corridor, bury part
of its ring, grow a beard of bubbles under it (shots must cut it away first) and hang
the bosses at different depths, the deepest met first.
"""
from hexgrid import groups, hexagon, in_grid, ring, row_length
from paint import paint
from shapes import SHAPES
import classic
import pockets

BOSS = 53


def build(rnd, p, tries=400):
    for _ in range(tries):
        base = SHAPES[p["shape"]](p["rows"], rnd, **p.get("shape_args", {}))
        made = _place(rnd, base, p)
        if made:
            classic.place_specials(rnd, made[0], p)
            return made
    raise RuntimeError("level %d: no room for the bosses" % p["level"])


def _place(rnd, base, p):
    count = p["bosses"]
    deepest = max(r for _, r in base)
    step = 11 / count
    bosses = []
    taken = set()
    for i in range(count):
        c = max(1, min(9, int(step * (i + 0.5) + rnd.uniform(-0.3, 0.3) * step)))
        r = deepest + 2 + p.get("gap", 0) + (rnd.randint(0, p.get("stagger", 0)) if i else 0)
        if r % 2 == 1:  # a centre in an odd row has its columns shifted; keep it inside
            c = min(c, 8)
        cells = hexagon(c, r)
        if not all(in_grid(cell) for cell in cells):
            return None
        around = {n for cell in cells for n in ring(*cell)}
        if around & taken or set(cells) & base:
            return None
        taken.update(cells)
        bosses.append(cells)
    colour_cells = set(base)
    for cells in bosses:
        grow(rnd, colour_cells, cells, taken, p.get("beard", 0), below=True)
    if p.get("pocket"):
        colour_cells |= pockets.extend_walls(rnd, colour_cells | taken, bosses, cover=p.get("cover", 0),
                                             margin=p.get("margin", 1.5), lean=p.get("lean", 0),
                                             bury=p.get("bury", 0.0), anchors=taken)
    if sorted(len(g) for g in groups(taken)) != [7] * count:
        return None
    board = paint(rnd, colour_cells, p["colours"], p.get("lead", 0.0))
    for cell in taken:
        board[cell] = BOSS
    return board, count


def grow(rnd, colour_cells, boss, bosses, rows, below):
    """Rows of bubbles hanging under a boss (held by it)."""
    edge = set(boss)
    for _ in range(rows):
        nxt = set()
        for cell in edge:
            for n in ring(*cell)[4:] if below else ring(*cell):
                if in_grid(n) and n not in bosses and not _touches_other(n, boss, bosses):
                    nxt.add(n)
        colour_cells.update(nxt)
        edge = nxt


def _touches_other(cell, boss, bosses):
    return any(n in bosses and n not in boss for n in ring(*cell))

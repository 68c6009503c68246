"""Classic levels: a shape hanging from the ceiling; the level is won when row 0 is empty."""
from paint import paint
from shapes import SHAPES
import specials


def build(rnd, p):
    """The board of a classic level from its plan entry `p`."""
    cells = SHAPES[p["shape"]](p["rows"], rnd, **p.get("shape_args", {}))
    board = paint(rnd, cells, p["colours"], p.get("lead", 0.0))
    place_specials(rnd, board, p)
    return board


def place_specials(rnd, board, p, keep=()):
    """The plan's specials, none of them on the cells of `keep`."""
    for kind, count, how in p.get("specials", []):
        specials.place(rnd, board, kind, count, keep=keep, **how)

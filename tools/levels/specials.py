"""Special bubbles and where they go on a board.

A board is a dict cell -> type code. Specials replace colour bubbles; a colour that a
special replaces keeps the board's shape, so nothing comes to hang from nothing.
"""
from hexgrid import in_grid, ring, row_length

CODES = {
    "bomb": 58,       # a shot beside it blasts its six neighbours
    "lightning": 52,  # a shot beside it clears its whole row
    "add3": 61,       # a shot beside it gives three more bubbles
    "black": 55,      # never matches: it leaves by falling or by a blast
    "cloud": 56,      # a colour hidden under a cloud
    "bat": 60,        # a colour that a bat carries back when it falls
    "hole": 54,       # swallows three shots
    "horse": 64,      # a colour that changes with every shot
    "eye": 57,        # adds three bubbles every third shot while it is seen
    "virus": 62,      # infects the shot that lands beside it
    "gear": 63,       # turns its neighbours after every shot
}
NAMES = {code: name for name, code in CODES.items()}

# Kinds that are colours underneath (they may stand in row 0 and match as colours).
COLOURED = {"cloud", "bat", "horse"}


def exposed(board):
    """Cells of the board a shot from below can reach: those beside the open space that
    runs up from under the lowest row."""
    if not board:
        return set()
    bottom = max(r for _, r in board) + 1
    start = [(c, bottom) for c in range(row_length(bottom))]
    seen = set(start)
    todo = list(start)
    out = set()
    while todo:
        cell = todo.pop()
        for n in ring(*cell):
            if n in board:
                out.add(n)
            elif in_grid(n) and n[1] <= bottom and n not in seen:
                seen.add(n)
                todo.append(n)
    return out


def candidates(board, kind, lowest_rows=8, only_exposed=False, keep=()):
    """Colour cells where a special of `kind` may go, lowest rows first."""
    if not board:
        return []
    deepest = max(r for _, r in board)
    open_cells = exposed(board) if only_exposed else None
    out = []
    for cell, t in board.items():
        if t >= 5 or cell in keep:
            continue
        if cell[1] == 0 and kind not in COLOURED:
            continue
        if cell[1] < deepest - lowest_rows + 1:
            continue
        if open_cells is not None and cell not in open_cells:
            continue
        if kind == "gear" and sum(1 for n in ring(*cell) if n in board) < 4:
            continue
        out.append(cell)
    return sorted(out, key=lambda c: (-c[1], c[0]))


def place(rnd, board, kind, count, spread=True, keep=(), **how):
    """Turns `count` colour cells into `kind`; returns the cells used. With `spread`,
    no two specials of the level stand side by side."""
    used = []
    cells = candidates(board, kind, keep=keep, **how)
    rnd.shuffle(cells)
    for cell in cells:
        if len(used) == count:
            break
        if spread and any(board.get(n, 0) >= 5 and board.get(n) != 53 for n in ring(*cell)):
            continue
        board[cell] = CODES[kind]
        used.append(cell)
    return used

"""The board's grid as the level files see it (rowOffset even: odd rows are shifted half a
cell right and hold ten cells, even rows eleven; negative rows by their absolute value).

A cell is (column, row); row 0 is the top row and rows grow downwards. The ceiling holds
every bubble of row 0; a boss cell or a wheel centre holds what touches it.
"""

COLUMNS = 11
# The default phone frame the pack is laid out for: 622 x 1280 design units are seen.
WIDTH, HEIGHT = 622.0, 1280.0
D = WIDTH / 11          # cell size
PITCH = D - 7           # row pitch


def shifted(row):
    return abs(row) % 2 == 1


def row_length(row):
    return 10 if shifted(row) else 11


def in_grid(cell):
    c, r = cell
    return r >= 0 and 0 <= c < row_length(r)


def ring(c, r):
    """The six cells around (c, r), in the game's order."""
    if shifted(r):
        return [(c, r - 1), (c + 1, r - 1), (c - 1, r), (c + 1, r), (c, r + 1), (c + 1, r + 1)]
    return [(c - 1, r - 1), (c, r - 1), (c - 1, r), (c + 1, r), (c - 1, r + 1), (c, r + 1)]


def x_of(c, r):
    """Horizontal centre of a cell in cell widths, from the left edge of the board."""
    return c + (0.5 if shifted(r) else 0.0) + 0.5


def pixel(c, r):
    """A cell's centre relative to the bubble layer (design units, y up)."""
    x = D * c + (D / 2 if shifted(r) else 0)
    y = D - PITCH * (r + 1) - 10
    return x, y


def full_row(r):
    return [(c, r) for c in range(row_length(r))]


def held(cells, anchors=(), ceiling=True):
    """The cells of `cells` held up by the ceiling (row 0, unless `ceiling` is false) or
    by an anchor cell."""
    cells = set(cells)
    todo = [c for c in cells if ceiling and c[1] == 0] + [a for a in anchors if a in cells]
    seen = set(todo)
    while todo:
        for n in ring(*todo.pop()):
            if n in cells and n not in seen:
                seen.add(n)
                todo.append(n)
    return seen


def groups(cells):
    """The groups of `cells` joined through ring one, each as a set."""
    left = set(cells)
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


def hexagon(c, r):
    """A cell and its ring: a boss, an owl's cage."""
    return [(c, r)] + ring(c, r)


def disc(radius, centre=(0, 0)):
    """Cells within `radius` steps of `centre`, with their distance."""
    dist = {centre: 0}
    frontier = [centre]
    while frontier:
        cur = frontier.pop(0)
        if dist[cur] == radius:
            continue
        for n in ring(*cur):
            if n not in dist:
                dist[n] = dist[cur] + 1
                frontier.append(n)
    return dist

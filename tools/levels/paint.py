"""Colours for a board's cells.

The game shuffles the colours of every level but 1, 2, 11, 20 and 34 at each start, so on
those levels only how many bubbles of each colour there are counts: a mix led by one or
two colours makes bigger groups than an even one. The runs written here are what a
designer sees in the file (and what the unshuffled levels play).
"""


def weights(colours, lead):
    """Shares of the colours: `lead` 0 is an even mix, 1 lets the first colour have about
    twice the share of the last."""
    return [1.0 + lead * (colours - 1 - i) / max(1, colours - 1) for i in range(colours)]


def paint(rnd, cells, colours, lead=0.0, runs=(2, 3, 3, 4)):
    """A colour for every cell, in runs along the rows, the colours drawn by their share."""
    share = weights(colours, lead)
    order = list(range(colours))
    rnd.shuffle(order)
    board = {}
    run_left, colour = 0, 0
    for cell in sorted(cells, key=lambda c: (c[1], c[0])):
        if run_left == 0:
            colour = order[_draw(rnd, share)]
            run_left = rnd.choice(runs)
        board[cell] = colour
        run_left -= 1
    return board


def _draw(rnd, share):
    x = rnd.random() * sum(share)
    for i, s in enumerate(share):
        x -= s
        if x < 0:
            return i
    return len(share) - 1

"""Writing the pack: level files, the level index and the notes of the map table."""
import os

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))

CLASSIC, SAVE, WHEEL, HIT = 0, 1, 2, 3
MODE_WORDS = {CLASSIC: "classic", SAVE: "save", WHEEL: "wheel", HIT: "hit"}
WIDTH = 9  # cells per line: the nine level numbers set the file's width


def line(*cells):
    cells = [str(c) for c in cells]
    return ",".join(cells + [""] * (WIDTH - len(cells)))


def level_text(header, bubbles, title):
    """The file: the title, the nine numbers, the captions, one line per bubble
    (type, column, row, attachment)."""
    lines = [line(title), line(*header), line("type", "col", "row", "attach")]
    lines += [line(t, c, r, a) for (t, c, r, a) in bubbles]
    return "\n".join(lines) + "\n"


def board_bubbles(board, shift=(0, 0)):
    """A board (cell -> type) as bubble lines in row order, moved by `shift`."""
    dc, dr = shift
    return [(t, c + dc, r + dr, 0) for (c, r), t in sorted(board.items(), key=lambda e: (e[0][1], e[0][0]))]


def level_path(out_dir, level):
    return os.path.join(out_dir, "Level_%03d.csv" % level)


def write_level(out_dir, level, text):
    with open(level_path(out_dir, level), "w", newline="\n") as f:
        f.write(text)


def index_text(modes):
    """levelHeaders.json for the modes of levels 1, 2, ... in order."""
    entries = ['{\n"id": %d,\n"levelHeader": {\n"gameData": "%s"\n}\n}' % (i + 1, MODE_WORDS[m])
               for i, m in enumerate(modes)]
    return '{\n"levelHeaders": [\n' + ",\n".join(entries) + "\n]\n}"


def map_table_text(old_text, notes):
    """LevelMapData.csv with the button positions kept and each level's note (its mode
    and name) in the last column, which the game never reads."""
    lines = old_text.rstrip("\n").split("\n")
    out = lines[:2]
    for row in lines[2:]:
        cells = row.split(",")
        level = int(cells[0])
        cells = cells[:4] + [notes.get(level, "")]
        out.append(",".join(cells))
    return "\n".join(out) + "\n"

#!/usr/bin/env python3
"""Proof of play: the bot plays every level of the pack over several seeds, in parallel,
and the results are written as a report with a plot of them through the map.

    tools/levels/prove.py [--levels 1..300 | --levels 1,4,12] [--seeds 5] [-j N]
                          [--program build/default/desktop/hexbrew] [--need 3] [--report DIR]

Each run is `hexbrew --headless --level N --bot --seed S` from a fresh saved state (a new
player: the unlock shows of levels 2, 5, 8, 10, 15 and 25 run, no boosters in stock), with
seeds 1 to --seeds. The report (docs/level-proof.md, .csv and .png unless --report says
otherwise, or nothing with --report -) gives for each level the wins, the mean shots used
against the shots given, the mean stars and score; its headline counts the levels won in
at least --need of the seeds. The exit status is 1 when a level is won fewer times than
that (or a run failed), 0 otherwise.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import botrun  # noqa: E402
from pngplot import Canvas, text_width  # noqa: E402

MODES = ["classic", "save", "wheel", "hit"]
MODE_COLOURS = {"classic": (60, 110, 200), "save": (40, 160, 70), "wheel": (220, 140, 20), "hit": (200, 50, 60)}
BAND = 30  # levels per row of the curve table


def parse_levels(text):
    if ".." in text:
        first, last = (int(x) for x in text.split(".."))
        return list(range(first, last + 1))
    return [int(x) for x in text.split(",") if x]


def level_modes():
    path = os.path.join(botrun.ROOT, "assets", "levelHeaders.json")
    with open(path) as f:
        return [e["levelHeader"]["gameData"] for e in json.load(f)["levelHeaders"]]


def level_names():
    names = {}
    folder = os.path.join(botrun.ROOT, "assets", "LevelData")
    for name in os.listdir(folder):
        if name.startswith("Level_") and name.endswith(".csv"):
            with open(os.path.join(folder, name)) as f:
                title = f.readline().split(",")[0]
            names[int(name[6:9])] = title.split(": ", 1)[-1]
    return names


class LevelResult:
    def __init__(self, level, mode, runs):
        self.level, self.mode, self.runs = level, mode, runs
        self.wins = sum(1 for r in runs if r.won)
        self.failed = [r for r in runs if r.won is None]
        done = [r for r in runs if r.won is not None] or runs
        self.shots = sum(r.shots for r in done) / len(done)
        self.given = runs[0].given
        self.stars = sum(r.stars for r in done) / len(done)
        self.score = sum(r.score for r in done) / len(done)
        won = [r for r in runs if r.won]
        self.win_shots = sum(r.shots for r in won) / len(won) if won else float("nan")


def mean(values):
    values = list(values)
    return sum(values) / len(values) if values else 0.0


def rolling(values, window=15):
    out = []
    for i in range(len(values)):
        part = values[max(0, i - window // 2): i + window // 2 + 1]
        out.append(mean(part))
    return out


def plot(results, seeds, path):
    """Three panels through the map: wins, shots used (and given), stars; one dot per
    level in its mode's colour, and the running mean over 15 levels."""
    width, height = 1500, 1060
    c = Canvas(width, height)
    left, right = 90, width - 30
    levels = [r.level for r in results]
    lo, hi = min(levels), max(levels)
    span = max(1, hi - lo)

    def x_of(level):
        return left + (right - left) * (level - lo) / span

    c.text(left, 14, "proof of play: %d levels, %d seeds each (a dot per level in the colour of its mode, "
           "the line the mean of 15 levels)" % (len(results), seeds), scale=2)
    lx = left
    for mode in MODES:
        c.dot(lx + 6, 48, MODE_COLOURS[mode], 5)
        lx += 20 + c.text(lx + 18, 42, mode, scale=2) + 24
    max_shots = max(max(r.given for r in results), max(r.shots for r in results), 10)
    top_shots = ((int(max_shots) + 19) // 20) * 20
    panels = [
        ("wins of %d seeds" % seeds, 0, seeds, lambda r: r.wins, None, 1),
        ("shots used (mean of the seeds), grey: shots the level gives", 0, top_shots,
         lambda r: r.shots, lambda r: r.given, max(10, top_shots // 6 // 10 * 10)),
        ("stars (mean of the seeds)", 0, 3, lambda r: r.stars, None, 1),
    ]
    top = 80
    panel_h = (height - top - 60) // 3
    for i, (title, vmin, vmax, value, extra, tick) in enumerate(panels):
        y0 = top + i * panel_h + 28
        y1 = top + (i + 1) * panel_h - 10

        def y_of(v):
            return y1 - (y1 - y0) * (v - vmin) / (vmax - vmin)

        c.text(left, y0 - 24, title, scale=2)
        c.box(left, y0, right, y0, (180, 180, 180))
        c.box(left, y1, right, y1, (0, 0, 0))
        c.box(left, y0, left, y1, (0, 0, 0))
        v = vmin
        while v <= vmax + 1e-9:
            y = y_of(v)
            c.box(left - 5, y, right, y, (225, 225, 225))
            label = "%g" % v
            c.text(left - 10 - text_width(label), y - 7, label, scale=2)
            v += tick
        if extra:
            for r in results:
                c.box(x_of(r.level) - 1, y_of(extra(r)), x_of(r.level) + 1, y_of(extra(r)), (150, 150, 150))
        for r in results:
            c.dot(x_of(r.level), y_of(value(r)), MODE_COLOURS[r.mode], 2)
        smooth = rolling([value(r) for r in results])
        for a, b, va, vb in zip(results, results[1:], smooth, smooth[1:]):
            c.line(x_of(a.level), y_of(va), x_of(b.level), y_of(vb), (20, 20, 20), 3)
    for level in range(((lo + 49) // 50) * 50, hi + 1, 50):
        c.text(x_of(level) - text_width(str(level)) / 2, height - 50, str(level), scale=2)
    c.text((left + right) / 2 - text_width("level") / 2, height - 28, "level", scale=2)
    c.save(path)


def curve_rows(results):
    rows = []
    for start in range(results[0].level, results[-1].level + 1, BAND):
        part = [r for r in results if start <= r.level < start + BAND]
        if not part:
            continue
        runs = sum(len(r.runs) for r in part)
        rows.append((part[0].level, part[-1].level, sum(r.wins for r in part) / runs, mean(r.shots for r in part),
                     mean(r.given - r.shots for r in part), mean(r.stars for r in part)))
    return rows


def report(results, seeds, need, out_dir, base, command):
    n = len(results)
    proven = sum(1 for r in results if r.wins >= need)
    runs = sum(len(r.runs) for r in results)
    wins = sum(r.wins for r in results)
    lines = ["# Proof of play", "",
             "The bot (`hexbrew --bot`, src/game/bot.*) played every level of the pack with seeds 1 to %d, "
             "each run from a fresh saved state: a new player, who sees the unlock shows of levels 2, 5, 8, 10, "
             "15 and 25 and holds no boosters. Made by:" % seeds, "", "    " + command, "",
             "## Headline", "",
             "- levels won in at least %d of %d seeds: **%d of %d**" % (need, seeds, proven, n),
             "- runs won: %d of %d (%.1f %%)" % (wins, runs, 100.0 * wins / max(1, runs)),
             "- mean shots used per level: %.1f; mean stars: %.2f" % (mean(r.shots for r in results),
                                                                     mean(r.stars for r in results)), ""]
    short = [r for r in results if r.wins < need]
    if short:
        lines += ["Levels won fewer than %d times: %s" % (need, ", ".join(str(r.level) for r in short)), ""]
    lines += ["| mode | levels | runs won | mean shots used | mean stars |", "|---|---|---|---|---|"]
    for mode in MODES:
        part = [r for r in results if r.mode == mode]
        if part:
            lines.append("| %s | %d | %.1f %% | %.1f | %.2f |" % (
                mode, len(part), 100.0 * sum(r.wins for r in part) / sum(len(r.runs) for r in part),
                mean(r.shots for r in part), mean(r.stars for r in part)))
    lines += ["", "## Through the map", "",
              "Per %d levels: the share of runs won, the shots used, the shots left over (given less used) "
              "and the stars, all means over the levels and seeds." % BAND, "",
              "| levels | runs won | shots used | shots left | stars |", "|---|---|---|---|---|"]
    for first, last, win, shots, spare, stars in curve_rows(results):
        lines.append("| %d-%d | %.0f %% | %.1f | %.1f | %.2f |" % (first, last, 100 * win, shots, spare, stars))
    lines += ["", "![wins, shots and stars through the map](%s.png)" % base, "",
              "## Every level", "",
              "Wins of %d seeds, mean shots used (of the wins, and of all runs) against the shots the level "
              "gives, mean stars and score." % seeds, "",
              "| level | mode | name | wins | shots (wins) | shots (all) | given | stars | score |",
              "|---|---|---|---|---|---|---|---|---|"]
    names = level_names()
    for r in results:
        ws = "%.1f" % r.win_shots if r.wins else "-"
        lines.append("| %d | %s | %s | %d | %s | %.1f | %d | %.1f | %.0f |" % (
            r.level, r.mode, names.get(r.level, ""), r.wins, ws, r.shots, r.given, r.stars, r.score))
    with open(os.path.join(out_dir, base + ".md"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(out_dir, base + ".csv"), "w", newline="\n") as f:
        f.write("level,mode,seed,won,score,stars,shots,given\n")
        for r in results:
            for run in r.runs:
                f.write("%d,%s,%d,%s,%d,%d,%d,%d\n" % (run.level, r.mode, run.seed,
                                                        {True: 1, False: 0, None: ""}[run.won],
                                                        run.score, run.stars, run.shots, run.given))
    plot(results, seeds, os.path.join(out_dir, base + ".png"))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--levels", default="1..300", help="FIRST..LAST or a list: 1,4,12")
    ap.add_argument("--seeds", type=int, default=5, help="seeds 1 to N (default 5)")
    ap.add_argument("-j", "--jobs", type=int, default=botrun.cpu_count(), help="runs at once (default: the cores)")
    ap.add_argument("--program", default=botrun.DEFAULT_PROGRAM)
    ap.add_argument("--need", type=int, default=3, help="wins each level needs (default 3)")
    ap.add_argument("--report", default=os.path.join(botrun.ROOT, "docs"),
                    help="folder of the report (default docs/); - writes none")
    ap.add_argument("--name", default="level-proof", help="base name of the report's files")
    args = ap.parse_args()
    if not os.access(args.program, os.X_OK):
        print("prove: no program at %s (build it: cmake --preset default && cmake --build --preset default)"
              % args.program, file=sys.stderr)
        return 2
    levels = parse_levels(args.levels)
    seeds = list(range(1, args.seeds + 1))
    modes = level_modes()

    def progress(done, total):
        if sys.stderr.isatty():
            print("\r  %d / %d runs" % (done, total), end="", file=sys.stderr, flush=True)

    runs = botrun.run_all(args.program, levels, seeds, args.jobs, progress=progress)
    if sys.stderr.isatty():
        print(file=sys.stderr)
    results = []
    for level in levels:
        mine = [r for r in runs if r.level == level]
        mode = modes[level - 1] if level - 1 < len(modes) else "classic"
        results.append(LevelResult(level, mode, mine))
    status = 0
    for r in results:
        mark = "" if r.wins >= args.need else "  <- fewer than %d" % args.need
        print("level %3d %-7s won %d of %d, shots %.1f of %d, stars %.1f%s" % (
            r.level, r.mode, r.wins, len(r.runs), r.shots, r.given, r.stars, mark))
        for f in r.failed:
            print("  seed %d: %s" % (f.seed, f.error))
        if r.wins < args.need or r.failed:
            status = 1
    proven = sum(1 for r in results if r.wins >= args.need)
    print("prove: %d of %d levels won in at least %d of %d seeds" % (proven, len(results), args.need, len(seeds)))
    if args.report != "-":
        os.makedirs(args.report, exist_ok=True)
        command = "tools/levels/prove.py --levels %s --seeds %d -j N" % (args.levels, args.seeds)
        report(results, len(seeds), args.need, args.report, args.name, command)
        print("prove: report in %s" % os.path.join(args.report, args.name + ".md"))
    return status


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Play-tests the pack with the bot and writes the shots and star scores of every level
to tools/levels/tuning.csv, which make_levels.py reads.

    tools/levels/tune.py [-j N] [--program PATH] [--levels FIRST..LAST] [--seeds N]

1. Probe: each level is played with plenty of shots; the shots the bot needed to win tell
   how many the level must give. A level gives the shots that the bot's wins needed in
   all but the unluckiest few of the probe's seeds, with a few spare: many early in the
   map, few late (the difficulty curve of plan.py).
2. Check: the levels are played again with those shots. A level won too rarely gets more
   shots and is played again. The scores of the wins set the stars: one star for about
   every win, three for the best of them, fewer of the wins reaching three stars as the
   map goes on.

The probe and the check use their own seeds (from 101), not those of the proof
(prove.py), so the proof plays games the tuning never saw.
"""
import argparse
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import botrun  # noqa: E402
import handmade  # noqa: E402
import make_levels  # noqa: E402
from levelfile import write_level  # noqa: E402
from plan import LEVELS, difficulty  # noqa: E402

PROBE_SHOTS = 150
SEED_BASE = 101
WIN_TARGET = 0.95  # the check's share of wins a level must reach
MAX_SHOTS = 120    # a level that needs more is a design to mend, not to give shots to
HEADER = "level,shots,star1,star2,star3"


def quantile(values, q):
    values = sorted(values)
    if not values:
        return 0
    i = min(len(values) - 1, max(0, int(math.ceil(q * len(values))) - 1))
    return values[i]


def shots_for(needs, d):
    """The shots to give, from the shots the probe's wins needed (a loss counts as the
    probe's whole supply)."""
    need = quantile(needs, 0.9 - 0.15 * d)
    spare = 0.35 - 0.3 * d
    return min(MAX_SHOTS, int(math.ceil(need * (1 + spare))) + 2)


def nice(x, step=100):
    return max(step, int(round(x / step)) * step)


def stars_for(scores, d):
    """Star scores from the scores of the wins: star1 under nearly every win, star3 at a
    share of them that shrinks through the map."""
    s1 = nice(quantile(scores, 0.1) * 0.8)
    s2 = nice(quantile(scores, 0.35 + 0.25 * d))
    s3 = nice(quantile(scores, 0.6 + 0.3 * d))
    s2 = max(s2, s1 + 100)
    s3 = max(s3, s2 + 100)
    return s1, s2, s3


def write_levels(out_dir, levels, tuning, shots=None):
    for level in levels:
        text = make_levels.level_file(level, tuning, shots=shots.get(level) if shots else None)[0]
        write_level(out_dir, level, text)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("-j", "--jobs", type=int, default=botrun.cpu_count())
    ap.add_argument("--program", default=botrun.DEFAULT_PROGRAM)
    ap.add_argument("--levels", default="1..%d" % LEVELS)
    ap.add_argument("--seeds", type=int, default=20)
    args = ap.parse_args()
    first, last = (int(x) for x in args.levels.split(".."))
    levels = [lv for lv in range(first, last + 1) if lv not in handmade.KEPT]
    seeds = list(range(SEED_BASE, SEED_BASE + args.seeds))
    tuning = make_levels.read_tuning()
    work = tempfile.mkdtemp(prefix="hexbrew-tune-")

    def progress(done, total):
        print("\r  %d / %d runs" % (done, total), end="", file=sys.stderr, flush=True)

    print("probe: %d levels x %d seeds with %d shots" % (len(levels), len(seeds), PROBE_SHOTS), file=sys.stderr)
    write_levels(work, levels, tuning, {lv: PROBE_SHOTS for lv in levels})
    runs = botrun.run_all(args.program, levels, seeds, args.jobs, work, progress)
    print(file=sys.stderr)
    shots = {}
    for level in levels:
        needs = [r.shots if r.won else PROBE_SHOTS for r in runs if r.level == level]
        shots[level] = shots_for(needs, difficulty(level))
        if sum(1 for r in runs if r.level == level and r.won) < len(seeds) // 2:
            print("level %d: the bot wins it in only %d of %d probes" %
                  (level, sum(1 for r in runs if r.level == level and r.won), len(seeds)), file=sys.stderr)

    todo = list(levels)
    scores = {}
    for attempt in range(5):
        if not todo:
            break
        print("check %d: %d levels" % (attempt + 1, len(todo)), file=sys.stderr)
        write_levels(work, todo, tuning, shots)
        runs = botrun.run_all(args.program, todo, seeds, args.jobs, work, progress)
        print(file=sys.stderr)
        again = []
        for level in todo:
            mine = [r for r in runs if r.level == level]
            wins = [r for r in mine if r.won]
            scores[level] = [r.score for r in wins]
            if len(wins) < WIN_TARGET * len(mine) and shots[level] < MAX_SHOTS:
                shots[level] = min(MAX_SHOTS, int(math.ceil(shots[level] * 1.1)) + 1)
                again.append(level)
        todo = again

    for level in levels:
        tuning[level] = (shots[level],) + stars_for(scores[level] or [100], difficulty(level))
        if len(scores[level]) < WIN_TARGET * len(seeds):
            print("level %d: won %d of %d with %d shots" % (level, len(scores[level]), len(seeds), shots[level]),
                  file=sys.stderr)
    with open(make_levels.TUNING, "w", newline="\n") as f:
        f.write("# Shots and star scores of each level, set by tools/levels/tune.py from the bot's games.\n")
        f.write(HEADER + "\n")
        for level in sorted(tuning):
            f.write("%d,%d,%d,%d,%d\n" % ((level,) + tuning[level]))
    print("wrote %s" % make_levels.TUNING, file=sys.stderr)


if __name__ == "__main__":
    main()

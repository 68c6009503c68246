"""Runs the bot (`hexbrew --headless --bot`) over levels and seeds, several runs at once.

Each run starts from a fresh saved state of its own (a new player: boosters locked, the
unlock shows of their levels still to come), so that runs neither see nor disturb each
other and the player's own saved state is never touched.
"""
import os
import re
import shutil
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEFAULT_PROGRAM = os.path.join(ROOT, "build", "default", "desktop", "hexbrew")
RESULT = re.compile(r"^level (\d+) (won|lost|unfinished) score (-?\d+) stars (\d+) shots (\d+)")


class Run:
    """One bot run: its level, seed and result (`won` is None when it never finished)."""

    def __init__(self, level, seed, won=None, score=0, stars=0, shots=0, given=0, error=""):
        self.level, self.seed = level, seed
        self.won, self.score, self.stars, self.shots = won, score, stars, shots
        self.given = given  # shots the level gives
        self.error = error


def cpu_count():
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count() or 1


def level_shots(path):
    """The shots a level file gives (the second number of its second line)."""
    try:
        with open(path) as f:
            f.readline()
            return int(f.readline().split(",")[1])
    except (OSError, ValueError, IndexError):
        return 0


def run_one(program, level, seed, level_dir=None, frames=None, timeout=600):
    work = tempfile.mkdtemp(prefix="hexbrew-bot-")
    try:
        cmd = [program, "--headless", "--bot", "--seed", str(seed), "--save", os.path.join(work, "save.db")]
        if level_dir:
            path = os.path.join(level_dir, "Level_%03d.csv" % level)
            cmd += ["--level-file", path, "--as-level", str(level)]
            given = level_shots(path)
        else:
            cmd += ["--level", str(level)]
            given = level_shots(os.path.join(ROOT, "assets", "LevelData", "Level_%03d.csv" % level))
        if frames:
            cmd += ["--frames", str(frames)]
        try:
            out = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                 timeout=timeout, cwd=work)
        except subprocess.TimeoutExpired:
            return Run(level, seed, given=given, error="timed out")
        for line in out.stdout.splitlines():
            m = RESULT.match(line)
            if m:
                won = {"won": True, "lost": False}.get(m.group(2))
                return Run(level, seed, won, int(m.group(3)), int(m.group(4)), int(m.group(5)), given)
        tail = (out.stderr.strip().splitlines() or ["no result line"])[-1]
        return Run(level, seed, given=given, error="status %d: %s" % (out.returncode, tail))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run_all(program, levels, seeds, jobs, level_dir=None, progress=None):
    """Every level with every seed; the runs in level, then seed order."""
    program = os.path.abspath(program)  # each run starts in a folder of its own
    pairs = [(level, seed) for level in levels for seed in seeds]
    with ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        futures = [pool.submit(run_one, program, level, seed, level_dir) for level, seed in pairs]
        runs = []
        for i, f in enumerate(futures):
            runs.append(f.result())
            if progress:
                progress(i + 1, len(futures))
    return runs

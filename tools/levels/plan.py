"""The map's 300 levels as a player meets them: which mode each level plays, how hard it
is and what it holds. Every level has its own seeded generator, so the plan is the same
on every run.

The difficulty of level n is a value d from 0 to 1 that grows through the map, with a
ten-level wave on top: the first level of every ten is a breather, the ninth the peak.
d decides the colours, the depth, the shape's kind, the specials and (in the tuning
table) the spare shots and how hard the stars are.

Modes: level 4 is the first wheel (its tutorial), 12 the first save level (after the
tutorial of level 11), 21 the first hit level (its tutorial). From level 12 on, of every
six levels one is a save level, one a wheel and one a hit level; the unlock shows of the
items (10, 15, 25), the levels played as written (20, 34) and the magic school's level
(35) stay classic.

Special bubbles come one at a time, each on a classic level of its own that shows it
off (INTRO), and from then on mix into the levels of every mode that they suit.
"""
import random

from levelfile import CLASSIC, HIT, SAVE, WHEEL

LEVELS = 300
SAW = [-0.6, -0.2, 0.0, 0.2, 0.4, 0.0, 0.3, 0.6, 1.0, 0.2]

INTRO = {6: "bomb", 9: "lightning", 13: "add3", 15: "black", 17: "cloud", 19: "bat",
         23: "hole", 29: "horse", 37: "eye", 43: "virus", 49: "gear"}
# How an introducing level shows its special: how many, and where.
INTRO_SHOW = {
    "bomb": (4, {"only_exposed": True}),
    "lightning": (3, {"only_exposed": True}),
    "add3": (3, {"only_exposed": True}),
    "black": (7, {}),
    "cloud": (8, {"lowest_rows": 99}),
    "bat": (6, {"lowest_rows": 99}),
    "hole": (2, {"only_exposed": True}),
    "horse": (6, {"lowest_rows": 99}),
    "eye": (1, {"only_exposed": True}),
    "virus": (3, {"only_exposed": True}),
    "gear": (2, {}),
}
# The specials each mode takes once they are introduced.
SUITS = {
    CLASSIC: set(INTRO.values()),
    SAVE: {"bomb", "lightning", "add3", "black", "cloud", "bat", "horse", "hole", "virus", "gear"},
    HIT: {"bomb", "lightning", "add3", "black", "cloud", "bat", "horse", "hole", "virus"},
    WHEEL: {"bomb", "add3", "black", "cloud", "bat", "horse", "gear", "lightning"},
}
# Obstacles count for more than helpers when a level's specials are chosen.
HELPERS = {"bomb", "lightning", "add3"}

ITEM_SHOWS = {10: "five extra bubbles", 15: "lava", 25: "butterfly elf"}
CLASSIC_ONLY = {15, 20, 25, 34, 35}


def mode_of(level):
    if level == 4:
        return WHEEL
    if level < 12 or level in CLASSIC_ONLY:
        return CLASSIC
    return {0: SAVE, 2: WHEEL, 3: HIT}.get(level % 6, CLASSIC)


def difficulty(level):
    d = (level - 1) / (LEVELS - 1) + 0.05 * SAW[(level - 1) % 10]
    return min(1.0, max(0.0, d))


def wave(level):
    return SAW[(level - 1) % 10]


def introduced(level, mode):
    """The specials a level of `mode` may hold: those introduced before it."""
    return sorted(k for first, k in INTRO.items() if first < level and k in SUITS[mode])


def deep_levels():
    """One deep classic level in each ten from level 30: the first of its classic levels
    from the seventh on that introduces nothing."""
    out = set()
    for decade in range(3, LEVELS // 10):
        for level in range(decade * 10 + 7, decade * 10 + 11):
            if mode_of(level) == CLASSIC and level not in INTRO and level <= LEVELS:
                out.add(level)
                break
    return out


DEEP = deep_levels()


def colours_for(level, mode, d):
    if level < 13:
        return 3
    first_four = {CLASSIC: 13, SAVE: 30, HIT: 40, WHEEL: 36}[mode]
    if level < first_four:
        return 3
    five_from = {CLASSIC: 0.30, SAVE: 0.45, HIT: 0.50, WHEEL: 0.45}[mode]
    if d < five_from or (d < five_from + 0.25 and wave(level) < 0):
        return 4
    return 5


def mixed_specials(rnd, level, mode, d, max_kinds=3):
    kinds = introduced(level, mode)
    if not kinds or level < 7:
        return []
    n_kinds = min(len(kinds), max_kinds, 1 if d < 0.15 else 2 if d < 0.45 else 3)
    # The newest special is shown again on the levels that follow its introduction.
    newest = max((first for first, k in INTRO.items() if first < level and k in kinds), default=0)
    chosen = []
    if level - newest <= 12:
        chosen.append(INTRO[newest])
    pool = [k for k in kinds if k not in chosen]
    rnd.shuffle(pool)
    chosen += pool[: n_kinds - len(chosen)]
    out = []
    for kind in chosen:
        count = 1 + int(d * (3 if kind in HELPERS else 4))
        if kind == "eye":
            count = 1
        elif kind in ("hole", "gear"):
            count = min(count, 2)
        out.append((kind, count, {"lowest_rows": 8}))
    return out


def classic_plan(rnd, level, d):
    p = {"mode": CLASSIC, "colours": colours_for(level, CLASSIC, d), "lead": max(0.0, 0.8 - d)}
    if level in DEEP:
        p["rows"] = 12 + round(10 * d)
        p["shape"] = rnd.choice(["pillars", "chandelier", "diagonals"])
        p["shape_args"] = {"pillars": {"top": 3, "width": 3, "gap": 2},
                           "chandelier": {"top": 3, "count": 3, "blob": 2},
                           "diagonals": {"top": 3}}[p["shape"]]
        p["name"] = {"pillars": "the deep pillars", "chandelier": "the chandeliers",
                     "diagonals": "the long strands"}[p["shape"]]
        p["specials"] = mixed_specials(rnd, level, CLASSIC, d, max_kinds=2)
        return p
    p["rows"] = 5 + round(5 * d)
    easy = ["band", "funnel", "valley", "stairs", "ragged"]
    shapes = easy if d < 0.08 else easy + ["pillars", "holes", "arches", "diagonals", "chandelier"]
    p["shape"] = rnd.choice(shapes)
    p["shape_args"] = {"pillars": {"top": 2, "width": 2, "gap": 2},
                       "holes": {"count": 2 + int(3 * d)},
                       "chandelier": {"top": 2 + int(2 * d), "count": rnd.choice((2, 3, 4))},
                       "diagonals": {"top": 2}}.get(p["shape"], {})
    p["specials"] = mixed_specials(rnd, level, CLASSIC, d)
    return p


def intro_plan(rnd, level, kind):
    count, how = INTRO_SHOW[kind]
    return {"mode": CLASSIC, "colours": 3 if level < 13 else 4, "lead": 0.6,
            "rows": 6 if level < 30 else 7, "shape": rnd.choice(["band", "ragged", "funnel"]),
            "specials": [(kind, count, how)], "intro": kind}


def save_plan(rnd, level, d):
    n = 1 if level < 24 else 2 if level < 80 else 3
    kinds = ["mouse"] + (["frog"] if level >= 30 else []) + (["owl"] if level >= 54 else [])
    animals = [rnd.choice(kinds) for _ in range(n)]
    # An owl's cage (seven cells) takes long to cut loose: one owl at most until level 150.
    owls = [i for i, k in enumerate(animals) if k == "owl"]
    for i in owls[1 if level < 150 else 2:]:
        animals[i] = rnd.choice(["mouse", "frog"])
    if level in (30, 54):  # the frog's and the owl's first level
        animals[0] = kinds[-1]
    colours = min(4, colours_for(level, SAVE, d)) if "owl" in animals else colours_for(level, SAVE, d)
    return {"mode": SAVE, "colours": colours, "lead": max(0.0, 0.6 - d),
            "rows": 3 + round(3 * d), "shape": rnd.choice(["band", "ragged", "valley", "stairs"]),
            "animals": animals, "neck": (1, 1 + round(2 * d)),
            "pocket": level >= 18, "cover": min(2, round(2.5 * d)), "margin": 1.5 - 0.5 * d,
            "lean": 0 if d < 0.3 else 1,
            "fruit": 1 if d > 0.35 and rnd.random() < 0.5 else 0,
            "specials": mixed_specials(rnd, level, SAVE, d, max_kinds=2)}


def hit_plan(rnd, level, d):
    bosses = 1 if level < 45 else 2 if level < 120 else 3
    return {"mode": HIT, "colours": colours_for(level, HIT, d), "lead": max(0.0, 0.6 - d),
            "rows": 3 + round(3 * d), "shape": rnd.choice(["band", "ragged", "funnel", "stairs"]),
            "bosses": bosses, "beard": 1 if d > 0.4 and rnd.random() < 0.5 else 0,
            "pocket": level >= 27, "cover": min(2, round(2.5 * d)), "margin": 1.5 - 0.5 * d,
            "lean": 0 if d < 0.4 else rnd.randint(0, 2), "bury": 0.5 * d,
            "stagger": 0 if d < 0.2 else 1 if d < 0.6 else 2,
            "specials": mixed_specials(rnd, level, HIT, d, max_kinds=2)}


def wheel_plan(rnd, level, d):
    radius = 2 if level < 14 else 3 if level < 60 else 4
    return {"mode": WHEEL, "colours": colours_for(level, WHEEL, d), "lead": max(0.0, 0.6 - d),
            "radius": radius, "arms": 1 + int(3 * d), "arm_length": 6, "holes": int(6 * d),
            "specials": [(k, c, {"lowest_rows": 99}) for k, c, _ in mixed_specials(rnd, level, WHEEL, d, 2)]}


SPECIAL_LEVELS = {
    3: {"mode": CLASSIC, "colours": 3, "rows": 5, "shape": "band", "lead": 0.8, "name": "three colours"},
    4: {"mode": WHEEL, "colours": 3, "radius": 2, "arms": 0, "lead": 0.8, "name": "the first wheel"},
    5: {"mode": CLASSIC, "colours": 3, "shape": "fire_tower", "lead": 0.6, "name": "the fire tower"},
    7: {"mode": CLASSIC, "colours": 3, "rows": 6, "shape": "funnel", "lead": 0.6, "name": "the funnel"},
    8: {"mode": CLASSIC, "colours": 3, "shape": "magic_bridge", "lead": 0.6, "name": "the magic bridge"},
    10: {"mode": CLASSIC, "colours": 3, "rows": 6, "shape": "valley", "lead": 0.5, "name": "five more"},
    12: {"mode": SAVE, "colours": 3, "rows": 3, "shape": "band", "animals": ["mouse"], "neck": (1, 1),
         "lead": 0.6, "name": "the first pet"},
    14: {"mode": WHEEL, "colours": 3, "radius": 2, "arms": 1, "lead": 0.6, "name": "a wheel with an arm"},
    16: {"mode": CLASSIC, "colours": 4, "rows": 6, "shape": "stairs", "lead": 0.6, "name": "the stairs"},
    21: {"mode": HIT, "colours": 3, "rows": 3, "shape": "band", "bosses": 1, "lead": 0.6,
         "name": "the first bad elf"},
    25: {"mode": CLASSIC, "colours": 4, "rows": 22, "shape": "pillars", "lead": 0.5,
         "shape_args": {"top": 3, "width": 3, "gap": 2}, "name": "the butterfly's tower"},
    34: {"mode": CLASSIC, "colours": 4, "shape": "lantern", "name": "the lantern"},
}

NAMED = {35: "the way to the school", 300: "the last rescue"}
NAMES = {
    "band": "the wall", "ragged": "the ragged wall", "funnel": "the funnel", "valley": "the valley",
    "stairs": "the stairs", "pillars": "the pillars", "diagonals": "the strands", "holes": "the caves",
    "chandelier": "the chandeliers", "arches": "the arches",
}
INTRO_NAMES = {
    "bomb": "bombs", "lightning": "lightning", "add3": "three more", "black": "black bubbles and lava",
    "cloud": "clouds", "bat": "bats", "hole": "black holes", "horse": "sea-horses",
    "eye": "the three-eyed monster", "virus": "the virus", "gear": "gears",
}


def level_plan(level):
    """The plan of one level (levels 1, 2, 11 and 20 are written by hand)."""
    rnd = random.Random(9000 + level)
    d = difficulty(level)
    mode = mode_of(level)
    if level in SPECIAL_LEVELS:
        p = dict(SPECIAL_LEVELS[level])
    elif level in INTRO:
        p = intro_plan(rnd, level, INTRO[level])
        p["name"] = INTRO_NAMES[INTRO[level]]
    elif mode == SAVE:
        p = save_plan(rnd, level, d)
    elif mode == HIT:
        p = hit_plan(rnd, level, d)
    elif mode == WHEEL:
        p = wheel_plan(rnd, level, d)
    else:
        p = classic_plan(rnd, level, d)
    assert p["mode"] == mode, level
    if "name" not in p:
        p["name"] = NAMED.get(level) or _name(p)
    p.update(level=level, d=d)
    return p


def _name(p):
    if p["mode"] == SAVE:
        pets = sorted(set(p["animals"]))
        return "the " + " and the ".join({"mouse": "mice", "frog": "frogs", "owl": "owls"}[k] for k in pets)
    if p["mode"] == HIT:
        return {1: "the bad elf", 2: "two bad elves", 3: "three bad elves"}[p["bosses"]]
    if p["mode"] == WHEEL:
        return {2: "the small wheel", 3: "the wheel", 4: "the great wheel"}[p["radius"]]
    return NAMES[p["shape"]]

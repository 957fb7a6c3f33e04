#!/usr/bin/python3
"""The layers of the game library and the arrows allowed between them.

Every file of game/ belongs to one layer, found by the first rule of LAYERS
that its path matches. A file may include files of its own layer and of the
layers below it; an include that runs upwards is a wrong arrow. The few that
still stand are listed in STANDING, each with the reason it waits: the check
fails on any other, and on a listed one that is gone (so the list stays true).

    check_layers.py GAME_DIR            # the check
    check_layers.py GAME_DIR --report   # every upward arrow, listed or not, and the cycles
    check_layers.py GAME_DIR --list     # the layers bottom to top, then "LAYER PATH" for each file

The build reads --list: each layer is a library of its own that sees only the
headers of its layer and of those below, so a wrong include fails to compile.
"""
import re
import sys
from pathlib import Path

# Bottom to top. A rule is a regular expression on the path inside game/.
LAYERS = [
    # Texts, the dictionary, the letter bag, the achievements' table, the
    # profile's keys, and the screen links' declarations (their bodies are the app's).
    ("core", [r"^core/(?!AppDelegate\.|Singleton\.|Layout\.|Button\.|KeyShortcuts\.|FocusRing\.|GameScreen\.|ProfileStore\.)",
              r"^links/ScreenLinks\.h$"]),
    # Plain classes of the game's rules, that need no engine running.
    ("rules", [r"^core/ProfileStore\.",
        r"Rules\.(h|cpp)$", r"Outcome\.(h|cpp)$", r"Solver\.(h|cpp)$", r"Draw\.(h|cpp)$",
        r"Typing\.(h|cpp)$", r"Opponent\.(h|cpp)$", r"Round\.(h|cpp)$", r"^numbers/CalculationObject\.",
        r"^letters/WordSearch\.", r"^daily/(?!DailyScene\.)", r"^round/(RoundClock|RoundMode|DuoTurns)\.",
        r"^stats/AchievementBook\.", r"^solo/Difficulty(Rule|Codes)\.",
    ]),
    # The host services: the interfaces, the hosts of each platform, the duo's wire.
    ("bridge", [r"^bridge/"]),
    # The game context and what every screen is built with: layout, buttons, keys, the screen base.
    ("context", [r"^core/(Singleton|Layout|Button|KeyShortcuts|FocusRing|GameScreen)\."]),
    ("screens", [r"^(numbers|letters|match|solo|duo|stats|profiles|round|daily)/"]),
    # The menus and the way in: the splash, the tips, the main menu, help, and the
    # drawing of the host's notices (which opens the achievements).
    ("shell", [r"^shell/"]),
    # What opens the screens: the screen links and the start of the game.
    ("app", [r"^links/", r"^core/AppDelegate\."]),
]

# Upward arrows that still stand: (from file, to file): why.
STANDING = {
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

# A screen opens another through the screen links, never by including it; it
# includes only its own header and the screens it is built on.
SCREEN = re.compile(r"Scene\.(h|cpp)$")
SCREEN_BASES = {"stats/ScrollingListScene.h"}


def crossed_screens(all_arrows):
    """The includes of one screen's header by another screen."""
    for f, target in all_arrows:
        own = Path(f).with_suffix(".h").as_posix()
        if SCREEN.search(f) and SCREEN.search(target) and target != own and target not in SCREEN_BASES:
            yield f, target


def layer_of(path):
    for index, (name, rules) in enumerate(LAYERS):
        if any(re.search(rule, path) for rule in rules):
            return index
    raise SystemExit(f"layers: {path} belongs to no layer; add a rule to LAYERS")


def arrows(game):
    files = sorted(p.relative_to(game).as_posix() for p in game.rglob("*") if p.suffix in (".h", ".cpp"))
    known = set(files)
    for f in files:
        for target in INCLUDE.findall((game / f).read_text(errors="replace")):
            if target in known and target != f:
                yield f, target


def listing(game):
    print(" ".join(name for name, _ in LAYERS))
    for p in sorted(game.rglob("*")):
        if p.suffix in (".h", ".cpp"):
            path = p.relative_to(game).as_posix()
            print(f"{LAYERS[layer_of(path)][0]} {path}")
    return 0


def main():
    game = Path(sys.argv[1])
    if "--list" in sys.argv:
        return listing(game)
    report = "--report" in sys.argv
    upward = []
    all_arrows = list(arrows(game))
    for f, target in all_arrows:
        if layer_of(target) > layer_of(f):
            upward.append((f, target))
    crossed = list(crossed_screens(all_arrows))
    wrong = [a for a in upward if a not in STANDING]
    gone = [a for a in STANDING if a not in upward]
    if report:
        for f, t in upward:
            mark = "standing" if (f, t) in STANDING else "WRONG"
            print(f"{mark}: {f} ({LAYERS[layer_of(f)][0]}) -> {t} ({LAYERS[layer_of(t)][0]})")
        for f, t in crossed:
            print(f"SCREEN: {f} -> {t}")
        print(f"{len(upward)} upward arrows, {len(wrong)} not listed, {len(crossed)} screens including another")
        return 0
    for f, t in wrong:
        print(f"layers: {f} ({LAYERS[layer_of(f)][0]}) includes {t} ({LAYERS[layer_of(t)][0]}), a layer above it")
    for f, t in gone:
        print(f"layers: {f} -> {t} is listed as standing but is gone; take it off STANDING")
    for f, t in crossed:
        print(f"layers: the screen {f} includes the screen {t}; open it through links/ScreenLinks.h")
    return 1 if wrong or gone or crossed else 0


if __name__ == "__main__":
    sys.exit(main())

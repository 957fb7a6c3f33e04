#!/usr/bin/env python3
"""Writes the game's French word list from a hunspell dictionary.

    expand_hunspell.py --dic fr.dic --aff fr.aff --additions additions.txt \
        --removals removals.txt [--frequency commonWords.json] [--jobs N] --output words.txt

1. The entries of the .dic that are no words of their own are left out:
   fragments hunspell keeps for elision (po:err, "presqu", "t'il"), prefixes
   and suffixes (po:pfx, po:sfx: "anti", "franco"), symbols and units (km,
   cd, ppm: the flag "||").
2. `unmunch` expands what is left into its inflected forms. It misses a few
   forms (résolu, prévale) and makes many that are none, so every form, and
   every form with one common ending swapped for another, is offered to
   `hunspell -G`, which keeps those the dictionary accepts. It checks them
   without the .aff's BREAK rules, which accept any hyphenated string whose
   parts are words ("chien-chat", "à-valûmes"): a hyphenated word must be
   one of the dictionary's own.
3. A form is kept when it is lower case, is no elided form ("l'homme",
   "qu'il": an apostrophe after an elision prefix; "presqu'": one at the
   end), is no 1990 "visitè"
   form (only ever written before "-je") and folds to 2 to 10 letters a to z
   (accents, œ and æ folded, hyphens and apostrophes removed).
4. The forms of removals.txt are dropped, the words of additions.txt added.

Each line of the output is a word, a tab and how common it is, from 0 (most
common) to 3, by which the game prefers the words a player knows among the
best ones; no word is refused for its rank:
   0  among the 10,000 most frequent words of the frequency list
   1  in the frequency list
   2  in no list
   3  in no list, and a rare tense: a simple past or imperfect subjunctive
      ending (-âmes, -âtes, -èrent, -asse, -assions, -ât, -îmes, -ûtes...)
The lines are sorted by byte value: the same inputs always give the same file.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile
import unicodedata

# What the game folds (the table of its dictionary format), and the letters
# a word may hold once folded.
FOLDING = [
    ("â", "a"), ("à", "a"), ("é", "e"), ("è", "e"), ("ê", "e"), ("ë", "e"), ("î", "i"), ("ï", "i"),
    ("ô", "o"), ("ö", "o"), ("û", "u"), ("ü", "u"), ("ù", "u"), ("ç", "c"), ("œ", "oe"), ("æ", "ae"),
    ("-", ""), (" ", ""), ("'", ""), ("ÿ", "y"), ("ä", "a"), ("ñ", "n"), ("ó", "o"), ("ã", "a"),
]
MIN_LENGTH, MAX_LENGTH = 2, 10

# Dictionary entries that are no words on their own.
DROPPED_TAGS = {"po:err", "po:pfx", "po:sfx"}

# An apostrophe after one of these begins an elided form (l'homme, qu'il, jusqu'ici).
ELISIONS = ("l'", "d'", "j'", "m'", "n'", "s'", "t'", "c'", "ç'", "qu'", "jusqu'", "lorsqu'", "puisqu'",
            "quoiqu'")

# Endings swapped for one another to make the candidate forms unmunch misses.
ENDINGS = ("", "e", "s", "es", "ent", "ons", "ions", "ez")

# Endings of the simple past and imperfect subjunctive, the tenses a player
# seldom meets.
RARE_TENSES = ("âmes", "âtes", "èrent", "ât", "asse", "asses", "assent", "assions", "assiez", "îmes",
               "îtes", "ît", "issions", "issiez", "ûmes", "ûtes", "ût", "usse", "usses", "ussent",
               "ussions", "ussiez", "urent", "irent")
COMMON_RANK = 10000


def fold(word):
    for a, b in FOLDING:
        word = word.replace(a, b)
    return word


def playable(word):
    """True when the word folds to 2 to 10 letters a to z."""
    f = fold(word)
    return MIN_LENGTH <= len(f) <= MAX_LENGTH and all("a" <= c <= "z" for c in f)


def is_candidate(form):
    if not form or form != form.lower() or form.endswith(("è", "'")):
        return False
    if "'" in form and form.startswith(ELISIONS):
        return False
    return playable(form)


def read_list(path):
    """The words of a reviewed list: a word, then its reason after '#'."""
    words = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.split("#", 1)[0].strip()
            if not text:
                continue
            if "#" not in line:
                sys.exit(f"{path}:{number}: '{text}' has no reason after '#'")
            words.append(unicodedata.normalize("NFC", text))
    return words


def filtered_dic(dic_path, out_path):
    with open(dic_path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    kept = []
    for line in lines[1:]:
        fields = line.split()
        if not fields or DROPPED_TAGS.intersection(fields[1:]):
            continue
        # Symbols and units (km, cd, ppm) carry the symbol flag "||".
        if "||" in fields[0].partition("/")[2]:
            continue
        kept.append(line)
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(f"{len(kept)}\n")
        f.write("\n".join(kept) + "\n")


def write_aff_without_breaks(aff_path, out_path):
    with open(aff_path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    kept = [line for line in lines if not line.startswith("BREAK")]
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(kept) + "\nBREAK 0\n")


def unmunch(dic, aff):
    out = subprocess.run(["unmunch", dic, aff], check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    forms = set()
    for line in out.stdout.decode("utf-8").split("\n"):
        # A form, then its flags after "/" and its morphology after a space.
        fields = line.split()
        form = fields[0].split("/", 1)[0] if fields else ""
        # unmunch leaves a continuation flag of digits on some forms ("chant0").
        form = form.rstrip("0123456789")
        if is_candidate(form):
            forms.add(unicodedata.normalize("NFC", form))
    return forms


def with_swapped_endings(forms):
    out = set(forms)
    for form in forms:
        for a in ENDINGS:
            if a and not form.endswith(a):
                continue
            stem = form[: len(form) - len(a)]
            if len(stem) < 2:
                continue
            for b in ENDINGS:
                out.add(stem + b)
    return {c for c in out if is_candidate(c)}


def accepted(candidates, dic, aff, jobs):
    """The candidates hunspell accepts, checked in `jobs` processes at once."""
    words = sorted(candidates)
    base = os.path.splitext(dic)[0]
    if os.path.splitext(aff)[0] != base:
        sys.exit("the .dic and .aff must share their name")
    chunks = [words[i::jobs] for i in range(jobs)]

    def check(chunk):
        p = subprocess.run(["hunspell", "-d", base, "-G"], input=("\n".join(chunk) + "\n").encode("utf-8"),
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                           env=dict(os.environ, LC_ALL="C.UTF-8"))
        if p.returncode != 0:
            sys.exit("hunspell failed")
        return [w for w in p.stdout.decode("utf-8").split("\n") if w]

    found = set()
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for words_found in pool.map(check, chunks):
            found.update(words_found)
    return found & candidates


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--dic", required=True)
    ap.add_argument("--aff", required=True)
    ap.add_argument("--additions", required=True)
    ap.add_argument("--removals", required=True)
    ap.add_argument("--frequency", help="a JSON array of words, most frequent first")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--output", required=True)
    args = ap.parse_args()

    with tempfile.TemporaryDirectory() as tmp:
        dic = os.path.join(tmp, "fr.dic")
        aff = os.path.join(tmp, "fr.aff")
        filtered_dic(args.dic, dic)
        write_aff_without_breaks(args.aff, aff)
        forms = unmunch(dic, aff)
        words = accepted(with_swapped_endings(forms), dic, aff, max(1, args.jobs))

    removals = read_list(args.removals)
    additions = read_list(args.additions)
    for w in removals:
        if w not in words:
            sys.exit(f"{args.removals}: '{w}' is not in the expanded dictionary")
        words.discard(w)
    for w in additions:
        if not playable(w):
            sys.exit(f"{args.additions}: '{w}' does not fold to 2 to 10 letters a-z")
        if w in words:
            sys.exit(f"{args.additions}: '{w}' is in the dictionary already")
        words.add(w)

    rank = {}
    if args.frequency:
        with open(args.frequency, encoding="utf-8") as f:
            for i, w in enumerate(json.load(f)):
                rank.setdefault(unicodedata.normalize("NFC", w), i)

    def commonness(w):
        r = rank.get(w)
        if r is not None:
            return 0 if r < COMMON_RANK else 1
        return 3 if w.endswith(RARE_TENSES) else 2

    lines = sorted((f"{w}\t{commonness(w)}\n" for w in words), key=lambda s: s.encode("utf-8"))
    tmp_out = args.output + ".tmp"
    with open(tmp_out, "w", encoding="utf-8", newline="\n") as f:
        f.writelines(lines)
    os.replace(tmp_out, args.output)
    print(f"expand_hunspell: {len(forms)} forms expanded, {len(words)} words written to {args.output}")


if __name__ == "__main__":
    main()

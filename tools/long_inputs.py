"""Writes long inputs for the fuzz smoke run, which its runs (at most 4096
bytes) never reach:
- the system's tokens (fuzz/orvela.dict) one after another with spaces and
  without, with numbers between them, and one token's run, of BYTES each;
- repeated list and number shapes (comma lists of counts, counted nouns,
  numbers written in groups, bracketed and opened numbers, query strings,
  combining marks), of BYTES each, and the lists also of 4 x BYTES: a look
  from each item back over the whole text before it takes quadratic time
  on them, and a walk that recurses once an item overflows the stack.
Usage: long_inputs.py DIR [BYTES]   (BYTES: 262144 unless given)
"""

import ast
import random
import sys
from pathlib import Path

# name, unit repeated to the size ("count" for 1, 2, 3... joined by ", "),
# and whether the list is written at 4 times the size as well
SHAPES = [
    ("counts", None, True),
    ("three", "3, ", True),
    ("counted", "2 нові, ", True),
    ("counted-genitive", "5 нових ", False),
    ("bracketed", "[12]", False),
    ("opened", "(1", False),
    ("thousands", "1 000 ", False),
    ("millions", "1 234 567 ", False),
    ("trillions", "1 000 000 000 000 ", False),
    ("query", "id=1&", False),
    ("stressed", "1\u0301", False),
    ("combining", "\u0301\u0306", False),
]


def tokens(path):
    out = []
    for line in Path(path).read_text(encoding="latin-1").splitlines():
        line = line.strip()
        if line.startswith('"'):
            out.append(ast.literal_eval("b" + line))
    return [t for t in out if t]


def shape(unit, size):
    if unit is None:
        text, n = bytearray(b"1"), 1
        while len(text) < size:
            n += 1
            text += b", %d" % n
        return bytes(text)
    unit = unit.encode()
    return unit * (size // len(unit) + 1)


def main():
    target = Path(sys.argv[1])
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 262144
    target.mkdir(parents=True, exist_ok=True)
    found = tokens(Path(__file__).resolve().parent.parent / "fuzz" / "orvela.dict")
    chooser = random.Random(20261215)
    joins = {"spaced": b" ", "glued": b"", "numbered": None}
    for name, join in joins.items():
        text = bytearray()
        while len(text) < size:
            text += chooser.choice(found)
            text += join if join is not None else str(chooser.randrange(1000)).encode() + b" "
        (target / f"long-{name}").write_bytes(bytes(text))
    run = chooser.choice(found) + b" 12 "
    (target / "long-run").write_bytes(run * (size // len(run) + 1))
    for name, unit, longer in SHAPES:
        (target / f"long-{name}").write_bytes(shape(unit, size))
        if longer:
            (target / f"long-{name}-x4").write_bytes(shape(unit, 4 * size))


main()

"""Writes a few long inputs built from the system's tokens (fuzz/orvela.dict)
for the fuzz smoke run: the tokens one after another with spaces and without,
with numbers between them, and one token's run. Usage: long_inputs.py DIR [BYTES]
"""

import ast
import random
import sys
from pathlib import Path


def tokens(path):
    out = []
    for line in Path(path).read_text(encoding="latin-1").splitlines():
        line = line.strip()
        if line.startswith('"'):
            out.append(ast.literal_eval("b" + line))
    return [t for t in out if t]


def main():
    target = Path(sys.argv[1])
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 65536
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


main()

"""Per-call time of the three number-spelling functions, set against num2words.

    python bench/number_functions_bench.py [rounds]

Needs the installed orvela module and the num2words package (pip install
num2words), which serves only as a yardstick. Every function spells the same
numbers: a fixed mix of small counts, years, prices and large values. The
yardstick for the cardinal in a case is num2words' plain cardinal; an input
num2words refuses (such as the ordinal of 0) is left out for both sides.
"""

from __future__ import annotations

import random
import sys
import time
from collections.abc import Callable

import orvela
from num2words import num2words

CASES = ("genitive", "dative", "instrumental", "prepositional")
FORMS = ("nom_m", "nom_f", "gen", "ins_pl", "loc_f", "pl")


def sample_numbers(count: int = 2000) -> list[int]:
    rng = random.Random(20261214)
    numbers = list(range(0, 101)) + [1000, 1001, 2000, 1_000_000, 21_000, 999_999]
    while len(numbers) < count:
        digits = rng.choice((1, 2, 3, 4, 4, 5, 6, 7, 9, 12))
        numbers.append(rng.randrange(10 ** (digits - 1), 10**digits))
    return numbers


def accepted(call: Callable[[int], object], numbers: list[int]) -> list[int]:
    kept = []
    for n in numbers:
        try:
            call(n)
        except Exception:
            continue
        kept.append(n)
    return kept


def best_ns(pair: tuple[Callable[[], None], Callable[[], None]], calls: int, rounds: int) -> tuple[float, float]:
    """The best of `rounds` runs of each side, in nanoseconds per call; the two
    sides take turns, so a busy machine slows both alike."""
    best = [float("inf"), float("inf")]
    for _ in range(rounds):
        for side, run in enumerate(pair):
            start = time.perf_counter_ns()
            run()
            best[side] = min(best[side], (time.perf_counter_ns() - start) / calls)
    return best[0], best[1]


def main() -> None:
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 7
    numbers = sample_numbers()
    cased = [(n, CASES[i % len(CASES)]) for i, n in enumerate(numbers)]
    ordinal_numbers = accepted(lambda n: num2words(n, lang="uk", to="ordinal"), numbers)
    forms = [(n, FORMS[i % len(FORMS)]) for i, n in enumerate(ordinal_numbers)]

    # Each side is called the way a program calls it: a plain loop over the arguments.
    def words() -> None:
        spell = orvela.number_to_words
        for n in numbers:
            spell(n)

    def words_case() -> None:
        spell = orvela.number_to_words_case
        for n, case in cased:
            spell(n, case)

    def ordinal_words() -> None:
        spell = orvela.number_to_ordinal_words
        for n, form in forms:
            spell(n, form)

    def yardstick() -> None:
        for n in numbers:
            num2words(n, lang="uk")

    def yardstick_ordinal() -> None:
        for n in ordinal_numbers:
            num2words(n, lang="uk", to="ordinal")

    rows = [
        ("number_to_words", words, yardstick, len(numbers)),
        ("number_to_words_case", words_case, yardstick, len(numbers)),
        ("number_to_ordinal_words", ordinal_words, yardstick_ordinal, len(ordinal_numbers)),
    ]
    print(f"{len(numbers)} numbers ({len(ordinal_numbers)} for ordinals), best of {rounds} rounds")
    print(f"{'function':<26}{'orvela ns/call':>16}{'num2words ns/call':>20}{'ratio':>9}")
    for name, ours, theirs, calls in rows:
        mine, other = best_ns((ours, theirs), calls, rounds)
        print(f"{name:<26}{mine:>16.0f}{other:>20.0f}{other / mine:>8.1f}x")


if __name__ == "__main__":
    main()

"""What the README says of work spread over processes: options and spans do
not pickle, so a worker builds its own from plain values."""

import pickle

import pytest

import orvela


@pytest.mark.parametrize("make", [
    lambda: orvela.NormalizeOptions(),
    lambda: orvela.tokenize("Ціна: 5 грн.")[0],
    lambda: orvela.flag_uncertain("о 10:30")[0],
])
def test_options_and_spans_do_not_pickle(make):
    with pytest.raises(TypeError):
        pickle.dumps(make())

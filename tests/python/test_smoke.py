import importlib.metadata

import orvela


def test_version(): assert orvela.__version__ == importlib.metadata.version("orvela")

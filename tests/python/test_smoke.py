import orvela
def test_version(): assert orvela.__version__ == "0.6.0"

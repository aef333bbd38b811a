"""The default build takes PCRE2 and utf8proc from the sources the project
carries: it configures with no system library visible. Linking the system's
libraries instead (ORVELA_STATIC_DEPS=OFF), a missing one stops configuring
with every package to install and the pip form of the way back. Each library
is hidden from pkg-config in turn; nothing on the system is changed."""

import os
import pathlib
import shutil
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
MODULES = {"libpcre2-8": "PCRE2", "libutf8proc": "utf8proc"}


def cmake():
    # From the repository root the folder cmake/ is importable as an empty
    # namespace package of that name: only the PyPI package has the binary.
    try:
        import cmake as package
        return os.path.join(package.CMAKE_BIN_DIR, "cmake")
    except (ImportError, AttributeError):
        return shutil.which("cmake")


def pkg_config(*args):
    return subprocess.run(["pkg-config", *args], capture_output=True, text=True, check=True).stdout.strip()


@pytest.fixture
def configure(tmp_path):
    """Configures the repository with pkg-config seeing only the modules given
    (with the library folder given, when not None) and returns (exit status, output)."""
    if cmake() is None or shutil.which("pkg-config") is None or not (ROOT / "CMakeLists.txt").is_file():
        pytest.skip("needs cmake, pkg-config and the source tree")

    def run(visible, *options):
        folder = tmp_path / "pkgconfig"
        folder.mkdir()
        for module in visible:
            if subprocess.run(["pkg-config", "--exists", module]).returncode != 0:
                pytest.skip(f"needs a system library's -dev package for pkg-config to show ({module})")
            text = (pathlib.Path(pkg_config("--variable=pcfiledir", module)) / f"{module}.pc").read_text()
            (folder / f"{module}.pc").write_text(text)
        env = dict(os.environ, PKG_CONFIG_LIBDIR=str(folder), PKG_CONFIG_PATH="")
        done = subprocess.run([cmake(), "-S", str(ROOT), "-B", str(tmp_path / "build"), "-DORVELA_BUILD_EXTENSION=OFF",
                               "-DORVELA_BUILD_TESTS=OFF", *options], env=env, capture_output=True, text=True)
        return done.returncode, " ".join((done.stdout + done.stderr).split())
    return run


# Modules pkg-config sees, and the names the message must hold.
HIDDEN = [
    (["libutf8proc"], ["PCRE2 (pkg-config module libpcre2-8) not found"]),
    (["libpcre2-8"], ["utf8proc (pkg-config module libutf8proc) not found"]),
    ([], ["PCRE2 (pkg-config module libpcre2-8) and utf8proc (pkg-config module libutf8proc) not found"]),
]


@pytest.mark.parametrize("visible, names", HIDDEN)
def test_a_missing_system_library_names_what_to_install(configure, visible, names):
    status, output = configure(visible, "-DORVELA_STATIC_DEPS=OFF")
    assert status != 0
    for name in names + ["sudo apt-get install g++ pkg-config libpcre2-dev libutf8proc-dev python3-dev",
                         "pip install . -C cmake.define.ORVELA_STATIC_DEPS=ON"]:
        assert name in output


def test_the_default_build_needs_no_system_library(configure):
    status, output = configure([])
    assert status == 0, output


def test_with_every_system_library_visible_configuring_succeeds(configure):
    status, output = configure(list(MODULES), "-DORVELA_STATIC_DEPS=OFF")
    assert status == 0, output

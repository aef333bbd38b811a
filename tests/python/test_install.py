"""tools/install.sh with a Debian package missing: as root it installs it and
says so; otherwise it prints the exact apt-get command and stops. The system
commands it calls (id, dpkg-query, apt-get, the Python) are stand-ins that
record their calls, so nothing is installed."""

import os
import pathlib
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
SCRIPT = ROOT / "tools" / "install.sh"

STAND_INS = {
    "id": 'echo "${FAKE_UID}"',
    "dpkg-query": 'case " ${FAKE_MISSING} " in *" ${@: -1} "*) exit 1;; esac; echo "install ok installed"',
    "apt-get": 'echo "apt-get $*" >> "${FAKE_LOG}"',
    "python": 'case "$1" in -c) exit 1;; esac; echo "python $*" >> "${FAKE_LOG}"',
}


@pytest.fixture
def install(tmp_path):
    if not SCRIPT.is_file():
        pytest.skip("needs the source tree")
    folder = tmp_path / "bin"
    folder.mkdir()
    for name, body in STAND_INS.items():
        (folder / name).write_text(f"#!/usr/bin/env bash\n{body}\n")
        (folder / name).chmod(0o755)
    log = tmp_path / "log"
    log.touch()

    def run(uid, missing):
        env = dict(os.environ, PATH=f"{folder}:{os.environ['PATH']}", PYTHON=str(folder / "python"),
                   FAKE_UID=str(uid), FAKE_MISSING=" ".join(missing), FAKE_LOG=str(log))
        done = subprocess.run(["bash", str(SCRIPT)], env=env, capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr, log.read_text().splitlines()
    return run


def test_without_root_it_prints_the_apt_command_and_stops(install):
    status, output, calls = install(1000, ["libgtest-dev", "python3-dev"])
    assert status == 1
    assert "sudo apt-get install -y --no-install-recommends libgtest-dev python3-dev" in output
    assert calls == []


def test_as_root_it_installs_what_is_missing_and_says_what(install):
    status, output, calls = install(0, ["python3-venv"])
    assert status == 0, output
    assert "installing Debian packages: python3-venv" in output
    assert "apt-get install -y -qq --no-install-recommends python3-venv" in calls
    assert [call.split()[-1] for call in calls if call.startswith("python")] == ["ninja", "."]


def test_with_everything_installed_it_builds_only(install):
    status, output, calls = install(1000, [])
    assert status == 0, output
    assert not any(call.startswith("apt-get") for call in calls)
    assert "installing into" in output

"""Shared fixtures: the tool and the shipped library of the build under test,
and a runner of the tool that returns what it prints."""

import json
import os
import pathlib
import subprocess

import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("TUKA_SOURCE_DIR",
                                         pathlib.Path(__file__).resolve().parents[2]))
EXAMPLES = SOURCE_DIR / "examples"


def run_tool(*args, cwd=None):
    """(exit status, standard output, standard error) of the tool."""
    done = subprocess.run([os.environ["TUKA_EXECUTABLE"], *map(str, args)], cwd=cwd,
                          capture_output=True, text=True, check=False)
    return done.returncode, done.stdout, done.stderr


def tool_json(*args, cwd=None):
    status, out, err = run_tool(*args, cwd=cwd)
    assert status == 0, err
    return json.loads(out)


def tool_error(*args, cwd=None):
    """The tool's one-line message for bad input, without its "tuka: "."""
    status, _, err = run_tool(*args, cwd=cwd)
    assert status == 1, err
    lines = [line for line in err.splitlines() if not line.startswith("tuka: warning:")]
    assert len(lines) == 1 and lines[0].startswith("tuka: "), err
    return lines[0][len("tuka: "):]


@pytest.fixture(scope="session")
def library_path():
    return os.environ["DLL_TUKA_LIBRARY"]

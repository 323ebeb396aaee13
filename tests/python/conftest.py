"""What the tests of the Python module share: the program built beside the
module (for the batch results the module is compared with) and the
example models."""

import os
import pathlib
import shutil
import subprocess

import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("VELMO_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
EXAMPLES = SOURCE_DIR / "examples"


def program():
    path = os.environ.get("VELMO_PROGRAM")
    if not path:
        pytest.skip("VELMO_PROGRAM (the velmo program) is not set")
    return path


def batch(*args, cwd=None):
    """Runs velmo --batch; the completed process."""
    return subprocess.run([program(), "--batch", *map(str, args)], cwd=cwd,
                          capture_output=True, text=True, timeout=600)


def copy_model(name, folder):
    """A copy of an example model (and the files beside it) in `folder`."""
    source = EXAMPLES / name
    target = pathlib.Path(folder) / source.name
    for sibling in source.parent.iterdir():
        if sibling.is_file():
            shutil.copy(sibling, pathlib.Path(folder) / sibling.name)
    return target


def write_model(folder, name, text):
    path = pathlib.Path(folder) / name
    path.write_bytes(text.encode("cp866"))
    return path

"""velmo.study and read_study against the batch mode's table."""

import _thread
import threading

import numpy as np
import pytest

import velmo
from conftest import batch, copy_model, write_model


def read_table(path):
    lines = path.read_text(encoding="cp866").splitlines()
    header = lines[0].split("\t")
    rows = [line.split("\t") for line in lines[1:]]
    return header, rows


def assert_nodes_are_the_table(study, header, rows):
    assert study.axes + ["state"] == header
    assert len(study.nodes) == len(rows)
    for i, name in enumerate(study.axes):
        expected = np.array([float(row[i]) for row in rows], dtype=np.float32)
        np.testing.assert_array_equal(study.nodes[name].astype(np.float32), expected)
    np.testing.assert_array_equal(study.nodes["state"], [int(row[-1]) for row in rows])


def test_the_study_nodes_are_the_batch_table(tmp_path):
    batch_dir = tmp_path / "batch"
    batch_dir.mkdir()
    done = batch("--table", "--fresh", copy_model("STUDY.MOD", batch_dir))
    assert done.returncode == 0, done.stderr
    header, rows = read_table(batch_dir / "STUDY.RSH.txt")

    seen = []
    study = velmo.study(copy_model("STUDY.MOD", tmp_path), jobs=3, fresh=True, progress=seen.append)
    assert len(study.nodes) == 256
    assert_nodes_are_the_table(study, header, rows)
    assert study.record["param_count"] == 2 and study.record["node_count"] == [16, 16]
    assert seen and seen[-1] == 256 and seen == sorted(seen)

    again = velmo.read_study(tmp_path / "STUDY.RSH")
    np.testing.assert_array_equal(again.nodes, study.nodes)
    study.save(tmp_path / "COPY.RSH")
    np.testing.assert_array_equal(velmo.read_study(tmp_path / "COPY.RSH").nodes, study.nodes)


def test_a_finished_study_continues_from_its_file_unless_fresh(tmp_path):
    model = copy_model("STUDY.MOD", tmp_path)
    first = velmo.study(model, jobs=2)
    seen = []
    second = velmo.study(model, jobs=2, progress=seen.append)
    np.testing.assert_array_equal(second.nodes, first.nodes)
    assert not seen or seen[-1] == 256  # nothing left to compute


def test_study_errors(tmp_path):
    with pytest.raises(velmo.ModelError) as caught:
        velmo.study(write_model(tmp_path, "BAD.MOD", "x = 1;\ny 5;\n"))
    assert (caught.value.line, caught.value.column) == (2, 3)
    with pytest.raises(ValueError, match="RESEARCH"):
        velmo.study(copy_model("SERVO.MOD", tmp_path))
    (tmp_path / "BAD.RSH").write_bytes(b"\x00" * 40)
    with pytest.raises(ValueError):
        velmo.read_study(tmp_path / "BAD.RSH")


def test_ctrl_c_stops_a_study_and_keeps_its_nodes(tmp_path):
    # 150 x 16 nodes: seconds on one thread.
    text = copy_model("STUDY.MOD", tmp_path).read_text(encoding="cp866")
    model = write_model(tmp_path, "BIG.MOD", text.replace("kp FOR (0.5, 8, 0.5)", "kp FOR (0.05, 7.5, 0.05)"))
    timer = threading.Timer(0.3, _thread.interrupt_main)
    timer.start()
    with pytest.raises(velmo.RunInterrupted) as caught:
        velmo.study(model, jobs=1, fresh=True)
    timer.join()
    kept = caught.value.result
    assert 0 < len(kept.nodes) < 150 * 16
    np.testing.assert_array_equal(velmo.read_study(tmp_path / "BIG.RSH").nodes, kept.nodes)

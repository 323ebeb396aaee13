"""velmo.run and run_text against the batch mode: the same graphs, the
same errors at the same places."""

import pathlib
import struct

import numpy as np
import pytest

import velmo
from conftest import EXAMPLES, batch, copy_model, write_model

# The examples that run a model (STUDY.MOD is a parameter study).
RUN_EXAMPLES = sorted(str(p.relative_to(EXAMPLES)) for p in EXAMPLES.rglob("*.MOD")
                      if b"RESEARCH" not in p.read_bytes())


def assert_same_graph(graph, expected):
    assert graph.title == expected.title
    assert graph.legends == expected.legends
    assert graph.order == expected.order
    assert graph.values.dtype == np.float64 and graph.values.ndim == 2
    np.testing.assert_array_equal(graph.time, expected.time)
    np.testing.assert_array_equal(graph.values, expected.values)


@pytest.mark.parametrize("name", RUN_EXAMPLES)
def test_every_example_gives_the_graphs_of_its_batch_run(name, tmp_path):
    model = copy_model(name, tmp_path)
    batch_dir = tmp_path / "batch"
    batch_dir.mkdir()
    done = batch("-T%s" % batch_dir, model, cwd=tmp_path)
    assert done.returncode == 0, done.stderr

    (tmp_path / "py").mkdir()
    result = velmo.run(model, temp_dir=tmp_path / "py")
    assert result.graphs and not result.stopped
    for graph in result.graphs:
        written = batch_dir / pathlib.Path(graph.file).name
        assert written.exists(), written
        assert_same_graph(graph, velmo.read_graph(written))
        assert np.isnan(graph.values).any() == np.isnan(velmo.read_graph(written).values).any()


def test_the_shape_of_the_servo_graph(tmp_path):
    model = copy_model("SERVO.MOD", tmp_path)
    graph = velmo.run(model).graphs[0]
    assert graph.title == "Servo drive with relay and backlash"
    assert graph.legends == ["set point", "motor shaft", "load", "voltage / 20"]
    assert graph.order == "Time"
    assert graph.values.shape == (len(graph.time), 4)
    assert graph.time[0] == 0 and abs(graph.time[-1] - 3) < 0.02


def test_a_saved_graph_reads_back_the_same(tmp_path):
    graph = velmo.run(copy_model("SERVO.MOD", tmp_path)).graphs[0]
    graph.save(tmp_path / "copy.gr")
    assert_same_graph(velmo.read_graph(tmp_path / "copy.gr"), graph)
    with pytest.raises(ValueError):
        graph.save(tmp_path / "no such folder" / "copy.gr")


def test_a_file_that_is_no_graph_is_refused(tmp_path):
    (tmp_path / "bad.gr").write_bytes(b"not a graph file at all")
    with pytest.raises(ValueError):
        velmo.read_graph(tmp_path / "bad.gr")
    with pytest.raises(ValueError):
        velmo.read_graph(tmp_path / "missing.gr")


ERROR_CASES = [
    ("x = 1;\ny 5;\n", 2, 3, "неправильное имя переменной"),
    ("x = 2*3;\n", 2, 1, "в модели нет ни одного цикла"),
    ("t FOR (0,1,0.1);\n a V(0,1);\nnext;\n", 4, 1, "не задано ни одного графика"),
    ("t FOR (0,1,0.1);\n c U(1) (zz);\n OUTPUT c;\nnext;\n", 2, 2,
     "в c ссылка на несуществующий элемент zz"),
]


@pytest.mark.parametrize("text,line,column,message", ERROR_CASES)
def test_errors_carry_the_place_the_batch_mode_reports(text, line, column, message, tmp_path):
    model = write_model(tmp_path, "M.MOD", text)
    with pytest.raises(velmo.ModelError) as caught:
        velmo.run(model)
    error = caught.value
    assert (error.file, error.line, error.column, error.message) == (str(model), line, column, message)
    done = batch(model)
    assert done.returncode == 1
    assert done.stderr == "%s:%d:%d: %s\n" % (model, line, column, message)


def test_a_protocol_error_names_the_protocol_file(tmp_path):
    protocol = write_model(tmp_path, "P.PRO", "a = 1;\nb = ;\n")
    model = write_model(tmp_path, "M.MOD",
                        "MTree p P.PRO;\nt FOR (0, 1, 0.1);\n a V(0, 1);\n OUTPUT a;\nnext;\n")
    with pytest.raises(velmo.ModelError) as caught:
        velmo.run(model)
    assert caught.value.file == str(protocol) and caught.value.line == 2


def test_a_run_error_keeps_the_graphs_recorded_before_it(tmp_path):
    model = write_model(tmp_path, "R.MOD",
                        "t FOR (0, 2, 0.01);\n a = 1 - t;\n c LN(1, 1, 0) (a);\n OUTPUT c;\nnext;\n")
    with pytest.raises(velmo.ModelError) as caught:
        velmo.run(model)
    error = caught.value
    assert error.stage == "run" and error.message.endswith(" в элементе c")
    assert len(error.graphs) == 1
    assert 99 <= len(error.graphs[0].time) <= 102
    assert np.all(error.graphs[0].time <= 1.02)


CYRILLIC_MODEL = ("t FOR (0, 1, 0.1);\n a V(0, 2);\n OUTPUT a;\n TITLE Разгон;\nnext;\n"
                  "a: скорость;\n")


@pytest.mark.parametrize("source", [CYRILLIC_MODEL, CYRILLIC_MODEL.encode("utf-8"),
                                    CYRILLIC_MODEL.encode("cp866")],
                         ids=["str", "utf-8", "cp866"])
def test_run_text_reads_both_encodings(source, tmp_path):
    graph = velmo.run_text(source).graphs[0]
    assert graph.title == "Разгон"
    assert graph.legends == ["скорость"]
    expected = velmo.run(write_model(tmp_path, "MODEL.MOD", CYRILLIC_MODEL)).graphs[0]
    assert_same_graph(graph, expected)


def test_run_text_reports_errors_in_the_text():
    with pytest.raises(velmo.ModelError) as caught:
        velmo.run_text("x = 1;\ny 5;\n", name="BAD.MOD")
    assert (caught.value.line, caught.value.column) == (2, 3)
    assert caught.value.file.endswith("BAD.MOD")


def test_a_study_model_is_sent_to_study(tmp_path):
    with pytest.raises(ValueError, match="velmo.study"):
        velmo.run(copy_model("STUDY.MOD", tmp_path))


def png_size(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    assert data[12:16] == b"IHDR"
    return struct.unpack(">II", data[16:24])


def test_the_notebook_picture_is_the_batch_picture(tmp_path):
    model = copy_model("SERVO.MOD", tmp_path)
    done = batch("--png", "640x480", model)
    assert done.returncode == 0, done.stderr
    graph = velmo.run(model).graphs[0]
    picture = graph._repr_png_()
    assert png_size(picture) == (640, 480)
    assert picture == (tmp_path / "SERVO.GR1.png").read_bytes()
    assert png_size(graph.png(800, 600)) == (800, 600)
    with pytest.raises(ValueError):
        graph.png(10, 10)

"""velmo.calc and velmo.freq against the calculator and --freq."""

import numpy as np
import pytest

import velmo
from conftest import program
import subprocess


@pytest.mark.parametrize("expression,value", [("sin(0)+2^3", 8.0), ("2 + 3*4", 14.0), ("-1.5", -1.5)])
def test_calc_values(expression, value):
    assert velmo.calc(expression) == pytest.approx(value, rel=1e-15)


@pytest.mark.parametrize("expression,position", [("1/0", 3)])
def test_calc_errors_carry_the_position(expression, position):
    with pytest.raises(velmo.CalcError) as caught:
        velmo.calc(expression)
    assert caught.value.position == position
    done = subprocess.run([program(), "--calc", expression], capture_output=True, text=True)
    assert done.stderr == "position: %d\n" % position


@pytest.mark.parametrize("kind,code", [("log", 0), ("linear", 1), ("nyquist", 2)])
def test_freq_gives_the_points_of_the_freq_command(kind, code, tmp_path):
    out = tmp_path / "W.GR"
    done = subprocess.run([program(), "--freq", "--num", "1,0.5", "--den", "1,1,0.2", "--from", "0.01",
                           "--to", "100", "--kind", str(code), "--out", str(out)],
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    graph = velmo.freq([1, 0.5], [1, 1, 0.2], w0=0.01, w1=100, kind=kind)
    expected = velmo.read_graph(out)
    assert graph.values.shape == expected.values.shape and graph.values.shape[1] == 2
    np.testing.assert_array_equal(graph.values, expected.values)
    np.testing.assert_array_equal(graph.time, expected.time)
    assert graph.legends == expected.legends


def test_freq_refuses_what_the_dialog_refuses():
    with pytest.raises(ValueError):
        velmo.freq([1], [1], w0=10, w1=1)
    with pytest.raises(ValueError):
        velmo.freq([1] * 9, [1])

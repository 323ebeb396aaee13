"""Runs release the interpreter lock; Ctrl+C and the progress callback
reach a running model."""

import _thread
import threading
import time

import numpy as np
import pytest

import velmo
from conftest import copy_model

# Ten million steps: two seconds or so.
LONG_MODEL = "t FOR (0, 2000, 0.0002);\n a V(0, 1);\n b L(1/p+1) (a);\n OUTPUT a, b;\nnext;\n"


def test_two_runs_on_two_threads_give_the_serial_results(tmp_path):
    model = copy_model("SERVO.MOD", tmp_path)
    expected = velmo.run(model).graphs[0].values
    results = [None, None]

    def work(i):
        folder = tmp_path / str(i)
        folder.mkdir()
        results[i] = velmo.run(model, temp_dir=folder).graphs[0].values

    threads = [threading.Thread(target=work, args=(i,)) for i in range(2)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for values in results:
        np.testing.assert_array_equal(values, expected)


def test_python_runs_while_a_model_runs():
    done = threading.Event()
    thread = threading.Thread(target=lambda: (velmo.run_text(LONG_MODEL), done.set()))
    thread.start()
    turns = 0
    while not done.is_set() and thread.is_alive():
        turns += 1
        time.sleep(0.001)
    thread.join()
    assert done.is_set()
    assert turns > 20  # the main thread kept running beside the model


def test_ctrl_c_stops_the_run_and_keeps_its_graphs():
    timer = threading.Timer(0.3, _thread.interrupt_main)
    timer.start()
    started = time.monotonic()
    with pytest.raises(velmo.RunInterrupted) as caught:
        velmo.run_text(LONG_MODEL)
    timer.join()
    assert time.monotonic() - started < 10
    result = caught.value.result
    assert result.stopped
    graph = result.graphs[0]
    assert 0 < len(graph.time) and graph.time[-1] < 1500
    assert not np.isnan(graph.values[:, 0]).any()


def test_the_progress_callback_gets_the_model_time_and_may_stop_the_run():
    seen = []
    velmo.run_text(LONG_MODEL.replace("2000", "500"), progress=seen.append)
    assert seen and seen == sorted(seen) and 0 <= seen[0] and seen[-1] <= 500

    def fail(t):
        raise ZeroDivisionError("stop here")

    started = time.monotonic()
    with pytest.raises(ZeroDivisionError):
        velmo.run_text(LONG_MODEL, progress=fail)
    assert time.monotonic() - started < 10

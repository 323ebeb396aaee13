"""VELMO from Python: run models, parameter studies and frequency analyses
and get their results as numpy arrays.

    import velmo
    result = velmo.run("examples/SERVO.MOD")
    graph = result.graphs[0]
    graph.time, graph.values        # numpy arrays
    graph                           # a notebook shows the graph view

A model is compiled and run exactly as ``velmo --batch`` runs it; the graphs
stay in memory (``Graph.save`` writes a graph file). Runs release the
interpreter lock, so runs on several threads use several cores; Ctrl+C
stops a run as the Stop command does and raises ``RunInterrupted`` with the
graphs recorded so far.
"""

import os
import tempfile

from . import _velmo
from ._results import (CalcError, Graph, ModelError, Result, RunInterrupted, Study,
                       StudyError)

__all__ = ["run", "run_text", "read_graph", "calc", "freq", "study", "read_study",
           "Graph", "Result", "Study", "ModelError", "RunInterrupted", "StudyError",
           "CalcError"]

# The characteristics of the frequency analysis.
FREQ_KINDS = {"log": 0, "linear": 1, "nyquist": 2}


def _result_of(outcome):
    result = Result(outcome)
    if outcome.interrupted:
        raise RunInterrupted(result)
    if outcome.research:
        raise ValueError("the model has a RESEARCH statement: use velmo.study")
    if not outcome.ok:
        raise ModelError(outcome.file, outcome.line, outcome.column, outcome.message,
                         outcome.stage, result.graphs)
    return result


def run(path, temp_dir=None, progress=None):
    """Compiles and runs a model file as the batch mode does.

    Generated files (the listing) go to ``temp_dir`` when given, else next
    to the model. ``progress`` is called with the model time now and then.
    """
    path = os.fspath(path)
    return _result_of(_velmo.run(path, os.fspath(temp_dir or ""), progress))


def _cp866_source(source):
    """A model text as the compiler reads it: code page 866."""
    if isinstance(source, str):
        return source.encode("cp866")
    source = bytes(source)
    try:
        return source.decode("utf-8").encode("cp866")
    except UnicodeDecodeError:
        return source  # already code page 866
    except UnicodeEncodeError as error:
        raise ValueError("the model text has a character code page 866 does not have") from error


def run_text(source, name="MODEL.MOD", temp_dir=None, progress=None):
    """Compiles and runs a model held in a string (str, or bytes in code
    page 866 or UTF-8); ``name`` names its listing and graphs. Without a
    ``temp_dir`` the generated files go to a temporary folder that is
    removed after the run."""
    text = _cp866_source(source)
    if temp_dir is not None:
        return _result_of(_velmo.run_text(text, name, os.fspath(temp_dir), progress))
    with tempfile.TemporaryDirectory(prefix="velmo-") as folder:
        return _result_of(_velmo.run_text(text, os.path.join(folder, name), folder, progress))


def read_graph(path):
    """Reads a graph file."""
    return Graph(_velmo.read_graph(os.fspath(path)))


def calc(expression):
    """The calculator's value of an expression; CalcError with the position
    of the failing character."""
    outcome = _velmo.calc(expression)
    if not outcome.ok:
        raise CalcError(outcome.expression, outcome.position)
    return outcome.value


def freq(num, den, w0=0.1, w1=1000.0, kind="log"):
    """The frequency characteristic of W(s) = num(s) / den(s), coefficients
    in ascending powers of s (at most 8 each), from w0 to w1, as
    ``velmo --freq`` computes it. ``kind``: "log" (log amplitude and phase
    against lg w), "linear" (amplitude and phase against w) or "nyquist"
    (imaginary against real part), or 0, 1, 2. Returns a Graph: ``time`` is
    the abscissa, ``values`` the two curves."""
    kind = FREQ_KINDS.get(kind, kind)
    return Graph(_velmo.freq([float(c) for c in num], [float(c) for c in den],
                             float(w0), float(w1), int(kind)))


def study(path, jobs=None, fresh=False, temp_dir=None, progress=None):
    """Runs a parameter study to the end of its round as the batch mode does
    (on ``jobs`` threads, every core by default), continuing its result
    file unless ``fresh``. ``progress`` is called with the node count."""
    path = os.fspath(path)
    data = _velmo.study(path, os.fspath(temp_dir or ""), int(jobs or 0), bool(fresh), progress)
    if data.ending == "compile":
        raise ModelError(data.error_file, data.line, data.column, data.message)
    result = Study(data)
    if data.interrupted:
        raise RunInterrupted(result)
    if data.ending:
        raise StudyError("%s: %s" % (data.result_file, data.message), result)
    return result


def read_study(path):
    """Reads a research result file."""
    return Study(_velmo.read_study(os.fspath(path)))

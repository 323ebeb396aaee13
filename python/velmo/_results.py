"""The objects velmo's functions return and the exceptions they raise."""

import os
import tempfile

import numpy as np

# The picture size of a graph shown in a notebook.
PICTURE_SIZE = (640, 480)


class Graph:
    """A graph view: what one OUTPUT statement recorded, or a graph file.

    ``time`` holds the abscissae of the samples (the model time of a time
    graph, lg w or w of a frequency characteristic), ``values`` one row a
    sample and one column a curve, NaN where a curve was not recorded.
    """

    def __init__(self, handle):
        self._handle = handle

    title = property(lambda self: self._handle.title)
    legends = property(lambda self: self._handle.legends)
    order = property(lambda self: self._handle.order)
    file = property(lambda self: self._handle.file)
    time = property(lambda self: self._handle.time)
    values = property(lambda self: self._handle.values)

    def save(self, path):
        """Writes the graph file; an earlier file stays if the write fails."""
        self._handle.save(os.fspath(path))

    def png(self, width=PICTURE_SIZE[0], height=PICTURE_SIZE[1]):
        """The graph view drawn as the program draws it, as PNG bytes."""
        return self._handle.png(width, height)

    def _repr_png_(self):
        return self.png()

    def __repr__(self):
        return "<velmo.Graph %r: %d curves, %d samples, %s>" % (
            self.title, len(self.legends), len(self.time), self.order)


class Result:
    """A finished (or stopped) run: its graphs in OUTPUT order."""

    def __init__(self, outcome):
        self.graphs = [Graph(g) for g in outcome.graphs]
        self.stopped = outcome.stopped
        self.listing = outcome.listing or None

    def __repr__(self):
        return "<velmo.Result: %d graphs%s>" % (len(self.graphs), ", stopped" if self.stopped else "")


class ModelError(Exception):
    """A compile or run error at a place in the model (or a protocol file).

    ``line`` and ``column`` count from 1; ``graphs`` are those recorded
    before a run error.
    """

    def __init__(self, file, line, column, message, stage="compile", graphs=()):
        super().__init__("%s:%s:%s: %s" % (file, line, column, message))
        self.file = file
        self.line = line
        self.column = column
        self.message = message
        self.stage = stage
        self.graphs = list(graphs)


class RunInterrupted(KeyboardInterrupt):
    """Ctrl+C stopped a run or a study; what was computed is on ``result``."""

    def __init__(self, result):
        super().__init__("the run was stopped")
        self.result = result


class StudyError(RuntimeError):
    """A study that stopped in a research error; ``study`` keeps its nodes."""

    def __init__(self, message, study):
        super().__init__(message)
        self.study = study


class CalcError(ValueError):
    """An expression the calculator cannot evaluate; ``position`` from 1."""

    def __init__(self, expression, position):
        super().__init__("Error ! at position %d of %s" % (position, expression))
        self.expression = expression
        self.position = position


def write_file_safely(path, data):
    """Writes through a temporary file beside ``path``, renamed over it only
    when every byte is written."""
    path = os.fspath(path)
    folder = os.path.dirname(os.path.abspath(path))
    handle, temporary = tempfile.mkstemp(dir=folder, prefix=".velmo-")
    try:
        with os.fdopen(handle, "wb") as out:
            out.write(data)
            out.flush()
            os.fsync(out.fileno())
        os.replace(temporary, path)
    except BaseException:
        if os.path.exists(temporary):
            os.unlink(temporary)
        raise


class Study:
    """The nodes of a parameter study, ordered as its table orders them
    (by the parameters, the first one slowest).

    ``nodes`` is a structured array with one float field per axis (the
    parameters, then the criteria) and the node's ``state``; ``record``
    holds the grid fields of the research.
    """

    def __init__(self, data):
        self.axes = list(data.axes)
        self.record = dict(data.record)
        self.result_file = data.result_file
        self.nodes = _nodes(data)
        try:
            with open(data.result_file, "rb") as source:
                self._bytes = source.read()
        except OSError:
            self._bytes = None  # a study stopped before it saved anything

    def save(self, path):
        """Writes the result file, as the study left it, to ``path``."""
        if self._bytes is None:
            raise ValueError("%s was not written" % self.result_file)
        write_file_safely(path, self._bytes)

    def __repr__(self):
        return "<velmo.Study %s: %d nodes>" % (", ".join(self.axes), len(self.nodes))


def _nodes(data):
    fields = _field_names(data.axes)
    dtype = np.dtype([(name, np.float64) for name in fields] + [("state", np.int32)])
    values = np.asarray(data.values, dtype=np.float64).reshape(-1, len(fields))
    states = np.asarray(data.states)
    # A stable sort by the parameters, the first one the primary key; the
    # values are singles, compared as such.
    keys = [values[:, i].astype(np.float32) for i in reversed(range(data.param_count))]
    order = np.lexsort(keys) if keys else np.arange(len(states))
    nodes = np.empty(len(states), dtype=dtype)
    for i, name in enumerate(fields):
        nodes[name] = values[order, i]
    nodes["state"] = states[order]
    return nodes


def _field_names(axes):
    names = []
    for axis in axes:
        name = axis
        while name in names or name == "state":
            name += "_"
        names.append(name)
    return names

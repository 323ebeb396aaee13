# %% [markdown]
# # Step responses and a parameter study from Python
#
# Run it as a script (`python3 step_responses.py`, pictures written beside
# it) or open it cell by cell in a notebook, where a graph shows itself as
# the program draws it. It needs the module `velmo` (built with
# -DVELMO_PYTHON=ON and installed by `cmake --install`).

# %%
import pathlib
import tempfile

import numpy as np

import velmo

examples = pathlib.Path(__file__).resolve().parent.parent
work = pathlib.Path(tempfile.mkdtemp(prefix="velmo-example-"))

# %% [markdown]
# ## A family of step responses
# FAMILY.MOD runs the closed loop once per gain k; each pass is a curve of
# the one graph.

# %%
result = velmo.run(examples / "FAMILY.MOD", temp_dir=work)
family = result.graphs[0]
family  # in a notebook: the graph view

# %%
(work / "family.png").write_bytes(family.png(800, 600))
t = family.time
for gain, response in zip([0.5, 1, 2, 4], family.values.T):
    steady = response[~np.isnan(response)][-1]
    print("k = %-4g overshoot %.3f  final value %.3f (1 - 1/(1 + k) = %.3f)"
          % (gain, np.nanmax(response) - steady, steady, 1 - 1 / (1 + gain)))

# %% [markdown]
# ## The same plant, one gain at a time from a model text

# %%
responses = []
for gain in [0.5, 1, 2, 4]:
    text = ("t FOR (0, 10, 0.01);\n r V(0, 1);\n e SUM(1, 1) (r -y);\n c U(%g) (e);\n"
            " y L(1/1+p+0.5p2) (c);\n OUTPUT y;\nnext;\n" % gain)
    responses.append(velmo.run_text(text).graphs[0])
for gain, graph in zip([0.5, 1, 2, 4], responses):
    (work / ("k%g.png" % gain)).write_bytes(graph.png())

# %% [markdown]
# ## A parameter study as a table
# STUDY.MOD spans a 16 x 16 grid of controller gains; every node keeps the
# overshoot, the final error and the integral of the squared error.

# %%
study = velmo.study(examples / "STUDY.MOD", fresh=True, temp_dir=work,
                    progress=lambda nodes: print("\r%d nodes" % nodes, end=""))
print()
nodes = study.nodes
good = nodes[nodes["state"] == 0]
print("\t".join(study.axes))
for node in np.sort(good, order=study.axes[-1])[:10]:  # the ten best by the last criterion
    print("\t".join("%.4g" % node[name] for name in study.axes))

# %%
print("pictures and files in", work)

#!/usr/bin/python3
"""The Python peer of WorkflowBench: a chain of 1,000 stages ordered with
graphlib and run in order; the first stage fails, so each later stage finds
the failed stage among its parents and is skipped. After every stage the
growing run document is written to a result file with json.dump, and once
more at the end. Prints the best of five times in seconds."""
import graphlib
import json
import os
import sys
import tempfile
import time
import timeit

STAGES = 1000


def stage_name(i):
    return "S%04d" % i


PARENTS = {stage_name(i): [stage_name(i - 1)] if i > 0 else [] for i in range(STAGES)}


def stamp():
    return time.strftime("%Y-%m-%d-%H-%M-%S", time.gmtime()) + "-000000"


def pipeline(stage):
    """The stages the stage needs, parents first, the stage last."""
    names, seen, stack = [], set(), [(stage, False)]
    while stack:
        name, parents_done = stack.pop()
        if parents_done:
            if name not in seen:
                seen.add(name)
                names.append(name)
            continue
        stack.append((name, True))
        stack.extend((parent, False) for parent in reversed(PARENTS[name]) if parent not in seen)
    return names


def run(path):
    sorter = graphlib.TopologicalSorter()
    for name, parents in PARENTS.items():
        sorter.add(name, *parents)
    order = list(sorter.static_order())
    succeeded = {}
    document = {"status": {"id": "chain", "code": 0, "codeText": "", "modelType": "flow",
                           "success": False, "solveTimestamp": 0, "solveTime": 0},
                "results": []}
    for stage in order:
        failed = next((name for name in pipeline(stage) if not succeeded.get(name, True)), None)
        if stage == order[0]:
            status = {"id": "chain", "code": 2, "codeText": "Cannot read file of data source 'd'.",
                      "modelType": "datamining", "success": False,
                      "solveTimestamp": stamp(), "solveTime": 0}
            succeeded[stage] = False
        else:
            status = {"id": "chain", "code": -1,
                      "codeText": "Skipped execution. Required parent stage '%s' has failed." % failed,
                      "solveTime": 0, "modelType": "datamining", "success": False,
                      "solveTimestamp": stamp()}
            succeeded[stage] = False
        document[stage] = {"status": status}
        with open(path, "w") as file:
            json.dump(document, file, separators=(",", ":"))
    document["status"].update(code=-1, codeText="Failed to solve datamining stage " + order[0],
                              solveTimestamp=stamp())
    document["results"] = None
    with open(path, "w") as file:
        json.dump(document, file, separators=(",", ":"))


if __name__ == "__main__":
    folder = tempfile.mkdtemp()
    path = os.path.join(folder, "chain.json")
    try:
        print(min(timeit.repeat(lambda: run(path), number=1, repeat=5)))
    finally:
        os.remove(path)
        os.rmdir(folder)

#!/usr/bin/python3
"""The graphlib peer of WorkflowGraphBench: the same 5,000-stage workflow
(groups of 50: a root after the previous group's last stage, 24 stages
fanning out of the root, then a chain of 25 that also binds the fan),
registered, ordered and asked for the successors of every stage. Prints
the best of five times in seconds."""
import graphlib
import timeit

STAGES = 5000
GROUP = 50


def stage_name(i):
    return "S%04d" % i


def parents_of(i):
    group, position = divmod(i, GROUP)
    root = group * GROUP
    if position == 0:
        return [stage_name(root - 1)] if group > 0 else []
    if position < GROUP // 2:
        return [stage_name(root)]
    if position == GROUP // 2:
        return [stage_name(i - 1)]
    return [stage_name(i - 1), stage_name(root + position - GROUP // 2)]


WORKFLOW = [(stage_name(i), parents_of(i)) for i in range(STAGES)]


def run():
    sorter = graphlib.TopologicalSorter()
    parents = {}
    for name, stage_parents in WORKFLOW:
        sorter.add(name, *stage_parents)
        parents[name] = stage_parents
    order = list(sorter.static_order())
    successors = {name: [] for name in parents}
    for name, stage_parents in parents.items():
        for parent in dict.fromkeys(stage_parents):
            successors[parent].append(name)
    return order, [successors[name] for name, _ in WORKFLOW]


if __name__ == "__main__":
    print(min(timeit.repeat(run, number=1, repeat=5)))

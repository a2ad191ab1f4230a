"""The statistics that `kelvo simulate` prints of an output, as the NumPy
peers of the simulation benches print them: count, mean, standard
deviation, minimum, maximum and the percentiles 1 to 99."""
import numpy as np


def print_statistics(name, trials):
    print(f"{name}.count =", trials.size)
    print(f"{name}.mean =", trials.mean())
    print(f"{name}.stdDev =", trials.std(ddof=1))
    print(f"{name}.min =", trials.min())
    print(f"{name}.max =", trials.max())
    levels = [1, 5, 10, 25, 50, 75, 90, 95, 99]
    for level, value in zip(levels, np.percentile(trials, levels)):
        print(f"{name}.p{level} =", value)

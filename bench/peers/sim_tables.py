#!/usr/bin/python3
"""The Python peer of SimulationDocumentBench: the trials of 1,000
uncertain cells over 10,000 trials, and for each cell a trials table (trial
number and value), a percentiles table (1 to 99) and a statistics table
(mean, standard deviation, maximum), computed with NumPy and written into a
result database file with sqlite3's executemany, one transaction per table,
replacing the tables of the same name. Prints the best of three times in
seconds."""
import os
import sqlite3
import tempfile
import timeit

import numpy

CELLS = 1000
TRIALS = 10000

TRIALS_OF = numpy.random.default_rng(7).random((CELLS, TRIALS))
TRIAL_NUMBERS = numpy.arange(1, TRIALS + 1)
PERCENTILE_NUMBERS = numpy.arange(1, 100)


def write_table(connection, name, columns, rows):
    quoted = '"' + name.replace('"', '""') + '"'
    with connection:
        connection.execute("DROP TABLE IF EXISTS " + quoted)
        connection.execute("CREATE TABLE " + quoted + " (" + ", ".join(
            '"%s" %s' % (column, kind) for column, kind in columns) + ")")
        connection.executemany("INSERT INTO " + quoted + " VALUES (" +
                               ", ".join("?" * len(columns)) + ")", rows)


def write_all(connection):
    for i in range(CELLS):
        cell = "d%04d" % i
        trials = TRIALS_OF[i]
        full = "S." + cell
        write_table(connection, full + ".trials", [("Trial", "INTEGER"), (cell, "REAL")],
                    zip(TRIAL_NUMBERS.tolist(), trials.tolist()))
        percentiles = numpy.percentile(trials, PERCENTILE_NUMBERS)
        write_table(connection, full + ".percentiles", [("Percentile", "INTEGER"), (cell, "REAL")],
                    zip(PERCENTILE_NUMBERS.tolist(), percentiles.tolist()))
        statistics = (float(trials.mean()), float(trials.std(ddof=1)), float(trials.max()))
        write_table(connection, full + ".statistics",
                    [("mean", "REAL"), ("stddev", "REAL"), ("max", "REAL")], [statistics])


def main():
    memory = "/dev/shm" if os.path.isdir("/dev/shm") else None
    with tempfile.TemporaryDirectory(dir=memory) as folder:
        connection = sqlite3.connect(os.path.join(folder, "results.db"))
        best = min(timeit.repeat(lambda: write_all(connection), number=1, repeat=3))
        connection.close()
    print(best)


if __name__ == "__main__":
    main()

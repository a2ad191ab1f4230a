#!/usr/bin/python3
"""The Python peer of FrameFromJsonBench: json.loads of the same frame
document of 10^6 numbers (100 real columns of 10^4 rows), then
list(map(float, c)) per column. Prints the best of five times in seconds."""
import json
import timeit

COLUMNS, ROWS = 100, 10000


def number_text(x):
    # std::to_string of a double: six decimals.
    return "%f" % x


data = ",".join("[" + ",".join(number_text(r * 0.25 + c) for r in range(ROWS)) + "]"
                for c in range(COLUMNS))
types = ",".join(['"double"'] * COLUMNS)
document = '{"objectType":"dataFrame","colTypes":[' + types + '],"data":[' + data + ']}'


def read():
    frame = json.loads(document)
    return [list(map(float, c)) for c in frame["data"]]


print(min(timeit.repeat(read, number=1, repeat=5)))

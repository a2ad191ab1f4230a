#!/usr/bin/env python3
"""The sample standard deviations that DataMiningJobsTest expects of a
summarization by region of its sales.csv, computed by pandas (.std(), n - 1).

Usage: reference/summary_stddev.py (prints the values per column).
"""
import io

import pandas as pd

SALES = """region,amount,units
north,12.5,3
south,7.25,1
north,9.75,4
south,14.0,2
north,11.0,5
east,6.5,2
"""

frame = pd.read_csv(io.StringIO(SALES))
deviations = frame.groupby("region", sort=False)[["amount", "units"]].std()
for column in deviations.columns:
    print(column, [repr(value) for value in deviations[column].tolist()])

#!/usr/bin/python3
"""The pandas + NumPy peer of bench/compare-solve-with-pandas: read_csv of
the CSV file (the argument; columns x1..x9 and y), a least-squares fit of y
on the other columns with an intercept, the predictions and their rmse;
prints the coefficients (the intercept first) and the rmse, each to the
last digit."""
import sys

import numpy as np
import pandas as pd


def main():
    data = pd.read_csv(sys.argv[1])
    features = data.drop(columns="y").to_numpy()
    target = data["y"].to_numpy()
    design = np.column_stack([np.ones(len(features)), features])
    coefficients, *_ = np.linalg.lstsq(design, target, rcond=None)
    rmse = np.sqrt(np.mean((target - design @ coefficients) ** 2))
    print("coefficients =", " ".join(repr(float(c)) for c in coefficients))
    print("rmse =", repr(float(rmse)))


if __name__ == "__main__":
    main()

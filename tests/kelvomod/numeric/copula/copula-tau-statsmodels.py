#!/usr/bin/python3
# Kendall's tau of the copulas that CopulaTest.cpp draws from, by statsmodels'
# copula classes: the closed forms (Clayton theta / (theta + 2), Gumbel
# 1 - 1 / theta, Frank 1 - 4 / theta (1 - D1(theta)), Gauss and Student
# (2 / pi) asin rho), and the sample tau of 10^5 of statsmodels' own draws
# (fixed seed; SciPy's kendalltau) as a check that its closed forms and its
# samplers agree (its Frank sampler takes theta > 0 only, and overflows
# for the large ones). Run with Debian's python3-statsmodels:
#   /usr/bin/python3 tests/kelvomod/numeric/copula/copula-tau-statsmodels.py
import numpy as np
from scipy.stats import kendalltau
from statsmodels.distributions.copula.api import (ClaytonCopula, FrankCopula, GaussianCopula,
                                                  GumbelCopula, StudentTCopula)

cases = [
    ("clayton 2", ClaytonCopula(2)),
    ("gumbel 2", GumbelCopula(2)),
    ("frank 5", FrankCopula(5)),
    ("frank -5", FrankCopula(-5)),
    ("frank 50", FrankCopula(50)),
    ("frank 100", FrankCopula(100)),
    ("frank 1000", FrankCopula(1000)),
    ("frank -1000", FrankCopula(-1000)),
    ("gauss 0.6", GaussianCopula(0.6)),
    ("student 0.6, 4", StudentTCopula(0.6, df=4)),
]
for name, copula in cases:
    if name == "frank -5" or abs(copula.theta) > 10:
        print(f"{name}: tau {copula.tau():.15g}")
        continue
    draws = copula.rvs(100000, random_state=np.random.default_rng(98))
    sample = kendalltau(draws[:, 0], draws[:, 1])[0]
    print(f"{name}: tau {copula.tau():.15g} (sample {sample:.4f})")

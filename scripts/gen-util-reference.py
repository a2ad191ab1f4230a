#!/usr/bin/env python3
"""Writes tests/platform/pellum/UtilReferenceTable.inc: the data library's
statistics, forecast errors, risk and capability measures of a few samples,
computed with NumPy and SciPy (Debian's python3-numpy and python3-scipy, from
scripts/install-reference-tools; run it with /usr/bin/python3). The output is
committed; UtilReferenceTest.cpp compares the library with it.

Each case names a measure, the sample(s) it takes (x, and y for two-sample
measures) and its plain arguments. Where the library defines a statistic
its own way, the formula is written out here over NumPy's moments:
variance with divisor n - 1, skewness sum d^3 / (n s^3), kurtosis
sum d^4 / (n s^4), percentiles at rank (n - 1) p (NumPy's linear method), the
normal distribution from SciPy's norm. The sweep operator's reference is its
closed form: swept on the pivots K, a positive definite A holds -A_KK^-1,
A_KK^-1 A_KJ, A_JK A_KK^-1 and A_JJ - A_JK A_KK^-1 A_KJ.
"""
import pathlib

import numpy as np
from scipy import special, stats
from scipy.spatial.distance import cdist, mahalanobis
from scipy.stats import norm

OUTPUT = pathlib.Path(__file__).resolve().parent.parent / 'tests' / 'platform' / 'pellum' / 'UtilReferenceTable.inc'

rng = np.random.default_rng(20261217)
SAMPLES = {
    'small': np.array([2, 4, 4, 4, 5, 5, 7, 9], dtype=float),
    'normal': np.round(rng.normal(10.0, 2.0, 40), 6),
    'forecast': np.round(rng.normal(10.0, 2.0, 40), 6),
    'gains': np.round(rng.normal(0.5, 3.0, 25), 6),
    'codes': rng.integers(0, 3, 40).astype(float),
    'labels': rng.integers(0, 4, 40).astype(float),
}


def moments(v):
    d = v - v.mean()
    s = v.std(ddof=1)
    return d, s


def skewness(v):
    d, s = moments(v)
    return np.sum(d ** 3) / (len(v) * s ** 3)


def kurtosis(v):
    d, s = moments(v)
    return np.sum(d ** 4) / (len(v) * s ** 4)


def tails(v, lsl, usl, shift):
    mu, s = v.mean(), v.std(ddof=1)
    return norm.cdf((lsl - mu) / s - shift), 1.0 - norm.cdf((usl - mu) / s - shift)


def rss(x, y):
    design = np.column_stack([np.ones(len(x)), x])
    _, residuals, _, _ = np.linalg.lstsq(design, y, rcond=None)
    return residuals[0]


def gain_loss(v):
    g = v[v > 0].mean() if np.any(v > 0) else 0.0
    loss = v[v <= 0].mean() if np.any(v <= 0) else 0.0
    p0 = np.mean(v <= 0)
    gain = g if v.min() >= 0 else (0.0 if v.max() <= 0 else (1 - p0) * g)
    lost = 0.0 if v.min() >= 0 else (loss if v.max() <= 0 else p0 * loss)
    return gain, abs(lost), lost


def cases():
    for name in ('small', 'normal'):
        v = SAMPLES[name]
        n = len(v)
        _, s = moments(v)
        yield 'mean', name, '', [], v.mean()
        yield 'median', name, '', [], np.median(v)
        yield 'variance', name, '', [], v.var(ddof=1)
        yield 'standardDeviation', name, '', [], v.std(ddof=1)
        yield 'standardError', name, '', [], stats.sem(v)
        yield 'coefficientOfVariation', name, '', [], s / v.mean()
        yield 'skewness', name, '', [], skewness(v)
        yield 'kurtosis', name, '', [], kurtosis(v)
        yield 'meanAbsDeviation', name, '', [], np.mean(np.abs(v - v.mean()))
        yield 'entropy', name, '', [], stats.entropy(v)
        for p in (0.0, 0.05, 0.3, 0.5, 0.95, 1.0):
            yield 'percentile', name, '', [p], np.percentile(v, 100 * p)
        yield 'meanConfidence', name, '', [0.9], norm.ppf(0.95) * s / np.sqrt(n)
        yield 'meanConfidenceStdDeviation', name, '', [0.95], \
            norm.ppf(0.975) * np.sqrt(s ** 2 * (kurtosis(v) + 2) / (4 * (n - 1)))
        yield 'valueAtRisk', name, '', [0.9], -np.percentile(v, 10)
        yield 'semiVariance', name, '', [6.0], np.sum(np.maximum(0.0, 6.0 - v) ** 2) / n
        mu = v.mean()
        for lsl, usl in ((0.0, 10.0), (3.0, 16.0)):
            lower, upper = tails(v, lsl, usl, 0.0)
            yield 'sigmaCP', name, '', [lsl, usl], (usl - lsl) / 6 / s
            yield 'sigmaCPK', name, '', [lsl, usl], min(usl - mu, mu - lsl) / 3 / s
            yield 'sigmaCPM', name, '', [lsl, usl, 5.0], (usl - lsl) / 6 / s / np.sqrt(1 + ((mu - 5.0) / s) ** 2)
            yield 'sigmaDefectPPM', name, '', [lsl, usl], (lower + upper) * 1e6
            yield 'sigmaK', name, '', [lsl, usl], 1 - 2 * min(usl - mu, mu - lsl) / (usl - lsl)
            yield 'sigmaZMin', name, '', [lsl, usl], min(mu - lsl, usl - mu) / s
            shifted_lower, shifted_upper = tails(v, lsl, usl, 1.5)
            yield 'sigmaDefectShiftPPM', name, '', [lsl, usl, 1.5], (shifted_lower + shifted_upper) * 1e6
            yield 'sigmaYield', name, '', [lsl, usl, 1.5], norm.cdf((usl - mu) / s - 1.5) - norm.cdf((lsl - mu) / s - 1.5)
            yield 'sigmaSigmaLevel', name, '', [lsl, usl, 1.5], -norm.ppf(shifted_lower + shifted_upper)
    v = SAMPLES['normal']
    rank = stats.rankdata(SAMPLES['small'])
    for i, r in enumerate(rank):
        yield 'rank', 'small', '', [float(i)], r
    f = SAMPLES['forecast']
    yield 'covariance', 'normal', 'forecast', [], np.cov(v, f)[0, 1]
    yield 'correlation', 'normal', 'forecast', [], np.corrcoef(v, f)[0, 1]
    yield 'rankCorrelation', 'normal', 'forecast', [], stats.spearmanr(v, f)[0]
    yield 'weightedMean', 'normal', 'forecast', [], np.average(v, weights=f)
    yield 'weightedStandardDeviation', 'normal', 'forecast', [], \
        np.sqrt(np.average((v - np.average(v, weights=f)) ** 2, weights=f))
    e = v - f
    yield 'sumOfSquaredErrors', 'normal', 'forecast', [], np.sum(e ** 2)
    yield 'meanSquaredError', 'normal', 'forecast', [], np.mean(e ** 2)
    yield 'meanAbsoluteDeviation', 'normal', 'forecast', [], np.mean(np.abs(e))
    yield 'meanForecastError', 'normal', 'forecast', [], np.mean(e)
    yield 'meanAbsolutePercentageError', 'normal', 'forecast', [], 100 * np.mean(np.abs(e / v))
    yield 'trackingSignalError', 'normal', 'forecast', [], np.sum(e) / np.mean(np.abs(e))
    yield 'residualSumOfSquares', 'forecast', 'normal', [], rss(f, v)
    g = SAMPLES['gains']
    gain, loss, signed_loss = gain_loss(g)
    yield 'expectedGain', 'gains', '', [], gain
    yield 'expectedLoss', 'gains', '', [], signed_loss
    yield 'expectedGainRatio', 'gains', '', [], gain / (gain + loss)
    yield 'expectedValueMargin', 'gains', '', [], (gain - loss) / (gain + loss)
    bound = np.percentile(g, 5)
    yield 'conditionalValueAtRisk', 'gains', '', [0.95], g[g <= bound].mean()
    yield 'deviateFactor', '', '', [0.95], norm.ppf(0.975)
    # The samples as columns of a 10 x 4 (normal) and a 10 x 4 (forecast)
    # matrix, filled column after column.
    a = SAMPLES['normal'].reshape(4, 10).T
    b = SAMPLES['forecast'].reshape(4, 10).T
    distances = cdist(a, b)
    for i, j in ((0, 0), (3, 7), (9, 2)):
        yield 'rowDistance', 'normal', 'forecast', [float(i), float(j)], distances[i, j]
    yield 'squaredRowDistance', 'normal', 'forecast', [2.0, 5.0], cdist(a, b, 'sqeuclidean')[2, 5]
    yield 'manhattanRowDistance', 'normal', '', [1.0, 8.0], cdist(a, a, 'cityblock')[1, 8]
    singular = np.linalg.svd(a, compute_uv=False)
    for k, value in enumerate(singular):
        yield 'singularValue', 'normal', '', [float(k)], value
    eigenvalues = np.linalg.eigh(a.T @ a)[0]
    for k, value in enumerate(eigenvalues):
        yield 'gramEigenvalue', 'normal', '', [float(k)], value
    gram = a.T @ a
    lower = np.linalg.cholesky(gram)
    for i, j in ((0, 0), (2, 1), (3, 0), (3, 3)):
        yield 'choleskyLower', 'normal', '', [float(i), float(j)], lower[i, j]
        yield 'choleskyUpper', 'normal', '', [float(j), float(i)], lower[i, j]
    pivots, rest = [0, 2], [1, 3]
    inner = np.linalg.inv(gram[np.ix_(pivots, pivots)])
    swept = np.empty_like(gram)
    swept[np.ix_(pivots, pivots)] = -inner
    swept[np.ix_(pivots, rest)] = inner @ gram[np.ix_(pivots, rest)]
    swept[np.ix_(rest, pivots)] = gram[np.ix_(rest, pivots)] @ inner
    swept[np.ix_(rest, rest)] = gram[np.ix_(rest, rest)] - gram[np.ix_(rest, pivots)] @ inner @ gram[np.ix_(pivots, rest)]
    for i, j in ((0, 0), (0, 1), (1, 2), (3, 3)):
        yield 'sweepPivots02', 'normal', '', [float(i), float(j)], swept[i, j]
    for i, j in ((0, 0), (1, 3)):
        yield 'sweepAll', 'normal', '', [float(i), float(j)], -np.linalg.inv(gram)[i, j]
    # The odd rows' distances to the column means under the columns' covariance.
    precision = np.linalg.inv(np.cov(a.T))
    for k, r in enumerate(range(1, 10, 2)):
        yield 'mahalanobisOddRows', 'normal', '', [float(k)], mahalanobis(a[r], a.mean(axis=0), precision)
    groups = np.arange(len(v)) % 3
    for g in range(3):
        yield 'groupMean', 'normal', '', [float(g)], v[groups == g].mean()
        yield 'groupMedian', 'normal', '', [float(g)], np.median(v[groups == g])
        yield 'groupStandardDeviation', 'normal', '', [float(g)], v[groups == g].std(ddof=1)
    codes, labels = SAMPLES['codes'], SAMPLES['labels']
    for i in range(3):
        for j in range(4):
            yield 'contingency', 'codes', 'labels', [float(i), float(j)], np.sum((codes == i) & (labels == j))
    soft = special.softmax(SAMPLES['small'])
    for k in (0, 7):
        yield 'softmax', 'small', '', [float(k)], soft[k]
    yield 'sigmoid', '', '', [-1.5], special.expit(-1.5)
    yield 'choose', '', '', [30.0, 12.0], special.comb(30, 12, exact=True)


def number(value):
    return repr(float(value))


def main():
    lines = ['// Generated by scripts/gen-util-reference.py with NumPy and SciPy; do not edit.', '']
    for name, values in SAMPLES.items():
        lines.append(f'const std::vector<double> {name}Sample{{' + ', '.join(number(x) for x in values) + '};')
    lines += ['', 'const ReferenceCase referenceCases[] = {']
    for measure, x, y, args, expected in cases():
        arguments = '{' + ', '.join(number(a) for a in args) + '}'
        lines.append(f'    {{"{measure}", "{x}", "{y}", {arguments}, {number(expected)}}},')
    lines.append('};')
    OUTPUT.write_text('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()

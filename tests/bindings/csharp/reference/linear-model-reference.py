#!/usr/bin/python3
# The linear model's statistics on the fixtures of RegressionExportsTest,
# computed independently with NumPy and SciPy (python3-numpy,
# python3-scipy); the test's expected values are this script's output.
import numpy as np
from scipy import special, stats

np.set_printoptions(precision=15)


def upper_t_quantile(tail, df):
    # Through the inverse regularized incomplete beta: SciPy 1.10's t.ppf
    # (stdtrit) is off by about 1e-9 at few degrees of freedom.
    x = special.betaincinv(df / 2, 0.5, 2 * tail)
    return np.sqrt(df * (1 - x) / x)


def report(name, X, y, new_rows):
    n, k = X.shape
    A = np.column_stack([np.ones(n), X])
    p = A.shape[1]
    coef, *_ = np.linalg.lstsq(A, y, rcond=None)
    fitted = A @ coef
    e = y - fitted
    df = n - p
    s2 = e @ e / df
    inverse = np.linalg.inv(A.T @ A)
    se = np.sqrt(s2 * np.diag(inverse))
    t = coef / se
    sst = np.sum((y - y.mean()) ** 2)
    f = ((sst - e @ e) / k) / s2
    h = np.einsum('ij,jk,ik->i', A, inverse, A)
    r = e / np.sqrt(s2 * (1 - h))
    deleted = r * np.sqrt((df - 1) / (df - r ** 2))
    cooks = r ** 2 * h / (p * (1 - h))
    print(f'== {name}')
    print('coefficients', repr(coef))
    print('standard errors', repr(se))
    print('t', repr(t))
    print('p', repr(2 * stats.t.sf(np.abs(t), df)))
    print('F', repr(f), 'p(F)', repr(stats.f.sf(f, k, df)))
    print('leverage', repr(h))
    print('studentized', repr(r))
    print('deleted studentized', repr(deleted))
    print("Cook's distance", repr(cooks))
    q = upper_t_quantile(0.025, df)
    B = np.column_stack([np.ones(len(new_rows)), new_rows])
    predicted = B @ coef
    hn = np.einsum('ij,jk,ik->i', B, inverse, B)
    print('predicted', repr(predicted))
    print('confidence', repr(predicted - q * np.sqrt(s2 * hn)), repr(predicted + q * np.sqrt(s2 * hn)))
    print('prediction', repr(predicted - q * np.sqrt(s2 * (1 + hn))), repr(predicted + q * np.sqrt(s2 * (1 + hn))))
    for j in range(k):
        others = np.column_stack([np.ones(n), np.delete(X, j, axis=1)])
        fit, *_ = np.linalg.lstsq(others, X[:, j], rcond=None)
        residual = X[:, j] - others @ fit
        tolerance = residual @ residual / np.sum((X[:, j] - X[:, j].mean()) ** 2)
        print(f'VIF of column {j}', repr(1 / tolerance))


line_x = np.arange(1.0, 9.0).reshape(-1, 1)
line_y = np.array([3.1, 4.9, 7.2, 8.8, 11.1, 13.0, 14.8, 17.2])
report('line', line_x, line_y, np.array([[9.0], [10.0]]))

plane_x = np.column_stack([np.arange(1.0, 9.0), [2.0, 1.0, 4.0, 3.0, 6.0, 5.0, 8.0, 9.0]])
plane_y = np.array([4.0, 4.5, 9.1, 9.0, 14.2, 13.8, 19.5, 21.9])
report('plane', plane_x, plane_y, np.array([[9.0, 7.0]]))

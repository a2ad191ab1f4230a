#!/usr/bin/python3
# The logistic model's coefficients and Wald table on the fixture of
# ClassificationExportsTest: the coefficients minimise the negative
# log-likelihood with SciPy's minimize (python3-scipy), whose stop leaves a
# gradient near 1e-10, polished by Newton steps in NumPy until the gradient
# is at rounding level; the standard errors come from the inverse
# information at that minimum.
import numpy as np
from scipy import optimize, special

np.set_printoptions(precision=15)

x1 = np.arange(1.0, 11.0)
x2 = np.array([3.0, 1.0, 4.0, 1.0, 5.0, 9.0, 2.0, 6.0, 5.0, 3.0])
event = np.array([0, 0, 1, 0, 0, 1, 1, 0, 1, 1], dtype=float)  # "yes" = 1
A = np.column_stack([np.ones(10), x1, x2])


def negative_log_likelihood(beta):
    eta = A @ beta
    return np.sum(np.logaddexp(0.0, eta) - event * eta)


def gradient(beta):
    return A.T @ (special.expit(A @ beta) - event)


def hessian(beta):
    mu = special.expit(A @ beta)
    return A.T @ (A * (mu * (1 - mu))[:, None])


fit = optimize.minimize(negative_log_likelihood, np.zeros(3), jac=gradient, hess=hessian, method='trust-exact',
                        options={'gtol': 1e-13})
beta = fit.x
for _ in range(3):
    beta = beta - np.linalg.solve(hessian(beta), gradient(beta))
print('gradient at the minimum', repr(gradient(beta)))
mu = special.expit(A @ beta)
covariance = np.linalg.inv(A.T @ (A * (mu * (1 - mu))[:, None]))
se = np.sqrt(np.diag(covariance))
print('coefficients', repr(beta))
print('standard errors', repr(se))
print('z', repr(beta / se))
print('p', repr(special.erfc(np.abs(beta / se) / np.sqrt(2))))
log_likelihood = -negative_log_likelihood(beta)
share = event.mean()
null = 10 * (share * np.log(share) + (1 - share) * np.log(1 - share))
print('log-likelihood', repr(log_likelihood), 'deviance', repr(-2 * log_likelihood), 'null deviance', repr(-2 * null))
print('AIC', repr(-2 * log_likelihood + 6), 'McFadden', repr(1 - log_likelihood / null))
print('covariance', repr(covariance))

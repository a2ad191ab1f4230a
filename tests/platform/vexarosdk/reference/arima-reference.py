#!/usr/bin/python3
# Seasonal ARIMA reference values from statsmodels' SARIMAX for ArimaTest.
# Conventions pinned: the series is differenced before fitting
# (simple_differencing=True), so the likelihood is the exact Gaussian one of
# the differenced series with a stationary start; a constant (trend="c") only
# when nothing is differenced, and then it is the intercept c of
# phi(L) Phi(L^s) w_t = c + theta(L) Theta(L^s) e_t; the AR polynomial is
# 1 - phi_1 L - ..., the MA polynomial 1 + theta_1 L + ...; sigma2 counts
# among the parameters of AIC, AICc and BIC. Forecasts and their intervals
# come from the same parameters on the undifferenced series; the standard
# errors from the numerical Hessian of the log-likelihood (cov_type="approx").
import numpy as np
import warnings
from statsmodels.tsa.statespace.sarimax import SARIMAX
from statsmodels.stats.diagnostic import acorr_ljungbox

warnings.simplefilter("ignore")
np.set_printoptions(precision=12, linewidth=100)


def simulate(seed, n, ar, ma, sar, sma, s, mean, d, D):
    rng = np.random.default_rng(seed)
    burn = 200
    e = rng.normal(size=n + burn)
    w = np.zeros(n + burn)
    for t in range(n + burn):
        value = e[t]
        for i, a in enumerate(ar, 1):
            value += a * w[t - i] if t >= i else 0.0
        for i, a in enumerate(sar, 1):
            value += a * w[t - i * s] if t >= i * s else 0.0
        for i, b in enumerate(ma, 1):
            value += b * e[t - i] if t >= i else 0.0
        for i, b in enumerate(sma, 1):
            value += b * e[t - i * s] if t >= i * s else 0.0
        w[t] = value
    y = w[burn:] + mean
    for _ in range(D):
        y = integrate(y, s)
    for _ in range(d):
        y = integrate(y, 1)
    return np.round(y, 4)


def integrate(w, lag):
    y = np.zeros(len(w))
    for t in range(len(w)):
        y[t] = w[t] + (y[t - lag] if t >= lag else 10.0)
    return y


def report(name, y, order, seasonal, steps):
    d, D = order[1], seasonal[1]
    trend = "c" if d == 0 and D == 0 else "n"
    fitted = SARIMAX(y, order=order, seasonal_order=seasonal, trend=trend,
                     simple_differencing=True).fit(disp=False, maxiter=500,
                                                   method="lbfgs", cov_type="approx")
    print(f"== {name}: order {order} seasonal {seasonal} trend {trend}")
    print("series", repr(list(y)))
    print("names", list(fitted.model.param_names))
    print("params", repr(fitted.params))
    print("bse", repr(fitted.bse))
    print("llf", repr(fitted.llf), "aic", repr(fitted.aic), "aicc", repr(fitted.aicc),
          "bic", repr(fitted.bic), "nobs", fitted.nobs)
    # Ljung-Box of the standardized one-step errors, lags 1..min(10, n/5).
    resid = fitted.filter_results.standardized_forecasts_error[0]
    box = acorr_ljungbox(resid, lags=min(10, fitted.nobs // 5))
    print("ljungbox", repr(box["lb_stat"].values), repr(box["lb_pvalue"].values))
    # Forecasts of the undifferenced series from the same parameters.
    full = SARIMAX(y, order=order, seasonal_order=seasonal, trend=trend,
                   simple_differencing=False).filter(fitted.params)
    forecast = full.get_forecast(steps)
    interval = forecast.conf_int(alpha=0.05)
    print("forecast", repr(forecast.predicted_mean))
    print("lower", repr(interval[:, 0]))
    print("upper", repr(interval[:, 1]))


report("airline", simulate(7, 96, [0.5], [-0.3], [], [-0.6], 12, 0.0, 1, 1),
       (1, 1, 1), (0, 1, 1, 12), 3)
report("mean", simulate(11, 60, [0.6], [0.3], [], [], 1, 5.0, 0, 0),
       (1, 0, 1), (0, 0, 0, 0), 3)
report("seasonal ar", simulate(3, 64, [0.4], [], [0.5], [], 4, 2.0, 0, 0),
       (1, 0, 0), (1, 0, 0, 4), 3)

#!/usr/bin/python3
# One round of squared-error gradient boosting with a one-split tree, in
# closed form: from the base score 0.5 every row's gradient is 0.5 - y and
# its hessian 1; the split of largest gain G_L^2/(H_L+lambda) +
# G_R^2/(H_R+lambda) - G^2/(H+lambda) is found by brute force, and each
# leaf answers 0.5 + eta * (-G/(H+lambda)). lambda is 1, eta 0.5. The
# values of BoostingExportsTest come from this script.
x = [1, 2, 3, 4, 5, 6, 7, 8]
y = [3.1, 4.9, 7.2, 8.8, 11.1, 13.0, 14.8, 17.2]
base, lam, eta = 0.5, 1.0, 0.5
g = [base - t for t in y]


def score(gs):
    return sum(gs) ** 2 / (len(gs) + lam)


best = None
for cut in range(1, len(x)):
    gain = score(g[:cut]) + score(g[cut:]) - score(g)
    if best is None or gain > best[0]:
        best = (gain, cut)
cut = best[1]
left = base + eta * (-sum(g[:cut]) / (cut + lam))
right = base + eta * (-sum(g[cut:]) / (len(x) - cut + lam))
print("split after x = %d: left %r right %r" % (x[cut - 1], left, right))

#!/usr/bin/python3
# The regression stump and the tree totals of DecisionTreeExportsTest,
# found by brute force over every column and every midpoint between
# neighbouring values (least squared error), independent of the tree
# engine; the test's expected values are this script's output.
x1 = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]
x2 = [5, 3, 8, 1, 9, 2, 7, 4, 6, 0]
y = [2.0, 2.5, 1.8, 3.1, 6.0, 2.2, 6.5, 3.0, 6.1, 2.4]


def sse(values):
    if not values:
        return 0.0
    mean = sum(values) / len(values)
    return sum((v - mean) ** 2 for v in values)


best = None
for name, column in (("x1", x1), ("x2", x2)):
    points = sorted(set(column))
    for low, high in zip(points, points[1:]):
        threshold = (low + high) / 2
        left = [t for c, t in zip(column, y) if c <= threshold]
        right = [t for c, t in zip(column, y) if c > threshold]
        error = sse(left) + sse(right)
        if best is None or error < best[0]:
            best = (error, name, threshold, sum(left) / len(left), sum(right) / len(right))

print("stump: column %s threshold %r left mean %r right mean %r error %r" % (best[1:] + (best[0],)))
print("mean %r total sum of squares %r" % (sum(y) / len(y), sse(y)))

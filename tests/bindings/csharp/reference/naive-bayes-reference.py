#!/usr/bin/python3
# Naive Bayes on the fixture of ClassificationNaiveBayesTest, from counts in
# NumPy: P(class | row) is proportional to the class's share of the rows
# times, per column, (count of the row's category in the class + alpha) /
# (class rows + alpha * categories).
import numpy as np

np.set_printoptions(precision=15)

outlook = np.array(['sunny', 'sunny', 'overcast', 'rain', 'rain', 'rain', 'overcast', 'sunny', 'sunny', 'rain'])
windy = np.array(['no', 'yes', 'no', 'no', 'no', 'yes', 'yes', 'no', 'no', 'no'])
play = np.array(['no', 'no', 'yes', 'yes', 'yes', 'no', 'yes', 'no', 'yes', 'yes'])
classes = ['no', 'yes']
columns = [(outlook, ['sunny', 'overcast', 'rain']), (windy, ['no', 'yes'])]
queries = [('sunny', 'yes'), ('overcast', 'no'), ('rain', 'yes')]


def report(alpha, priors):
    logs = np.zeros((len(queries), len(classes)))
    for q, query in enumerate(queries):
        for k, c in enumerate(classes):
            rows = play == c
            logs[q, k] = np.log(priors[k])
            for (values, categories), value in zip(columns, query):
                logs[q, k] += np.log((np.sum(values[rows] == value) + alpha) / (rows.sum() + alpha * len(categories)))
    probabilities = np.exp(logs) / np.exp(logs).sum(axis=1, keepdims=True)
    print('alpha', alpha, 'priors', priors)
    print('  log densities', repr(logs))
    print('  posteriors', repr(probabilities))


shares = [np.mean(play == c) for c in classes]
print('class counts', [int(np.sum(play == c)) for c in classes])
for values, categories in columns:
    print('counts', [[int(np.sum(values[play == c] == v)) for v in categories] for c in classes])
report(1.0, shares)
report(0.5, shares)
report(1.0, [0.5, 0.5])

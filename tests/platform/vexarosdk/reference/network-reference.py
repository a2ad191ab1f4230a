#!/usr/bin/python3
# One epoch of minibatch gradient descent from fixed start weights, from
# scikit-learn's MLPClassifier, for NetworkTrainerTest. Conventions pinned:
# solver "sgd" with momentum 0 and a constant learning rate, rows in their
# order (shuffle=False), the mean cross entropy of the soft-max output per
# batch, weight decay alpha adding alpha * W / (rows in the batch) to the
# weights' gradient (not the biases'). The inputs are standardised here as
# the network standardises them (mean 0, population deviation 1). The
# start weight of layer L, neuron n, input j (j = fan-in: the bias) is
# 0.5 sin(1 + 0.7 j + 1.3 n + 2.1 L). Printed per case: every layer's
# neurons after the epoch (their input weights, then the bias) and the mean
# cross entropy of the trained network over the rows.
import warnings

import numpy as np
from sklearn.metrics import log_loss
from sklearn.neural_network import MLPClassifier, MLPRegressor

np.set_printoptions(precision=15, linewidth=200)
warnings.simplefilter("ignore")

X = np.array([[0.2, 1.1], [1.4, 0.3], [2.2, 2.9], [0.9, 1.8], [3.1, 0.4], [1.7, 2.2],
              [0.1, 0.2], [2.6, 1.9], [1.2, 3.3], [2.9, 2.7], [0.5, 2.5], [1.9, 0.8]])
y = np.array([0, 1, 2, 0, 1, 2, 0, 1, 2, 2, 0, 1])
Xs = (X - X.mean(axis=0)) / X.std(axis=0)

# name, hidden activation, hidden neurons, minibatch size, weight decay, learning rate
cases = [
    ("tanh", "tanh", (3,), 4, 0.0, 0.1),
    ("logistic", "logistic", (4,), 5, 0.01, 0.2),
    ("relu", "relu", (3, 2), 1, 0.1, 0.05),
    ("identity", "identity", (2,), 12, 0.5, 0.3),
]


def start(layer, neuron, j):
    return 0.5 * np.sin(1.0 + 0.7 * j + 1.3 * neuron + 2.1 * layer)


for name, activation, hidden, batch, decay, rate in cases:
    net = MLPClassifier(hidden_layer_sizes=hidden, activation=activation, solver="sgd", momentum=0.0,
                        shuffle=False, batch_size=batch, alpha=decay, learning_rate_init=rate,
                        learning_rate="constant")
    net.partial_fit(Xs, y, classes=[0, 1, 2])
    widths = [2, *hidden, 3]
    for layer in range(len(widths) - 1):
        fan_in = widths[layer]
        for n in range(widths[layer + 1]):
            for j in range(fan_in):
                net.coefs_[layer][j, n] = start(layer, n, j)
            net.intercepts_[layer][n] = start(layer, n, fan_in)
    net.partial_fit(Xs, y)
    print("case", name)
    for layer in range(len(widths) - 1):
        neurons = np.vstack([net.coefs_[layer], net.intercepts_[layer]]).T
        print("layer", layer, repr(neurons.tolist()))
    print("loss", repr(log_loss(y, net.predict_proba(Xs))))

# The layers of a regressor with two hidden layers of three neurons on one
# input: each layer's (inputs, neurons), as NeuralNetworkTest holds them.
line_x = np.arange(1.0, 9.0)[:, None]
line_y = np.array([3.1, 4.9, 7.2, 8.8, 11.1, 13.0, 14.8, 17.2])
regressor = MLPRegressor(hidden_layer_sizes=(3,) * 2, max_iter=50).fit(line_x, line_y)
print("shapes", [list(c.shape) for c in regressor.coefs_])

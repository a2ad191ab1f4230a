#!/usr/bin/python3
# Scores rows with a PMML document, from its elements alone (xml.etree and
# NumPy), to check the documents the models write against the models' own
# predictions: naive Bayes, nearest neighbours (Euclidean, majority vote,
# inverse-distance vote or average), feed-forward networks (tanh, identity
# or rectifier layers), binary-split trees, and mining models whose segments
# are such models, combined by majority vote or average. Inputs pass
# through the model's NormContinuous fields first.
#
#   pmml-scorer.py FILE.pmml 'name=value,name=value' ...
#
# prints, per row, each class's probability (naive Bayes) or the score.
import sys
import xml.etree.ElementTree as ElementTree

import numpy as np

NS = '{http://www.dmg.org/PMML-4_4}'


def children(node, name):
    return node.findall(NS + name)


def child(node, name):
    found = children(node, name)
    assert len(found) == 1, name
    return found[0]


def normalized(model, row):
    """The row with the model's NormContinuous fields added."""
    row = dict(row)
    for transformations in children(model, 'LocalTransformations'):
        for derived in children(transformations, 'DerivedField'):
            norm = child(derived, 'NormContinuous')
            row[derived.get('name')] = linear_norm(norm, float(row[norm.get('field')]))
    return row


def target_counts(node):
    return {count.get('value'): float(count.get('count'))
            for count in children(child(node, 'TargetValueCounts'), 'TargetValueCount')}


def naive_bayes(model, row):
    class_counts = target_counts(child(model, 'BayesOutput'))
    threshold = float(model.get('threshold'))
    scores = dict(class_counts)
    for bayes_input in children(child(model, 'BayesInputs'), 'BayesInput'):
        value = str(row[bayes_input.get('fieldName')])
        pairs = [pair for pair in children(bayes_input, 'PairCounts') if pair.get('value') == value]
        assert len(pairs) == 1, value
        for label, count in target_counts(pairs[0]).items():
            scores[label] *= max(count / class_counts[label], threshold)
    total = sum(scores.values())
    return {label: score / total for label, score in scores.items()}


def nearest_neighbors(model, row):
    instances = child(model, 'TrainingInstances')
    column_of = {field.get('field'): field.get('column')
                 for field in children(child(instances, 'InstanceFields'), 'InstanceField')}
    inputs = [knn_input.get('field') for knn_input in children(child(model, 'KNNInputs'), 'KNNInput')]
    target = [field for field in column_of if field not in inputs][0]
    table = children(child(instances, 'InlineTable'), 'row')
    points = np.array([[float(child(r, column_of[f]).text) for f in inputs] for r in table])
    labels = [child(r, column_of[target]).text for r in table]
    query = np.array([float(row[f]) for f in inputs])
    distances = np.sqrt(((points - query) ** 2).sum(axis=1))
    nearest = np.argsort(distances, kind='stable')[:int(model.get('numberOfNeighbors'))]
    if model.get('functionName') == 'regression':
        return np.mean([float(labels[n]) for n in nearest])
    threshold = float(model.get('threshold'))
    weighted = model.get('categoricalScoringMethod') == 'weightedMajorityVote'
    votes = {}
    for n in nearest:
        votes[labels[n]] = votes.get(labels[n], 0.0) + (1.0 / (distances[n] + threshold) if weighted else 1.0)
    return max(votes, key=votes.get)


ACTIVATIONS = {'tanh': np.tanh, 'identity': lambda z: z, 'rectifier': lambda z: max(0.0, z)}


def linear_norm(norm, value):
    (low, high) = children(norm, 'LinearNorm')
    orig = [float(low.get('orig')), float(high.get('orig'))]
    mapped = [float(low.get('norm')), float(high.get('norm'))]
    return mapped[0] + (value - orig[0]) * (mapped[1] - mapped[0]) / (orig[1] - orig[0])


def neural_network(model, row):
    values = {}
    for neural_input in children(child(model, 'NeuralInputs'), 'NeuralInput'):
        norm = child(child(neural_input, 'DerivedField'), 'NormContinuous')
        values[neural_input.get('id')] = linear_norm(norm, float(row[norm.get('field')]))
    for layer in children(model, 'NeuralLayer'):
        activation = ACTIVATIONS[layer.get('activationFunction')]
        computed = {}
        for neuron in children(layer, 'Neuron'):
            z = float(neuron.get('bias'))
            for connection in children(neuron, 'Con'):
                z += float(connection.get('weight')) * values[connection.get('from')]
            computed[neuron.get('id')] = activation(z)
        values.update(computed)
    outputs = {}
    for output in children(child(model, 'NeuralOutputs'), 'NeuralOutput'):
        field = child(output, 'DerivedField')
        discrete = children(field, 'NormDiscrete')
        outputs[discrete[0].get('value') if discrete else 'value'] = values[output.get('outputNeuron')]
    if model.get('functionName') == 'regression':
        return outputs['value']
    return max(outputs, key=outputs.get)


def tree(model, row):
    node = child(model, 'Node')
    while True:
        following = None
        for candidate in children(node, 'Node'):
            predicate = child(candidate, 'SimplePredicate')
            value = float(row[predicate.get('field')])
            limit = float(predicate.get('value'))
            if (value <= limit) if predicate.get('operator') == 'lessOrEqual' else (value > limit):
                following = candidate
                break
        if following is None:
            return node.get('score')
        node = following


def mining(model, row):
    segmentation = child(model, 'Segmentation')
    scores = []
    for segment in children(segmentation, 'Segment'):
        child(segment, 'True')
        scores.append(score([element for element in segment if element.tag[len(NS):] in SCORERS][0], row))
    if segmentation.get('multipleModelMethod') == 'average':
        return np.mean([float(s) for s in scores])
    return max(sorted(set(scores)), key=scores.count)


SCORERS = {'NaiveBayesModel': naive_bayes, 'NearestNeighborModel': nearest_neighbors,
           'NeuralNetwork': neural_network, 'TreeModel': tree, 'MiningModel': mining}


def score(model, row):
    return SCORERS[model.tag[len(NS):]](model, normalized(model, row))


def main():
    root = ElementTree.parse(sys.argv[1]).getroot()
    models = [element for element in root if element.tag[len(NS):] in SCORERS]
    for text in sys.argv[2:]:
        row = dict(pair.split('=') for pair in text.split(','))
        print(text, score(models[0], row))


main()

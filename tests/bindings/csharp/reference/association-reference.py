#!/usr/bin/python3
"""The frequent itemsets and rules of TransformersExportsTest.cpp by brute
force: every subset of the items is counted over the baskets (support at
least 0.4), and every rule A -> c of a frequent itemset with confidence at
least 0.6 is listed with its support, confidence and lift."""
from itertools import combinations

baskets = [{'bread', 'milk'}, {'bread', 'beer', 'eggs'}, {'milk', 'beer', 'cola'},
           {'bread', 'milk', 'beer'}, {'bread', 'milk', 'cola'}]
items = sorted(set().union(*baskets))


def support(itemset):
    return sum(set(itemset) <= b for b in baskets) / len(baskets)


frequent = [s for k in range(1, len(items) + 1) for s in combinations(items, k) if support(s) >= 0.4]
for s in frequent:
    print('itemset', s, support(s))
for s in frequent:
    for c in s:
        a = tuple(i for i in s if i != c)
        if not a:
            continue
        confidence = support(s) / support(a)
        if confidence >= 0.6:
            print('rule', a, '->', c, support(s), repr(confidence), repr(confidence / support((c,))))

#!/usr/bin/python3
"""The rows that SQLite's own Python module gives for the SQL transformation
queries of SqlTransformerExportsTest.cpp, on the same tables."""
import sqlite3

db = sqlite3.connect(':memory:')
db.execute('CREATE TABLE a (id INTEGER, x REAL)')
db.executemany('INSERT INTO a VALUES (?, ?)', [(1, 1.5), (2, 2.5), (3, 3.5)])
db.execute('CREATE TABLE b (id INTEGER, name TEXT)')
db.executemany('INSERT INTO b VALUES (?, ?)', [(1, 'p'), (3, 'q')])
for query in ['SELECT a.id, x, name FROM a JOIN b ON a.id = b.id ORDER BY a.id',
              'SELECT a.id, name FROM a LEFT JOIN b ON a.id = b.id ORDER BY a.id DESC',
              'SELECT count(*) AS n, avg(x) AS mean, sum(x * x) AS squares FROM a']:
    print(query)
    for row in db.execute(query):
        print('  ', row)

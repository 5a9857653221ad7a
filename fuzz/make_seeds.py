#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora: flag strings, small content files, and stores made the way
the game makes them (with and without a write-ahead log). Usage: make_seeds.py ROOT OUT"""
import os, shutil, sqlite3, struct, sys, tempfile

root, out = sys.argv[1], sys.argv[2]

def folder(name):
    d = os.path.join(out, name)
    os.makedirs(d, exist_ok=True)
    return d

# Flags: the checked-in argument lists, NUL between arguments.
flags = folder("flags")
for name in os.listdir(os.path.join(root, "fuzz/seeds/flags")):
    with open(os.path.join(root, "fuzz/seeds/flags", name)) as f:
        args = [line.rstrip("\n") for line in f if line.strip()]
    with open(os.path.join(flags, name), "wb") as f:
        f.write(b"\0".join(a.encode() for a in args))

# Content: the smaller prefab and scene files, and the hand-made fixtures.
prefab = folder("prefab")
for dirpath, _, files in os.walk(os.path.join(root, "content")):
    for name in sorted(files):
        path = os.path.join(dirpath, name)
        if name.endswith(".json") and os.path.getsize(path) <= 16384:
            shutil.copy(path, os.path.join(prefab, os.path.relpath(path, root).replace("/", "_")))

# Stores: our header marks, our table, a few values; one left with its log, as a killed game leaves it.
store = folder("store")
with tempfile.TemporaryDirectory() as tmp:
    db = os.path.join(tmp, "p.db")
    c = sqlite3.connect(db, isolation_level=None)
    c.execute("PRAGMA journal_mode=WAL")
    c.execute("PRAGMA wal_autocheckpoint=0")
    c.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
    c.execute("PRAGMA application_id=1448366162")
    c.execute("PRAGMA user_version=1")
    c.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    main = open(db, "rb").read()
    for i, (k, v) in enumerate([("coins", 1250), ("name", "Zoë"), ("lang", 3)]):
        c.execute("INSERT OR REPLACE INTO prefs VALUES(?, ?)", (k, v))
    wal = open(db + "-wal", "rb").read()
    c.close()
    with open(os.path.join(store, "plain"), "wb") as f:
        f.write(b"\0" + main)
    with open(os.path.join(store, "with-log"), "wb") as f:
        f.write(b"\1" + struct.pack("<I", len(main)) + main + wal)

#!/usr/bin/env python3
"""Writes content/demo/railway.json: a straight three-lane railway strip with scenery for the demo scene.
Run it again after changing the numbers; the JSON is what the game loads."""
import json, os, random

random.seed(7)
LANES = [-5, 0, 5]
LENGTH = 240.0
START = -20.0


def box(name, pos, scale, color, mesh="box", rot=None):
    o = {"name": name, "position": [round(v, 3) for v in pos], "scale": [round(v, 3) for v in scale],
         "mesh": {"mesh": mesh, "color": color}}
    if rot:
        o["rotation"] = rot
    return o


objects = []
mid = START + LENGTH / 2
track = {"name": "Track", "children": []}
kids = track["children"]
kids.append(box("Ground", (0, -0.6, mid), (120, 1, LENGTH), "#7fae5a"))
kids.append(box("Ballast", (0, -0.05, mid), (16.5, 0.3, LENGTH), "#7d756b"))
for lane in LANES:
    z = START
    i = 0
    while z < START + LENGTH:
        kids.append(box(f"Sleeper{lane}_{i}", (lane, 0.12, z), (3.2, 0.16, 0.45), "#6b4a32"))
        z += 1.25
        i += 1
    for side in (-0.75, 0.75):
        kids.append(box(f"Rail{lane}{side}", (lane + side, 0.32, mid), (0.22, 0.26, LENGTH), "#8e99a6"))
# Side scenery: platforms, fences, lamps and blocks of houses in bright colours.
palette = ["#f2c14e", "#f78154", "#4d9de0", "#e15554", "#3bb273", "#7768ae", "#f4a3c1"]
for side in (-1, 1):
    kids.append(box(f"Platform{side}", (side * 10.5, 0.5, mid), (4, 1, LENGTH), "#d8d2c4"))
    kids.append(box(f"PlatformEdge{side}", (side * 8.6, 1.02, mid), (0.3, 0.05, LENGTH), "#f2d64b"))
    z = START
    n = 0
    while z < START + LENGTH:
        w = random.uniform(6, 10)
        h = random.uniform(5, 14)
        d = random.uniform(6, 10)
        x = side * (17 + w / 2 + random.uniform(0, 3))
        kids.append(box(f"House{side}_{n}", (x, h / 2, z + d / 2), (w, h, d), random.choice(palette), "bevelbox"))
        kids.append(box(f"Roof{side}_{n}", (x, h + 0.4, z + d / 2), (w + 0.6, 0.8, d + 0.6), "#5b5f66"))
        z += d + random.uniform(1, 4)
        n += 1
    for i in range(0, int(LENGTH / 12)):
        zz = START + i * 12
        kids.append(box(f"Lamp{side}_{i}", (side * 12, 2.5, zz), (0.15, 5, 0.15), "#3d4147", "cylinder"))
        kids.append(box(f"LampHead{side}_{i}", (side * 11.6, 5.0, zz), (0.9, 0.25, 0.4), "#fff3b0"))
    for i in range(0, int(LENGTH / 3)):
        zz = START + i * 3
        kids.append(box(f"Fence{side}_{i}", (side * 13.6, 0.8, zz), (0.12, 1.6, 0.12), "#e9e4d8"))
    kids.append(box(f"FenceRail{side}", (side * 13.6, 1.3, mid), (0.08, 0.1, LENGTH), "#e9e4d8"))
# A signal gantry and a parked train in the right lane further ahead, for scale.
kids.append(box("Gantry", (0, 7, 70), (18, 0.6, 0.6), "#40464f"))
for x in (-8.5, 8.5):
    kids.append(box(f"GantryLeg{x}", (x, 3.5, 70), (0.5, 7, 0.5), "#40464f"))
for i, x in enumerate(LANES):
    kids.append(box(f"Signal{i}", (x, 6.2, 70), (0.6, 1.0, 0.3), "#222222"))
    kids.append(box(f"SignalLamp{i}", (x, 6.3, 69.8), (0.3, 0.3, 0.1), "#3dff6e" if i != 2 else "#ff3d3d", "sphere"))
for car in range(3):
    z0 = 55 + car * 14.5
    kids.append(box(f"Car{car}", (5, 2.1, z0), (3.0, 3.4, 13.5), "#2e86de", "bevelbox"))
    kids.append(box(f"CarStripe{car}", (5, 2.5, z0), (3.05, 0.35, 13.6), "#ffd32a"))
    for w in range(4):
        kids.append(box(f"CarWindow{car}_{w}", (5, 3.0, z0 - 4.5 + w * 3), (3.1, 0.9, 1.6), "#bfe3ff"))
objects.append(track)
objects.append({"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "fields": {"color": "#fff4e0", "intensity": 1.1}}]})
objects.append({"name": "CamContent", "position": [0, 6.5, -10], "rotation": [18, 0, 0], "children": [
    {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "nearClip": 0.3, "farClip": 400}}]}]})
objects.append({"name": "Bend", "components": [{"type": "WorldBend", "fields": {"bendX": 0.0006, "bendY": -0.0009, "biasX": 10, "biasY": 10}}]})

objects.append({"name": "Music", "components": [{"type": "AudioSource", "fields": {
    "clip": {"asset": "music"}, "loop": True, "playOnAwake": True, "channel": 1, "volume": 0.7}}]})

scene = {"name": "DemoRailway", "objects": objects}
out = os.path.join(os.path.dirname(__file__), "..", "..", "content", "demo", "railway.json")
with open(out, "w") as f:
    json.dump(scene, f, indent=1)
print("wrote", os.path.normpath(out), sum(1 for _ in kids), "track pieces")

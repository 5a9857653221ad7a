#!/usr/bin/env python3
"""Writes the track's segment prefabs (content/terrains) and scene files (content/scenes).

The JSON it writes is what the game loads and what is committed; this script is only the quickest
way to keep a few hundred sleepers and rails consistent. Run it from anywhere:
    python3 tools/validate/make_track_content.py
It is deterministic: the same script writes the same files.
"""

import json
import math
import os
import random
import shutil

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TERRAINS = os.path.join(ROOT, "content", "terrains")
SCENES = os.path.join(ROOT, "content", "scenes")
CHARACTERS = os.path.join(ROOT, "content", "characters")

LANE = 5.0          # lane spacing; lane i sits at x = 5 * i
MOVING = -0.2       # a moving train's own speed: 10 units a second at game speed 1, the track's 36
SLEEPER_STEP = 2.0  # sleepers along a lane
PIECE = 10.0        # long parts are cut into pieces this long so the world bend curves them

TERRAIN, BARRIER, ITEM = "MCG-Terrain", "MCG-Barrier", "MCG-Item"


def r3(v):
    return [round(float(x), 3) for x in v]


def hexc(c):
    if isinstance(c, str):
        return c
    return "#" + "".join("%02x" % max(0, min(255, int(round(x * 255)))) for x in c)


def mesh(name, pos, scale, color, shape="box", rot=None, emissive=None, transparent=False, active=None,
         children=None):
    o = {"name": name, "position": r3(pos), "scale": r3(scale), "mesh": {"mesh": shape, "color": hexc(color)}}
    if rot:
        o["rotation"] = r3(rot)
    if emissive:
        o["mesh"]["emissive"] = hexc(emissive)
    if transparent:
        o["mesh"]["transparent"] = True
    if active is not None:
        o["active"] = active
    if children:
        o["children"] = children
    return o


def group(name, pos=(0, 0, 0), children=None, **kw):
    o = {"name": name, "position": r3(pos), "children": children or []}
    o.update(kw)
    return o


def solid(name, pos, size, layer, tag=None, rot=None):
    """A collider object with scale 1: what the runner's rays and contacts meet."""
    o = {"name": name, "position": r3(pos), "layer": layer, "collider": {"type": "box", "size": r3(size)}}
    if tag:
        o["tag"] = tag
    if rot:
        o["rotation"] = r3(rot)
    return o


def pieces(length):
    """Centres and lengths of the pieces a part of this length is cut into."""
    n = max(1, int(math.ceil(length / PIECE - 1e-6)))
    step = length / n
    return [(-length / 2 + step * (i + 0.5), step) for i in range(n)]


class Palette:
    def __init__(self, **kw):
        self.__dict__.update(kw)


# --------------------------------------------------------------------------------------------
# Track bed: ground collider, ballast, sleepers and rails for each lane


def lanes_for(count):
    return {3: [-1, 0, 1], 4: [-1, 0, 1, 2], 5: [-2, -1, 0, 1, 2]}[count]


def track_bed(p, length, lanes, skip=None):
    """The ground group: one walkable collider over every lane, the ballast, sleepers and rails."""
    xs = [LANE * l for l in lanes]
    left, right = min(xs) - LANE / 2 - 0.5, max(xs) + LANE / 2 + 0.5
    width, cx = right - left, (left + right) / 2
    kids = [solid("Bed", (cx, -0.5, 0), (width, 1.0, length), TERRAIN)]
    for z, l in pieces(length):
        kids.append(mesh("Ballast", (cx, -0.02, z), (width, 1, l), p.ballast, shape="plane"))
        kids.append(mesh("BallastSide", (cx, -0.45, z), (width + 0.6, 0.8, l), p.ballast_dark))
    for lane in lanes:
        x = LANE * lane
        if skip and lane in skip:
            continue
        n = int(length / SLEEPER_STEP)
        for i in range(n):
            z = -length / 2 + SLEEPER_STEP * (i + 0.5)
            kids.append(mesh("Sleeper", (x, 0.06, z), (2.6, 0.12, 0.45), p.sleeper))
        for side in (-0.72, 0.72):
            for z, l in pieces(length):
                kids.append(mesh("Rail", (x + side, 0.2, z), (0.12, 0.16, l), p.rail))
    return group("Track", children=kids)


def lane_marker(lanes, length):
    """Wide stretches: a flat box under the track whose x scale is its width in lanes."""
    width = {3: 15, 4: 20, 5: 25}[len(lanes)]
    # Centred on x = 0, where the runner's probe looks up, and end to end with its neighbours.
    return {"name": "LaneMarker", "position": r3((0, -3, 0)), "scale": r3((width, 0.2, 1)),
            "layer": TERRAIN, "collider": {"type": "box", "size": r3((1, 1, length))}}


# --------------------------------------------------------------------------------------------
# Obstacles, pickups and coins


def train(p, rng, name, lane, z, length, livery=None, speed=0.0):
    """A train in a lane; its root carries the contact collider and the train tag. A moving one
    (speed below 0) drives at the runner once it wakes, headlights blazing, and sounds its horn."""
    body, stripe = livery or rng.choice(p.liveries)
    if getattr(p, "wagons", False) and rng.random() < 0.6 and not speed:
        return freight_wagon(p, rng, name, lane, z, length)
    kids = [
        mesh("Body", (0, 2.25, 0), (3.1, 3.7, length), body, shape="bevelbox"),
        mesh("Stripe", (0, 2.9, 0), (3.16, 0.7, length - 1.5), stripe),
        mesh("Windows", (0, 3.55, 0), (3.18, 0.5, length - 3), p.window),
        mesh("Roof", (0, 4.18, 0), (2.5, 0.22, length - 0.6), p.roof),
        mesh("Front", (0, 2.4, -length / 2 - 0.05), (2.6, 1.2, 0.12), p.window),
        mesh("Lamp", (0.9, 1.1, -length / 2 - 0.08), (0.35, 0.25, 0.1), (1, 0.95, 0.7), emissive=(0.9, 0.85, 0.5)),
        mesh("Lamp", (-0.9, 1.1, -length / 2 - 0.08), (0.35, 0.25, 0.1), (1, 0.95, 0.7), emissive=(0.9, 0.85, 0.5)),
    ]
    for bz in (-length / 2 + 2.2, length / 2 - 2.2):
        kids.append(mesh("Bogie", (0, 0.45, bz), (2.4, 0.6, 3.0), (0.15, 0.15, 0.17)))
    if speed:
        kids += moving_train_lights(length)
    o = {"name": name, "tag": "GroundTrain", "layer": BARRIER, "position": r3((LANE * lane, 0, z)),
         "collider": {"type": "box", "center": [0, 2.25, 0], "size": r3((3.0, 3.7, length))}, "children": kids}
    o = obstacle(o, length, "back", [b for b, _ in p.liveries], ["Body"], speed=speed)
    if speed:
        fields = o["components"][0]["fields"]
        fields.update({"audioHorn": "whistle", "listLights": "Flashers", "distancePlay": 60})
    return o


def moving_train_lights(length):
    """What tells a train that is coming from one that stands: its headlights always on with their
    beams on the track ahead of it, and flashers that come on with its horn."""
    front = -length / 2
    white, glow = (1, 1, 0.92), (1, 1, 0.85)
    kids = [mesh("Headlight", (side * 0.9, 1.1, front - 0.1), (0.9, 0.7, 0.14), white, shape="sphere", emissive=glow)
            for side in (-1, 1)]
    kids.append(mesh("CabLight", (0, 3.9, front - 0.1), (0.8, 0.5, 0.14), white, shape="sphere", emissive=glow))
    kids.append(mesh("Nose", (0, 0.55, front - 0.08), (3.0, 0.5, 0.1), (1.0, 0.85, 0.1), emissive=(0.7, 0.55, 0.05)))
    kids.append(mesh("Beam", (0, 0.7, front - 4.0), (3.0, 8.0, 1.2), (1, 0.97, 0.8, 0.4), shape="cone",
                     rot=(90, 0, 0), transparent=True, emissive=(0.8, 0.78, 0.6)))
    red, red_glow = (1, 0.15, 0.1), (1, 0.1, 0.05)
    kids.append(group("Flashers", active=False, children=[
        mesh("Flasher", (side * 1.2, 4.3, front + 0.3), (0.45, 0.45, 0.45), red, shape="sphere", emissive=red_glow)
        for side in (-1, 1)]))
    return kids


def freight_wagon(p, rng, name, lane, z, length):
    """A flat wagon with containers; the same size and tag as a train, so it blocks the same."""
    kids = [mesh("Deck", (0, 1.0, 0), (3.0, 0.5, length), (0.25, 0.22, 0.2)),
            mesh("Frame", (0, 0.6, 0), (2.4, 0.4, length - 1), (0.15, 0.15, 0.17))]
    n = max(1, int(length // 6.5))
    box = (length - 0.5) / n
    for i in range(n):
        c = rng.choice(p.containers)
        cz = -length / 2 + 0.25 + box * (i + 0.5)
        kids.append(mesh("Container", (0, 2.6, cz), (2.9, 2.7, box - 0.4), c, shape="bevelbox"))
        kids.append(mesh("Ribs", (0, 2.6, cz), (2.96, 2.2, box - 1.0), [x * 0.8 for x in c]))
    for bz in (-length / 2 + 2.2, length / 2 - 2.2):
        kids.append(mesh("Bogie", (0, 0.45, bz), (2.4, 0.6, 3.0), (0.15, 0.15, 0.17)))
    return obstacle({"name": name, "tag": "GroundTrain", "layer": BARRIER, "position": r3((LANE * lane, 0, z)),
                     "collider": {"type": "box", "center": [0, 2.0, 0], "size": r3((3.0, 3.9, length))},
                     "children": kids}, length, "back")


def low_barrier(p, name, lane, z):
    """Jumped over: a striped board on two posts."""
    kids = [mesh("Post", (-1.6, 0.6, 0), (0.2, 1.2, 0.2), p.post), mesh("Post", (1.6, 0.6, 0), (0.2, 1.2, 0.2), p.post),
            mesh("Board", (0, 0.95, 0), (3.4, 0.5, 0.16), p.stripe_a),
            mesh("Stripe", (0, 0.95, -0.01), (1.1, 0.52, 0.17), p.stripe_b)]
    return obstacle({"name": name, "tag": "Barrier", "layer": BARRIER, "position": r3((LANE * lane, 0, z)),
                     "collider": {"type": "box", "center": [0, 0.6, 0], "size": [3.4, 1.2, 0.4]}, "children": kids},
                    0.4, "front")


def high_barrier(p, name, lane, z):
    """Rolled under: a high board between tall posts; only the board blocks."""
    kids = [mesh("Post", (-1.75, 1.7, 0), (0.22, 3.4, 0.22), p.post), mesh("Post", (1.75, 1.7, 0), (0.22, 3.4, 0.22), p.post),
            mesh("Board", (0, 2.75, 0), (3.5, 0.9, 0.18), p.stripe_a),
            mesh("Stripe", (-0.9, 2.75, -0.01), (0.8, 0.92, 0.19), p.stripe_b),
            mesh("Stripe", (0.9, 2.75, -0.01), (0.8, 0.92, 0.19), p.stripe_b),
            mesh("Light", (0, 3.35, -0.05), (0.3, 0.3, 0.1), (1, 0.2, 0.1), emissive=(0.8, 0.1, 0.05))]
    return obstacle({"name": name, "tag": "Barrier", "layer": BARRIER, "position": r3((LANE * lane, 0, z)),
                     "collider": {"type": "box", "center": [0, 2.6, 0], "size": [3.5, 1.6, 0.3]}, "children": kids},
                    0.3, "back")


def ramp(p, name, lane, z, length=8.0, height=4.1):
    """A ramp up to a train roof; it is ground, not an obstacle."""
    angle = math.degrees(math.atan2(height, length))
    slope = math.hypot(height, length)
    # Shown and left out like the obstacles, so that a ramp is not left leading to a roof that is not there.
    return group(name, (LANE * lane, 0, z), children=[
        mesh("Slope", (0, height / 2, 0), (3.0, height, length), p.ramp, shape="wedge"),
        solid("RampSurface", (0, height / 2 - 0.12, 0), (3.0, 0.25, slope), TERRAIN, rot=(-angle, 0, 0)),
    ], components=[{"type": "BarrierController", "fields": {"lengthBarrier": length}}])


def buoy(p, name, lane, z):
    """Floating marker on a water stretch: jumped over like a low barrier."""
    return obstacle({"name": name, "tag": "Barrier", "layer": BARRIER, "position": r3((LANE * lane, -2.2, z)),
            "collider": {"type": "box", "center": [0, 0.9, 0], "size": [3.0, 1.6, 1.2]},
            "children": [mesh("Float", (0, 0.5, 0), (3.0, 0.6, 1.0), p.stripe_a, shape="bevelbox"),
                         mesh("Mast", (0, 1.3, 0), (0.25, 1.4, 0.25), p.stripe_b, shape="cylinder"),
                         mesh("Top", (0, 2.1, 0), (0.5, 0.5, 0.5), (1, 0.3, 0.1), shape="sphere",
                              emissive=(0.6, 0.15, 0.05))]}, 1.2, "front")


COIN_GOLD, COIN_GLOW = (0.96, 0.75, 0.16), (0.23, 0.15, 0.0)


def coin(name, x, y, z):
    """One coin: a trigger the runner takes, a magnet pull that waits switched off, and its model."""
    return {"name": name, "position": r3((x, y, z)), "layer": ITEM,
            "collider": {"type": "sphere", "radius": 0.6, "isTrigger": True},
            "components": [{"type": "ItemInformation", "fields": {"typeItem": 0}},
                           {"type": "MoveToMagnet", "enabled": False}],
            "children": [mesh("Model", (0, 0, 0), (0.7, 0.1, 0.7), COIN_GOLD, shape="cylinder", rot=(90, 0, 0),
                              emissive=COIN_GLOW)]}


def coin_line(name, lane, z0, count, y=1.0, arc=0.0, step=2.2, high=False):
    """A coin group: its coins wait hidden until the group comes within reach, then pop in."""
    kids = []
    for i in range(count):
        t = (i / (count - 1)) if count > 1 else 0.5
        h = y + arc * math.sin(math.pi * t)
        kids.append(coin("Coin%d" % i, LANE * lane, h, z0 + step * i))
    fields = {"typeItem": 0}
    if high:
        fields["heightItem"] = True
    return group(name, children=kids,
                 components=[{"type": "ItemInformation", "fields": fields}, {"type": "CheckUsingDouble"}])


def _ring(color):
    return mesh("Halo", (0, -0.9, 0), (1.6, 1.6, 1.6), (1, 1, 1, 0.35), shape="torus", transparent=True)


def _glow(c):
    return [x * 0.5 for x in c]


# Each pickup's model, built around its own centre so that it reads at a glance while it spins.
def model_magnet():
    red, tip = (0.9, 0.12, 0.15), (0.85, 0.88, 0.92)
    return [mesh("ArmL", (-0.35, 0.1, 0), (0.25, 0.8, 0.25), red, emissive=_glow(red)),
            mesh("ArmR", (0.35, 0.1, 0), (0.25, 0.8, 0.25), red, emissive=_glow(red)),
            mesh("Bend", (0, -0.35, 0), (0.95, 0.25, 0.25), red, emissive=_glow(red)),
            mesh("TipL", (-0.35, 0.58, 0), (0.27, 0.2, 0.27), tip, emissive=(0.3, 0.3, 0.3)),
            mesh("TipR", (0.35, 0.58, 0), (0.27, 0.2, 0.27), tip, emissive=(0.3, 0.3, 0.3))]


def model_sneaker():
    green, white = (0.15, 0.8, 0.3), (0.95, 0.95, 0.95)
    return [mesh("Sole", (0, -0.3, 0.05), (0.5, 0.14, 1.0), white),
            mesh("Upper", (0, -0.05, -0.1), (0.48, 0.4, 0.7), green, shape="bevelbox", emissive=_glow(green)),
            mesh("Ankle", (0, 0.25, -0.3), (0.44, 0.35, 0.35), green, shape="bevelbox", emissive=_glow(green)),
            mesh("Wing", (0.3, 0.2, -0.3), (0.08, 0.3, 0.5), white, emissive=(0.4, 0.4, 0.4))]


def model_multiplier():
    gold = (1.0, 0.8, 0.1)
    return [mesh("Plate", (0, 0, 0), (1.0, 1.0, 0.2), (0.2, 0.15, 0.05), shape="bevelbox"),
            mesh("BarA", (0, 0, 0.12), (0.22, 0.95, 0.1), gold, rot=(0, 0, 45), emissive=_glow(gold)),
            mesh("BarB", (0, 0, 0.12), (0.22, 0.95, 0.1), gold, rot=(0, 0, -45), emissive=_glow(gold))]


def model_double():
    pink = (0.95, 0.25, 0.85)
    return [mesh("CoinA", (-0.2, 0.1, 0), (0.7, 0.1, 0.7), COIN_GOLD, shape="cylinder", rot=(90, 0, 0),
                 emissive=COIN_GLOW),
            mesh("CoinB", (0.2, -0.1, 0.1), (0.7, 0.1, 0.7), pink, shape="cylinder", rot=(90, 0, 0),
                 emissive=_glow(pink))]


def model_key():
    cyan = (0.3, 0.85, 0.95)
    return [mesh("Ring", (0, 0.4, 0), (0.55, 0.55, 0.55), cyan, shape="torus", rot=(90, 0, 0), emissive=_glow(cyan)),
            mesh("Shaft", (0, -0.15, 0), (0.14, 0.8, 0.14), cyan, emissive=_glow(cyan)),
            mesh("Tooth0", (0.14, -0.4, 0), (0.18, 0.1, 0.12), cyan, emissive=_glow(cyan)),
            mesh("Tooth1", (0.14, -0.22, 0), (0.14, 0.1, 0.12), cyan, emissive=_glow(cyan))]


def model_jetpack():
    blue, flame = (0.3, 0.5, 0.95), (1.0, 0.55, 0.1)
    return [mesh("TankL", (-0.22, 0.05, 0), (0.36, 0.8, 0.36), blue, shape="cylinder", emissive=_glow(blue)),
            mesh("TankR", (0.22, 0.05, 0), (0.36, 0.8, 0.36), blue, shape="cylinder", emissive=_glow(blue)),
            mesh("FlameL", (-0.22, -0.5, 0), (0.24, 0.3, 0.24), flame, shape="cone", rot=(180, 0, 0), emissive=flame),
            mesh("FlameR", (0.22, -0.5, 0), (0.24, 0.3, 0.24), flame, shape="cone", rot=(180, 0, 0), emissive=flame)]


def model_hoverboard():
    pink, stripe = (1.0, 0.4, 0.6), (1.0, 0.95, 0.3)
    return [mesh("Deck", (0, 0, 0), (0.5, 0.1, 1.3), pink, shape="bevelbox", rot=(20, 0, 0), emissive=_glow(pink)),
            mesh("Stripe", (0, 0.06, 0), (0.16, 0.04, 1.2), stripe, rot=(20, 0, 0), emissive=_glow(stripe))]


def model_box():
    purple, band = (0.55, 0.25, 0.85), (1.0, 0.8, 0.2)
    return [mesh("Box", (0, 0, 0), (0.8, 0.7, 0.8), purple, shape="bevelbox", emissive=_glow(purple)),
            mesh("Band", (0, 0, 0), (0.84, 0.16, 0.84), band, emissive=_glow(band)),
            mesh("Lock", (0, 0, 0.43), (0.16, 0.22, 0.06), band, emissive=band)]


def model_hoverbike():
    blue, pad = (0.12, 0.56, 1.0), (0.56, 0.97, 1.0)
    return [mesh("Body", (0, 0, 0), (0.45, 0.28, 1.2), blue, shape="bevelbox", emissive=_glow(blue)),
            mesh("Nose", (0, 0.05, 0.72), (0.45, 0.22, 0.32), blue, shape="wedge", rot=(0, 180, 0), emissive=_glow(blue)),
            mesh("Bar", (0, 0.45, 0.4), (0.05, 0.5, 0.05), (0.2, 0.2, 0.23), shape="cylinder", rot=(0, 0, 90)),
            mesh("Stem", (0, 0.28, 0.42), (0.07, 0.35, 0.07), (0.2, 0.2, 0.23), shape="cylinder"),
            mesh("Pad", (0, -0.2, 0), (0.5, 0.06, 1.0), pad, emissive=pad)]


def model_jetball():
    glass, gold = (0.5, 0.88, 1.0, 0.5), (1.0, 0.82, 0.25)
    return [mesh("Shell", (0, 0, 0), (1.1, 1.1, 1.1), glass, shape="sphere", transparent=True, emissive=(0.1, 0.35, 0.5)),
            mesh("Band", (0, 0, 0), (1.2, 0.16, 1.2), gold, shape="torus", emissive=_glow(gold)),
            mesh("Jet", (0, 0, -0.62), (0.22, 0.22, 0.3), (1.0, 0.55, 0.1), shape="cone", rot=(-90, 0, 0),
                 emissive=(1.0, 0.4, 0.0))]


def model_trampoline():
    # Big and bright: it sits low, behind the coins, and must read from far down the line.
    blue, mat, skirt = (0.1, 0.6, 1.0), (1.0, 0.78, 0.15), (0.95, 0.2, 0.2)
    legs = [mesh("Leg", (x, 0.25, z), (0.14, 0.5, 0.14), (0.19, 0.2, 0.23), shape="cylinder")
            for x in (-1.1, 1.1) for z in (-1.1, 1.1)]
    return [mesh("Skirt", (0, 0.62, 0), (2.7, 0.35, 2.7), skirt, shape="cylinder", emissive=_glow(skirt)),
            mesh("Frame", (0, 0.82, 0), (3.0, 0.5, 3.0), blue, shape="torus", emissive=_glow(blue)),
            mesh("Mat", (0, 0.83, 0), (2.5, 1, 2.5), mat, shape="plane", emissive=_glow(mat)),
            mesh("Spot", (0, 0.84, 0), (0.9, 1, 0.9), skirt, shape="plane", emissive=_glow(skirt))] + legs


def model_secret_box():
    gold, dark = (1.0, 0.78, 0.15), (0.35, 0.12, 0.45)
    return [mesh("Box", (0, 0, 0), (0.8, 0.8, 0.8), dark, shape="bevelbox", emissive=(0.15, 0.05, 0.2)),
            mesh("BandA", (0, 0, 0), (0.84, 0.84, 0.18), gold, emissive=_glow(gold)),
            mesh("BandB", (0, 0, 0), (0.18, 0.84, 0.84), gold, emissive=_glow(gold)),
            mesh("Spark", (0, 0.62, 0), (0.3, 0.3, 0.3), (1, 1, 0.8), shape="sphere", emissive=(1, 0.9, 0.5))]


def model_blue_arrow():
    blue, white = (0.15, 0.45, 1.0), (0.9, 0.95, 1.0)
    return [mesh("HeadA", (0, 0.25, 0), (0.9, 0.5, 0.25), blue, shape="wedge", rot=(0, 0, 0), emissive=_glow(blue)),
            mesh("HeadB", (0, -0.2, 0), (0.9, 0.5, 0.25), blue, shape="wedge", rot=(0, 0, 0), emissive=_glow(blue)),
            mesh("Edge", (0, 0.05, 0.14), (0.12, 0.9, 0.06), white, emissive=(0.5, 0.5, 0.5))]


def model_barrel():
    # Red with black and yellow bands: a thing to keep away from, unlike the bright power-ups.
    red, band, dark = (0.85, 0.12, 0.08), (1.0, 0.82, 0.1), (0.12, 0.12, 0.12)
    return [mesh("Drum", (0, 0, 0), (0.8, 1.0, 0.8), red, shape="cylinder", emissive=(0.2, 0.02, 0.0)),
            mesh("BandTop", (0, 0.3, 0), (0.84, 0.12, 0.84), band, shape="cylinder"),
            mesh("BandLow", (0, -0.3, 0), (0.84, 0.12, 0.84), dark, shape="cylinder"),
            mesh("Fuse", (0, 0.62, 0), (0.06, 0.25, 0.06), dark, shape="cylinder"),
            mesh("Spark", (0, 0.78, 0), (0.14, 0.14, 0.14), band, shape="sphere", emissive=(1.0, 0.7, 0.1))]


def powerup_object(name, kind, build, pos, path):
    """A pickup of one kind at pos; path is where the segment will hold it (its spinning model's ref)."""
    return {"name": name, "position": r3(pos), "layer": ITEM,
            "collider": {"type": "sphere", "radius": 0.8, "isTrigger": True},
            "components": [{"type": "ItemInformation",
                            "fields": {"typeItem": kind, "meshShow": {"ref": path + "/Model"}, "speedRotate": 90}}],
            "children": [group("Model", children=build(), scale=[1.35, 1.35, 1.35]), _ring(None)]}


def trampoline_object(name, pos, path):
    """A trampoline stands on the ground and stays there when jumped on; its pad is the trigger."""
    return {"name": name, "position": r3((pos[0], 0, pos[2])), "layer": ITEM,
            "collider": {"type": "box", "center": [0, 0.8, 0], "size": [2.2, 1.2, 2.2], "isTrigger": True},
            "components": [{"type": "ItemInformation", "fields": {"typeItem": 5}}],
            "children": [group("Model", children=model_trampoline())]}


# (name, item kind, model, share in percent): what a power-up spot on the track shows on one pass. The
# flights are more than a quarter of them, the magnet a quarter.
POWERUP_DRAW = [("Magnet", 3, model_magnet, 26), ("Sneakers", 2, model_sneaker, 10),
                ("Multiplier", 6, model_multiplier, 9), ("DoubleCoin", 21, model_double, 8),
                ("Jetpack", 4, model_jetpack, 10), ("Hoverbike", 11, model_hoverbike, 6),
                ("JetBall", 20, model_jetball, 6), ("Trampoline", 5, None, 6),
                ("Hoverboard", 7, model_hoverboard, 6), ("Key", 1, model_key, 6),
                ("MysteryBox", 10, model_box, 4), ("SecretBox", 29, model_secret_box, 3),
                ("BlueArrow", 28, model_blue_arrow, 4), ("Barrel", 22, model_barrel, 4)]


# The bonus road ends every power-up as it starts: only a magnet waits there.
BONUS_ROAD_DRAW = [("Magnet", 3, model_magnet, 100)]


def powerup_chain(name, lane, z, draw):
    """One spot's pickups, one shown per pass: each entry shows with its share of what the entries
    before it left, else hands the pass to the next one, a stand-by; the last always shows. The first
    is the segment's display object and carries the stand-bys for Seg to file (key "_standby")."""
    left = sum(share for _, _, _, share in draw)
    chain = []
    for i, (kind_name, kind, build, share) in enumerate(draw):
        where = "Displays" if i == 0 else "Insteads"
        obj_name = name + kind_name
        pos = (LANE * lane, 1.2, z)
        if kind == 5:
            o = trampoline_object(obj_name, pos, where + "/" + obj_name)
        else:
            o = powerup_object(obj_name, kind, build, pos, where + "/" + obj_name)
        if kind == 22:
            # A barrel stands still and wears no halo: nothing about it says "take me".
            o["components"][0]["fields"]["speedRotate"] = 0
            o["children"] = o["children"][:1]
        if i + 1 < len(draw):
            o["components"][0]["fields"]["percentShow"] = int(round(100.0 * share / left))
        left -= share
        chain.append((where, o))
    for (_, o), (where, nxt) in zip(chain, chain[1:]):
        o["components"][0]["fields"]["objectOther"] = [{"ref": where + "/" + nxt["name"]}]
    first = chain[0][1]
    first["_standby"] = [o for _, o in chain[1:]]
    return first


def file_standbys(displays):
    """The stand-bys that display objects carry, taken off them (they wait in the segment's Insteads)."""
    out = []
    for o in displays:
        out += o.pop("_standby", [])
    return out


def powerup(rng, name, lane, z, draw=POWERUP_DRAW):
    # The draw keeps the scenery's random sequence as it was.
    rng.choice(range(5))
    return powerup_chain(name, lane, z, draw)


def flight_lines():
    """The pooled coin groups and power-ups that flights lay high in the air, with their generator."""
    groups = [coin_line("Line%d" % i, 0, -2.2, 3, y=0, high=True) for i in range(24)]
    for g in groups:
        g["active"] = False
    items = []
    for i, (kind_name, kind, build) in enumerate([("Magnet", 3, model_magnet), ("Multiplier", 6, model_multiplier),
                                                 ("DoubleCoin", 21, model_double), ("Sneakers", 2, model_sneaker),
                                                 ("Key", 1, model_key), ("Jetpack", 4, model_jetpack),
                                                 ("Hoverbike", 11, model_hoverbike), ("JetBall", 20, model_jetball)]):
        o = powerup_object("%s%d" % (kind_name, i), kind, build, (0, 0, 0), "Items/%s%d" % (kind_name, i))
        o["components"][0]["fields"]["heightItem"] = True
        o["active"] = False
        items.append(o)
    # The lines run through the middle of the flying runner's body (flights top out at 20).
    fields = {"heighItems": 21,
              "listCoins": [{"ref": "Coins/" + g["name"]} for g in groups],
              "listItems": [{"ref": "Items/" + o["name"]} for o in items]}
    effects, pools = effect_pools()
    fields.update(pools)
    return {"name": "FlightLines", "components": [{"type": "HighItemsController", "fields": fields}],
            "children": [group("Coins", children=groups), group("Items", children=items), effects]}


def effect_pools():
    """The bursts the track's pickups share: a coin taken, a power-up taken, a barrel going off. Each
    pool holds a few copies, shown where the pickup was and hiding themselves when done."""
    def burst(name, parts, life, start, end):
        return {"name": name, "active": False, "children": parts,
                "components": [{"type": "EffectBurst",
                                "fields": {"lifeTime": life, "startScale": start, "endScale": end}}]}

    def sparks(color, glow, n, r, size):
        return [mesh("Spark", (r * math.cos(2 * math.pi * i / n), 0.15 * (i % 2), r * math.sin(2 * math.pi * i / n)),
                     (size, size, size), color, shape="sphere", emissive=glow) for i in range(n)]

    coin = lambda i: burst("EatCoin%d" % i, sparks((1, 0.9, 0.4), (0.9, 0.7, 0.1), 6, 0.5, 0.16), 0.25, 0.4, 1.3)
    item = lambda i: burst("EatItem%d" % i, [mesh("Ring", (0, 0, 0), (1.8, 0.25, 1.8), (0.7, 0.95, 1, 0.7), shape="torus",
                                                  transparent=True, emissive=(0.4, 0.8, 1.0))] +
                           sparks((1, 1, 1), (0.8, 0.9, 1.0), 8, 1.1, 0.22), 0.45, 0.3, 1.8)
    boom = lambda i: burst("Boom%d" % i, [mesh("Fire", (0, 0.8, 0), (2.2, 2.2, 2.2), (1, 0.5, 0.1, 0.75), shape="sphere",
                                              transparent=True, emissive=(1, 0.35, 0.0)),
                                         mesh("Smoke", (0, 1.6, 0), (1.6, 1.6, 1.6), (0.3, 0.3, 0.3, 0.6),
                                              shape="sphere", transparent=True)], 0.5, 0.4, 1.6)
    pools = {"listParEatCoins": [coin(i) for i in range(8)], "listParEatItems": [item(i) for i in range(3)],
             "listParBoom": [boom(i) for i in range(2)]}
    refs = {k: [{"ref": "Effects/" + o["name"]} for o in v] for k, v in pools.items()}
    return group("Effects", children=[o for v in pools.values() for o in v]), refs




# --------------------------------------------------------------------------------------------
# The day's mission tokens and challenge letters: placed in every normal segment, shown only while a
# mission or challenge is taken; their models come from DailyTokens by the record's token kind and
# by the letter a token carries.

# Token kinds in the order of the mission record's item index; the colours are the HUD panel's.
MISSION_COLORS = [(0.95, 0.35, 0.35), (0.35, 0.85, 0.45), (0.35, 0.6, 1.0), (0.85, 0.45, 0.95)]


def model_gem(c):
    return [mesh("Top", (0, 0.22, 0), (0.8, 0.45, 0.8), c, shape="cone", emissive=_glow(c)),
            mesh("Bottom", (0, -0.32, 0), (0.8, 0.65, 0.8), c, shape="cone", rot=(180, 0, 0), emissive=_glow(c))]


def model_clover(c):
    leaves = [mesh("Leaf", (0.28 * math.sin(math.radians(a)), 0.1 + 0.28 * math.cos(math.radians(a)), 0),
                   (0.46, 0.46, 0.22), c, shape="sphere", emissive=_glow(c)) for a in (0, 120, 240)]
    return leaves + [mesh("Stem", (0.06, -0.42, 0), (0.08, 0.4, 0.08), c, rot=(0, 0, 15), emissive=_glow(c))]


def model_drop(c):
    return [mesh("Bulb", (0, -0.15, 0), (0.6, 0.6, 0.6), c, shape="sphere", emissive=_glow(c)),
            mesh("Tip", (0, 0.33, 0), (0.5, 0.55, 0.5), c, shape="cone", emissive=_glow(c))]


def model_crown(c):
    kids = [mesh("Band", (0, -0.25, 0), (0.9, 0.3, 0.3), c, shape="bevelbox", emissive=_glow(c))]
    for x in (-0.32, 0, 0.32):
        kids.append(mesh("Point", (x, 0.12, 0), (0.26, 0.45 if x else 0.6, 0.26), c, shape="cone", emissive=_glow(c)))
    return kids


MISSION_MODELS = [model_gem, model_clover, model_drop, model_crown]

# Block capitals on a 2 x 4 grid, as strokes from point to point: bold bars read from afar.
LETTER_STROKES = {
    "A": [(0, 0, 1, 4), (1, 4, 2, 0), (0.5, 1.6, 1.5, 1.6)],
    "B": [(0, 0, 0, 4), (0, 4, 1.5, 4), (1.5, 4, 1.5, 2), (0, 2, 2, 2), (2, 2, 2, 0), (2, 0, 0, 0)],
    "C": [(0, 0, 0, 4), (0, 4, 2, 4), (0, 0, 2, 0)],
    "D": [(0, 0, 0, 4), (0, 4, 1.2, 4), (1.2, 4, 2, 3), (2, 3, 2, 1), (2, 1, 1.2, 0), (1.2, 0, 0, 0)],
    "E": [(0, 0, 0, 4), (0, 4, 2, 4), (0, 2, 1.5, 2), (0, 0, 2, 0)],
    "F": [(0, 0, 0, 4), (0, 4, 2, 4), (0, 2, 1.5, 2)],
    "G": [(0, 0, 0, 4), (0, 4, 2, 4), (0, 0, 2, 0), (2, 0, 2, 2), (1, 2, 2, 2)],
    "H": [(0, 0, 0, 4), (2, 0, 2, 4), (0, 2, 2, 2)],
    "I": [(1, 0, 1, 4), (0.3, 4, 1.7, 4), (0.3, 0, 1.7, 0)],
    "J": [(2, 4, 2, 0), (2, 0, 0, 0), (0, 0, 0, 1.5), (0.8, 4, 2, 4)],
    "K": [(0, 0, 0, 4), (0, 2, 2, 4), (0, 2, 2, 0)],
    "L": [(0, 0, 0, 4), (0, 0, 2, 0)],
    "M": [(0, 0, 0, 4), (2, 0, 2, 4), (0, 4, 1, 2), (1, 2, 2, 4)],
    "N": [(0, 0, 0, 4), (2, 0, 2, 4), (0, 4, 2, 0)],
    "O": [(0, 0, 0, 4), (2, 0, 2, 4), (0, 4, 2, 4), (0, 0, 2, 0)],
    "P": [(0, 0, 0, 4), (0, 4, 2, 4), (2, 4, 2, 2), (2, 2, 0, 2)],
    "Q": [(0, 0, 0, 4), (2, 0, 2, 4), (0, 4, 2, 4), (0, 0, 2, 0), (1.2, 0.9, 2.3, -0.4)],
    "R": [(0, 0, 0, 4), (0, 4, 2, 4), (2, 4, 2, 2), (2, 2, 0, 2), (0.8, 2, 2, 0)],
    "S": [(0, 4, 2, 4), (0, 4, 0, 2), (0, 2, 2, 2), (2, 2, 2, 0), (2, 0, 0, 0)],
    "T": [(0, 4, 2, 4), (1, 4, 1, 0)],
    "U": [(0, 4, 0, 0), (0, 0, 2, 0), (2, 0, 2, 4)],
    "V": [(0, 4, 1, 0), (1, 0, 2, 4)],
    "W": [(0, 4, 0.5, 0), (0.5, 0, 1, 2.2), (1, 2.2, 1.5, 0), (1.5, 0, 2, 4)],
    "X": [(0, 0, 2, 4), (0, 4, 2, 0)],
    "Y": [(0, 4, 1, 2), (2, 4, 1, 2), (1, 2, 1, 0)],
    "Z": [(0, 4, 2, 4), (2, 4, 0, 0), (0, 0, 2, 0)],
}
LETTER_UNIT, LETTER_BAR = 0.4, 0.26
# Blue, so that a letter never reads as one of the gold coins it lies beside.
LETTER_COLOR, LETTER_EDGE = (0.2, 0.5, 1.0), (0.08, 0.22, 0.55)


def model_letter(ch):
    """A letter standing up and facing the runner, centred on its origin."""
    kids = []
    for x0, y0, x1, y1 in LETTER_STROKES[ch]:
        # The runner looks along +z, so screen right is +x: the grid is not mirrored.
        ax, ay = (x0 - 1) * LETTER_UNIT, (y0 - 2) * LETTER_UNIT
        bx, by = (x1 - 1) * LETTER_UNIT, (y1 - 2) * LETTER_UNIT
        length = math.hypot(bx - ax, by - ay) + LETTER_BAR
        angle = math.degrees(math.atan2(by - ay, bx - ax))
        kids.append(mesh("Bar", ((ax + bx) / 2, (ay + by) / 2, 0), (length, LETTER_BAR, 0.22), LETTER_COLOR,
                         rot=(0, 0, angle), emissive=LETTER_EDGE))
    return kids


def daily_tokens():
    """The models the track's tokens copy: a mission entry per token kind, a letter entry per capital."""
    missions = [group("Token%d" % i, children=build(MISSION_COLORS[i]), scale=[1.3, 1.3, 1.3])
                for i, build in enumerate(MISSION_MODELS)]
    letters = [group(ch, children=model_letter(ch)) for ch in sorted(LETTER_STROKES)]
    return {"name": "DailyTokens",
            "children": [group("Missions", children=missions), group("Letters", children=letters)]}


def token_object(name, kind, pos):
    """A mission (13) or letter (14) token: its model is chosen as its segment is laid."""
    fields = {"typeItem": kind}
    if kind == 13:
        fields["speedRotate"] = 90
    return {"name": name, "position": r3(pos), "layer": ITEM,
            "collider": {"type": "sphere", "radius": 0.9, "isTrigger": True},
            "components": [{"type": "ItemInformation", "fields": fields}],
            "children": [group("Model"), _ring(None)]}


def _blocked(seg, x, z, margin=2.0):
    """An obstacle of the segment stands in this lane near z."""
    for o in seg.displays + seg.insteads:
        if not any(c["type"] == "BarrierController" for c in o.get("components", [])):
            continue
        ox, oz = o["position"][0], o["position"][2]
        col = o.get("collider")
        half = (col["size"][2] / 2) if col else next(c for c in o["components"] if c["type"] == "BarrierController")[
            "fields"]["lengthBarrier"] / 2
        if abs(ox - x) < LANE / 2 and abs(oz - z) < half + margin:
            return True
    return False


def place_daily_tokens(seg):
    """Beside the coin lines, where a runner who follows the coins passes: a mission token before each
    line, a letter token after the last; a spot an obstacle holds, or past the segment's ends, is left."""
    lines = [c for c in seg.coins if c["children"]]
    spots = []
    for line in lines:
        x, y, z = line["children"][0]["position"]
        spots.append((13, x, y, z - 2.6))
    if lines:
        x, y, z = lines[-1]["children"][-1]["position"]
        spots.append((14, x, y, z + 2.6))
    taken = []
    for kind, x, y, z in spots:
        if abs(z) > seg.length / 2 - 1.5 or _blocked(seg, x, z) or any(abs(x - tx) < 1 and abs(z - tz) < 3
                                                                      for tx, tz in taken):
            continue
        name = "%s%d" % ("MissionToken" if kind == 13 else "LetterToken", len(taken))
        seg.displays.append(token_object(name, kind, (x, y + 0.3, z)))
        taken.append((x, z))


# --------------------------------------------------------------------------------------------
# Obstacle behaviour: what the runner's contacts read, the track's sides and the ends of wide stretches

FALLING = {"front": 0, "back": 1, "backScene": 2, "policeCatch": 3}
BARRIER_KIND = {"normal": 0, "alwaysFall": 1, "neverFall": 2, "slowSpeed": 3}
WALL_HEIGHT = 8.0  # beyond any jump: a swipe past the edge meets it at every height


def barrier_info(falling="back", kind="normal", wall=None, support_skis=False):
    f = {"typeFalling": FALLING[falling], "typeBarrier": BARRIER_KIND[kind]}
    if wall == "left":
        f["isWallLeft"] = True
    elif wall == "right":
        f["isWallRight"] = True
    if support_skis:
        f["supportSkis"] = True
    return {"type": "BarrierInformation", "fields": f}


def obstacle(o, length, falling, liveries=None, livery_parts=(), speed=0.0, support_skis=False):
    """Makes an object an obstacle: shown or not per pass, counted when passed, solid to the runner."""
    fields = {"lengthBarrier": round(float(length), 3)}
    if speed:
        fields["speedMove"] = speed
    if liveries and livery_parts:
        fields["listLiveries"] = [hexc(c) for c in liveries]
        fields["listMaterials"] = list(livery_parts)  # names under the obstacle; made paths when laid
    o.setdefault("components", []).extend([{"type": "BarrierController", "fields": fields},
                                           barrier_info(falling, support_skis=support_skis)])
    return o


def track_walls(lanes, length, color):
    """Solid sides just beyond the outer lanes, under the fence line: a swipe past the edge bounces back."""
    xs = [LANE * l for l in lanes]
    kids = []
    for side, wall in ((-1, "left"), (1, "right")):
        inner = (min(xs) if side < 0 else max(xs)) + side * (LANE / 2 + 0.5)
        x = inner + side * 0.8
        o = solid("Side", (x, WALL_HEIGHT / 2, 0), (1.6, WALL_HEIGHT, length), BARRIER)
        o["components"] = [barrier_info("back", wall=wall, support_skis=True)]
        kids.append(o)
        for z, l in pieces(length):
            kids.append(mesh("Kerb", (x, 0.35, z), (1.6, 0.7, l), color))
    return group("Walls", children=kids)


def end_verges(p, lanes, length):
    """A wide stretch narrows after its end: its outer lanes stop at a buffer and a verge wall."""
    kids = []
    for lane in lanes:
        if -1 <= lane <= 1:
            continue
        z = length / 2 - 1.5
        o = solid("EndWall", (LANE * lane, WALL_HEIGHT / 2, z), (LANE, WALL_HEIGHT, 3.0), BARRIER)
        o["components"] = [barrier_info("back")]
        o["children"] = [mesh("Buffer", (0, 1.1 - WALL_HEIGHT / 2, -1.3), (3.0, 1.0, 0.5), p.stripe_a),
                         mesh("BufferStripe", (0, 1.1 - WALL_HEIGHT / 2, -1.56), (1.0, 1.02, 0.05), p.stripe_b),
                         mesh("Verge", (0, 1.6 - WALL_HEIGHT / 2, 0.3), (LANE, 3.2, 2.4), p.verge, shape="bevelbox"),
                         mesh("Hedge", (0, 3.8 - WALL_HEIGHT / 2, 0.3), (LANE, 1.2, 2.0), p.leaves[0],
                              shape="bevelbox")]
        kids.append(o)
    return group("EndVerges", children=kids)


def lay_obstacle_refs(group_name, objs):
    """Turns an obstacle's livery part names into paths from the segment root."""
    for o in objs:
        for c in o.get("components", []):
            f = c.get("fields", {})
            if c["type"] == "BarrierController" and "listMaterials" in f:
                f["listMaterials"] = [{"ref": "%s/%s/%s" % (group_name, o["name"], n)} for n in f["listMaterials"]]
            if c["type"] == "BarrierController" and isinstance(f.get("listLights"), str):
                f["listLights"] = {"ref": "%s/%s/%s" % (group_name, o["name"], f["listLights"])}

# --------------------------------------------------------------------------------------------
# Scenery along the sides


def building(p, rng, name, x, z, depth, side):
    w = rng.uniform(7, 11)
    h = rng.uniform(8, 22)
    color = rng.choice(p.buildings)
    kids = [mesh("Block", (0, h / 2, 0), (w, h, depth), color, shape="bevelbox"),
            mesh("Roof", (0, h + 0.3, 0), (w + 0.4, 0.6, depth + 0.4), p.roof)]
    floors = int(h // 3.2)
    face = -side * (w / 2 + 0.02)
    for f in range(1, floors):
        kids.append(mesh("Windows", (face, f * 3.2, 0), (0.06, 1.1, depth * 0.8), p.window_lit
                         if rng.random() < 0.25 else p.window))
    return group(name, (x + side * w / 2, 0, z), children=kids)


def fence(p, name, x, length):
    kids = []
    for z, l in pieces(length):
        kids.append(mesh("Rail", (0, 1.1, z), (0.08, 0.12, l), p.fence))
        kids.append(mesh("Rail", (0, 0.5, z), (0.08, 0.12, l), p.fence))
    n = int(length // 4)
    for i in range(n + 1):
        kids.append(mesh("Post", (0, 0.7, -length / 2 + 4 * i), (0.12, 1.4, 0.12), p.fence))
    return group(name, (x, 0, 0), children=kids)


def lamp_post(p, name, x, z, side):
    return group(name, (x, 0, z), children=[
        mesh("Pole", (0, 3, 0), (0.22, 6, 0.22), p.post, shape="cylinder"),
        mesh("Arm", (-side * 0.6, 5.9, 0), (1.4, 0.12, 0.16), p.post),
        mesh("Lamp", (-side * 1.2, 5.75, 0), (0.5, 0.18, 0.35), (1, 0.95, 0.8), emissive=(0.8, 0.75, 0.5))])


ASPECTS = {"red": ((1, 0.15, 0.1), (0.8, 0.1, 0.05)), "green": ((0.2, 1, 0.3), (0.1, 0.7, 0.2)),
           "yellow": ((1, 0.85, 0.1), (0.8, 0.6, 0.05))}


def signal(name, x, z, aspect):
    """A signal on its own mast beside the line."""
    c, e = ASPECTS[aspect]
    return group(name, (x, 0, z), children=[
        mesh("Mast", (0, 2.5, 0), (0.2, 5, 0.2), (0.2, 0.2, 0.22), shape="cylinder"),
        mesh("Head", (0, 5.2, 0), (0.6, 1.4, 0.4), (0.1, 0.1, 0.12), shape="bevelbox"),
        mesh("Aspect", (0, 5.5, -0.22), (0.3, 0.3, 0.06), c, shape="sphere", emissive=e)])


def signal_head(name, x, y, aspect):
    """A signal hanging from a gantry over its lane."""
    c, e = ASPECTS[aspect]
    return group(name, (x, y, 0), children=[
        mesh("Head", (0, 0, 0), (0.7, 1.5, 0.45), (0.1, 0.1, 0.12), shape="bevelbox"),
        mesh("Aspect", (0, 0.35, -0.25), (0.32, 0.32, 0.06), c, shape="sphere", emissive=e),
        mesh("Hood", (0, 0.6, -0.3), (0.5, 0.06, 0.25), (0.1, 0.1, 0.12))])


def tree(p, rng, name, x, z):
    h = rng.uniform(3, 5.5)
    return group(name, (x, 0, z), children=[
        mesh("Trunk", (0, h / 2, 0), (0.4, h, 0.4), p.trunk, shape="cylinder"),
        mesh("Crown", (0, h + 1.2, 0), (2.6, 3.2, 2.6), rng.choice(p.leaves), shape="cone")])


def palm(p, rng, name, x, z):
    h = rng.uniform(5, 7)
    kids = [mesh("Trunk", (0, h / 2, 0), (0.35, h, 0.35), p.trunk, shape="cylinder", rot=(0, 0, rng.uniform(-6, 6)))]
    for a in range(0, 360, 72):
        kids.append(mesh("Frond", (math.sin(math.radians(a)) * 1.2, h, math.cos(math.radians(a)) * 1.2),
                         (0.6, 0.12, 2.6), rng.choice(p.leaves), rot=(15, a, 0)))
    return group(name, (x, 0, z), children=kids)


def container_stack(p, rng, name, x, z, side):
    kids = []
    levels = rng.randint(1, 3)
    for lv in range(levels):
        c = rng.choice(p.containers)
        kids.append(mesh("Box", (0, 1.3 + 2.6 * lv, 0), (2.5, 2.5, 6.0), c, shape="bevelbox"))
        kids.append(mesh("Ribs", (-side * 1.27, 1.3 + 2.6 * lv, 0), (0.04, 2.1, 5.4), [x * 0.75 for x in c]))
    return group(name, (x, 0, z), children=kids)


def platform(p, name, x, length, side, canopy=True):
    """A station platform on one side; its edge faces the track."""
    kids = [solid("Floor", (0, 0.5, 0), (4, 1.0, length), TERRAIN)]
    for z, l in pieces(length):
        kids.append(mesh("Slab", (0, 0.5, z), (4, 1.0, l), p.platform))
        kids.append(mesh("Edge", (-side * 1.9, 1.02, z), (0.25, 0.05, l), (0.95, 0.85, 0.2)))
    if canopy:
        for i in range(int(length // 10)):
            z = -length / 2 + 5 + 10 * i
            kids.append(mesh("Column", (side * 1.2, 3, z), (0.25, 4, 0.25), p.post, shape="cylinder"))
        for z, l in pieces(length):
            kids.append(mesh("Canopy", (0, 5.1, z), (4.6, 0.25, l), p.canopy))
        kids.append(mesh("Sign", (side * 1.2, 3.6, 0), (0.1, 0.8, 3), (0.15, 0.3, 0.6),
                         emissive=(0.05, 0.1, 0.25)))
    return group(name, (x, 0, 0), children=kids)


def side_strip(p, name, x, width, length, color):
    kids = []
    for z, l in pieces(length):
        kids.append(mesh("Ground", (0, -0.05, z), (width, 1, l), color, shape="plane"))
    return group(name, (x, 0, 0), children=kids)


def scenery(p, rng, length, lanes, style, extra=None):
    """Both sides of the line: ground strips, fences, lamps, signals, buildings or props."""
    xs = [LANE * l for l in lanes]
    inner = {-1: min(xs) - LANE / 2 - 0.5, 1: max(xs) + LANE / 2 + 0.5}
    kids = []
    for side in (-1, 1):
        edge = inner[side]
        kids.append(side_strip(p, "Verge", edge + side * 18, 36, length, p.verge))
        if style in ("city", "freight", "seaside"):
            kids.append(fence(p, "Fence", edge + side * 1.5, length))
        n_lamps = int(length // 20)
        for i in range(n_lamps):
            kids.append(lamp_post(p, "Lamp", edge + side * 2.4, -length / 2 + 10 + 20 * i, side))
        if style in ("city", "freight") and rng.random() < 0.5:
            kids.append(signal("Signal", edge + side * 0.9, rng.uniform(-length / 2 + 3, length / 2 - 3),
                               rng.choice(["red", "green", "yellow"])))
        z = -length / 2 + rng.uniform(2, 5)
        while z < length / 2 - 6:
            depth = rng.uniform(8, 12)
            x = edge + side * rng.uniform(5, 9)
            if style == "city":
                kids.append(building(p, rng, "Building", x, z + depth / 2, depth, side))
            elif style == "freight":
                if rng.random() < 0.7:
                    kids.append(container_stack(p, rng, "Containers", x + side * 1.5, z + 3, side))
                    depth = 7
                else:
                    kids.append(building(p, rng, "Warehouse", x, z + depth / 2, depth, side))
            elif style == "seaside":
                if rng.random() < 0.6:
                    kids.append(palm(p, rng, "Palm", x, z + 2))
                    depth = rng.uniform(5, 8)
                else:
                    kids.append(beach_hut(p, rng, "Hut", x + side * 1.5, z + 2))
                    depth = 6
            elif style == "temple":
                kids.append(tree(p, rng, "Tree", x, z + 2))
                depth = rng.uniform(4, 7)
            z += depth + rng.uniform(1, 4)
    if extra:
        kids.extend(extra)
    return group("Sides", children=kids)


def beach_hut(p, rng, name, x, z):
    c = rng.choice(p.buildings)
    return group(name, (x, 0, z), children=[
        mesh("Walls", (0, 1.3, 0), (3, 2.6, 3), c, shape="bevelbox"),
        mesh("Roof", (0, 3.0, 0), (3.4, 1.0, 3.4), (0.95, 0.95, 0.92), shape="wedge", rot=(0, 90, 0)),
        mesh("Door", (0, 1.0, -1.52), (0.9, 1.8, 0.05), (0.25, 0.2, 0.2))])


# --------------------------------------------------------------------------------------------
# Segments


class Seg:
    """Collects one segment's groups and writes the prefab."""

    def __init__(self, code, length, lanes=3):
        self.code, self.length, self.lanes = code, length, lanes_for(lanes)
        self.displays, self.insteads = [], []
        self.coins, self.coins_instead = [], []
        self.parts = []
        self.info = {"codeTerrain": code, "lengthTerrain": length}
        # A crossroads turns everything but these under one part; they stay where they are.
        self.turning, self.fixed = False, []

    def prefab(self):
        self.insteads += file_standbys(self.displays)
        info = dict(self.info)
        base = "Junction/" if self.turning else ""
        info.update({"containDisplays": {"ref": base + "Displays"}, "containInsteads": {"ref": base + "Insteads"},
                     "coinDisplays": {"ref": base + "CoinDisplays"}, "coinInsteads": {"ref": base + "CoinInsteads"},
                     "objectTwoSide": {"ref": base + "Sides"}})
        if self.turning:
            info["objectRotate"] = {"ref": "Junction"}
        for i, c in enumerate(self.coins):
            c["name"] = "Line%d" % i
        for i, c in enumerate(self.coins_instead):
            c["name"] = "Line%d" % i
        for o in self.insteads:
            o["active"] = False
        lay_obstacle_refs(base + "Displays", self.displays)
        lay_obstacle_refs(base + "Insteads", self.insteads)
        children = self.parts + [
            group("Displays", children=self.displays),
            group("Insteads", children=self.insteads),
            group("CoinDisplays", children=[group("Lines", children=self.coins)]),
            group("CoinInsteads", children=[group("Lines", children=self.coins_instead)]),
        ]
        if self.turning:
            children = [group("Junction", children=children)] + self.fixed
        return {"name": "Seg_" + self.code, "components": [{"type": "TerrainInformation", "fields": info}],
                "children": children}


def standard(p, rng, code, length, style, lanes=3, extra_sides=None, skip_rails=None):
    s = Seg(code, length, lanes)
    s.parts.append(track_bed(p, length, s.lanes, skip_rails))
    if lanes > 3:
        s.parts.append(lane_marker(s.lanes, length))
    s.parts.append(scenery(p, rng, length, s.lanes, style, extra_sides))
    s.parts.append(track_walls(s.lanes, length, p.ballast_dark))
    if lanes > 3:
        s.parts.append(end_verges(p, s.lanes, length))
    return s


def seg_straight(p, rng, code, style):
    L = 40
    s = standard(p, rng, code, L, style)
    s.displays += [train(p, rng, "TrainLeft", -1, 2, 20), train(p, rng, "TrainRight", 1, -4, 15)]
    s.coins.append(coin_line("", 0, -14, 10))
    s.insteads.append(low_barrier(p, "BarrierMiddle", 0, 10))
    s.coins_instead.append(coin_line("", 0, 6, 5, arc=2.0))
    s.displays.append(powerup(rng, "PowerUp", 0, 14))
    return s


def seg_barriers(p, rng, code, style, mirror=False):
    L = 40
    s = standard(p, rng, code, L, style)
    m = -1 if mirror else 1
    s.displays += [low_barrier(p, "Low0", -1 * m, -10), high_barrier(p, "High0", 0, -10), low_barrier(p, "Low1", 1 * m, -10),
                   high_barrier(p, "High1", -1 * m, 6), low_barrier(p, "Low2", 0, 6)]
    s.coins.append(coin_line("", 1 * m, -4, 6))
    s.coins.append(coin_line("", 0, 2, 4, arc=2.2))
    s.insteads.append(high_barrier(p, "HighAlt", 1 * m, 6))
    s.coins_instead.append(coin_line("", -1 * m, 10, 4))
    return s


def seg_train_row(p, rng, code, style, mirror=False):
    L = 50
    s = standard(p, rng, code, L, style)
    m = -1 if mirror else 1
    s.displays += [ramp(p, "Ramp", 0, -13), train(p, rng, "TrainRoof", 0, 2, 22),
                   train(p, rng, "TrainSide", -1 * m, -6, 25)]
    s.coins.append(coin_line("", 0, -6, 8, y=5.2, step=2.5))
    s.coins.append(coin_line("", 1 * m, -16, 6))
    s.insteads.append(train(p, rng, "TrainAlt", -1 * m, 16, 12))
    s.coins_instead.append(coin_line("", 1 * m, 12, 4))
    return s


def seg_station(p, rng, code, style, lanes):
    L = 60
    xs = [LANE * l for l in lanes_for(lanes)]
    plats = [platform(p, "PlatformLeft", min(xs) - LANE / 2 - 2.5, L, -1),
             platform(p, "PlatformRight", max(xs) + LANE / 2 + 2.5, L, 1)]
    s = standard(p, rng, code, L, style, lanes, extra_sides=plats)
    wide = lanes_for(lanes)
    # Five lanes leave room for a train that comes in along the outer line.
    s.displays.append(train(p, rng, "TrainA", wide[0], 0, 25))
    s.displays += [train(p, rng, "TrainB", wide[-1], 16, 20, speed=MOVING) if lanes == 5 else
                   train(p, rng, "TrainB", wide[-1], 8, 20), low_barrier(p, "Low", wide[1], -16)]
    if lanes == 5:
        s.displays += [train(p, rng, "TrainC", 0, 10, 15), high_barrier(p, "High", 1, -4)]
    s.coins.append(coin_line("", wide[1], -8, 8))
    s.coins.append(coin_line("", wide[-2], 6, 6))
    s.insteads.append(train(p, rng, "TrainAlt", wide[-2], -12, 10))
    s.coins_instead.append(coin_line("", wide[0], -24, 5))
    s.displays.append(powerup(rng, "PowerUp", wide[-2], -18))
    return s


def seg_yard(p, rng, code, style):
    """Five lanes of sidings: trains in most of them, one way through that changes lane."""
    L = 60
    s = standard(p, rng, code, L, style, 5)
    s.displays += [train(p, rng, "T-2", -2, -5, 30), train(p, rng, "T1", 1, -10, 25), train(p, rng, "T2", 2, 8, 30),
                   train(p, rng, "T0", 0, 16, 20), low_barrier(p, "Low", -1, -18)]
    s.coins.append(coin_line("", -1, -12, 8))
    s.coins.append(coin_line("", 0, -20, 8))
    s.insteads.append(high_barrier(p, "HighAlt", -1, 10))
    s.coins_instead.append(coin_line("", -1, 14, 5))
    return s


def seg_tunnel(p, rng, code, style):
    L = 60
    s = standard(p, rng, code, L, style)
    wall = p.tunnel
    kids = []
    for side in (-1, 1):
        x = side * 8.5
        kids.append(solid("Wall", (x, 4, 0), (1.5, 8, L), TERRAIN))
        for z, l in pieces(L):
            kids.append(mesh("WallPart", (x, 4, z), (1.5, 8, l), wall))
    kids.append(solid("Roof", (0, 8.5, 0), (18.5, 1, L), TERRAIN))
    for z, l in pieces(L):
        kids.append(mesh("RoofPart", (0, 8.5, z), (18.5, 1, l), [min(1, c * 1.1) for c in wall]))
        kids.append(mesh("CeilingLight", (0, 7.98, z), (0.6, 0.04, l * 0.8), (1, 0.95, 0.8), emissive=(0.8, 0.75, 0.6)))
    for end in (-1, 1):
        zf = end * (L / 2 - 0.6)
        kids.append(mesh("Lintel", (0, 10, zf), (21, 3, 1.4), p.portal, shape="bevelbox"))
        for side in (-1, 1):
            kids.append(mesh("Pier", (side * 9.8, 5, zf), (1.8, 10, 1.6), p.portal, shape="bevelbox"))
        kids.append(mesh("Hill", (0, 13.5, end * (L / 4)), (30, 6, L / 2), p.verge, shape="bevelbox"))
    for i in range(int(L // 8)):
        z = -L / 2 + 4 + 8 * i
        for side in (-1, 1):
            kids.append(mesh("Light", (side * 7.7, 6.5, z), (0.1, 0.3, 1.2), (1, 0.85, 0.6), emissive=(0.9, 0.7, 0.4)))
    s.parts.append(group("Tunnel", children=kids))
    # A train comes down the left line through the tunnel: the rest of that line is left to it.
    s.displays += [train(p, rng, "Train", -1, 15, 20, speed=MOVING), low_barrier(p, "Low", 1, -12),
                   high_barrier(p, "High", 0, 14)]
    s.coins.append(coin_line("", 0, -20, 9))
    s.coins.append(coin_line("", 1, 0, 8))
    s.insteads.append(low_barrier(p, "LowAlt", 0, -4))
    s.coins_instead.append(coin_line("", 1, -24, 5))
    return s


def seg_bridge(p, rng, code, style):
    """A girder bridge over water: the deck is the track bed, water far below."""
    L = 50
    s = Seg(code, L)
    s.parts.append(track_bed(p, L, s.lanes))
    kids = []
    for z, l in pieces(L):
        kids.append(mesh("Water", (0, -8, z), (90, 1, l), p.water, shape="plane", transparent=True))
    for side in (-1, 1):
        x = side * 8.6
        for z, l in pieces(L):
            kids.append(mesh("Girder", (x, 3.2, z), (0.5, 0.5, l), p.girder))
            kids.append(mesh("Girder", (x, 0.5, z), (0.6, 1.0, l), p.girder))
        for i in range(int(L // 5) + 1):
            z = -L / 2 + 5 * i
            kids.append(mesh("Upright", (x, 1.85, z), (0.35, 3.2, 0.35), p.girder))
            if i < int(L // 5):
                kids.append(mesh("Brace", (x, 1.85, z + 2.5), (0.25, 0.25, 5.9), p.girder, rot=(-32 if i % 2 else 32, 0, 0)))
    for z in (-L / 2 + 6, L / 2 - 6):
        kids.append(mesh("Pier", (0, -5, z), (14, 8, 3), p.pier, shape="bevelbox"))
    s.parts.append(group("Bridge", children=kids))
    s.parts.append(group("Sides", children=[side_strip(p, "FarBank", side * 45, 30, L, p.verge) for side in (-1, 1)]))
    s.parts.append(track_walls(s.lanes, L, p.girder))
    if style == "seaside":
        s.displays += [low_barrier(p, "Low", 0, -8), train(p, rng, "Train", 1, 6, 20)]
    else:  # a train crosses the bridge towards the runner
        s.displays += [low_barrier(p, "Low", 0, -8), train(p, rng, "Train", 1, 16, 12, speed=MOVING)]
    s.coins.append(coin_line("", -1, -14, 10))
    s.insteads.append(high_barrier(p, "HighAlt", -1, 12))
    s.coins_instead.append(coin_line("", 0, 6, 5))
    return s


def water_ramp(p, name, lane, z):
    """A sloped float on the water: touched from a boat, it jumps the runner out of the water."""
    return {"name": name, "position": r3((LANE * lane, -2.4, z)), "layer": ITEM,
            "collider": {"type": "box", "size": r3((3.2, 1.6, 2.0)), "isTrigger": True},
            "components": [{"type": "ItemInformation", "fields": {"typeItem": 26}}],
            "children": [mesh("Slope", (0, 0.15, 0), (3.0, 0.6, 2.4), p.quay, shape="wedge"),
                         mesh("Stripe", (0, 0.47, 0.2), (3.0, 0.06, 0.5), (1.0, 0.85, 0.1), emissive=(0.4, 0.3, 0.0))]}


def seg_water(p, rng, code, style):
    """A water stretch: no rails, the runner takes to a boat on the surface."""
    L = 40
    s = Seg(code, L)
    s.info.update({"isWaterTerrain": True, "fakeFogWater": True, "highFogWater": -2.3, "supportMenu": False,
                   "objectWater": {"ref": "Sparkle"}})
    s.parts.append({"name": "Surface", "tag": "WaterSurface", "layer": TERRAIN, "position": [0, -3.0, 0],
                    "collider": {"type": "box", "size": r3((16, 1.0, L))}})
    kids = []
    for z, l in pieces(L):
        kids.append(mesh("Water", (0, -2.5, z), (60, 1, l), p.water, shape="plane", transparent=True))
        kids.append(mesh("Bottom", (0, -5, z), (60, 1, l), p.water_deep, shape="plane"))
    s.parts.append(group("Water", children=kids))
    sparkle = [mesh("Glint", (rng.uniform(-8, 8), -2.45, rng.uniform(-L / 2, L / 2)), (rng.uniform(1, 3), 1, 0.2),
                    (1, 1, 1, 0.5), shape="plane", transparent=True) for _ in range(12)]
    s.parts.append(group("Sparkle", children=sparkle))
    side = []
    for sd in (-1, 1):
        for z, l in pieces(L):
            side.append(mesh("Quay", (sd * 10, -1.2, z), (3, 2.6, l), p.quay))
        for i in range(int(L // 10)):
            side.append(mesh("Bollard", (sd * 9.2, 0.35, -L / 2 + 5 + 10 * i), (0.5, 0.7, 0.5), p.post, shape="cylinder"))
    s.parts.append(scenery(p, rng, L, [-1, 0, 1], style, side))
    s.parts.append(track_walls([-1, 0, 1], L, p.quay))
    # The buoys stand where a runner coming off the land has come down on the water: one that jumps
    # the first does it from the boat, not on its way down, which would carry it over the water.
    s.displays += [buoy(p, "BuoyLeft", -1, 0), buoy(p, "BuoyRight", 1, 6)]
    # The way out of the water: a ramp in every lane near the end throws the boat up and onto the
    # land that may follow (a water stretch that follows lands it back on the water).
    s.displays += [water_ramp(p, "WaterRamp%d" % (lane + 1), lane, L / 2 - 6) for lane in (-1, 0, 1)]
    s.coins.append(coin_line("", 0, -16, 8, y=-1.2))
    s.coins.append(coin_line("", -1, 3, 5, y=-1.2))
    s.insteads.append(buoy(p, "BuoyAlt", 0, 10))
    s.coins_instead.append(coin_line("", 1, -14, 5, y=-1.2))
    return s


def seg_signals(p, rng, code, style):
    L = 40
    gantry = []
    for side in (-1, 1):
        gantry.append(mesh("Leg", (side * 8.3, 3.6, 0), (0.4, 7.2, 0.4), p.girder))
    gantry.append(mesh("Beam", (0, 7.1, 0), (17, 0.5, 0.5), p.girder))
    for lane in (-1, 0, 1):
        gantry.append(signal_head("Signal", LANE * lane, 6.1, rng.choice(["red", "green", "yellow"])))
    s = standard(p, rng, code, L, style, extra_sides=[group("Gantry", (0, 0, 0), children=gantry)])
    s.displays += [high_barrier(p, "High", -1, -10), low_barrier(p, "Low", 1, -10), train(p, rng, "Train", 0, 10, 15)]
    s.coins.append(coin_line("", 0, -16, 5))
    s.coins.append(coin_line("", 1, -4, 8))
    s.insteads.append(low_barrier(p, "LowAlt", -1, 8))
    s.coins_instead.append(coin_line("", -1, -4, 6))
    return s


def seg_mixed(p, rng, code, style, mirror=False):
    L = 45
    s = standard(p, rng, code, L, style)
    m = -1 if mirror else 1
    s.displays += [train(p, rng, "Train", -1 * m, -6, 20), low_barrier(p, "Low", 0, -12), high_barrier(p, "High", 1 * m, 2),
                   low_barrier(p, "Low2", 0, 12)]
    s.coins.append(coin_line("", 0, -6, 7, arc=0))
    s.coins.append(coin_line("", 1 * m, 8, 5))
    s.insteads.append(train(p, rng, "TrainAlt", 1 * m, 14, 10))
    s.coins_instead.append(coin_line("", -1 * m, 10, 4))
    s.displays.append(powerup(rng, "PowerUp", -1 * m, 12))
    return s


def seg_platform(p, rng, code, style):
    L = 40
    plats = [platform(p, "PlatformLeft", -10, L, -1), platform(p, "PlatformRight", 10, L, 1)]
    s = standard(p, rng, code, L, style, extra_sides=plats)
    s.displays += [train(p, rng, "Train", 0, 0, 20), low_barrier(p, "Low", -1, 6)]
    s.coins.append(coin_line("", 1, -14, 12))
    s.insteads.append(high_barrier(p, "HighAlt", 1, 8))
    s.coins_instead.append(coin_line("", -1, -14, 6))
    return s


def seg_crossing(p, rng, code, style):
    """A level crossing: a road across the line, its gates up, warning lights on."""
    L = 40
    road = [mesh("Road", (0, 0.01, 0), (60, 1, 6), p.road, shape="plane"),
            mesh("Line", (0, 0.03, -2.6), (60, 1, 0.2), (0.95, 0.95, 0.9), shape="plane"),
            mesh("Line", (0, 0.03, 2.6), (60, 1, 0.2), (0.95, 0.95, 0.9), shape="plane")]
    for side in (-1, 1):
        road += [mesh("GatePost", (side * 9, 1.2, side * 3.5), (0.4, 2.4, 0.4), p.post),
                 mesh("GateArm", (side * 9, 2.4, side * 3.5), (0.25, 4.5, 0.25), p.stripe_a, rot=(0, 0, side * 10)),
                 mesh("Warning", (side * 9, 2.8, side * 3.5 - 0.3), (0.35, 0.35, 0.1), (1, 0.1, 0.1), shape="sphere",
                      emissive=(0.9, 0.05, 0.05))]
    s = standard(p, rng, code, L, style, extra_sides=[group("Crossing", children=road)])
    s.displays += [high_barrier(p, "High", 0, -8), low_barrier(p, "Low", -1, -8), train(p, rng, "Train", 1, 8, 18)]
    s.coins.append(coin_line("", -1, 0, 8))
    s.coins.append(coin_line("", 0, -16, 4))
    s.insteads.append(low_barrier(p, "LowAlt", 0, 12))
    s.coins_instead.append(coin_line("", 0, 4, 6))
    return s


# --------------------------------------------------------------------------------------------
# Crossroads: a side line crosses the line; a swipe on the crossing turns the track into it


CROSS_HALF = LANE + LANE / 2 + 0.5  # half the side line's width, the line's own: the crossing is square


def cross_walls(length, half, color):
    """Side walls of the line before and after the crossing and of both side lines, open at the crossing."""
    kids = []
    reach = length / 2 - half

    def wall(name, pos, size, side_of_line):
        o = solid(name, pos, size, BARRIER)
        o["components"] = [barrier_info("back", wall=side_of_line, support_skis=True)]
        kids.append(o)
        kids.append(mesh("Kerb", (pos[0], 0.35, pos[2]), (size[0], 0.7, size[2]), color))

    for end in (-1, 1):  # before and after the crossing
        for side, name in ((-1, "left"), (1, "right")):
            wall("Side", (side * (half + 0.8), WALL_HEIGHT / 2, end * (half + reach / 2)), (1.6, WALL_HEIGHT, reach),
                 name)
    for arm in (-1, 1):  # the side lines; which of their walls is on the left once the track turns into them
        for z_side in (-1, 1):
            name = ("right" if z_side > 0 else "left") if arm < 0 else ("left" if z_side > 0 else "right")
            wall("SideLine", (arm * (half + reach / 2), WALL_HEIGHT / 2, z_side * (half + 0.8)),
                 (reach, WALL_HEIGHT, 1.6), name)
    return group("Walls", children=kids)


def side_lines(p, length, half):
    """The side line's ground, sleepers and rails, across the crossing and out to the segment's edge."""
    reach = length / 2 - half
    kids = []
    for arm in (-1, 1):
        cx = arm * (half + reach / 2)
        kids.append(solid("SideBed", (cx, -0.5, 0), (reach, 1.0, 2 * half), TERRAIN))
        for x, l in pieces(reach):
            kids.append(mesh("Ballast", (cx + x, -0.02, 0), (l, 1, 2 * half), p.ballast, shape="plane"))
            kids.append(mesh("BallastSide", (cx + x, -0.45, 0), (l, 0.8, 2 * half + 0.6), p.ballast_dark))
    for lane in (-1, 0, 1):
        z = LANE * lane
        n = int(length / SLEEPER_STEP)
        for i in range(n):
            x = -length / 2 + SLEEPER_STEP * (i + 0.5)
            if abs(x) > half:  # the crossing keeps the line's own sleepers
                kids.append(mesh("Sleeper", (x, 0.06, z), (0.45, 0.12, 2.6), p.sleeper))
        for side in (-0.72, 0.72):
            for x, l in pieces(length):
                kids.append(mesh("Rail", (x, 0.2, z + side), (l, 0.16, 0.12), p.rail))
    return group("SideLines", children=kids)


def turn_signs(p, half):
    """What tells a runner at a glance that the line can be left here: arrows over the line before
    the crossing, yellow stop lines where the side lines open, and a lit post at each corner."""
    amber, glow = (1.0, 0.8, 0.1), (0.8, 0.55, 0.05)
    z = -half - 4
    kids = [mesh("Leg", (side * 8.6, 3.8, z), (0.4, 7.6, 0.4), p.girder) for side in (-1, 1)]
    kids.append(mesh("Beam", (0, 7.3, z), (17.6, 0.5, 0.5), p.girder))
    for side in (-1, 1):
        # Each arrow points out to its own side: the head at the outer end, the tip towards the side line.
        board = [mesh("Board", (0, 0, 0), (4.6, 1.8, 0.2), (0.1, 0.22, 0.45), shape="bevelbox"),
                 mesh("Shaft", (-side * 0.4, 0, -0.14), (2.4, 0.45, 0.08), amber, emissive=glow),
                 mesh("Head", (side * 1.2, 0, -0.14), (1.2, 1.1, 0.08), amber, shape="cone",
                      rot=(0, 0, -90 * side), emissive=glow)]
        kids.append(group("Arrow", (side * LANE, 6.1, z), children=board))
    for arm in (-1, 1):
        kids.append(mesh("StopLine", (arm * (half - 0.3), 0.04, 0), (0.5, 1, 2 * half - 1), amber, shape="plane",
                         emissive=glow))
        for z_side in (-1, 1):
            post = (arm * (half + 1.6), 0, z_side * (half + 1.6))
            kids.append(group("CornerLamp", post, children=[
                mesh("Pole", (0, 2, 0), (0.3, 4, 0.3), p.post, shape="cylinder"),
                mesh("Light", (0, 4.2, 0), (0.6, 0.6, 0.6), amber, shape="sphere", emissive=glow)]))
    return group("TurnSigns", children=kids)


def cross_sides(p, rng, length, half, style):
    """The four corners between the lines: ground and what the scene puts beside its line."""
    kids = []
    edge = half + 1.6
    span = length / 2 - edge
    for xs in (-1, 1):
        for zs in (-1, 1):
            c = (xs * (edge + span / 2), zs * (edge + span / 2))
            kids.append(mesh("Ground", (c[0], -0.05, c[1]), (span, 1, span), p.verge, shape="plane"))
            x, z = xs * (edge + rng.uniform(5, 8)), zs * (edge + rng.uniform(5, 8))
            if style == "city":
                kids.append(building(p, rng, "Building", x, z, rng.uniform(7, 10), xs))
            elif style == "freight":
                kids.append(container_stack(p, rng, "Containers", x, z, xs))
            else:
                kids.append(palm(p, rng, "Palm", x, z))
    # Beyond the segment's square the ground goes on, so the side lines do not end in the void.
    for xs in (-1, 1):
        kids.append(side_strip(p, "Verge", xs * (length / 2 + 18), 36, length, p.verge))
    return group("Sides", children=kids)


def arm_coins(name, arm, half, length, count=6):
    """A coin line down the middle of a side line: what a turn pays."""
    step = (length / 2 - half - 3) / (count - 1)
    kids = [coin("Coin%d" % i, arm * (half + 2 + step * i), 1.0, 0) for i in range(count)]
    return group(name, children=kids,
                 components=[{"type": "ItemInformation", "fields": {"typeItem": 0}}, {"type": "CheckUsingDouble"}])


def turn_probe(name, arm, length, half):
    """Where a sideways swipe on the crossing finds the side line: a solid at the side line's far end,
    beside the crossing only. It stays put while the rest turns, and a turned crossing is not open."""
    return dict(solid(name, (arm * (length / 2 - 1), 3, 0), (2, 8, 2 * half), TERRAIN),
                components=[{"type": "Crossroads"}])


def seg_crossroads(p, rng, code, style):
    """The line crosses a side line. A runner who swipes on the crossing turns into the side line and
    runs on down it; one who does not runs straight on, where a train stands in the middle."""
    L, half = 50, CROSS_HALF
    s = Seg(code, L)
    s.turning = True
    s.info["supportMenu"] = False
    s.parts += [track_bed(p, L, s.lanes), side_lines(p, L, half), cross_sides(p, rng, L, half, style),
                cross_walls(L, half, p.ballast_dark), turn_signs(p, half)]
    s.displays += [train(p, rng, "TrainAhead", 0, half + 8, 14), low_barrier(p, "LowAhead", -1, half + 6)]
    s.coins.append(coin_line("", 0, -L / 2 + 3, 5))
    s.coins += [arm_coins("", arm, half, L) for arm in (-1, 1)]
    s.coins.append(coin_line("", 1, half + 3, 5))
    s.insteads.append(low_barrier(p, "LowAlt", 1, L / 2 - 4))
    s.coins_instead.append(coin_line("", -1, -L / 2 + 3, 4))
    s.fixed += [turn_probe("TurnLeft", -1, L, half), turn_probe("TurnRight", 1, L, half)]
    return s


# --------------------------------------------------------------------------------------------
# Bonus road and temple segments


def seg_bonus(p, rng, code, kind):
    L = 40
    s = Seg(code, L)
    kids = [solid("Deck", (0, -0.5, 0), (16, 1, L), TERRAIN)]
    for z, l in pieces(L):
        kids.append(mesh("Road", (0, -0.02, z), (16, 1, l), p.road, shape="plane", emissive=p.road_glow))
        kids.append(mesh("Under", (0, -0.6, z), (16.4, 1.0, l), p.under))
        for side in (-1, 1):
            kids.append(mesh("Edge", (side * 8, 0.25, z), (0.5, 0.5, l), p.edge, emissive=p.edge_glow))
    for lane in (-1, 1):
        for z, l in pieces(L):
            kids.append(mesh("LaneLine", (LANE * lane / 2 * 1.0 + lane * 0.0, 0.01, z), (0.25, 1, l * 0.6),
                             (1, 1, 1, 0.7), shape="plane", transparent=True))
    s.parts.append(group("Road", children=kids))
    clouds = []
    for _ in range(8):
        side = rng.choice((-1, 1))
        clouds.append(mesh("Cloud", (side * rng.uniform(14, 40), rng.uniform(-14, -4), rng.uniform(-L / 2, L / 2)),
                           (rng.uniform(6, 12), rng.uniform(2.5, 4), rng.uniform(6, 12)), (1, 1, 1, 0.85),
                           shape="sphere", transparent=True))
    s.parts.append(group("Sides", children=clouds))
    if kind == "start":
        s.coins.append(coin_line("", 0, -16, 14))
    elif kind == "lanes":
        for lane in (-1, 0, 1):
            s.coins.append(coin_line("", lane, -18, 15, step=2.5))
    elif kind == "zigzag":
        for i, lane in enumerate((-1, 0, 1, 0)):
            s.coins.append(coin_line("", lane, -18 + 10 * i, 4))
    elif kind == "arches":
        for i, lane in enumerate((0, -1, 1)):
            s.coins.append(coin_line("", lane, -16 + 12 * i, 6, arc=3.0))
            s.displays.append(group("Arch%d" % i, (LANE * lane, 0, -10 + 12 * i), children=[
                mesh("Hoop", (0, 3, 0), (6, 6, 6), p.edge, shape="torus", rot=(90, 0, 0), emissive=p.edge_glow)]))
    elif kind == "rings":
        for lane in (-1, 1):
            s.coins.append(coin_line("", lane, -18, 8, step=4.5))
        s.displays.append(powerup(rng, "PowerUp", 0, 0, BONUS_ROAD_DRAW))
    elif kind == "end":
        s.coins.append(coin_line("", 0, -18, 6))
        s.displays.append(group("Goal", (0, 0, 12), children=[
            mesh("Gate", (0, 4, 0), (18, 8, 1), p.edge, shape="torus", rot=(90, 0, 0), emissive=p.edge_glow)]))
    s.insteads.append(coin_line("HighLine", 0, 8, 5, y=3))
    s.coins_instead.append(coin_line("", 0, 10, 4))
    return s


def seg_temple(p, rng, code, kind):
    L = 40
    s = Seg(code, L)
    kids = [solid("Path", (0, -0.5, 0), (15, 1, L), TERRAIN)]
    for z, l in pieces(L):
        kids.append(mesh("Stones", (0, -0.02, z), (15, 1, l), p.stone, shape="plane"))
        kids.append(mesh("Base", (0, -1.5, z), (15.4, 3, l), p.stone_dark))
        for side in (-1, 1):
            kids.append(mesh("Kerb", (side * 7.6, 0.3, z), (0.6, 0.6, l), p.kerb))
    for i in range(int(L // 2.5)):
        z = -L / 2 + 1.25 + 2.5 * i
        kids.append(mesh("Joint", (0, 0.005, z), (14.8, 1, 0.12), p.stone_dark, shape="plane"))
    s.parts.append(group("Path", children=kids))
    extra = []
    for i in range(int(L // 10)):
        z = -L / 2 + 5 + 10 * i
        for side in (-1, 1):
            extra.append(mesh("Pillar", (side * 9.5, 3.5, z), (1.4, 7, 1.4), p.pillar, shape="bevelbox"))
            extra.append(mesh("Torch", (side * 8.6, 4.2, z), (0.3, 0.5, 0.3), (1, 0.6, 0.2), shape="cone",
                              emissive=(1, 0.45, 0.1)))
    s.parts.append(scenery(p, rng, L, [-1, 0, 1], "temple", extra))
    s.parts.append(track_walls([-1, 0, 1], L, p.kerb))
    if kind == "gate":
        s.displays += [low_barrier(p, "Root", 0, 6)]
        s.coins.append(coin_line("", 0, -16, 6))
    elif kind == "pillars":
        s.displays += [high_barrier(p, "Beam", -1, -6), low_barrier(p, "Log", 1, 4)]
        s.coins.append(coin_line("", 0, -16, 12))
    elif kind == "torches":
        s.displays += [low_barrier(p, "Log", -1, -8), low_barrier(p, "Log2", 0, 8)]
        s.coins.append(coin_line("", 1, -16, 12))
    elif kind == "steps":
        s.displays += [high_barrier(p, "Beam", 0, 0)]
        s.coins.append(coin_line("", -1, -12, 6))
        s.coins.append(coin_line("", 1, 4, 6))
    elif kind == "span":
        s.displays += [low_barrier(p, "Log", 0, -6), high_barrier(p, "Beam", 1, 10)]
        s.coins.append(coin_line("", -1, -16, 12))
    elif kind == "chest":
        s.displays.append(group("Chest", (0, 0, 10), children=[
            mesh("Box", (0, 0.6, 0), (2.4, 1.2, 1.6), p.chest, shape="bevelbox"),
            mesh("Lid", (0, 1.4, 0), (2.5, 0.5, 1.7), [c * 0.85 for c in p.chest], shape="bevelbox"),
            mesh("Lock", (0, 1.0, -0.82), (0.35, 0.45, 0.08), (1, 0.85, 0.2), emissive=(0.6, 0.45, 0.05)),
            {"name": "Trigger", "layer": ITEM, "position": [0, 1, 0],
             "collider": {"type": "box", "size": [3, 2, 2], "isTrigger": True}}]))
        s.coins.append(coin_line("", 0, -16, 8))
        s.info["supportMenu"] = False
    s.insteads.append(low_barrier(p, "LogAlt", -1, 14))
    s.coins_instead.append(coin_line("", 0, 12, 4))
    return s


# --------------------------------------------------------------------------------------------
# Scenes


def base_palette(**kw):
    d = dict(rail=(0.72, 0.74, 0.78), window=(0.16, 0.2, 0.28), window_lit=(1, 0.9, 0.6), roof=(0.3, 0.3, 0.33),
             post=(0.35, 0.37, 0.4), stripe_a=(0.9, 0.15, 0.12), stripe_b=(0.97, 0.97, 0.95), ramp=(0.55, 0.5, 0.45),
             fence=(0.25, 0.45, 0.3), trunk=(0.45, 0.32, 0.2), leaves=[(0.25, 0.55, 0.25), (0.3, 0.62, 0.28)],
             platform=(0.72, 0.7, 0.66), canopy=(0.35, 0.45, 0.55), girder=(0.45, 0.2, 0.15), pier=(0.55, 0.53, 0.5),
             water=(0.12, 0.45, 0.7, 0.82), water_deep=(0.05, 0.2, 0.35), quay=(0.5, 0.5, 0.48),
             tunnel=(0.68, 0.66, 0.62), portal=(0.62, 0.57, 0.52), road=(0.25, 0.25, 0.27))
    d.update(kw)
    return Palette(**d)


CITY = base_palette(
    ballast=(0.56, 0.54, 0.52), ballast_dark=(0.4, 0.39, 0.38), sleeper=(0.38, 0.28, 0.2), verge=(0.5, 0.52, 0.5),
    buildings=[(0.86, 0.56, 0.45), (0.9, 0.82, 0.62), (0.56, 0.66, 0.82), (0.78, 0.78, 0.8), (0.95, 0.7, 0.5),
               (0.6, 0.76, 0.66)],
    liveries=[((0.86, 0.16, 0.16), (0.97, 0.97, 0.97)), ((0.16, 0.45, 0.82), (0.97, 0.85, 0.2)),
              ((0.96, 0.78, 0.12), (0.2, 0.2, 0.25)), ((0.2, 0.62, 0.35), (0.97, 0.97, 0.97))])
FREIGHT = base_palette(
    wagons=True,
    ballast=(0.5, 0.42, 0.35), ballast_dark=(0.36, 0.3, 0.25), sleeper=(0.26, 0.2, 0.16), verge=(0.56, 0.49, 0.39),
    rail=(0.6, 0.5, 0.45), fence=(0.55, 0.55, 0.58),
    buildings=[(0.66, 0.63, 0.58), (0.55, 0.52, 0.5), (0.7, 0.6, 0.45)],
    containers=[(0.8, 0.26, 0.16), (0.16, 0.45, 0.66), (0.2, 0.56, 0.3), (0.92, 0.62, 0.1), (0.56, 0.56, 0.6),
                (0.9, 0.9, 0.88)],
    liveries=[((0.22, 0.22, 0.24), (0.92, 0.62, 0.1)), ((0.55, 0.22, 0.12), (0.35, 0.2, 0.12)),
              ((0.16, 0.35, 0.55), (0.9, 0.9, 0.88)), ((0.85, 0.45, 0.1), (0.22, 0.22, 0.24))])
SEASIDE = base_palette(
    ballast=(0.74, 0.7, 0.62), ballast_dark=(0.58, 0.55, 0.5), sleeper=(0.45, 0.34, 0.24), verge=(0.93, 0.85, 0.62),
    fence=(0.95, 0.95, 0.95), leaves=[(0.2, 0.62, 0.25), (0.3, 0.7, 0.3), (0.25, 0.55, 0.2)],
    buildings=[(0.96, 0.52, 0.52), (0.52, 0.76, 0.96), (0.98, 0.9, 0.46), (0.62, 0.9, 0.72)],
    water=(0.1, 0.55, 0.78, 0.8), girder=(0.9, 0.9, 0.92), pier=(0.85, 0.8, 0.7),
    liveries=[((0.1, 0.6, 0.62), (0.97, 0.97, 0.97)), ((0.97, 0.97, 0.97), (0.16, 0.45, 0.82)),
              ((0.95, 0.5, 0.3), (0.97, 0.9, 0.7))])
BONUS = base_palette(road=(0.98, 0.78, 0.3), road_glow=(0.45, 0.3, 0.05), under=(0.55, 0.35, 0.15),
                     edge=(1, 0.95, 0.8), edge_glow=(0.7, 0.55, 0.3))
TEMPLE = base_palette(stone=(0.56, 0.56, 0.5), stone_dark=(0.38, 0.4, 0.35), kerb=(0.35, 0.48, 0.3),
                      pillar=(0.72, 0.68, 0.58), chest=(0.6, 0.35, 0.15), verge=(0.28, 0.42, 0.22),
                      leaves=[(0.15, 0.4, 0.18), (0.22, 0.5, 0.2)], stripe_a=(0.42, 0.3, 0.2),
                      stripe_b=(0.5, 0.38, 0.25), post=(0.4, 0.3, 0.2))


def normal_scene(prefix, p, style, seed):
    rng = random.Random(seed)
    c = lambda n: "%s%02d" % (prefix, n)
    segs = [
        seg_straight(p, rng, c(1), style),
        seg_barriers(p, rng, c(2), style),
        seg_train_row(p, rng, c(3), style),
        seg_station(p, rng, c(4), style, 4),
        seg_yard(p, rng, c(5), style),
        seg_tunnel(p, rng, c(6), style),
        seg_bridge(p, rng, c(7), style),
        seg_water(p, rng, c(8), style),
        seg_signals(p, rng, c(9), style),
        seg_mixed(p, rng, c(10), style),
        seg_platform(p, rng, c(11), style),
        seg_crossing(p, rng, c(12), style),
        seg_station(p, rng, c(13), style, 5),
        seg_barriers(p, rng, c(2) + "b", style, mirror=True),
        seg_train_row(p, rng, c(3) + "b", style, mirror=True),
        seg_mixed(p, rng, c(10) + "b", style, mirror=True),
        seg_crossroads(p, rng, c(14), style),
    ]
    variants = {c(2): [c(2) + "b"], c(3): [c(3) + "b"], c(10): [c(10) + "b"]}
    # The day's tokens, beside the coin lines.
    for s in segs:
        place_daily_tokens(s)
    for s in segs:
        if s.code in variants:
            s.info["listTerrainRan"] = variants[s.code]
            s.info["percentRan"] = 35
    orders = {
        "city": [1, 2, 3, 11, 4, 9, 6, 10, "2b", 12, 14, "3b", 7, 8, 5, 13, "10b"],
        "freight": [1, 5, 2, 10, 4, 9, 14, 6, 3, "2b", 12, "10b", 7, 8, 13, 11, "3b"],
        # a longer stretch by the sea: two water segments, then the bridge
        "seaside": [1, 8, 8, 7, 2, 11, 3, 12, 4, "2b", 10, 14, 6, "3b", 13, 9, 5, "10b"],
    }
    order = [c(n) if isinstance(n, int) else c(int(n[:-1])) + "b" for n in orders[style]]
    return segs, order, variants


def check_variant_spacing(order, variants, front):
    """A variant can only stand in when its own position is neither on show nor next in line."""
    n = len(order)
    for base, vs in variants.items():
        for v in vs:
            for i, code in enumerate(order):
                if code != base:
                    continue
                ok = any(front <= (j - i) % n <= n - front - 1 for j, other in enumerate(order) if other == v)
                assert ok, "variant %s of %s at %d can never stand in" % (v, base, i)


NORMAL_LOOK = {"sky": {"mode": "dome", "top": "#3f7fd9", "horizon": "#bcd6f0", "bottom": "#c8d3dc",
                       "cloudCover": 0.45, "rotation": 20},
               "fog": {"color": "#bccbdb", "start": 60, "end": 170}, "ambient": "#6e7686"}
# Every normal scene shares the normal sky and fog; the bonus road keeps the normal fog colour under its
# own sky; the temple's fog starts from the same distances, which the temple shortens by its own amount.
LOOKS = {
    "city": NORMAL_LOOK,
    "freight": NORMAL_LOOK,
    "seaside": NORMAL_LOOK,
    "bonus": {"sky": {"mode": "dome", "top": "#4a2380", "horizon": "#ff9a6e", "bottom": "#ffb48a", "cloudCover": 0.6,
                      "rotation": 200},
              "fog": dict(NORMAL_LOOK["fog"]), "ambient": "#8a6a88"},
    "temple": {"sky": {"mode": "dome", "top": "#2f5a4c", "horizon": "#a9c08a", "bottom": "#6f8a5a", "cloudCover": 0.5,
                       "rotation": 300},
               "fog": {"color": "#8ea271", "start": NORMAL_LOOK["fog"]["start"], "end": NORMAL_LOOK["fog"]["end"]},
               "ambient": "#5d6a52"},
}

FRONT = 5


def dumps(obj, depth=0):
    """Objects with children are laid out one member per line; every leaf object stays on one line."""
    pad = " " * depth
    if isinstance(obj, dict) and ("children" in obj or depth == 0):
        items = []
        for k, v in obj.items():
            if k == "children":
                inner = ",\n".join(pad + "  " + dumps(c, depth + 2) for c in v)
                items.append('%s "children": [\n%s\n%s ]' % (pad, inner, pad) if v else '%s "children": []' % pad)
            else:
                items.append("%s %s: %s" % (pad, json.dumps(k), json.dumps(v, separators=(", ", ": "))))
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    return json.dumps(obj, separators=(", ", ": "))


def write(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dumps(obj) + "\n")
    json.load(open(path))  # the layout must stay valid JSON


def main():
    for d in (TERRAINS, SCENES):
        if os.path.isdir(d):
            shutil.rmtree(d)
    scenes = []
    for name, prefix, pal, seed in (("city", "C", CITY, 11), ("freight", "F", FREIGHT, 23), ("seaside", "S", SEASIDE, 37)):
        segs, order, variants = normal_scene(prefix, pal, name, seed)
        check_variant_spacing(order, variants, FRONT)
        for s in segs:
            write(os.path.join(TERRAINS, name, "Seg_%s.json" % s.code), s.prefab())
        scenes.append((name, "normal", order))

    rng = random.Random(41)
    bonus = [seg_bonus(BONUS, rng, "B%02d" % i, k) for i, k in
             enumerate(("start", "lanes", "zigzag", "arches", "rings", "end"), 1)]
    for s in bonus:
        write(os.path.join(TERRAINS, "bonus", "Seg_%s.json" % s.code), s.prefab())
    scenes.append(("bonus", "bonus", ["B01", "B02", "B03", "B04", "B05", "B02", "B03", "B04", "B05", "B06"]))

    rng = random.Random(53)
    temple = [seg_temple(TEMPLE, rng, "T%02d" % i, k) for i, k in
              enumerate(("gate", "pillars", "torches", "steps", "span", "chest"), 1)]
    for s in temple:
        write(os.path.join(TERRAINS, "temple", "Seg_%s.json" % s.code), s.prefab())
    scenes.append(("temple", "temple", ["T01", "T02", "T03", "T04", "T05", "T02", "T03", "T04", "T05", "T06"]))

    for name, sset, order in scenes:
        write(os.path.join(SCENES, name + ".json"), {"name": name, "set": sset, "codes": order, "look": LOOKS[name]})
    write(os.path.join(SCENES, "Track.json"), track_index([n for n, _, _ in scenes]))
    write(os.path.join(CHARACTERS, "FlightLines.json"), flight_lines())
    write(os.path.join(CHARACTERS, "DailyTokens.json"), daily_tokens())


def track_index(names):
    skyline = []
    rng = random.Random(7)
    for side in (-1, 1):
        x = 60
        while x < 170:
            w, h = rng.uniform(10, 22), rng.uniform(18, 60)
            skyline.append(mesh("Tower", (side * (x + w / 2), h / 2, rng.uniform(110, 150)), (w, h, rng.uniform(10, 20)),
                                rng.choice([(0.55, 0.6, 0.7), (0.62, 0.66, 0.74), (0.5, 0.55, 0.64)])))
            x += w + rng.uniform(2, 8)
    mountains = []
    for side in (-1, 1):
        for i in range(5):
            h = rng.uniform(40, 80)
            mountains.append(mesh("Peak", (side * (50 + 28 * i), h / 2 - 4, rng.uniform(110, 150)),
                                  (rng.uniform(40, 60), h, 40), (0.3, 0.42, 0.32), shape="cone"))
    return {
        "scenes": names,
        "camera": {
            "name": "TrackCamera",
            "components": [
                {"type": "TerrainController",
                 "fields": {"maxShowTerrainFront": FRONT, "maxShowTerrainBack": FRONT, "numEditSpeed": 36,
                            "pointBySpeed": 1, "timeChangeSpeed": 2.5, "stepSpeedMove": 0.0083,
                            "destanShowMore": 15}},
                {"type": "ChangeHeightFog", "fields": {"maxHeight": 50, "fogOrigin": [60, 170],
                                                       "fogMinValue": [0, 30]}},
            ],
        },
        "world": {
            "name": "TrackWorld",
            "children": [
                mesh("WaterFogPlane", (0, -2.5, 60), (80, 1, 220), (0.55, 0.78, 0.9, 0.45), shape="plane",
                     transparent=True),
                group("CityBackdrop", children=skyline),
                group("TempleBackdrop", children=mountains),
                {"name": "BendDriver",
                 "components": [
                     {"type": "WorldBend", "fields": {"bendX": 0, "bendY": -0.0018, "biasX": 0, "biasY": 0}},
                     {"type": "CurvedController",
                      "fields": {"maxXBend": 0.0012, "minXBend": -0.0012,
                                 "maxYBend": -0.001, "minYBend": -0.0024, "maxXBias": 0, "minXBias": 0,
                                 "maxYBias": 0, "minYBias": 0,
                                 "speedXBend": [-0.000006, 0.000006], "speedYBend": [-0.000004, 0.000004],
                                 "speedXBias": [0, 0], "speedYBias": [0, 0]}}]},
            ],
        },
    }


if __name__ == "__main__":
    main()

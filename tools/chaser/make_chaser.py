#!/usr/bin/env python3
"""Writes the chaser's figure (content/characters/Chaser001.json) and its seven keyframed clips with
their controller (content/clips/Chaser*.json): a stocky railway guard in a navy uniform, a yellow
high-visibility vest, a peaked cap with a badge, a whistle and a torch. The bones carry the runner's
names so the same skeleton rules hold. Run from the repository root; the files are committed."""
import json
import os

NAVY = [0.10, 0.14, 0.30, 1]
TROUSERS = [0.14, 0.18, 0.26, 1]
VEST = [1.0, 0.86, 0.05, 1]
STRIPE = [0.85, 0.88, 0.92, 1]
SKIN = [0.86, 0.62, 0.48, 1]
BOOT = [0.08, 0.08, 0.09, 1]
GOLD = [1.0, 0.78, 0.15, 1]
MOUSTACHE = [0.28, 0.17, 0.10, 1]
TORCH = [0.18, 0.18, 0.2, 1]
LENS = [1.0, 0.95, 0.6, 1]


def node(name, pos=None, children=None, scale=None, mesh=None, color=None, rot=None):
    o = {"name": name}
    if pos is not None:
        o["position"] = pos
    if rot is not None:
        o["rotation"] = rot
    if scale is not None:
        o["scale"] = scale
    if mesh is not None:
        o["mesh"] = {"mesh": mesh, "color": color}
    if children:
        o["children"] = children
    return o


def arm(side, x):
    s = -1 if side == "L" else 1
    hand = [node("HandMesh." + side, [0, -0.03, 0], scale=[0.15, 0.15, 0.15], mesh="sphere", color=SKIN)]
    if side == "R":
        # The torch, held pointing ahead.
        hand.append(node("Torch", [0, -0.06, 0.1], rot=[90, 0, 0], scale=[0.07, 0.2, 0.07], mesh="cylinder",
                         color=TORCH))
        hand.append(node("TorchLens", [0, -0.06, 0.21], rot=[90, 0, 0], scale=[0.09, 0.03, 0.09],
                         mesh="cylinder", color=LENS))
    return node("UpperArm." + side, [0.3 * s, 0.24, 0], [
        node("UpperArmMesh." + side, [0, -0.15, 0], scale=[0.18, 0.36, 0.18], mesh="capsule", color=NAVY),
        node("Stripe." + side, [0, -0.2, 0], scale=[0.19, 0.04, 0.19], mesh="cylinder", color=STRIPE),
        node("LowerArm." + side, [0, -0.3, 0], [
            node("LowerArmMesh." + side, [0, -0.13, 0], scale=[0.15, 0.3, 0.15], mesh="capsule", color=NAVY),
            node("Hand." + side, [0, -0.28, 0], hand),
        ]),
    ])


def leg(side, x):
    return node("UpperLeg." + side, [x, -0.04, 0], [
        node("UpperLegMesh." + side, [0, -0.22, 0], scale=[0.22, 0.48, 0.22], mesh="capsule", color=TROUSERS),
        node("LowerLeg." + side, [0, -0.45, 0], [
            node("LowerLegMesh." + side, [0, -0.2, 0], scale=[0.18, 0.44, 0.18], mesh="capsule", color=TROUSERS),
            node("Foot." + side, [0, -0.44, 0], [
                node("FootMesh." + side, [0, -0.02, 0.07], scale=[0.2, 0.13, 0.32], mesh="bevelbox", color=BOOT),
            ]),
        ]),
    ])


def figure():
    head = node("Head", [0, 0.1, 0], [
        node("HeadMesh", [0, 0.16, 0], scale=[0.36, 0.37, 0.35], mesh="sphere", color=SKIN),
        node("Nose", [0, 0.15, 0.18], scale=[0.07, 0.08, 0.07], mesh="sphere", color=SKIN),
        node("Moustache", [0, 0.09, 0.165], scale=[0.17, 0.04, 0.05], mesh="bevelbox", color=MOUSTACHE),
        node("EyeL", [-0.075, 0.2, 0.155], scale=[0.05, 0.05, 0.03], mesh="sphere", color=[0.08, 0.08, 0.1, 1]),
        node("EyeR", [0.075, 0.2, 0.155], scale=[0.05, 0.05, 0.03], mesh="sphere", color=[0.08, 0.08, 0.1, 1]),
        node("BrowL", [-0.075, 0.255, 0.16], rot=[0, 0, -12], scale=[0.09, 0.025, 0.03], mesh="bevelbox",
             color=MOUSTACHE),
        node("BrowR", [0.075, 0.255, 0.16], rot=[0, 0, 12], scale=[0.09, 0.025, 0.03], mesh="bevelbox",
             color=MOUSTACHE),
        node("CapBand", [0, 0.3, 0], scale=[0.38, 0.07, 0.38], mesh="cylinder", color=NAVY),
        node("CapTop", [0, 0.36, -0.01], scale=[0.44, 0.06, 0.44], mesh="cylinder", color=NAVY),
        node("CapPeak", [0, 0.285, 0.21], rot=[12, 0, 0], scale=[0.3, 0.035, 0.16], mesh="bevelbox",
             color=[0.05, 0.05, 0.07, 1]),
        node("CapBadge", [0, 0.32, 0.19], scale=[0.08, 0.08, 0.02], mesh="sphere", color=GOLD),
    ])
    chest = node("Chest", [0, 0.26, 0], [
        node("ChestMesh", [0, 0.1, 0], scale=[0.54, 0.3, 0.32], mesh="bevelbox", color=NAVY),
        node("Vest", [0, 0.05, 0], scale=[0.57, 0.34, 0.35], mesh="bevelbox", color=VEST),
        node("VestStripe", [0, 0.02, 0], scale=[0.58, 0.05, 0.36], mesh="bevelbox", color=STRIPE),
        node("Badge", [-0.13, 0.14, 0.18], scale=[0.08, 0.09, 0.02], mesh="bevelbox", color=GOLD),
        node("Whistle", [0.12, 0.13, 0.185], rot=[90, 0, 0], scale=[0.04, 0.07, 0.04], mesh="cylinder",
             color=STRIPE),
        node("Neck", [0, 0.26, 0], [
            node("NeckMesh", [0, 0.04, 0], scale=[0.15, 0.1, 0.15], mesh="cylinder", color=SKIN),
            head,
        ]),
        arm("L", -0.3),
        arm("R", 0.3),
    ])
    hips = node("Hips", [0, 1.0, 0], [
        node("HipsMesh", [0, 0, 0], scale=[0.42, 0.2, 0.26], mesh="bevelbox", color=TROUSERS),
        node("Belt", [0, 0.06, 0], scale=[0.44, 0.06, 0.28], mesh="bevelbox", color=[0.06, 0.05, 0.05, 1]),
        node("Buckle", [0, 0.06, 0.14], scale=[0.08, 0.05, 0.02], mesh="bevelbox", color=GOLD),
        node("Spine", [0, 0.08, 0], [
            node("SpineMesh", [0, 0.13, 0], scale=[0.46, 0.3, 0.3], mesh="bevelbox", color=VEST),
            chest,
        ]),
        leg("L", -0.13),
        leg("R", 0.13),
    ])
    return node("Figure", None, [hips], scale=[1.08, 1.08, 1.08])


def prefab():
    return {
        "name": "Chaser001",
        "components": [
            {"type": "Animator", "fields": {"controller": {"asset": "ChaserController"}}},
            {"type": "EnemyController", "fields": {
                "aniEnemy": {"ref": ""},
                "figure": {"ref": "Figure"},
                "pointShow": {"ref": "PointShow"},
                "aniRun": "ChaserRun", "aniJump": "ChaserJump", "aniFall": "ChaserFall",
                "aniStan": "ChaserStunned", "aniAttack": "ChaserAttack", "aniIdleStart": "ChaserIdle",
                "aniRunStart": "ChaserRunStart",
                "pointZNear": -3.6, "pointZFar": -14, "pointX": -0.9,
            }},
        ],
        "children": [node("PointShow", [0, 2.3, 0]), figure()],
    }


def keys(*frames):
    return [list(f) for f in frames]


# Each clip: name, length, loop, bones -> {"pos"/"rot": [[t, x, y, z], ...]} (rotations in degrees;
# +x swings a leg or an arm back and leans the spine forward).
def clips():
    run = {
        "Hips": {"pos": keys((0, 0, 1, 0), (0.16, 0, 1.07, 0), (0.32, 0, 1, 0), (0.48, 0, 1.07, 0), (0.64, 0, 1, 0))},
        "Spine": {"rot": keys((0, 18, 0, 0), (0.64, 18, 0, 0))},
        "Head": {"rot": keys((0, -14, 0, 0), (0.64, -14, 0, 0))},
        "UpperLeg.L": {"rot": keys((0, -50, 0, 0), (0.32, 38, 0, 0), (0.64, -50, 0, 0))},
        "UpperLeg.R": {"rot": keys((0, 38, 0, 0), (0.32, -50, 0, 0), (0.64, 38, 0, 0))},
        "LowerLeg.L": {"rot": keys((0, 20, 0, 0), (0.16, 15, 0, 0), (0.32, 45, 0, 0), (0.48, 100, 0, 0), (0.64, 20, 0, 0))},
        "LowerLeg.R": {"rot": keys((0, 45, 0, 0), (0.16, 100, 0, 0), (0.32, 20, 0, 0), (0.48, 15, 0, 0), (0.64, 45, 0, 0))},
        # The left arm pumps; the right reaches ahead with the torch.
        "UpperArm.L": {"rot": keys((0, 45, 0, 10), (0.32, -50, 0, 10), (0.64, 45, 0, 10))},
        "UpperArm.R": {"rot": keys((0, -75, 0, -6), (0.32, -95, 0, -6), (0.64, -75, 0, -6))},
        "LowerArm.L": {"rot": keys((0, -85, 0, 0), (0.64, -85, 0, 0))},
        "LowerArm.R": {"rot": keys((0, -15, 0, 0), (0.64, -15, 0, 0))},
    }
    jump = {
        "Hips": {"pos": keys((0, 0, 1, 0), (0.25, 0, 1.15, 0), (0.6, 0, 1, 0))},
        "Spine": {"rot": keys((0, 10, 0, 0), (0.3, 20, 0, 0), (0.6, 12, 0, 0))},
        "UpperLeg.L": {"rot": keys((0, -20, 0, 0), (0.3, -80, 0, 0), (0.6, -20, 0, 0))},
        "UpperLeg.R": {"rot": keys((0, 10, 0, 0), (0.3, -40, 0, 0), (0.6, 10, 0, 0))},
        "LowerLeg.L": {"rot": keys((0, 30, 0, 0), (0.3, 100, 0, 0), (0.6, 30, 0, 0))},
        "LowerLeg.R": {"rot": keys((0, 40, 0, 0), (0.3, 110, 0, 0), (0.6, 40, 0, 0))},
        "UpperArm.L": {"rot": keys((0, 0, 0, 20), (0.3, -150, 0, 30), (0.6, 0, 0, 20))},
        "UpperArm.R": {"rot": keys((0, -60, 0, -20), (0.3, -150, 0, -30), (0.6, -60, 0, -20))},
        "LowerArm.L": {"rot": keys((0, -40, 0, 0), (0.6, -40, 0, 0))},
        "LowerArm.R": {"rot": keys((0, -20, 0, 0), (0.6, -20, 0, 0))},
    }
    fall = {
        "Hips": {"pos": keys((0, 0, 1, 0), (0.5, 0, 0.95, 0))},
        "Spine": {"rot": keys((0, 0, 0, 0), (0.25, -18, 0, 8), (0.5, -10, 0, -6))},
        "Head": {"rot": keys((0, 10, 0, 0), (0.5, 0, 0, 0))},
        "UpperLeg.L": {"rot": keys((0, -30, 0, 0), (0.5, -10, 0, 0))},
        "UpperLeg.R": {"rot": keys((0, 10, 0, 0), (0.5, -25, 0, 0))},
        "LowerLeg.L": {"rot": keys((0, 40, 0, 0), (0.5, 20, 0, 0))},
        "LowerLeg.R": {"rot": keys((0, 30, 0, 0), (0.5, 35, 0, 0))},
        "UpperArm.L": {"rot": keys((0, -30, 0, 60), (0.25, -60, 0, 100), (0.5, -30, 0, 70))},
        "UpperArm.R": {"rot": keys((0, -30, 0, -60), (0.25, -60, 0, -100), (0.5, -30, 0, -70))},
        "LowerArm.L": {"rot": keys((0, -30, 0, 0), (0.5, -30, 0, 0))},
        "LowerArm.R": {"rot": keys((0, -30, 0, 0), (0.5, -30, 0, 0))},
    }
    stunned = {
        "Hips": {"pos": keys((0, 0, 1, 0), (1.4, 0, 0.97, 0))},
        "Spine": {"rot": keys((0, 8, 0, 0), (0.35, 8, 0, 10), (0.7, 8, 0, -10), (1.05, 8, 0, 8), (1.4, 8, 0, 0))},
        "Head": {"rot": keys((0, 0, 0, 0), (0.35, 0, 25, 8), (0.7, 0, -25, -8), (1.05, 0, 15, 5), (1.4, 0, 0, 0))},
        "UpperArm.L": {"rot": keys((0, 0, 0, 10), (0.3, -150, 0, 40), (1.4, -150, 0, 40))},
        "UpperArm.R": {"rot": keys((0, 0, 0, -10), (0.3, -150, 0, -40), (1.4, -150, 0, -40))},
        "LowerArm.L": {"rot": keys((0, 0, 0, 0), (0.3, -110, 0, 0), (1.4, -110, 0, 0))},
        "LowerArm.R": {"rot": keys((0, 0, 0, 0), (0.3, -110, 0, 0), (1.4, -110, 0, 0))},
        "UpperLeg.L": {"rot": keys((0, 0, 0, 0), (1.4, -5, 0, 0))},
        "UpperLeg.R": {"rot": keys((0, 0, 0, 0), (1.4, 5, 0, 0))},
    }
    attack = {
        "Hips": {"pos": keys((0, 0, 1, 0), (0.3, 0, 0.92, 0.25), (0.55, 0, 0.9, 0.55), (0.9, 0, 0.95, 0.6))},
        "Spine": {"rot": keys((0, 10, 0, 0), (0.3, 35, 0, 0), (0.55, 40, 0, 0), (0.9, 25, 0, 0))},
        "Head": {"rot": keys((0, -10, 0, 0), (0.55, -30, 0, 0), (0.9, -20, 0, 0))},
        "UpperArm.L": {"rot": keys((0, 30, 0, 10), (0.3, -120, 0, 20), (0.55, -95, 0, -10), (0.9, -90, 0, -10))},
        "UpperArm.R": {"rot": keys((0, 30, 0, -10), (0.3, -120, 0, -20), (0.55, -95, 0, 10), (0.9, -90, 0, 10))},
        "LowerArm.L": {"rot": keys((0, -60, 0, 0), (0.3, -10, 0, 0), (0.9, -20, 0, 0))},
        "LowerArm.R": {"rot": keys((0, -60, 0, 0), (0.3, -10, 0, 0), (0.9, -20, 0, 0))},
        "UpperLeg.L": {"rot": keys((0, -30, 0, 0), (0.3, -70, 0, 0), (0.9, -60, 0, 0))},
        "UpperLeg.R": {"rot": keys((0, 20, 0, 0), (0.3, 35, 0, 0), (0.9, 30, 0, 0))},
        "LowerLeg.L": {"rot": keys((0, 30, 0, 0), (0.3, 60, 0, 0), (0.9, 55, 0, 0))},
        "LowerLeg.R": {"rot": keys((0, 30, 0, 0), (0.3, 20, 0, 0), (0.9, 25, 0, 0))},
    }
    # The menu pose: turned half towards the camera, hand on the hip, the torch tapping, looking about.
    idle = {
        "Hips": {"pos": keys((0, 0, 1, 0), (1.2, 0, 0.985, 0), (2.4, 0, 1, 0)),
                 "rot": keys((0, 0, 150, 0), (2.4, 0, 150, 0))},
        "Spine": {"rot": keys((0, -4, 0, 0), (1.2, -6, 0, 0), (2.4, -4, 0, 0))},
        "Head": {"rot": keys((0, 5, 0, 0), (0.8, 5, 20, 0), (1.6, 5, -15, 0), (2.4, 5, 0, 0))},
        "UpperArm.L": {"rot": keys((0, 10, 0, 45), (2.4, 10, 0, 45))},
        "LowerArm.L": {"rot": keys((0, -100, 0, 0), (2.4, -100, 0, 0))},
        "UpperArm.R": {"rot": keys((0, -20, 0, -8), (0.6, -40, 0, -8), (1.2, -20, 0, -8), (1.8, -40, 0, -8),
                                   (2.4, -20, 0, -8))},
        "LowerArm.R": {"rot": keys((0, -60, 0, 0), (2.4, -60, 0, 0))},
        "UpperLeg.L": {"rot": keys((0, 0, 0, 4), (2.4, 0, 0, 4))},
        "UpperLeg.R": {"rot": keys((0, 0, 0, -4), (2.4, 0, 0, -4))},
    }
    # The whistle blown and a point ahead, then off.
    run_start = {
        "Hips": {"pos": keys((0, 0, 1, 0), (0.4, 0, 1.03, 0), (0.8, 0, 1, 0))},
        "Spine": {"rot": keys((0, -5, 0, 0), (0.3, -8, 0, 0), (0.8, 15, 0, 0))},
        "Head": {"rot": keys((0, 0, 0, 0), (0.3, -15, 0, 0), (0.8, -10, 0, 0))},
        "UpperArm.L": {"rot": keys((0, 0, 0, 10), (0.2, -120, 0, -20), (0.5, -120, 0, -20), (0.8, 40, 0, 10))},
        "LowerArm.L": {"rot": keys((0, 0, 0, 0), (0.2, -120, 0, 0), (0.5, -120, 0, 0), (0.8, -80, 0, 0))},
        "UpperArm.R": {"rot": keys((0, -20, 0, -8), (0.3, -100, 0, -8), (0.8, -80, 0, -6))},
        "LowerArm.R": {"rot": keys((0, -60, 0, 0), (0.3, 0, 0, 0), (0.8, -15, 0, 0))},
        "UpperLeg.L": {"rot": keys((0, 0, 0, 0), (0.5, 0, 0, 0), (0.8, -45, 0, 0))},
        "UpperLeg.R": {"rot": keys((0, 0, 0, 0), (0.5, 0, 0, 0), (0.8, 30, 0, 0))},
        "LowerLeg.L": {"rot": keys((0, 0, 0, 0), (0.8, 30, 0, 0))},
        "LowerLeg.R": {"rot": keys((0, 0, 0, 0), (0.8, 60, 0, 0))},
    }
    return [
        ("ChaserRun", 0.64, True, run),
        ("ChaserJump", 0.6, False, jump),
        ("ChaserFall", 0.5, False, fall),
        ("ChaserStunned", 1.4, False, stunned),
        ("ChaserAttack", 0.9, False, attack),
        ("ChaserIdle", 2.4, True, idle),
        ("ChaserRunStart", 0.8, False, run_start),
    ]


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write("content/characters/Chaser001.json", prefab())
    states = []
    for name, length, loop, bones in clips():
        write("content/clips/%s.json" % name, {"name": name, "length": length, "loop": loop, "bones": bones})
        states.append({"name": name})
    write("content/clips/ChaserController.json",
          {"name": "ChaserController", "default": "ChaserIdle", "parameters": [], "states": states,
           "transitions": []})


if __name__ == "__main__":
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    main()

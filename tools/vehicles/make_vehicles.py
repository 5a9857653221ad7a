#!/usr/bin/env python3
"""Writes the runner's vehicles and flight models under content/vehicles/ and their clips under
content/clips/: the roster's boards (ordinary ones and hoverbikes), the boat, the jetpack looks
(plain, winged, broom), the hoverbike and jet-ball flight models and the trampoline. Run from the
repository root; the JSON it writes is what the game loads."""
import json
import os

OUT = "content/vehicles"
CLIPS = "content/clips"
BODY = "001"  # the character the fittings are for

# The roster's board codes and their looks: deck colour, trim colour. Codes in HOVER ride as
# hoverbikes (the roster's listIDSkisHover).
BOARDS = {
    "001": ("#ff5a1f", "#ffe14d"), "002": ("#2fa8ff", "#ffffff"), "003": ("#7d3cff", "#3cf2ff"),
    "004": ("#18c964", "#0b3d1f"), "005": ("#ff2d6f", "#ffd0e0"), "006": ("#ffc400", "#1a1a1a"),
    "007": ("#00d1b2", "#ff6a00"), "008": ("#e8e8f0", "#ff2040"), "009": ("#3a3a48", "#39ff14"),
    "010": ("#ff8a00", "#2244ff"), "011": ("#b01cff", "#ffee00"), "012": ("#00a3ff", "#ff3da5"),
    "013": ("#ff3b3b", "#cfd8e0"), "014": ("#2ee6ff", "#0a2a66"), "015": ("#ffd23f", "#111111"),
    "016": ("#8bff3a", "#4a1a8a"), "017": ("#ff7ac8", "#ffffff"), "018": ("#1d5cff", "#ffb000"),
    "019": ("#c0c0c0", "#ff0055"), "020": ("#ff5500", "#00e5ff"),
}
HOVER = {"013", "014", "015", "016", "020"}
JETPACKS = {"001": "#d7dde5", "002": "#ff9a3c", "003": "#7a4a22", "008": "#3cff9a"}


def group(name, pos=(0, 0, 0), children=None, rot=None, active=True, components=None):
    o = {"name": name, "position": list(pos)}
    if rot:
        o["rotation"] = list(rot)
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    if components:
        o["components"] = components
    return o


def mesh(name, pos, scale, color, shape="bevelbox", rot=None, emissive=None, transparent=False, active=True,
         children=None, components=None):
    o = group(name, pos, children, rot, active, components)
    o["scale"] = list(scale)
    o["mesh"] = {"mesh": shape, "color": color}
    if emissive:
        o["mesh"]["emissive"] = emissive
    if transparent:
        o["mesh"]["transparent"] = True
    return o


def comp(type_, **fields):
    return {"type": type_, "fields": fields}


def fit(bone, point=(0, 0, 0), angle=(0, 0, 0), scale=(1, 1, 1)):
    return comp("ItemAddHero", codeBody=[BODY], nameBoneAdd=[bone], localPoint=[list(point)],
                localAngle=[list(angle)], localScale=[list(scale)])


def look_switch(kind):
    """The look switcher of a deck: every roster code with its colour."""
    ids = sorted(BOARDS) if kind == "ChangeMeshHoverboard" else sorted(JETPACKS)
    colors = [BOARDS[i][0] for i in ids] if kind == "ChangeMeshHoverboard" else [JETPACKS[i] for i in ids]
    return comp(kind, listId=ids, listColor=colors)


def board(code):
    deck, trim = BOARDS[code]
    bike = code in HOVER
    length = 2.5 if bike else 2.1
    flames = [mesh("Flame" + s, (x, 0.05, -length / 2 - 0.05), (0.16, 0.16, 0.35), "#ffb347", shape="cone",
                   rot=(-90, 0, 0), emissive="#ff7a00") for s, x in (("L", -0.22), ("R", 0.22))]
    sparks = [mesh("Sparks" + s, (x * 0.5, 0.1, 0.2), (0.08, 0.3, 0.9), "#fff3a0", emissive="#ffd000",
                   active=False) for s, x in (("Left", -1), ("Right", 1))]
    kids = [
        mesh("Deck", (0, 0.02, 0), (0.95, 0.1, length), deck, children=[group("Look", components=[look_switch("ChangeMeshHoverboard")])]),
        mesh("Stripe", (0, 0.075, 0), (0.18, 0.02, length * 0.9), trim),
        mesh("Nose", (0, 0.07, length / 2 - 0.12), (0.8, 0.08, 0.3), trim, rot=(-18, 0, 0)),
        mesh("PadFront", (0, -0.06, length * 0.28), (0.55, 0.06, 0.4), "#7ff6ff", emissive="#2fd8ff"),
        mesh("PadBack", (0, -0.06, -length * 0.28), (0.55, 0.06, 0.4), "#7ff6ff", emissive="#2fd8ff"),
    ] + flames + sparks
    if bike:
        kids += [
            mesh("Fork", (0, 0.45, length / 2 - 0.3), (0.09, 0.9, 0.09), "#30343a", shape="cylinder", rot=(-20, 0, 0)),
            mesh("Handlebar", (0, 0.9, length / 2 - 0.15), (0.07, 0.7, 0.07), "#30343a", shape="cylinder", rot=(0, 0, 90)),
            mesh("Fairing", (0, 0.3, length / 2 - 0.2), (0.7, 0.35, 0.5), trim, shape="wedge"),
        ]
    comps = [
        fit("BoneSkis"),
        comp("SkisController", idSkis=code, costSkis=10000 + 2500 * (int(code) % 5), speedPercent=0.08 if bike else 0.05,
             isHoverbike=bike, noteSkis="hoverbike" if bike else "board"),
        comp("PlayFlameSkis", listEffect=[{"ref": "FlameL"}, {"ref": "FlameR"}], listNormalValue=[0.35, 0.35],
             listSpeedValue=[1.1, 1.1], timeReset=3),
        comp("PlaySparksSkis", parLeft={"ref": "SparksLeft"}, parRight={"ref": "SparksRight"}),
    ]
    return {"name": "Skis" + code, "children": kids, "components": comps}


def boat():
    spray = [mesh("Spray" + s, (x, -0.05, -1.2), (0.35, 0.25, 0.9), "#e8fbff", transparent=True, emissive="#9feaff")
             for s, x in (("L", -0.7), ("R", 0.7))] + [mesh("Wake", (0, -0.15, -1.9), (1.2, 0.06, 1.0), "#ffffff", transparent=True)]
    kids = [
        mesh("Hull", (0, -0.1, 0), (1.5, 0.45, 2.6), "#ffffff"),
        mesh("Bow", (0, -0.1, 1.55), (1.5, 0.45, 0.6), "#ffffff", shape="wedge", rot=(0, 180, 0)),
        mesh("Stripe", (0, 0.02, 0.1), (1.52, 0.1, 2.5), "#ff3b30"),
        mesh("Deck", (0, 0.14, -0.1), (1.2, 0.04, 2.0), "#3b6e8f"),
        mesh("Windscreen", (0, 0.45, 0.75), (1.0, 0.5, 0.06), "#9fd8ff", transparent=True, rot=(-25, 0, 0)),
        mesh("Motor", (0, 0.1, -1.45), (0.4, 0.5, 0.35), "#2a2d33"),
        group("SprayContain", children=spray, active=False),
    ]
    comps = [fit("BoneSkis"), comp("BoatController", idBoat="001", speedPercent=0.06, noteBoat="boat"),
             comp("PlaySparksBoat", containSparks={"ref": "SprayContain"})]
    return {"name": "Boat001", "children": kids, "components": comps}


def jetpack(code, style):
    color = JETPACKS[code]
    flames = [mesh("Flame" + s, (x, -0.55, 0), (0.2, 0.45, 0.2), "#ffcf5a", shape="cone", rot=(180, 0, 0),
                   emissive="#ff6a00") for s, x in (("L", -0.17), ("R", 0.17))]
    comps = [comp("JetpackController", idJetpack=code, speedPercent=0.0, isWing=style == "wing",
                  isBroom=style == "broom", noteJetpack=style)]
    if style == "broom":
        kids = [
            mesh("Handle", (0, 0, 0.2), (0.09, 1.3, 0.09), "#7a4a22", shape="cylinder", rot=(90, 0, 0)),
            mesh("Bristles", (0, 0, -1.05), (0.45, 0.55, 0.45), "#e0b050", shape="cone", rot=(-90, 0, 0)),
            mesh("Band", (0, 0, -0.75), (0.2, 0.08, 0.2), "#b02020", shape="cylinder", rot=(90, 0, 0)),
            mesh("Trail", (0, 0, -1.6), (0.3, 0.3, 0.8), "#ffe9a8", transparent=True, emissive="#ffc040"),
        ]
        comps.insert(0, fit("Hips", (0, -0.25, 0.1)))
        comps.append(comp("TurnOffJectpackEffect", listEffect=[{"ref": "Trail"}]))
        return {"name": "Jetpack" + code, "children": kids, "components": comps}
    tank = mesh("Tank", (0, 0, 0), (0.45, 0.55, 0.22), color, children=[group("Look", components=[look_switch("ChangeMeshJetpack")])])
    kids = [
        tank,
        mesh("NozzleL", (-0.17, -0.32, 0), (0.14, 0.16, 0.14), "#4a4f57", shape="cylinder"),
        mesh("NozzleR", (0.17, -0.32, 0), (0.14, 0.16, 0.14), "#4a4f57", shape="cylinder"),
        mesh("CapL", (-0.17, 0.33, 0), (0.16, 0.12, 0.16), "#ff3b30", shape="sphere"),
        mesh("CapR", (0.17, 0.33, 0), (0.16, 0.12, 0.16), "#ff3b30", shape="sphere"),
        group("Flames", children=flames),
    ]
    comps.insert(0, fit("Chest", (0, 0.05, -0.32)))
    comps.append(comp("TurnOffJectpackEffect", listEffect=[{"ref": "Flames"}]))
    if style == "wing":
        wings = []
        for side, s in (("L", -1), ("R", 1)):
            feathers = [mesh("Feather", (s * (0.35 + 0.3 * i), -0.05 * i, 0), (0.32, 0.06, 0.5 - 0.08 * i), "#fff6e8",
                             emissive="#402810") for i in range(3)]
            wings.append(group("Wing." + side, (s * 0.2, 0.15, -0.05), children=feathers))
        kids.append(group("Wings", children=wings, components=[
            comp("Animation", clips=["WingFlap", "WingGlide"], playAutomatically=False),
            comp("RunAnimationWings", listAnimations=["WingFlap", "WingGlide"], listIndex=[0, 0, 1], speedAni=1),
        ]))
    return {"name": "Jetpack" + code, "children": kids, "components": comps}


def cable():
    kids = [
        mesh("Body", (0, 0.25, 0.1), (0.8, 0.45, 2.2), "#1e90ff"),
        mesh("Seat", (0, 0.52, -0.35), (0.5, 0.12, 0.8), "#222831"),
        mesh("Nose", (0, 0.4, 1.35), (0.8, 0.35, 0.6), "#1e90ff", shape="wedge", rot=(0, 180, 0)),
        mesh("Handlebar", (0, 0.95, 0.75), (0.07, 0.8, 0.07), "#30343a", shape="cylinder", rot=(0, 0, 90)),
        mesh("Stem", (0, 0.7, 0.8), (0.09, 0.5, 0.09), "#30343a", shape="cylinder", rot=(-15, 0, 0)),
        mesh("PadFront", (0, -0.02, 0.8), (0.9, 0.1, 0.5), "#8ff7ff", emissive="#3fe0ff"),
        mesh("PadBack", (0, -0.02, -0.7), (0.9, 0.1, 0.5), "#8ff7ff", emissive="#3fe0ff"),
        mesh("Exhaust", (0, 0.3, -1.2), (0.25, 0.25, 0.4), "#ffb347", shape="cone", rot=(-90, 0, 0), emissive="#ff6a00"),
    ]
    return {"name": "Cable", "children": kids, "components": [fit("BoneSkis", (0, 0, 0))]}


def jet_ball():
    kids = [
        mesh("Shell", (0, 0, 0), (2.6, 2.6, 2.6), "#7fe0ff55", shape="sphere", transparent=True, emissive="#1a5a80"),
        mesh("Ring", (0, 0, 0), (2.8, 0.35, 2.8), "#ffd23f", shape="torus", emissive="#806010"),
        mesh("Jet", (0, -0.4, -1.35), (0.4, 0.4, 0.6), "#ffb347", shape="cone", rot=(-90, 0, 0), emissive="#ff6a00"),
    ]
    return {"name": "JetBall", "children": kids, "components": [fit("Hips", (0, 0, 0))]}


def trampoline():
    legs = [mesh("Leg", (x, 0.25, z), (0.12, 0.5, 0.12), "#30343a", shape="cylinder") for x in (-1.1, 1.1) for z in (-1.1, 1.1)]
    kids = [
        mesh("Frame", (0, 0.55, 0), (2.8, 0.5, 2.8), "#1e90ff", shape="torus"),
        mesh("Mat", (0, 0.55, 0), (2.3, 1, 2.3), "#222831", shape="plane"),
        mesh("Spot", (0, 0.56, 0), (0.8, 1, 0.8), "#ffd23f", shape="plane", emissive="#604000"),
    ] + legs
    return {"name": "Trampoline", "children": kids}


def speed_streaks():
    """Streaks rushing past the camera in flight: children of the camera, moved by one looping clip."""
    spots = [(-3.2, 1.6), (3.0, 1.9), (-2.6, -1.4), (3.4, -1.1), (-4.0, 0.2), (4.1, 0.4), (-1.6, 2.4), (1.8, -2.0),
             (-3.6, -0.6), (2.4, 2.6), (-2.2, 0.9), (3.8, -0.2)]
    kids, bones = [], {}
    for i, (x, y) in enumerate(spots):
        name = "Streak%d" % i
        kids.append(group(name, (x, y, 20), children=[
            mesh("Line", (0, 0, 0), (0.08, 0.08, 4.0), "#ffffffc8", shape="box", transparent=True, emissive="#d0f4ff")]))
        # Each streak comes from far ahead to the lens, each at its own phase p of the loop.
        p = 0.1 + 0.8 * ((i * 0.37) % 1)
        t = round(0.5 * (1 - p), 4)
        keys = [[0, x, y, round(30 * (1 - p), 3)], [t, x, y, 0], [t + 0.0001, x, y, 30], [0.5, x, y, round(30 * (1 - p), 3)]]
        bones[name] = {"pos": keys}
    clip = {"name": "StreakFlow", "length": 0.5, "loop": True, "bones": bones}
    obj = group("SpeedStreaks", components=[comp("Animation", clip="StreakFlow", clips=["StreakFlow"])], children=kids,
                active=False)
    return obj, clip


def shield_burst():
    """The flash of a board that takes a hit for the runner."""
    kids = [mesh("Flash", (0, 1, 0), (3.2, 3.2, 3.2), "#9ff3ff80", shape="sphere", transparent=True, emissive="#40c0ff"),
            mesh("Ring", (0, 0.3, 0), (4.5, 0.3, 4.5), "#ffffffa0", shape="torus", transparent=True, emissive="#a0e8ff")]
    return group("SkisBurst", children=kids, active=False)


def wing_clips():
    flap = {"name": "WingFlap", "length": 0.5, "loop": False, "bones": {
        "Wing.L": {"rot": [[0, 0, 0, 25], [0.25, 0, 0, -30], [0.5, 0, 0, 25]]},
        "Wing.R": {"rot": [[0, 0, 0, -25], [0.25, 0, 0, 30], [0.5, 0, 0, -25]]}}}
    glide = {"name": "WingGlide", "length": 0.8, "loop": False, "bones": {
        "Wing.L": {"rot": [[0, 0, 0, 25], [0.4, 0, 10, 5], [0.8, 0, 0, 25]]},
        "Wing.R": {"rot": [[0, 0, 0, -25], [0.4, 0, -10, -5], [0.8, 0, 0, -25]]}}}
    return [flap, glide]


def write(folder, obj):
    with open(os.path.join(folder, obj["name"] + ".json"), "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    for code in sorted(BOARDS):
        write(OUT, board(code))
    write(OUT, boat())
    write(OUT, jetpack("001", "plain"))
    write(OUT, jetpack("002", "wing"))
    write(OUT, jetpack("003", "broom"))
    write(OUT, jetpack("008", "wing"))
    write(OUT, cable())
    write(OUT, jet_ball())
    write(OUT, trampoline())
    write(OUT, shield_burst())
    streaks, flow = speed_streaks()
    write(OUT, streaks)
    for clip in wing_clips() + [flow]:
        write(CLIPS, clip)


if __name__ == "__main__":
    main()

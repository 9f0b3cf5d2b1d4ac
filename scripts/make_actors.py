#!/usr/bin/env python3
"""Builds the farm's people: the human skins, their animators and clips, the player, the
follow camera's rig, the merchant's keeper and the speech bubble.

Writes data/Skins/<id>.json (one skin template each: a low-poly figure with body, head, arms
and legs as separate pivots, the three tools in its right hand, the work effects, the bike and
the fishing rod), data/Animators/Human.json and Merchant.json (the state machines with their
clips written in place), and the templates Actors/Player, Actors/CameraRig,
Actors/MerchantKeeper and Actors/MerchandBubble. The files are committed; `--check` rebuilds
them in memory and fails when any committed file differs (the test runs it).

    scripts/make_actors.py            write the files
    scripts/make_actors.py --check    compare only
"""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_worlds import dumps, mesh, write_or_check  # noqa: E402  (the same JSON, meshes and writing)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DATA = os.path.join(ROOT, "data")

SKIN_COLOUR = "#F1C27DFF"

# The skins: colours of shirt, trousers, hat, and whether the player's sounds play.
SKINS = {
    "BasePlayer": {"shirt": "#D9453BFF", "trousers": "#2F5DA8FF", "hat": "#E8C15AFF", "player": True},
    "BaseWorker": {"shirt": "#5E9E3FFF", "trousers": "#7A5532FF", "hat": "#C9A66BFF", "player": False},
    "Rancher": {"shirt": "#B0452EFF", "trousers": "#3B3B3BFF", "hat": "#6B4226FF", "player": True},
    "Gardener": {"shirt": "#F2A93BFF", "trousers": "#4F7F3AFF", "hat": "#F7E7A1FF", "player": True},
    "Beekeeper": {"shirt": "#F4F1E1FF", "trousers": "#D9B23BFF", "hat": "#F4F1E1FF", "player": True},
    "Fisher": {"shirt": "#2E86C1FF", "trousers": "#1F3A5FFF", "hat": "#F2D16BFF", "player": True},
    "Baker": {"shirt": "#FFFFFFFF", "trousers": "#8C6A4FFF", "hat": "#FFFFFFFF", "player": True},
    "Miner": {"shirt": "#6C6C6CFF", "trousers": "#4A3B2AFF", "hat": "#F2C12EFF", "player": True},
}
# Every human skin id besides the two base skins (the game controller's list).
CATALOGUE = ["Rancher", "Gardener", "Beekeeper", "Fisher", "Baker", "Miner"]

MERCHANT = {"shirt": "#8E44ADFF", "trousers": "#34495EFF", "hat": "#F39C12FF", "apron": "#ECF0F1FF"}


# ---------------------------------------------------------------------------------------------
# Figures.

def part(name, shape=None, position=None, rotation=None, children=None, active=True, components=None, layer=None):
    node = {"name": name}
    if layer:
        node["layer"] = layer
    if not active:
        node["active"] = False
    if position:
        node["position"] = position
    if rotation:
        node["rotation"] = rotation
    comps = []
    if shape:
        comps += [{"type": "Engine.MeshFilter", "Shape": shape}, {"type": "Engine.MeshRenderer"}]
    comps += components or []
    if comps:
        node["components"] = comps
    if children:
        node["children"] = children
    return node


def particles(name, color, rate, speed, size, lifetime, gravity, position=None, rotation=None, looping=True,
              burst=0, angle=20, radius=0.05):
    system = {"type": "Engine.ParticleSystem", "Duration": 1, "Looping": looping, "PlayOnAwake": False,
              "StartLifetime": lifetime, "StartSpeed": speed, "StartSize": size, "StartColor": color,
              "GravityModifier": gravity, "MaxParticles": 0 if looping else 40, "EmissionRate": rate,
              "ShapeAngle": angle, "ShapeRadius": radius}
    if burst:
        system["Bursts"] = [{"Time": 0, "Count": burst}]
        system["MaxParticles"] = burst * 2
    return part(name, position=position, rotation=rotation, components=[system])


def tools(gold=False):
    """The tools in the right hand: seed bag (bag and tie), watering can, scythe."""
    metal = "#F5C542FF" if gold else "#C8CDD2FF"
    bag = "#E0B84CFF" if gold else "#B08D57FF"
    can = "#F5C542FF" if gold else "#3FA7A0FF"
    prefix = "Gold" if gold else ""
    return [
        part(prefix + "SeedBag", mesh("Box", bag, Size=[0.3, 0.34, 0.24], Center=[0, -0.2, 0.05]), active=False),
        part(prefix + "SeedBagTie", mesh("Box", "#6B4A2BFF", Size=[0.1, 0.08, 0.1], Center=[0, -0.02, 0.05]),
             active=False),
        part(prefix + "WaterCan", mesh("Cylinder", can, Radius=0.14, Height=0.3, Segments=8, Center=[0, -0.18, 0.1]),
             active=False, children=[
                 part("Spout", mesh("Cylinder", can, Radius=0.04, Height=0.3, Segments=6),
                      position=[0, -0.12, 0.3], rotation=[70, 0, 0])]),
        part(prefix + "Scythe", active=False, position=[0, -0.05, 0], rotation=[-10, 0, 0], children=[
            part("Handle", mesh("Cylinder", "#7A5230FF", Radius=0.035, Height=1.5, Segments=6, Center=[0, 0.2, 0])),
            part("Blade", mesh("Box", metal, Size=[0.06, 0.08, 0.75], Center=[0, 0.92, 0.36]))]),
    ]


def figure(colours, hand_children, extra_children, with_apron=False):
    shirt, trousers, hat = colours["shirt"], colours["trousers"], colours["hat"]
    torso_children = [
        part("Head", mesh("Sphere", SKIN_COLOUR, Radius=0.22, Segments=10, Center=[0, 0.12, 0]), position=[0, 0.66, 0],
             children=[
                 part("Nose", mesh("Sphere", "#E0A96DFF", Radius=0.05, Segments=6), position=[0, 0.1, 0.21]),
                 part("Brim", mesh("Cylinder", hat, Radius=0.36, Height=0.04, Segments=12), position=[0, 0.27, 0]),
                 part("Crown", mesh("Cylinder", hat, Radius=0.2, Height=0.18, Segments=10), position=[0, 0.36, 0])]),
        part("ArmL", mesh("Box", shirt, Size=[0.15, 0.58, 0.15], Center=[0, -0.27, 0]), position=[-0.36, 0.56, 0],
             children=[part("HandL", mesh("Sphere", SKIN_COLOUR, Radius=0.08, Segments=6), position=[0, -0.6, 0])]),
        part("ArmR", mesh("Box", shirt, Size=[0.15, 0.58, 0.15], Center=[0, -0.27, 0]), position=[0.36, 0.56, 0],
             children=[part("HandR", mesh("Sphere", SKIN_COLOUR, Radius=0.08, Segments=6), position=[0, -0.6, 0],
                            children=hand_children)]),
    ]
    if with_apron:
        torso_children.append(part("Apron", mesh("Box", colours["apron"], Size=[0.5, 0.5, 0.04], Center=[0, 0.2, 0.19])))
    hips = part("Hips", position=[0, 0.9, 0], children=[
        part("LegL", mesh("Box", trousers, Size=[0.2, 0.86, 0.22], Center=[0, -0.43, 0]), position=[-0.15, 0, 0]),
        part("LegR", mesh("Box", trousers, Size=[0.2, 0.86, 0.22], Center=[0, -0.43, 0]), position=[0.15, 0, 0]),
        part("Torso", mesh("Box", shirt, Size=[0.56, 0.62, 0.34], Center=[0, 0.31, 0]), position=[0, 0.02, 0],
             children=torso_children)])
    return [hips] + extra_children


# ---------------------------------------------------------------------------------------------
# Clips: rotations are local Euler degrees of the pivots below the animated root.

HIPS, LEG_L, LEG_R = "Hips", "Hips/LegL", "Hips/LegR"
TORSO, HEAD = "Hips/Torso", "Hips/Torso/Head"
ARM_L, ARM_R = "Hips/Torso/ArmL", "Hips/Torso/ArmR"


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


def swing(path, period, ax, ay=0.0, az=0.0, phase=0.0, base=(0.0, 0.0, 0.0)):
    """A rotation swinging by (ax, ay, az) degrees around `base` over one period, in eighths."""
    keys = []
    for i in range(9):
        s = math.sin(2 * math.pi * (i / 8 + phase))
        keys.append([round(period * i / 8, 4), round(base[0] + ax * s, 2), round(base[1] + ay * s, 2),
                     round(base[2] + az * s, 2)])
    return curve(path, "rotation", keys)


def hold(path, euler, length):
    return curve(path, "rotation", [[0] + list(euler), [length] + list(euler)])


def bob(path, height, lift, period):
    keys = [[round(period * i / 2, 4), 0, height + (lift if i % 2 else 0), 0] for i in range(3)]
    return curve(path, "position", keys)


def clip(name, length, curves, events=None, loop=True):
    c = {"name": name, "length": length, "wrapMode": "Loop" if loop else "ClampForever", "curves": curves}
    if events:
        c["events"] = events
    return c


def human_clips():
    return {
        "Idle": clip("Idle", 1.6, [swing(TORSO, 1.6, 2), swing(HEAD, 1.6, -2, phase=0.25),
                                    hold(ARM_L, [0, 0, -6], 1.6), hold(ARM_R, [0, 0, 6], 1.6),
                                    hold(LEG_L, [0, 0, 0], 1.6), hold(LEG_R, [0, 0, 0], 1.6), bob(HIPS, 0.9, 0.0, 1.6)]),
        "Walk": clip("Walk", 0.8, [swing(LEG_L, 0.8, 28), swing(LEG_R, 0.8, -28), swing(ARM_L, 0.8, -22),
                                    swing(ARM_R, 0.8, 22), hold(TORSO, [4, 0, 0], 0.8), bob(HIPS, 0.9, 0.04, 0.4)]),
        "Run": clip("Run", 0.5, [swing(LEG_L, 0.5, 48), swing(LEG_R, 0.5, -48), swing(ARM_L, 0.5, -42, base=(-10, 0, 0)),
                                  swing(ARM_R, 0.5, 42, base=(-10, 0, 0)), hold(TORSO, [14, 0, 0], 0.5),
                                  bob(HIPS, 0.9, 0.09, 0.25)]),
        "Seeding": clip("Seeding", 0.8, [
            curve(ARM_R, "rotation", [[0, -20, 0, 10], [0.4, -85, 0, 25], [0.8, -20, 0, 10]]),
            hold(ARM_L, [-30, 0, -10], 0.8)],
            events=[{"time": 0.4, "function": "OnSeed"}, {"time": 0.4, "function": "TriggerFX"}]),
        # The can's drops pour through most of each swing.
        "Irrigate": clip("Irrigate", 1.0, [
            curve(ARM_R, "rotation", [[0, -75, 0, 0], [0.5, -80, 0, 12], [1.0, -75, 0, 0]]),
            hold(ARM_L, [-20, 0, -15], 1.0)],
            events=[{"time": 0.1, "function": "Active"}, {"time": 0.9, "function": "Desactive"}]),
        "Slashing": clip("Slashing", 0.6, [
            curve(ARM_R, "rotation", [[0, -70, 0, 60], [0.3, -70, 0, -50], [0.6, -70, 0, 60]]),
            curve(ARM_L, "rotation", [[0, -60, 0, 40], [0.3, -60, 0, -40], [0.6, -60, 0, 40]]),
            curve(TORSO, "rotation", [[0, 6, 30, 0], [0.3, 6, -30, 0], [0.6, 6, 30, 0]])],
            events=[{"time": 0.3, "function": "OnHarvest"}, {"time": 0.3, "function": "ReverseSlashRotation"}]),
        "TopBend": clip("TopBend", 1.0, [hold(TORSO, [18, 0, 0], 1.0), hold(HEAD, [10, 0, 0], 1.0)]),
        "Shake": clip("Shake", 0.4, [swing(ARM_L, 0.4, 12, base=(-150, 0, 0)), swing(ARM_R, 0.4, -12, base=(-150, 0, 0)),
                                      swing(TORSO, 0.4, 4)]),
        "Strong": clip("Strong", 1.0, [hold(ARM_L, [0, 0, -95], 1.0), hold(ARM_R, [0, 0, 95], 1.0),
                                        swing(TORSO, 1.0, 0, az=4), bob(HIPS, 0.9, 0.12, 0.5)]),
        "Fishing": clip("Fishing", 1.2, [hold(ARM_R, [-60, 0, 0], 1.2), hold(ARM_L, [-40, 0, 0], 1.2),
                                          swing(TORSO, 1.2, 2)]),
        # The fishing duel: both arms pump the rod while the fish fights.
        "Duel": clip("Duel", 0.4, [swing(ARM_R, 0.4, 14, base=(-70, 0, 0)), swing(ARM_L, 0.4, -14, base=(-50, 0, 0)),
                                    hold(TORSO, [-8, 0, 0], 0.4)]),
        # The fish flies out: the rod goes up and the farmer leans back.
        "Catch": clip("Catch", 0.5, [curve(ARM_R, "rotation", [[0, -70, 0, 0], [0.5, -150, 0, 0]]),
                                      curve(ARM_L, "rotation", [[0, -50, 0, 0], [0.5, -90, 0, -20]]),
                                      curve(TORSO, "rotation", [[0, -8, 0, 0], [0.5, -14, 0, 0]])], loop=False),
        # The fish in the left hand goes into the bag at the hip.
        "Store": clip("Store", 0.8, [curve(ARM_L, "rotation", [[0, -90, 0, -20], [0.4, -20, 0, -35], [0.8, 0, 0, -6]]),
                                      hold(ARM_R, [-60, 0, 0], 0.8)], loop=False),
        "Bike": clip("Bike", 0.6, [hold(LEG_L, [-70, 0, 0], 0.6), hold(LEG_R, [-70, 0, 0], 0.6),
                                    hold(ARM_L, [-55, 0, 0], 0.6), hold(ARM_R, [-55, 0, 0], 0.6),
                                    bob(HIPS, 0.75, 0.02, 0.3)]),
        "Looking": clip("Looking", 1.0, [hold(HEAD, [-25, 0, 0], 1.0), hold(ARM_R, [-150, 0, 35], 1.0),
                                          hold(ARM_L, [0, 0, -6], 1.0)]),
    }


def human_animator():
    def float_param(n, d=0.0):
        return {"name": n, "type": "float", "default": d}

    return {
        "name": "Human",
        "parameters": [float_param("Speed"), float_param("Rotation"), float_param("SlashingSpeed", 1.0),
                       {"name": "diving_type", "type": "int", "default": -1},
                       {"name": "Duel", "type": "trigger"}, {"name": "Catch", "type": "trigger"}],
        "clips": human_clips(),
        "layers": [
            {"name": "Base Layer", "weight": 1, "defaultState": "Blend Tree", "states": [
                {"name": "Blend Tree", "blend": {"parameter": "Speed", "motions": [
                    {"threshold": 0, "clip": "Idle"}, {"threshold": 2, "clip": "Walk"}, {"threshold": 6, "clip": "Run"}]}},
                {"name": "Worker_Idle", "clip": "Idle"},
                {"name": "Shake", "clip": "Shake"},
                {"name": "Strong", "clip": "Strong"},
                {"name": "Fishing", "clip": "Fishing", "transitions": [
                    {"to": "Duel", "duration": 0.15, "conditions": [{"parameter": "Duel", "mode": "If"}]}]},
                {"name": "Duel", "clip": "Duel", "transitions": [
                    {"to": "Catch", "duration": 0.1, "conditions": [{"parameter": "Catch", "mode": "If"}]}]},
                {"name": "Catch", "clip": "Catch"},
                # Held until the next cast starts the rod over (or the game ends).
                {"name": "Store", "clip": "Store"},
                {"name": "Bike-Idle", "clip": "Bike", "transitions": [
                    {"to": "driving_tuolaji", "duration": 0.2,
                     "conditions": [{"parameter": "diving_type", "mode": "Equals", "threshold": 1}]},
                    {"to": "driving_moto", "duration": 0.2,
                     "conditions": [{"parameter": "diving_type", "mode": "Equals", "threshold": 2}]}]},
                {"name": "driving_tuolaji", "clip": "Bike", "transitions": [
                    {"to": "Bike-Idle", "duration": 0.2,
                     "conditions": [{"parameter": "diving_type", "mode": "NotEqual", "threshold": 1}]}]},
                {"name": "driving_moto", "clip": "Bike", "transitions": [
                    {"to": "Bike-Idle", "duration": 0.2,
                     "conditions": [{"parameter": "diving_type", "mode": "NotEqual", "threshold": 2}]}]},
                {"name": "Looking", "clip": "Looking"}]},
            {"name": "Work", "weight": 0, "defaultState": "TopIdle", "states": [
                {"name": "TopIdle"},
                {"name": "Seeding", "clip": "Seeding"},
                {"name": "Irrigate", "clip": "Irrigate"},
                {"name": "Slashing", "clip": "Slashing", "speedParameter": "SlashingSpeed"}]},
            {"name": "Top", "weight": 0, "defaultState": "TopBend", "states": [{"name": "TopBend", "clip": "TopBend"}]},
        ],
    }


def merchant_animator():
    return {
        "name": "Merchant",
        "clips": {
            "Idle": clip("Idle", 2.0, [swing(TORSO, 2.0, 0, ay=8), swing(HEAD, 2.0, 0, ay=-12, phase=0.25),
                                        hold(ARM_L, [0, 0, -8], 2.0), hold(ARM_R, [0, 0, 8], 2.0),
                                        bob(HIPS, 0.9, 0.0, 2.0)]),
            "Happy": clip("Happy", 0.6, [swing(ARM_L, 0.6, 0, az=-30, base=(0, 0, -140)),
                                          swing(ARM_R, 0.6, 0, az=30, base=(0, 0, 140)),
                                          swing(TORSO, 0.6, 0, az=10), swing(HEAD, 0.6, 0, az=-10),
                                          bob(HIPS, 0.9, 0.18, 0.3)]),
        },
        "layers": [{"name": "Base Layer", "defaultState": "Idle",
                    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Happy", "clip": "Happy"}]}],
    }


# ---------------------------------------------------------------------------------------------
# Templates.

HAND = "Hips/Torso/ArmR/HandR"


def skin(skin_id, colours):
    hand = tools(False) + tools(True) + [
        part("CanRoot", position=[0, -0.2, 0.25], rotation=[75, 0, 0], children=[
            particles("FX_Water", "#7FC8F8CC", rate=40, speed=2.5, size=0.08, lifetime=0.5, gravity=0.6,
                      position=[0, -0.05, 0.2], rotation=[60, 0, 0], radius=0.03),
            # Kept upright by the skin's WateringCan: the drops fall straight down.
            part("Droplet", position=[0, -0.05, 0.3], children=[
                particles("FX_Drops", "#4FC3F7FF", rate=14, speed=0.6, size=0.05, lifetime=0.45, gravity=1.0,
                          rotation=[90, 0, 0], angle=8, radius=0.02)])]),
        particles("FX_Seed", "#E8D28AFF", rate=18, speed=1.5, size=0.07, lifetime=0.6, gravity=0.8,
                  position=[0, -0.1, 0.15], rotation=[40, 0, 0], angle=35)]
    extra = [
        particles("FX_Slash", "#F2F2F2CC", rate=0, speed=3, size=0.12, lifetime=0.25, gravity=0, looping=False,
                  burst=6, position=[0, 1.0, 0.7], rotation=[0, 0, 0], angle=60),
        particles("FX_SuperFarmer", "#FFD54AFF", rate=0, speed=4, size=0.15, lifetime=0.7, gravity=-0.2,
                  looping=False, burst=24, position=[0, 0.2, 0], rotation=[-90, 0, 0], angle=45, radius=0.5),
        part("Bike", active=False, children=[
            part("Frame", mesh("Box", "#C0392BFF", Size=[0.12, 0.12, 1.1], Center=[0, 0.45, 0])),
            part("WheelFront", mesh("Cylinder", "#222222FF", Radius=0.3, Height=0.08, Segments=12),
                 position=[0, 0.3, 0.5], rotation=[0, 0, 90]),
            part("WheelBack", mesh("Cylinder", "#222222FF", Radius=0.3, Height=0.08, Segments=12),
                 position=[0, 0.3, -0.5], rotation=[0, 0, 90]),
            part("Bar", mesh("Box", "#7F8C8DFF", Size=[0.6, 0.05, 0.05], Center=[0, 1.0, 0.45]))]),
        part("BikeSpeed", active=False, position=[0, 0.3, -0.8], rotation=[0, 180, 0], components=[
            {"type": "Engine.ParticleSystem", "Duration": 1, "Looping": True, "PlayOnAwake": True, "StartLifetime": 0.3,
             "StartSpeed": 1, "StartSize": 0.1, "StartColor": "#FFFFFF99", "GravityModifier": 0, "MaxParticles": 30,
             "EmissionRate": 20, "ShapeAngle": 10, "ShapeRadius": 0.2}]),
        part("FishingRod", active=False, position=[0.36, 1.0, 0.2], rotation=[-50, 0, 0], children=[
            part("Rod", mesh("Cylinder", "#5A3A1EFF", Radius=0.03, Height=2.0, Segments=5, Center=[0, 1.0, 0])),
            part("RodTip", position=[0, 2.0, 0])]),
        part("WorkerBag", mesh("Box", "#B08D57FF", Size=[0.4, 0.45, 0.25], Center=[0, 0, 0]), position=[0, 1.25, -0.3]),
        part("SyntheWaypointIdle", position=[0.5, 0.9, -0.2]),
        part("SyntheWaypointBase", position=[0, 1.3, -0.25], rotation=[0, 0, 70]),
    ]
    kids = figure(colours, hand, extra)
    h = HAND

    def tool(n):
        return f"./{h}/{n}"

    components = [
        {"type": "Engine.Animator", "Controller": "Animators/Human"},
        {"type": "HumanSkin", "ID": skin_id, "Animator": ".", "Bike": "./Bike", "BikeSpeed": "./BikeSpeed",
         "SMRenderer": "./Hips/Torso",
         "Tools": [{"Objs": [tool("SeedBag"), tool("SeedBagTie")]}, {"Objs": [tool("WaterCan")]},
                   {"Objs": [tool("Scythe")]}],
         "FX_Water": f"./{h}/CanRoot/FX_Water", "FX_Seed": f"./{h}/FX_Seed", "FX_Slash": ["./FX_Slash"],
         "WateringCanRoot": f"./{h}/CanRoot", "FX_SuperFarmer": "./FX_SuperFarmer",
         "RodTip": "./FishingRod/RodTip", "FishingRod": "./FishingRod", "LeftHand": "./Hips/Torso/ArmL/HandL",
         "NormalColor": "#FFFFFFFF",
         "NormalFarmerModer": {"Sycthe": tool("Scythe"), "SeedBag": tool("SeedBag"), "WaterCan": tool("WaterCan"),
                               "WaterFX": f"./{h}/CanRoot/FX_Water", "SeedFX": f"./{h}/FX_Seed"},
         "SuperFarmerMode": {"Sycthe": tool("GoldScythe"), "SeedBag": tool("GoldSeedBag"),
                             "WaterCan": tool("GoldWaterCan"), "WaterFX": f"./{h}/CanRoot/FX_Water",
                             "SeedFX": f"./{h}/FX_Seed"},
         "FXTrigger": ".", "AnimatorCallingMethods": ".", "UseSuperFarmerColor": True,
         "SyntheWaypointIdle": "./SyntheWaypointIdle", "SyntheWaypointBase": "./SyntheWaypointBase",
         "WorkerBag": "./WorkerBag"},
        {"type": "AnimatorPolling"},
        {"type": "AnimatorCallingMethods", "isPlayer": colours["player"], "animator": "."},
        {"type": "FXTrigger"},
        {"type": "WateringCan", "Droplet": f"./{h}/CanRoot/Droplet", "Sys": f"./{h}/CanRoot/Droplet/FX_Drops"},
        # The slash turns the other way at each stroke.
        {"type": "SlashRotation", "Sys": "./FX_Slash"},
    ]
    # The effect switches sit on the effects themselves.
    for node in walk(kids):
        if node["name"] in ("FX_Water", "FX_Seed"):
            where = "CanRoot/FX_Water" if node["name"] == "FX_Water" else "FX_Seed"
            node["components"].append({"type": "SmoothFXActivation", "Systems": [f"./{h}/{where}"]})
    return {"name": skin_id, "components": components, "children": kids}


def walk(nodes):
    for n in nodes:
        yield n
        yield from walk(n.get("children", []))


def merchant_keeper():
    hand = [part("Coin", mesh("Cylinder", "#F5C242FF", Radius=0.12, Height=0.04, Segments=10), rotation=[90, 0, 0],
                 position=[0, -0.05, 0.05])]
    return {"name": "MerchantKeeper", "rotation": [0, 180, 0],
            "components": [{"type": "Engine.Animator", "Controller": "Animators/Merchant"}],
            "children": figure(MERCHANT, hand, [], with_apron=True)}


def player():
    return {"name": "Player", "components": [
        {"type": "Engine.Rigidbody", "IsKinematic": True, "UseGravity": False, "Constraints": 112},
        {"type": "PlayerController", "Rigidbody": ".", "SkinRoot": "./VisualRoot", "VisualRoot": "./VisualRoot",
         "NormalFarmerMode": {"FarmerColor": "#FFFFFFFF", "BoundWater": [1.5, 1.5, 1.5], "BoundSeed": [1.2, 2, 1.2],
                              "SlashingSpeed": 1},
         "SuperFarmerMode": {"FarmerColor": "#FFD54AFF", "BoundWater": [2, 1.5, 2], "BoundSeed": [2, 2, 2],
                             "SlashingSpeed": 1.6},
         "CamSuperFarmerPreset": {"HorrizontalRotation": {"Value": 180, "Duration": 1},
                                  "VerticalRotation": {"Value": 20, "Duration": 1},
                                  "CameraHeight": {"Value": 1.5, "Duration": 1},
                                  "CameraDistance": {"Value": 7, "Duration": 1},
                                  "Offset": {"Value": [0, 0, 0], "Duration": 1}}}],
            "children": [{"name": "VisualRoot", "tag": "Leader", "components": [
                {"type": "Engine.CapsuleCollider", "Radius": 0.5, "Height": 1.8, "Center": [0, 0.9, 0]}]}]}


def worker():
    """A barn's farm hand: the skin goes under its visual root; the object is turned half a
    turn, so its stick (away from its target) walks it straight at the target."""
    return {"name": "Worker", "rotation": [0, 180, 0], "components": [
        {"type": "Engine.Rigidbody", "IsKinematic": True, "UseGravity": False, "Constraints": 112},
        {"type": "WorkerController", "Rigidbody": ".", "SkinRoot": "./VisualRoot", "VisualRoot": "./VisualRoot",
         "CollectRoot": "./Collect", "MinRunningAnimSpeed": 0.8, "MaxRunningAnimSpeed": 1.2}],
            "children": [{"name": "VisualRoot"}, {"name": "Collect", "position": [0, 1.2, 0]}]}


def camera_rig():
    return {"name": "CameraRig", "components": [
        {"type": "CameraRig", "Offset": "./Offset", "YRotation": "./Offset/YRotation",
         "xRotation": "./Offset/YRotation/xRotation", "Camera": "./Offset/YRotation/xRotation/Main Camera"}],
            "children": [{"name": "Offset", "children": [{"name": "YRotation", "position": [0, 1, 0], "children": [
                {"name": "xRotation", "rotation": [50, 0, 0], "children": [
                    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -28], "components": [
                        {"type": "Engine.Camera", "FieldOfView": 50, "FarClipPlane": 400, "ClearFlags": "SolidColor",
                         # The map's cells show only to the map's own camera.
                         "CullingMask": 0xFFFFFFFF & ~(1 << 19),
                         "BackgroundColor": "#9ED8F0FF"}]}]}]}]}]}


def bubble():
    """The speech bubble on a canvas of its own, drawn over the game."""
    def rect(size, anchored=(0, 0)):
        return {"type": "Engine.RectTransform", "SizeDelta": list(size), "AnchoredPosition": list(anchored)}

    def label(name, size, anchored, font, text="", color="#3A2A1AFF"):
        return {"name": name, "components": [rect(size, anchored), {
            "type": "Engine.Text", "Text": text, "FontSize": font, "Alignment": "MiddleCenter", "Color": color,
            "RaycastTarget": False}]}

    def image(name, size, anchored, color, children=None, active=True):
        node = {"name": name, "components": [rect(size, anchored), {"type": "Engine.Image", "Color": color,
                                                                   "RaycastTarget": False}]}
        if children:
            node["children"] = children
        if not active:
            node["active"] = False
        return node

    cells = []
    for i in range(4):
        x = -195 + i * 130
        c = f"./Bubble/Crops/Crop{i}"
        cells.append({"name": f"Crop{i}", "components": [rect([120, 150], [x, 0]), {
            "type": "CropIcon", "BG": f"{c}/BG", "Icon": f"{c}/BG/Icon", "Text": f"{c}/Price",
            "CropLevelText": f"{c}/BG/Level/Text", "CropLevelRoot": f"{c}/BG/Level"}],
            "children": [
                image("BG", [100, 100], [0, 20], "#FFFFFFFF", children=[
                    image("Icon", [70, 70], [0, 0], "#FFFFFFFF"),
                    image("Level", [44, 44], [36, 36], "#FFFFFFFF", children=[label("Text", [44, 44], [0, 0], 26)])]),
                label("Price", [120, 44], [0, -55], 32)]})
    return {"name": "MerchandBubble", "components": [
        # Seen through the camera: the bubble belongs to the picture of the world.
        {"type": "Engine.RectTransform"},
        {"type": "Engine.Canvas", "SortingOrder": 5, "RenderMode": "ScreenSpaceCamera"},
        {"type": "Engine.CanvasScaler", "UiScaleMode": "ScaleWithScreenSize", "ReferenceResolution": [1080, 1920],
         "ScreenMatchMode": "MatchWidthOrHeight", "MatchWidthOrHeight": 1}],
        "children": [{"name": "Bubble", "active": False, "components": [
            rect([560, 190]), {"type": "Engine.Image", "Color": "#FFF8E7F0", "RaycastTarget": False},
            {"type": "MerchandBubble", "StringAndIconRoot": "./Bubble/Crops",
             "Icons": [f"./Bubble/Crops/Crop{i}" for i in range(4)], "IconsRoot": "./Bubble/Crops",
             "StringOnlyRoot": "./Bubble/Message", "MessageText": "./Bubble/Message/Text",
             "SpecialPNJRoot": "./Bubble/Service", "StuffRoot": "./Bubble/Service/Row",
             "SpecialPNJMessageText": "./Bubble/Service/Caption", "StuffTextPrefab": "Actors/BubbleNumber",
             "StuffPictoPrefab": "Actors/BubblePicture"}],
            "children": [
                {"name": "Crops", "components": [rect([540, 170])], "children": cells},
                {"name": "Message", "active": False, "components": [rect([540, 170])],
                 "children": [label("Text", [520, 150], [0, 0], 38)]},
                {"name": "Service", "active": False, "components": [rect([540, 170])], "children": [
                    label("Caption", [520, 60], [0, 45], 34),
                    {"name": "Row", "components": [rect([520, 90], [0, -30]),
                                                   {"type": "Engine.HorizontalLayoutGroup", "Spacing": 8,
                                                    "ChildAlignment": "MiddleCenter"}]}]},
                image("Tail", [40, 40], [0, -105], "#FFF8E7F0")]}]}


# ---------------------------------------------------------------------------------------------

def bubble_row_entries():
    number = {"name": "Number", "components": [
        {"type": "Engine.RectTransform", "SizeDelta": [120, 80]},
        {"type": "Engine.Text", "Text": "", "FontSize": 40, "Alignment": "MiddleCenter", "Color": "#3A2A1AFF",
         "RaycastTarget": False}]}
    picture = {"name": "Picture", "components": [
        {"type": "Engine.RectTransform", "SizeDelta": [80, 80]},
        {"type": "Engine.Image", "Color": "#FFFFFFFF", "PreserveAspect": True, "RaycastTarget": False}]}
    return number, picture


# ---------------------------------------------------------------------------------------------
# The tutorial: the 3-D arrow and the hand overlay's gestures.

def tuto_arrow():
    """The arrow points down along -y from its root: standing over a target it bobs above it,
    tilted flat it points ahead along +z."""
    gold, rim = "#FFC107FF", "#FF8F00FF"
    arrow = part("ArrowRoot", children=[
        part("Head", mesh("Cone", gold, Radius=0.45, Height=0.7, Segments=10), position=[0, 0.35, 0],
             rotation=[180, 0, 0]),
        part("Shaft", mesh("Box", rim, Size=[0.3, 0.8, 0.3]), position=[0, 1.1, 0])])
    return {"name": "TutoArrow", "components": [
        {"type": "TutoArrow", "VisualRoot": "./VisualRoot", "ArrowRoot": "./VisualRoot/ArrowRoot",
         # Higher than the component's own heights: the price over a locked parcel's middle
         # would hide the arrow standing there.
         "VisibilityTester": "./VisibilityTester", "PointingHeightMin": 3.5, "PointingHeightMax": 5,
         "TargetingDistance": 2.5, "AnimationSpeed": 2}],
        "children": [part("VisualRoot", children=[arrow], active=False), part("VisibilityTester")]}


def tuto_hand_animator():
    """States named after the gestures, for the overlay's objects below the tutorial manager:
    the drag of the stick (a figure of eight), the swipes, the taps of the fishing game and
    the tap on a button."""
    gesture = "TutoHandRoot/Gesture"

    def moving(path, period, point):
        keys = []
        for i in range(17):
            t = i / 16
            x, y = point(2 * math.pi * t)
            keys.append([round(period * t, 4), round(x, 1), round(y, 1), 0])
        return curve(path, "position", keys)

    def pulse(path, period, low, high):
        return curve(path, "scale", [[0, 1, 1, 1], [period * 0.3, low, low, 1], [period * 0.6, high, high, 1],
                                     [period, 1, 1, 1]])

    # Around the lower middle of the screen, where the thumb holds the stick; the swipes
    # across the middle, where the games take them.
    infinity = moving(gesture, 2.4, lambda a: (220 * math.sin(a), -450 + 110 * math.sin(2 * a)))
    horizontal = moving(gesture, 1.2, lambda a: (260 * math.sin(a), -100))
    vertical = moving(gesture, 1.2, lambda a: (0, -250 + 200 * math.sin(a)))
    clips = {
        "None": clip("None", 1.0, []),
        "Infinity": clip("Infinity", 2.4, [infinity]),
        "Horizontal": clip("Horizontal", 1.2, [horizontal]),
        "Vertical": clip("Vertical", 1.2, [vertical]),
        "TapTap": clip("TapTap", 0.5, [curve("Hand", "position", [[0, 0, -500, 0], [0.5, 0, -500, 0]]),
                                      pulse("Hand/Finger", 0.5, 0.85, 1.0),
                                      pulse("Hand/TapFeedback", 0.5, 0.6, 1.3)]),
        "Tap": clip("Tap", 0.9, [pulse("Hand/Finger", 0.9, 0.8, 1.05)]),
    }
    return {"name": "TutoHand", "clips": clips,
            "layers": [{"name": "Base Layer", "defaultState": "None",
                        "states": [{"name": name, "clip": name} for name in clips]}]}


def build_all():
    files = {}
    for skin_id, colours in SKINS.items():
        files[f"Skins/{skin_id}.json"] = skin(skin_id, colours)
    files["Animators/Human.json"] = human_animator()
    files["Animators/Merchant.json"] = merchant_animator()
    files["Animators/TutoHand.json"] = tuto_hand_animator()
    files["templates/Actors/TutoArrow.json"] = tuto_arrow()
    files["templates/Actors/MerchantKeeper.json"] = merchant_keeper()
    files["templates/Actors/Player.json"] = player()
    files["templates/Actors/Worker.json"] = worker()
    files["templates/Actors/CameraRig.json"] = camera_rig()
    files["templates/Actors/MerchandBubble.json"] = bubble()
    number, picture = bubble_row_entries()
    files["templates/Actors/BubbleNumber.json"] = number
    files["templates/Actors/BubblePicture.json"] = picture
    return {path: dumps(value) + "\n" for path, value in files.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    parser.add_argument("--data", default=DATA, help="the content folder (default: data/)")
    args = parser.parse_args()
    return write_or_check(build_all(), args.data, args.check, "make_actors")


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Builds the farm's seven worlds from scripts/worlds/worlds.json.

Writes data/Worlds/<ID>.json (one world template each), data/templates/WorldController.json
(the travel list and the colour bindings), the templates the worlds are drawn with (parcel
parts, field cells, plants, pick-ups, content stand-ins) and the shared materials the colour
presets recolour. The files are committed; `--check` rebuilds them in memory and fails when
any committed file differs (the test runs it).

    scripts/make_worlds.py            write the files
    scripts/make_worlds.py --check    compare only
"""
import argparse
import json
import math
import os
import sys
from collections import deque

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DESCRIPTION = os.path.join(ROOT, "scripts", "worlds", "worlds.json")
DATA = os.path.join(ROOT, "data")

CELL = 6  # parcel side in world units
BASE_PRICE = 30
LAND_PER_SECTION = 3
FIELD_CYCLE = 20
TREE_CYCLE = 600
ANIMAL_CYCLE = 90
FISH_CYCLE = 120
FISH = ["SmallFish", "MediumFish", "RareFish"]
CROP_DROP_TYPES = ["Apple", "Corn", "Eggplant", "Lemon", "Orange", "Peach", "SugarCane", "Sunflower", "Tomato",
                   "Turnip", "Wheat"]


# ---------------------------------------------------------------------------------------------
# Output: JSON text with short lists and small objects kept on one line.

def _compact(value):
    return json.dumps(value, separators=(", ", ": "), ensure_ascii=False)


def _is_leafy(value):
    if isinstance(value, dict):
        return all(not isinstance(v, (dict, list)) or (isinstance(v, list) and all(not isinstance(e, (dict, list)) for e in v))
                   for v in value.values())
    if isinstance(value, list):
        return all(not isinstance(e, (dict, list)) for e in value) or all(isinstance(e, list) and _is_leafy(e) for e in value)
    return True


def dumps(value, indent=0):
    pad = " " * indent
    inner = " " * (indent + 1)
    if isinstance(value, (dict, list)) and _is_leafy(value) and len(_compact(value)) + indent <= 110:
        return _compact(value)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [inner + json.dumps(k, ensure_ascii=False) + ": " + dumps(v, indent + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        items = [inner + dumps(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return _compact(value)


# ---------------------------------------------------------------------------------------------
# Small builders of scene nodes.

def mesh(kind, color, **measures):
    shape = {"Kind": kind}
    for key in ("Size", "Radius", "Height", "Segments", "Center"):
        if key in measures:
            shape[key] = measures[key]
    shape["VertexColor"] = color
    return shape


def drawn(name, shape, material=None, position=None, rotation=None, static=True, extra=None, layer=None):
    node = {"name": name}
    if layer:
        node["layer"] = layer
    if position:
        node["position"] = position
    if rotation:
        node["rotation"] = rotation
    renderer = {"type": "Engine.MeshRenderer"}
    if material:
        renderer["Material"] = material
    if static:
        renderer["Static"] = True
    node["components"] = [{"type": "Engine.MeshFilter", "Shape": shape}, renderer] + (extra or [])
    return node


def hugenumber(value):
    exponent = 0
    while value >= 1000:
        value /= 1000.0
        exponent += 1
    mantis = float(f"{value:.3g}")
    if mantis >= 1000:
        mantis /= 1000.0
        exponent += 1
    if mantis == int(mantis):
        mantis = int(mantis)
    return {"m": mantis, "e": exponent}


def nice_price(value):
    """Two significant digits: prices read as 30, 33, 36 ... 1.2k."""
    if value < 100:
        return int(round(value))
    digits = int(math.floor(math.log10(value))) - 1
    return int(round(value / 10 ** digits) * 10 ** digits)


# ---------------------------------------------------------------------------------------------
# Crops.

def load_crops():
    crops = {}
    folder = os.path.join(DATA, "Data")
    for name in sorted(os.listdir(folder)):
        if name.endswith("Data.json"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                crop = json.load(f)
            crops[crop["cropName"]] = crop
    return crops


# ---------------------------------------------------------------------------------------------
# One world.

class Cell:
    def __init__(self, x, y, section, kind, crop=None):
        self.x, self.y, self.section, self.kind, self.crop = x, y, section, kind, crop
        self.locked = True
        self.rank = 0
        self.price = BASE_PRICE
        self.land = 0
        self.tracking = ""
        self.buys = []
        self.barn = {}
        self.tutorial_barn = False

    @property
    def name(self):
        return f"Parcel_{self.x}_{self.y}"


def lay_out(desc, world):
    """The world's cells by grid position, and the sections with their first column."""
    legend = desc["Legend"]
    top = desc["TopRow"]
    cells = {}
    sections = []
    x0 = world["FirstX"]
    last = len(world["Sections"]) - 1
    for s, (section_name, archetype) in enumerate(world["Sections"]):
        grid = desc["Archetypes"][archetype]
        width = len(grid[0])
        sections.append((section_name, x0))
        for r, row in enumerate(grid):
            if len(row) != width:
                raise SystemExit(f"{archetype}: row {r} is not {width} wide")
            for c, ch in enumerate(row):
                if ch not in legend:
                    raise SystemExit(f"{archetype}: unknown cell '{ch}'")
                meaning = legend[ch]
                if meaning == "water":
                    continue
                kind, _, slot = meaning.partition(":")
                crop = None
                if kind == "field":
                    crop = world["FieldCrops"][int(slot) - 1]
                elif kind == "tree":
                    crop = world["Trees"][int(slot) - 1]
                elif kind == "animal":
                    crop = world["AnimalProducts"][int(slot) - 1]
                cells[(x0 + c, top - r)] = Cell(x0 + c, top - r, s, kind, crop)
        if s == last:
            bx = x0 + desc["Bridge"]["Column"]
            for i in range(desc["Bridge"]["Length"]):
                cells[(bx, top + 1 + i)] = Cell(bx, top + 1 + i, s, "bridge")
        x0 += width
    for x, y in world["Start"]:
        if (x, y) not in cells:
            raise SystemExit(f"{world['ID']}: start cell ({x}, {y}) holds no parcel")
        cells[(x, y)].locked = False
    return cells, sections


def price(cells, world):
    """Ranks the parcels to buy in gameplay order (section, then steps from the start) and
    prices them on a rising curve; barns and the bridge ask for land bought before."""
    start = [c for c in cells.values() if not c.locked]
    dist = {(c.x, c.y): 0 for c in start}
    queue = deque((c.x, c.y) for c in start)
    while queue:
        x, y = queue.popleft()
        for dx, dy in ((0, 1), (1, 0), (0, -1), (-1, 0)):
            n = (x + dx, y + dy)
            if n in cells and n not in dist:
                dist[n] = dist[(x, y)] + 1
                queue.append(n)
    missing = [c.name for c in cells.values() if (c.x, c.y) not in dist]
    if missing:
        raise SystemExit(f"{world['ID']}: parcels cut off from the start: {missing}")
    to_buy = sorted((c for c in cells.values() if c.locked),
                    key=lambda c: (c.section, c.kind == "bridge", dist[(c.x, c.y)], -c.y, c.x))
    growth = world["PriceGrowth"]
    for rank, c in enumerate(to_buy):
        c.rank = rank
        c.price = nice_price(BASE_PRICE * growth ** rank)
    bought_before = 0
    current = -1
    first_bridge = True
    for c in to_buy:
        if c.section != current:
            current = c.section
        if c.kind == "barn":
            c.land = min(2 + LAND_PER_SECTION * c.section, bought_before)
        if c.kind == "bridge" and first_bridge:
            c.land = bought_before // 2
            first_bridge = False
        bought_before += 1
    return to_buy


def assign_merchant_crops(order, section_count):
    """Each merchant buys what is grown, fruited and produced from its own section up to the
    next merchant's; the first one also buys what lies before it."""
    sellers = [c for c in order if c.kind == "merchant"]
    starts = [0] + [m.section for m in sellers[1:]] + [section_count]
    for i, m in enumerate(sellers):
        buys = []
        for c in order:
            if c.crop and starts[i] <= c.section < starts[i + 1] and c.crop not in buys:
                buys.append(c.crop)
        m.buys = buys


WORKER_HIRE = [1.5, 4, 10]   # each slot's hire price, in barn-parcel prices
WORKER_STEP = 1.18           # each upgrade dearer than the last
BARN_STEP = 1.06
BARN_LEVELS = 100            # the game controller's BarnNbUpgrades
WORKER_LEVELS = 20           # its WorkersNbUpgrades


def patches(cells, section):
    """The section's fields joined into patches of one crop (grid neighbours), in reading order."""
    fields = sorted((c for c in cells.values() if c.section == section and c.kind == "field"), key=lambda c: (-c.y, c.x))
    seen, out = set(), []
    for f in fields:
        if (f.x, f.y) in seen:
            continue
        patch, todo = [], [f]
        seen.add((f.x, f.y))
        while todo:
            c = todo.pop(0)
            patch.append(c)
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                n = cells.get((c.x + dx, c.y + dy))
                if n and n.kind == "field" and n.crop == f.crop and n.section == section and (n.x, n.y) not in seen:
                    seen.add((n.x, n.y))
                    todo.append(n)
        out.append(patch)
    return out


def barn_tuning(barn, cells, field_path, worker_path):
    """A barn's price lists and its three workers: one per patch of the section, the first
    opened first (several slots share a patch when there are fewer), each serving that patch's
    fields from the one nearest the barn on."""
    base = barn.price
    tuning = {
        "BarnPrices": [hugenumber(nice_price(base * 0.8 * BARN_STEP ** i)) for i in range(BARN_LEVELS)],
    }
    for k in range(3):
        hire = base * WORKER_HIRE[k]
        tuning[f"Worker{k + 1}Prices"] = [hugenumber(nice_price(hire if i == 0 else hire * 0.5 * WORKER_STEP ** (i - 1)))
                                          for i in range(WORKER_LEVELS + 1)]
    near = lambda c: abs(c.x - barn.x) + abs(c.y - barn.y)
    # The patch the player opens first comes first (the start land, then by price rank).
    opened = lambda c: 0 if not c.locked else c.rank + 1
    ordered = sorted(patches(cells, barn.section), key=lambda p: (min(opened(c) for c in p), min(near(c) for c in p)))
    workers = []
    for k in range(3):
        if not ordered:
            break
        patch = sorted(ordered[k % len(ordered)], key=lambda c: (near(c), -c.y, c.x))
        workers.append({"slot": k, "fields": [field_path(c) for c in patch], "crop": patch[0].crop})
    tuning["Workers"] = [worker_path(w["slot"]) for w in workers]
    return tuning, workers


def content_node(cell, desc, crops):
    """The parcel's content object: a field with its component, or the stand-in of content that
    later parts of the game bring to life (named as its save record will be)."""
    x, y = cell.x, cell.y
    if cell.kind == "field":
        return {"name": f"Field_{cell.crop}_{x}_{y}",
                "components": [{"type": "Field", "Crop": cell.crop}]}, "Field"
    if cell.kind == "tree":
        return {"name": f"Tree_{cell.crop}_{x}_{y}", "template": f"World/Tree_{cell.crop}"}, "Tree"
    if cell.kind == "animal":
        animal = desc["Animals"][cell.crop]
        return {"name": f"{animal}_{x}_{y}", "template": f"World/{animal}"}, "Animal"
    if cell.kind == "barn":
        barn = {"type": "Barn", **cell.barn}
        node = {"name": f"Barn_{cell.section + 1}", "template": "World/Barn", "components": [barn]}
        if cell.tutorial_barn:
            node["components"].append({"type": "BarnTutoPatcher"})
        return node, "Barn"
    if cell.kind == "merchant":
        return {"name": f"Merchant_{x}_{y}", "template": "World/Merchant",
                "components": [{"type": "Merchand", "Crops": cell.buys}]}, "Merchant"
    if cell.kind == "fisherman":
        return {"name": f"Fisherman_{x}_{y}", "template": "World/Fisherman",
                "components": [{"type": "FishemanPNJ", "Crops": FISH, "SignPrefab": SIGN}]}, "Fisheman"
    if cell.kind == "service":
        return {"name": f"Service_{x}_{y}", "template": "World/Service"}, None
    if cell.kind == "dock":
        return {"name": f"Dock_{x}_{y}", "template": "World/Dock"}, "Dock"
    if cell.kind == "bridge":
        return {"name": f"Bridge_{x}_{y}", "template": "World/Bridge"}, None
    return None, None


# ---------------------------------------------------------------------------------------------
# Fishing: spots along the final bridge, where the school of fish comes; the school; diamonds.

FISHING_BRIDGE_CELLS = (0, 3, 6)  # which cells of the final bridge, counted from the shore, hold a spot
FISHING_RELEASE_TENSION_SPEED = 1


# The floating sign over work to do (an interface template of its own).
SIGN = "Interface/FieldSign"


def passing_animal_templates():
    """The pig and the unicorn that pass by the farmer with a coin bonus; caught by a touch."""
    def passing(kind, body, extra_looks, scream):
        return {"name": kind, "layer": "Animal",
                "components": [{"type": "AnimalController", "IsPassingByAnimal": True, "AnimalScream": scream,
                                "CoinDrop": "Drops/Coin", "Speed": 2, "SignPrefab": SIGN},
                               {"type": "Engine.Rigidbody", "IsKinematic": True, "UseGravity": False, "Constraints": 112},
                               {"type": "Engine.BoxCollider", "Center": [0, 0.55, 0], "Size": [0.8, 1.1, 1.3]}],
                "children": [drawn("Body", mesh("Box", body, Size=[0.8, 0.7, 1.2], Center=[0, 0.6, 0]), static=False),
                             drawn("Head", mesh("Box", body, Size=[0.5, 0.5, 0.45], Center=[0, 0.8, 0.75]),
                                   static=False)] + extra_looks}
    return {
        "World/Pig": passing("Pig", "#F4A7B9FF", [
            drawn("Snout", mesh("Box", "#E57C98FF", Size=[0.25, 0.18, 0.1], Center=[0, 0.72, 1.0]), static=False)],
            "Pig1"),
        "World/Unicorn": passing("Unicorn", "#FFFFFFFF", [
            drawn("Horn", mesh("Cone", "#FFD54FFF", Radius=0.08, Height=0.45, Segments=6, Center=[0, 1.25, 0.85]),
                  static=False),
            drawn("Mane", mesh("Box", "#CE93D8FF", Size=[0.12, 0.3, 0.6], Center=[0, 1.05, 0.45]), static=False)],
            "Unicorn1"),
    }


def fishing_spot_node(cell, desc):
    """A fishing spot on a cell of the final bridge, between the water either side of it."""
    if cell.kind != "bridge" or cell.y - (desc["TopRow"] + 1) not in FISHING_BRIDGE_CELLS:
        return None
    return {"name": f"FishingSpot_{cell.x}_{cell.y}", "template": "World/FishingSpot"}


def fishing_templates():
    def school_fish(i):
        # Six shadows in a loose ring under the surface, each with its dived look hidden.
        angle = math.radians(60 * i + 15)
        at = [round(0.9 * math.cos(angle), 3), 0, round(0.9 * math.sin(angle), 3)]
        return {"name": f"Fish{i}", "position": at, "children": [
            drawn("Surface", mesh("Cylinder", "#1F4E6BCC", Radius=0.28, Height=0.03, Segments=8), static=False),
            dict(drawn("Dived", mesh("Cylinder", "#2E6F95AA", Radius=0.18, Height=0.03, Segments=8),
                       position=[0, -0.4, 0], static=False), active=False)]}

    def fish(name, crop, body, length):
        return {"name": name, "components": [{"type": "Fish", "Data": crop, "System": "./Bubbles",
                                              "HookHook": "./Mouth"}],
                "children": [
                    drawn("Body", mesh("Capsule", body, Radius=0.12 * length, Height=0.6 * length, Segments=8),
                          rotation=[90, 0, 0], static=False),
                    drawn("Tail", mesh("Cone", body, Radius=0.12 * length, Height=0.2 * length, Segments=6),
                          position=[0, 0, -0.36 * length], rotation=[-90, 0, 0], static=False),
                    {"name": "Mouth", "position": [0, 0, 0.32 * length]},
                    {"name": "Bubbles", "components": [
                        {"type": "Engine.ParticleSystem", "Looping": True, "PlayOnAwake": False, "StartLifetime": 0.8,
                         "StartSpeed": 0.6, "StartSize": 0.06, "StartColor": "#E3F2FDCC", "MaxParticles": 30,
                         "EmissionRate": 12, "ShapeAngle": 20, "ShapeRadius": 0.05}]}]}

    def splash(name, color, count):
        return {"name": name, "rotation": [-90, 0, 0], "components": [
            {"type": "Engine.ParticleSystem", "Looping": False, "PlayOnAwake": False, "Duration": 0.5,
             "StartLifetime": 0.6, "StartSpeed": 2.5, "StartSize": 0.12, "StartColor": color, "GravityModifier": 0.6,
             "MaxParticles": 40, "EmissionRate": 0, "Bursts": [{"Time": 0, "Count": count}], "ShapeAngle": 35,
             "ShapeRadius": 0.2, "SimulationSpace": "World"}]}

    game = {
        "name": "MiniGameFishing",
        "components": [{
            "type": "MiniGameFishing", "TrackingID": "fishing",
            "FishPrefabs": ["MiniGames/Fish_Rare", "MiniGames/Fish_Medium", "MiniGames/Fish_Small"],
            "HookPrefab": "MiniGames/Hook", "SceneRoot": "./SceneRoot", "SuperBubbleBurst": "./Bubbles",
            "HookVisual": "./HookVisual", "WormVisual": "./HookVisual/Worm", "WaterWaves": "./WaterWaves",
            "HookSplash": "./HookSplash", "FishSplash": "./FishSplash", "FishingLineRenderer": "./Line",
            "WaterLevel": -0.45,
            # A pull at its strongest takes the line past half its tension in under two seconds.
            "ReleaseTensionSpeed": FISHING_RELEASE_TENSION_SPEED,
            "ThrowingDuration": 2, "Stamina": 0.2, "DuelPlayerAddValue": 0.25, "DuelLoseValue": 0.5,
            "LineTension": 0}],
        "children": [
            dict(drawn("SceneRoot", mesh("Box", "#1B4F72FF", Size=[14, 0.2, 14], Center=[0, -7, 0]), static=False),
                 active=False),
            {"name": "Bubbles", "active": False, "position": [0, -6, 0], "rotation": [-90, 0, 0], "components": [
                {"type": "Engine.ParticleSystem", "Looping": True, "StartLifetime": 3, "StartSpeed": 1.5,
                 "StartSize": 0.1, "StartColor": "#E3F2FD99", "MaxParticles": 120, "EmissionRate": 25,
                 "ShapeAngle": 10, "ShapeRadius": 4}]},
            dict(drawn("HookVisual", mesh("Sphere", "#B0BEC5FF", Radius=0.06, Segments=6), static=False), active=False,
                 children=[dict(drawn("Worm", mesh("Capsule", "#F48FB1FF", Radius=0.04, Height=0.18, Segments=6),
                                      position=[0, -0.1, 0], static=False), active=False)]),
            splash("WaterWaves", "#FFFFFFCC", 10), splash("HookSplash", "#E1F5FEFF", 16),
            splash("FishSplash", "#E1F5FEFF", 30),
            {"name": "Line", "components": [{"type": "Engine.LineRenderer", "StartWidth": 0.03, "EndWidth": 0.03,
                                             "StartColor": "#F5F5F5FF", "EndColor": "#F5F5F5FF"}]}]}

    return {
        **passing_animal_templates(),
        "MiniGames/Fishing": game,
        "MiniGames/Fish_Small": fish("FishSmall", "SmallFish", "#42A5F5FF", 0.8),
        "MiniGames/Fish_Medium": fish("FishMedium", "MediumFish", "#66BB6AFF", 1.1),
        "MiniGames/Fish_Rare": fish("FishRare", "RareFish", "#FFCA28FF", 1.4),
        "MiniGames/Hook": {"name": "Hook"},
        "World/FishingSpot": {
            "name": "FishingSpot", "layer": "Detection",
            "components": [{"type": "FishingSpot", "FishingPicto": "Icons/Fishing", "MiniGame": "MiniGames/Fishing",
                            "SpotSides": "Both",
                            "FishSchoolPrefab": "World/FishSchool", "Spots": ["./Right", "./Left"],
                            "PlayerSpots": ["./StandRight", "./StandLeft"]},
                           {"type": "Engine.BoxCollider", "IsTrigger": True, "Center": [0, 0.5, 0], "Size": [4, 1, 5]}],
            "children": [{"name": "Right", "position": [5, -0.3, 0]}, {"name": "Left", "position": [-5, -0.3, 0]},
                         {"name": "StandRight", "position": [1.4, 0, 0]}, {"name": "StandLeft", "position": [-1.4, 0, 0]}]},
        "World/FishSchool": {"name": "FishSchool", "children": [school_fish(i) for i in range(6)]},
        "Drops/Diamond": drawn("Diamond", mesh("Box", "#29B6F6FF", Size=[0.3, 0.3, 0.3]), rotation=[45, 0, 45],
                               static=False, extra=[{"type": "HCDrop"}]),
    }


def build_world(desc, world, index, crops):
    cells, sections = lay_out(desc, world)
    price(cells, world)
    tutorial = world.get("Tutorial")
    if tutorial:
        for i, (x, y) in enumerate(tutorial["Steps"]):
            cells[(x, y)].tracking = f"Tuto{i + 1}"

    section_names = [name for name, _ in sections]

    def path(cell, *rest):
        return "/".join([section_names[cell.section], cell.name] + list(rest))

    order = sorted(cells.values(), key=lambda c: (c.section, c.kind == "bridge", -c.y if c.kind != "bridge" else c.y, c.x))
    assign_merchant_crops(order, len(sections))

    def field_path(c):
        return path(c, "VisualRoot", "Assets", f"Field_{c.crop}_{c.x}_{c.y}")

    barn_workers = {}
    for c in order:
        if c.kind != "barn":
            continue
        barn_name = f"Barn_{c.section + 1}"
        c.barn, workers = barn_tuning(c, cells, field_path,
                                      lambda k, s=c.section, b=barn_name: f"{section_names[s]}/{b}_Worker{k + 1}")
        c.tutorial_barn = bool(tutorial) and [c.x, c.y] == tutorial["Barn"]
        barn_workers[c.section] = (c, barn_name, workers)
    merchants = []
    section_nodes = []
    for s, (name, x0) in enumerate(sections):
        section_nodes.append({"name": name,
                              "components": [{"type": "WorldSection", "LeftMostX": x0 * CELL,
                                              "MinSectionIndex": s, "MaxSectionIndex": s}],
                              "children": []})
    for c in order:
        neighbours = []
        for dx, dy in ((0, 1), (1, 0), (0, -1), (-1, 0)):
            n = cells.get((c.x + dx, c.y + dy))
            neighbours.append(path(n) if n else None)
        parcel = {"type": "Parcel", "SectionIndex": c.section}
        if not c.locked:
            parcel["IsLocked"] = False
        if c.kind == "bridge":
            parcel["IsBridge"] = True
        if c.kind == "dock":
            parcel["IsDock"] = True
        parcel["UnlockPrice"] = hugenumber(c.price)
        if c.land:
            parcel["LandUnlockPrice"] = c.land
        if c.tracking:
            parcel["TrackingID"] = c.tracking
        parcel.update({"Neighbors": neighbours,
                       "VisualRoot": path(c, "VisualRoot"),
                       "GroundRoot": path(c, "VisualRoot", "Ground"),
                       "AssetRooot": path(c, "VisualRoot", "Assets"),
                       "LockedSprite": path(c, "LockSign"),
                       "AmountToUnlockText": path(c, "LockSign", "Sign", "Amount"),
                       "Picto": path(c, "LockSign", "Sign", "Picto"),
                       "CoinSprite": "Icons/Coin",
                       "LandSprite": "Icons/Land",
                       "Bound": path(c, "Bound"),
                       "MiniMapCell": path(c, "MiniMapCell"),
                       "MinimapPOI": path(c, "MiniMapCell", "POI"),
                       "ParcelDrop": "World/ParcelIcon"})
        content, link = content_node(c, desc, crops)
        assets = {"name": "Assets"}
        if content:
            assets["children"] = [content]
            if link:
                parcel[link] = path(c, "VisualRoot", "Assets", content["name"])
            if link in ("Merchant", "Fisheman"):
                merchants.append(path(c, "VisualRoot", "Assets", content["name"]))
        spot = fishing_spot_node(c, desc)
        if spot:
            assets.setdefault("children", []).append(spot)
        node = {"name": c.name, "position": [c.x * CELL + 3, 0, c.y * CELL + 3],
                "components": [parcel],
                "children": [{"name": "VisualRoot", "children": [{"name": "Ground", "template": "World/Ground"}, assets]},
                             {"name": "LockSign", "template": "World/LockSign"},
                             {"name": "Bound", "template": "World/Bound"},
                             map_cell(c, path(c))]}
        section_nodes[c.section]["children"].append(node)

    # The workers stand hidden beside their barn's docking spot until they are hired.
    for section, (barn, barn_name, workers) in sorted(barn_workers.items()):
        for w in workers:
            k = w["slot"]
            section_nodes[section]["children"].append({
                "name": f"{barn_name}_Worker{k + 1}", "template": "Actors/Worker", "active": False,
                "position": [barn.x * CELL + 3 + 1.6 - 0.8 * k, 0, barn.y * CELL + 3 - 2.4],
                "components": [{"type": "WorkerController", "Fields": w["fields"]}]})

    final_node = final_section(cells, path, section_names[-1])
    if final_node:
        section_nodes[-1]["children"].append(final_node)

    # Tuning for every crop grown, fruited, produced, fished or bought here.
    used = []
    for c in order:
        if c.crop and c.crop not in used:
            used.append(c.crop)
    used += [f for f in FISH if f not in used]
    tuning = []
    for name in used:
        crop = crops[name]
        value = desc["CropValues"][name]
        kind = crop["CropType"]
        cycle = {0: FIELD_CYCLE, 1: ANIMAL_CYCLE, 2: TREE_CYCLE, 3: FISH_CYCLE}[kind]
        tuning.append({"Name": name, "DropValue": int(round(value * (1 + 0.5 * index))),
                       "LevelExtraValue": max(1, math.ceil(value / 2)), "DropGenericTime": cycle})

    preset = [{"Name": b["Name"], "ColorIndex": 0, "Color": world["Palette"][b["Name"]]} for b in desc["Bindings"]]
    xs = [c.x for c in cells.values()]
    ys = [c.y for c in cells.values()]
    centre = [((min(xs) + max(xs) + 1) * CELL) / 2, -0.45, ((min(ys) + max(ys) + 1) * CELL) / 2]
    span = max((max(xs) - min(xs) + 1), (max(ys) - min(ys) + 1)) * CELL + 240
    root = {
        "name": world["ID"],
        "components": [{
            "type": "World",
            "PlayerStartPos": world.get("PlayerStartPos", [3, 0, -15]),
            "Parcels": [path(c) for c in order],
            "Merchants": merchants,
            "Sections": section_names,
            "SectionsInGameplayOrder": section_names,
            "FieldCellWetColor": world["FieldCellWetColor"],
            "FieldCellDryColor": world["FieldCellDryColor"],
            "_cropDataValues": tuning,
            "ColorPreset": json.dumps(preset, separators=(",", ":")),
            "WorldColor": world["WorldColor"],
            "EconomyInflation": world["EconomyInflation"],
            **({"SectionFinal": f"{section_names[-1]}/Final"} if final_node else {})}],
        "children": [drawn("Sea", mesh("Plane", "#FFFFFFFF", Size=[span, 1, span]), "Materials/Water", position=centre),
                     {"name": "Border", "template": "World/Border"}]
                    + section_nodes}
    if tutorial:
        root["components"].append(tuto_plug(tutorial, cells, path))
    purchasable = sum(1 for c in cells.values() if c.locked)
    return root, purchasable


def tuto_plug(tutorial, cells, path):
    """The world's tutorial: its steps in the order they are bought, each beside land opened
    before it, the fields and trees that pay for them, and where the arrow leads."""
    opened = {pos for pos, c in cells.items() if not c.locked}
    for x, y in tutorial["Steps"]:
        if not any((x + dx, y + dy) in opened for dx, dy in ((0, 1), (1, 0), (0, -1), (-1, 0))):
            raise SystemExit(f"tutorial step ({x}, {y}) touches no land opened before it")
        opened.add((x, y))
    tree = cells[tuple(tutorial["Tree"])]
    barn = cells[tuple(tutorial["Barn"])]
    if tree.kind != "tree" or barn.kind != "barn":
        raise SystemExit("the tutorial's tree and barn must be a tree and a barn")
    return {"type": "TutoPlug",
            "TutoParcels": [path(cells[(x, y)]) for x, y in tutorial["Steps"]],
            "ResourceParcels": [path(cells[(x, y)]) for x, y in tutorial["Resources"]],
            "TutoTree": path(tree, "VisualRoot", "Assets", f"Tree_{tree.crop}_{tree.x}_{tree.y}"),
            "TutoBarn": path(barn, "VisualRoot", "Assets", f"Barn_{barn.section + 1}"),
            "MerchantParcel": path(cells[tuple(tutorial["Merchant"])]),
            "CornData": tutorial["Corn"]}


# ---------------------------------------------------------------------------------------------
# The map's cells, the final bridge section and the seaplane.

CELL_GROUND = "#7FC25AFF"
CELL_BLINK = "#FFF27AFF"


def map_cell(cell, parcel_path):
    """A parcel's cell on the map: a coloured quad with the content's icon, seen only by the map's
    camera; it hangs above the parcel so the map camera sees it over the world."""
    return {"name": "MiniMapCell", "template": "World/MiniMapCell", "position": [0, 3, 0],
            "components": [{"type": "MiniMapCell", "Parcel": parcel_path, "GroundColor": CELL_GROUND,
                            "BlinkColor": CELL_BLINK}]}


def final_section(cells, path, last_section):
    """The bridge out of the last section: its parcels from the shore outward under a trigger that
    covers them, and the seaplane moored beyond the last one."""
    bridge = sorted((c for c in cells.values() if c.kind == "bridge"), key=lambda c: c.y)
    if not bridge:
        return None
    first, last = bridge[0], bridge[-1]
    length = len(bridge) * CELL
    return {"name": "Final", "position": [first.x * CELL + 3, 0, first.y * CELL + 3],
            "components": [{"type": "SectionFinal", "LockedParcels": [path(c) for c in bridge],
                            "Plane": f"{last_section}/Final/Seaplane"},
                           {"type": "Engine.BoxCollider", "IsTrigger": True,
                            "Center": [0, 1, (length - CELL) / 2], "Size": [CELL, 2, length]},
                           # Tells of whatever leaves the bridge (nothing listens yet).
                           {"type": "TriggerReceiver"}],
            "children": [{"name": "Seaplane", "template": "World/Seaplane",
                          "position": [0, 0, (last.y - first.y + 1) * CELL + 2]}]}


def seaplane_template():
    body = [
        drawn("Hull", mesh("Box", "#F4F4F4FF", Size=[1.6, 1.2, 5], Center=[0, 1.4, 0]), static=False),
        drawn("Wings", mesh("Box", "#E04F5FFF", Size=[9, 0.2, 1.4], Center=[0, 2.1, 0.3]), static=False),
        drawn("Tail", mesh("Box", "#E04F5FFF", Size=[0.2, 1.4, 1], Center=[0, 2.4, -2.2]), static=False),
        drawn("FloatLeft", mesh("Box", "#3A3A3AFF", Size=[0.4, 0.4, 4], Center=[-1.6, 0.2, 0]), static=False),
        drawn("FloatRight", mesh("Box", "#3A3A3AFF", Size=[0.4, 0.4, 4], Center=[1.6, 0.2, 0]), static=False),
        {"name": "Helix", "position": [0, 1.4, 2.6], "components": [{"type": "Rotator", "Axis": [0, 0, 1], "Base": "./Body/Helix"}],
         "children": [drawn("Blades", mesh("Box", "#2B2B2BFF", Size=[2.6, 0.2, 0.05]), static=False)]},
        {"name": "CameraRoot", "position": [0, 6, -14], "rotation": [18, 0, 0]},
        {"name": "Smoke", "position": [0, 1.2, -2.6], "rotation": [180, 0, 0], "components": [
            {"type": "Engine.ParticleSystem", "Duration": 1, "Looping": True, "PlayOnAwake": False,
             "StartLifetime": 0.8, "StartSpeed": 2, "StartSize": 0.5, "StartColor": "#FFFFFFAA",
             "MaxParticles": 40, "EmissionRate": 30}]}]
    return {"name": "Seaplane",
            "components": [{"type": "Hydravion", "Helix": "./Body/Helix", "Plane": ".", "Sprite": "Icons/Plane",
                            "CameraRoot": "./Body/CameraRoot", "TravelFXs": ["./Body/Smoke"],
                            "HelixSpeedTraveling": 1500, "HelixSpeedIdle": 90},
                           {"type": "Engine.Animator", "Controller": "Animators/Seaplane"}],
            "children": [{"name": "Body", "children": body},
                         # In reach from the end of the bridge.
                         {"name": "Touch", "layer": "Detection", "components": [
                             {"type": "Engine.BoxCollider", "IsTrigger": True, "Center": [0, 1, -3.5],
                              "Size": [4, 2, 2]}]}]}


def seaplane_animator():
    """The seaplane's flight: it runs out over the water and climbs away; the skip button comes
    early, the journey ends with the clip."""
    return {"name": "Seaplane",
            "clips": {"Idle": {"name": "Idle", "length": 2.0, "wrapMode": "Loop", "curves": [
                          {"path": "Body", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 0.08, 0], [2, 0, 0, 0]]}]},
                      "Travel": {"name": "Travel", "length": 5.0, "wrapMode": "ClampForever", "curves": [
                          {"path": "Body", "property": "position",
                           "keys": [[0, 0, 0, 0], [2, 0, 0.3, 18], [3.5, 0, 6, 40], [5, 0, 16, 70]]},
                          {"path": "Body", "property": "rotation",
                           "keys": [[0, 0, 0, 0], [2, 0, 0, 0], [3.5, -12, 0, 0], [5, -18, 0, 0]]}],
                          "events": [{"time": 1.0, "function": "EnableSkipButton"},
                                     {"time": 5.0, "function": "OnTravelComplete"}]}},
            "layers": [{"name": "Base Layer", "defaultState": "Idle",
                        "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Travel", "clip": "Travel"}]}]}


def owl_template():
    return {"name": "Owl", "components": [{"type": "KaeporaGaebora", "DustFX": "./Dust", "Rig": "./Body"}],
            "children": [{"name": "Body", "children": [
                drawn("Trunk", mesh("Sphere", "#8A5A33FF", Radius=0.5, Segments=8, Center=[0, 0.6, 0]), static=False),
                drawn("Face", mesh("Box", "#F2E2C4FF", Size=[0.6, 0.4, 0.1], Center=[0, 0.85, 0.45]), static=False),
                drawn("WingLeft", mesh("Box", "#6B4A2BFF", Size=[0.8, 0.1, 0.5], Center=[-0.7, 0.7, 0]), static=False),
                drawn("WingRight", mesh("Box", "#6B4A2BFF", Size=[0.8, 0.1, 0.5], Center=[0.7, 0.7, 0]), static=False)]},
                {"name": "Dust", "rotation": [-90, 0, 0], "components": [
                    {"type": "Engine.ParticleSystem", "Duration": 0.4, "Looping": False, "PlayOnAwake": False,
                     "StartLifetime": 0.5, "StartSpeed": 2, "StartSize": 0.3, "StartColor": "#E8DCC0CC",
                     "MaxParticles": 16, "EmissionRate": 0, "Bursts": [{"Time": 0, "Count": 10}]}]}]}


def map_templates():
    return {
        "World/MiniMapCell": {"name": "MiniMapCell", "layer": "MiniMap", "children": [
            drawn("Ground", mesh("Box", "#FFFFFFFF", Size=[5.7, 0.05, 5.7]), static=False, layer="MiniMap"),
            {"name": "Icon", "layer": "MiniMap", "position": [0, 0.1, 0], "rotation": [90, 0, 0],
             "scale": [3, 3, 3], "components": [{"type": "Engine.SpriteRenderer"}]},
            # The point of a parcel on offer (the cheapest one blinks); it stays on the map while
            # the parcel's own cell waits for the parcel to be bought.
            {"name": "POI", "layer": "MiniMap", "active": False, "position": [0, 0.2, 0], "rotation": [90, 0, 0],
             "scale": [2.2, 2.2, 2.2], "components": [{"type": "Engine.SpriteRenderer", "Sprite": "Icons/Land"}]}],
            "components": [{"type": "MiniMapCell", "BGRenderer": "./Ground", "IconSprite": "./Icon", "POI": "./POI",
                            "CoinSprite": "Icons/Coin", "BoatSprite": "Icons/Boat", "BarnSprite": "Icons/Barn",
                            "FishermanSprite": "Icons/SmallFish"}]},
        "World/Seaplane": seaplane_template(),
        "World/Owl": owl_template(),
    }


# ---------------------------------------------------------------------------------------------
# Templates.

def color_of(crop):
    return crop.get("UpgradeBarColor", "#FFFFFFFF")


# How a new plant pops up: it waits a moment, springs past its size and settles (Grower);
# grapes face their row, pineapples and pumpkins tilt a little (pumpkins of random size, small
# ones commoner), wheat ripens from green to its colour. A plant sways as the farmer walks
# through it (StuffMover builds the rig around the capsule).
SPROUT_GROWTH = {"Delay": 0.05, "StartScale": [0.2, 0.2, 0.2], "MiddleScale": [1.2, 1.2, 1.2],
                 "StartPhaseTime": 0.45, "StartPhaseEase": "OutElastic", "EndPhaseTime": 0.2,
                 "EndPhaseEase": "OutQuad"}
RIPE_GROWTH = {"Delay": 0.1, "StartScale": [0.4, 0.3, 0.4], "MiddleScale": [1.1, 1.2, 1.1],
               "StartPhaseTime": 0.6, "StartPhaseEase": "OutElastic", "EndPhaseTime": 0.25,
               "EndPhaseEase": "OutQuad"}
RIPE_GROWERS = {
    "Grape": {"type": "GrapeGrower", "YRotation": 0, "MinMaxRange": 12},
    "Pineapple": {"type": "PineappleGrower", "RandomRotMultiplier": 5},
    "Pumpkin": {"type": "PumpkinGrower", "RandomRotMultiplier": 5, "ScalePower": 1.5,
                "MinEndScale": [0.8, 0.8, 0.8], "MaxEndScale": [1.35, 1.3, 1.35]},
}
WHEAT_GREEN = "#8BC34AFF"


def plant(name, visual, grower, height):
    """A plant template: the growth animator and the sway capsule on the root, the look under
    ./Visual (what the growth scales)."""
    return {"name": name,
            "components": [dict(grower, VisualRoot="./Visual"),
                           {"type": "StuffMover", "mult": 50},
                           {"type": "Engine.CapsuleCollider", "IsTrigger": True, "Direction": 1, "Radius": 0.4,
                            "Height": max(0.8, height), "Center": [0, height / 2, 0]}],
            "children": [{"name": "Visual", "children": visual}]}


def plant_templates(crops):
    out = {}
    for name, crop in crops.items():
        if crop["CropType"] != 0:
            continue
        tint = color_of(crop)
        sprout = [drawn("Sprout", mesh("Cone", "#6DBE45FF", Radius=0.18, Height=0.35, Segments=6, Center=[0, 0.17, 0]), static=False)]
        height = 0.7
        ripe_grower = dict({"type": "Grower"}, **RIPE_GROWTH)
        if name in ("Corn", "SugarCane", "Sunflower"):
            ripe = [drawn("Stalk", mesh("Cylinder", "#4E9A3AFF", Radius=0.07, Height=1.1, Segments=6, Center=[0, 0.55, 0]), static=False),
                    drawn("Head", mesh("Capsule", tint, Radius=0.14, Height=0.45, Segments=8, Center=[0, 1.0, 0]), static=False)]
            height = 1.2
        elif name in ("Pumpkin", "Pineapple", "Grape"):
            ripe = [drawn("Leaves", mesh("Cone", "#3E8E3AFF", Radius=0.35, Height=0.3, Segments=7, Center=[0, 0.15, 0]), static=False),
                    drawn("Fruit", mesh("Sphere", tint, Radius=0.28, Segments=8, Center=[0, 0.3, 0]), static=False)]
            ripe_grower = dict(RIPE_GROWERS[name], **RIPE_GROWTH)
        elif name == "Wheat":
            # White ears: the growth tints them from green to gold.
            ripe = [drawn("Ears", mesh("Cylinder", "#FFFFFFFF", Radius=0.3, Height=0.7, Segments=7, Center=[0, 0.35, 0]), static=False)]
            ripe_grower = dict({"type": "WheatGrower", "Renderer": "./Visual/Ears", "BaseColor": WHEAT_GREEN,
                                "BaseColorEmissive": "#000000FF", "GrownColor": tint,
                                "GrownColorEmissive": "#1A1400FF"}, **RIPE_GROWTH)
        else:
            ripe = [drawn("Bush", mesh("Sphere", "#4C9F3AFF", Radius=0.3, Segments=8, Center=[0, 0.3, 0]), static=False),
                    drawn("Fruit", mesh("Sphere", tint, Radius=0.14, Segments=6, Center=[0.12, 0.45, 0.1]), static=False)]
        out[f"Plants/{name}_Water"] = plant(f"{name}_Water", sprout, dict({"type": "Grower"}, **SPROUT_GROWTH), 0.4)
        out[f"Plants/{name}_Harvest"] = plant(f"{name}_Harvest", ripe, ripe_grower, height)
    return out


def drop_templates(crops):
    out = {}
    for name in CROP_DROP_TYPES:
        tint = color_of(crops[name]) if name in crops else "#FFFFFFFF"
        out[f"Drops/{name}"] = drawn(f"{name}Drop", mesh("Sphere", tint, Radius=0.2, Segments=8), static=False,
                                     extra=[{"type": f"{name}Drop"}])
    out["Drops/Generic"] = drawn("Drop", mesh("Sphere", "#F2F2F2FF", Radius=0.2, Segments=8), static=False,
                                 extra=[{"type": "Drop"}])
    return out


def tree_template(fruit, crops):
    """A fruit tree: a shaking crown over the trunk, six fruit slots (each holding its fruit as
    first child), the volume the farmer's detection finds it by, and its shaking game."""
    tint = color_of(crops[fruit])
    slots = [{"name": f"Slot{i}",
              "position": [round(1.1 * math.cos(a), 2), 2.4 + 0.3 * (i % 2), round(1.1 * math.sin(a), 2)],
              "children": [drawn("Fruit", mesh("Sphere", tint, Radius=0.22, Segments=6), static=False)]}
             for i, a in enumerate([k * math.pi / 3 for k in range(6)])]
    return {"name": f"Tree_{fruit}",
            "components": [{"type": "Tree", "Data": fruit, "ShakeRandomness": 90, "TreeRoot": "./TreeRoot",
                            "SignRoot": "./SignRoot", "Fruits": [f"./TreeRoot/Fruits/Slot{i}" for i in range(6)],
                            "MiniGame": "MiniGames/Tree", "TreeSprite": f"Icons/{fruit}",
                            "TreeEmptySprite": f"Icons/{fruit}"}],
            "children": [
                drawn("Trunk", mesh("Cylinder", "#8A5A33FF", Radius=0.25, Height=1.8, Segments=8, Center=[0, 0.9, 0])),
                {"name": "TreeRoot", "children": [
                    drawn("Crown", mesh("Sphere", "#FFFFFFFF", Radius=1.3, Segments=10, Center=[0, 2.5, 0]),
                          "Materials/Foliage", static=False),
                    {"name": "Fruits", "children": slots}]},
                {"name": "SignRoot", "position": [0, 4.2, 0]},
                {"name": "Touch", "layer": "Detection", "components": [
                    {"type": "Engine.BoxCollider", "IsTrigger": True, "Center": [0, 1, 0], "Size": [2.4, 2, 2.4]}]}]}


# ---------------------------------------------------------------------------------------------
# Farm animals and their mini-games.

ANIMALS = {
    # kind: (component, product, mini-game, scream)
    "Cow": ("AnimalController", "Milk", "MiniGames/Cow", "Moo1"),
    "Sheep": ("SheepController", "Wool", "MiniGames/Sheep", "Sheep1"),
    "Chicken": ("AnimalController", "Egg", None, "Chicken1"),
    "Beehive": ("Beehive", "Honey", None, ""),
}


def animal_templates():
    """The farm animals: a body on the layer the farmer's touch finds, a body for the physics of
    fleeing, and the look; the hive stands still and shows its honey when it is ready."""
    def animal(kind, looks, collider, extra=None, components=None):
        component, loot, game, scream = ANIMALS[kind]
        c = {"type": component, "Loot": loot, "AnimalScream": scream, "CoinDrop": "Drops/Coin",
             "SignPrefab": SIGN}
        if game:
            c["MiniGame"] = game
        c.update(extra or {})
        return {"name": kind, "layer": "Animal",
                "components": [c, {"type": "Engine.Rigidbody", "IsKinematic": True, "UseGravity": False,
                                   "Constraints": 112}, collider] + (components or []),
                "children": looks}
    woolly = mesh("Sphere", "#EDE8DAFF", Radius=0.6, Segments=8, Center=[0, 0.7, 0])
    shorn = mesh("Sphere", "#E8B8A8FF", Radius=0.42, Segments=8, Center=[0, 0.6, 0])
    honeys = [drawn(f"Honey{i}", mesh("Box", "#F5B700FF", Size=[0.2, 0.2, 0.2], Center=[0.35 - 0.35 * i, 1.5, 0.3]),
                    static=False) for i in range(3)]
    return {
        "World/Cow": animal("Cow", [
            drawn("Body", mesh("Box", "#F4F4F4FF", Size=[0.9, 0.8, 1.6], Center=[0, 0.8, 0]), static=False),
            drawn("Head", mesh("Box", "#3A3A3AFF", Size=[0.5, 0.5, 0.5], Center=[0, 1.1, 0.95]), static=False)],
            {"type": "Engine.BoxCollider", "Center": [0, 0.7, 0], "Size": [0.9, 1.2, 1.6]}),
        "World/Chicken": animal("Chicken", [
            drawn("Body", mesh("Sphere", "#FFFFFFFF", Radius=0.35, Segments=8, Center=[0, 0.35, 0]), static=False),
            drawn("Comb", mesh("Box", "#D7263DFF", Size=[0.1, 0.15, 0.2], Center=[0, 0.72, 0.1]), static=False)],
            {"type": "Engine.SphereCollider", "Center": [0, 0.35, 0], "Radius": 0.35}, {"Speed": 2.5}),
        "World/Sheep": animal("Sheep", [
            drawn("Fleece", woolly, static=False),
            drawn("Head", mesh("Box", "#2B2B2BFF", Size=[0.35, 0.35, 0.35], Center=[0, 0.8, 0.65]), static=False)],
            {"type": "Engine.SphereCollider", "Center": [0, 0.7, 0], "Radius": 0.6},
            {"Renderer": "./Fleece", "SheepWithFurr": woolly, "SheepWithoutFurr": shorn}),
        "World/Beehive": animal("Beehive", [
            drawn("Stand", mesh("Box", "#8A5A33FF", Size=[0.8, 0.5, 0.8], Center=[0, 0.25, 0])),
            drawn("Hive", mesh("Cylinder", "#E8A317FF", Radius=0.45, Height=0.9, Segments=8, Center=[0, 0.95, 0])),
            {"name": "Honeys", "children": honeys},
            {"name": "Bee", "components": [{"type": "BeeController", "PathHeigh": 1.6, "HorizontalRadius": 1.2,
                                            "VerticalRadius": 0.4}],
             "children": [drawn("Look", mesh("Sphere", "#2B2B2BFF", Radius=0.08, Segments=6), static=False)]}],
            {"type": "Engine.BoxCollider", "Center": [0, 0.7, 0], "Size": [0.9, 1.4, 0.9]},
            {"IsStatic": True, "Honeys": [f"./Honeys/Honey{i}" for i in range(3)]}),
    }


def minigame_templates():
    """The games the animals and trees start: the cow with its udders, buckets and milk jet at
    the scale its tuning is written for, the sheep with its fleece to shear, and the bare
    tree-shaking game."""
    def udder(i):
        x, z = (0.0012 if i in (0, 3) else -0.0012), (0.0012 if i < 2 else -0.0012)
        # Paths in a template start from its root.
        here = f"./Model/UdderRoot/Udder{i}"
        return {"name": f"Udder{i}", "position": [x, -0.00427, z],
                "components": [{"type": "Udder", "XRot": f"{here}/XRot", "YRot": f"{here}/XRot/YRot",
                                "UdderVisual": f"{here}/XRot/YRot/Visual"}],
                "children": [{"name": "XRot", "children": [{"name": "YRot", "children": [
                    drawn("Visual", mesh("Cylinder", "#F29CB7FF", Radius=0.0005, Height=0.0016, Segments=6,
                                         Center=[0, -0.0006, 0]), static=False)]}]}]}

    def bucket(i):
        return {"name": f"Bucket{i}", "active": False, "position": [2 if i == 1 else -2, 0.032, 0], "children": [
            drawn("Pail", mesh("Cylinder", "#9AA5B1FF", Radius=0.02, Height=0.02, Segments=10, Center=[0, -0.01, 0]),
                  static=False),
            {"name": "Milk", "position": [0, -0.019, 0], "scale": [0.25, 0.03, 0.25], "children": [
                drawn("Look", mesh("Cylinder", "#FFFFFFFF", Radius=0.05, Height=0.08, Segments=10, Center=[0, 0.04, 0]),
                      static=False)]}]}

    cow = {"name": "MiniGameCow",
           "components": [{"type": "MiniGameCow", "TrackingID": "cow", "MilkingSpeed": 0.5, "MilkJet": "./MilkJet", "LightRoot": "./LightRoot",
                           "UdderRoot": "./Model/UdderRoot", "CameraFocus": "./CameraFocus", "BodyRoot": "./Body",
                           "MilkBuckets": ["./BucketRoot/Bucket0", "./BucketRoot/Bucket1"],
                           "MilkRoots": ["./BucketRoot/Bucket0/Milk", "./BucketRoot/Bucket1/Milk"],
                           "Udders": [f"./Model/UdderRoot/Udder{i}" for i in range(4)]}],
           "children": [
               {"name": "LightRoot"},
               {"name": "CameraFocus", "position": [0, 0.35, 0]},
               {"name": "Body", "children": [
                   drawn("Trunk", mesh("Box", "#F4F4F4FF", Size=[0.9, 0.8, 1.6], Center=[0, 0.8, 0]), static=False),
                   drawn("Spot", mesh("Box", "#3A3A3AFF", Size=[0.92, 0.4, 0.5], Center=[0, 0.95, -0.2]), static=False),
                   drawn("Head", mesh("Box", "#3A3A3AFF", Size=[0.5, 0.5, 0.5], Center=[0, 1.1, 0.95]), static=False)]},
               # The udders hang just below the body, at the scale the squeeze values are written for.
               {"name": "Model", "position": [0, 0.73, 0], "scale": [100, 100, 100], "children": [
                   {"name": "UdderRoot", "children": [
                       drawn("Bag", mesh("Sphere", "#F7B8C8FF", Radius=0.0022, Segments=8, Center=[0, -0.0034, 0]),
                             static=False)] + [udder(i) for i in range(4)]}]},
               {"name": "BucketRoot", "position": [0, -0.12, 0], "scale": [10, 10, 10], "children": [bucket(0), bucket(1)]},
               {"name": "MilkJet", "rotation": [90, 0, 0], "components": [
                   {"type": "Engine.ParticleSystem", "Duration": 0.3, "Looping": False, "PlayOnAwake": False,
                    "StartLifetime": 0.35, "StartSpeed": 3, "StartSize": 0.06, "StartColor": "#FFFFFFFF",
                    "GravityModifier": 1, "MaxParticles": 30, "EmissionRate": 0, "Bursts": [{"Time": 0, "Count": 20}],
                    "ShapeAngle": 5, "ShapeRadius": 0.01}]}]}
    fleece = mesh("Sphere", "#FFFFFFFF", Radius=0.012, Segments=32)
    sheep = {"name": "MiniGameSheep",
             "components": [{"type": "MiniGameSheep", "TrackingID": "sheep", "LightRoot": "./LightRoot",
                             "SheepWoolCutter": "./SheepModel/Body/Fleece"}],
             "children": [
                 {"name": "LightRoot"},
                 {"name": "SheepModel", "children": [{"name": "Body", "children": [
                     drawn("Skin", mesh("Sphere", "#E8B8A8FF", Radius=0.45, Segments=10, Center=[0, 0.7, 0]), static=False),
                     drawn("Head", mesh("Box", "#2B2B2BFF", Size=[0.35, 0.35, 0.35], Center=[0, 0.85, 0.7]), static=False),
                     {"name": "Fleece", "layer": "MiniGame", "position": [0, 0.7, 0], "scale": [50, 50, 50], "components": [
                         {"type": "Engine.MeshFilter", "Shape": fleece}, {"type": "Engine.MeshRenderer"},
                         {"type": "Engine.SphereCollider", "Radius": 0.012},
                         {"type": "Paintable", "UnpaintedColor": "#F2ECDCFF", "PaintedColor": "#E8B8A8FF"},
                         {"type": "SheepWoolCutter", "Systems": ["./Tufts"], "maxRates": [40]}],
                      "children": [{"name": "Tufts", "components": [
                          {"type": "Engine.ParticleSystem", "Looping": True, "StartLifetime": 0.6, "StartSpeed": 1.5,
                           "StartSize": 0.12, "StartColor": "#F2ECDCFF", "GravityModifier": 0.8, "MaxParticles": 60,
                           "EmissionRate": 0, "ShapeAngle": 30}]}]}]}]}]}
    return {"MiniGames/Cow": cow, "MiniGames/Sheep": sheep,
            "MiniGames/Tree": {"name": "MiniGameTree", "components": [{"type": "MiniGameTree", "TrackingID": "tree"}]}}


def touch_volume(center, size):
    """What the farmer touches to trade: a trigger in front of the character."""
    return {"name": "Touch", "layer": "Interaction",
            "components": [{"type": "Engine.BoxCollider", "IsTrigger": True, "Center": center, "Size": size}]}


def ui_rect(size, position=(0, 0), anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "Engine.RectTransform", "AnchorMin": list(anchor_min), "AnchorMax": list(anchor_max),
            "Pivot": list(pivot), "SizeDelta": list(size), "AnchoredPosition": list(position)}


def lock_sign():
    """A world-space canvas of 340 x 110 units, 0.016 of a world unit each: a dark pill with the
    coin (or land) picture and the amount still to pay."""
    return {"name": "Sign", "scale": [0.016, 0.016, 0.016], "components": [
        ui_rect([340, 110]),
        {"type": "Engine.Canvas", "RenderMode": "WorldSpace", "FaceCamera": True}], "children": [
        {"name": "Back", "components": [
            ui_rect([0, 0], anchor_min=(0, 0), anchor_max=(1, 1)),
            {"type": "Engine.Image", "Sprite": "Icons/Panel", "Type": "Sliced", "Border": [28, 28, 28, 28],
             "Color": "#00000099", "RaycastTarget": False}]},
        {"name": "Picto", "components": [
            ui_rect([100, 100], position=(60, 0), anchor_min=(0, 0.5), anchor_max=(0, 0.5)),
            {"type": "Engine.Image", "Sprite": "Icons/Coin", "RaycastTarget": False}]},
        {"name": "Amount", "components": [
            ui_rect([-130, 0], position=(55, 0), anchor_min=(0, 0), anchor_max=(1, 1)),
            {"type": "Engine.Text", "FontSize": 64, "Alignment": "MiddleCenter", "Color": "#FFFFFFFF",
             "HorizontalOverflow": "Overflow", "RaycastTarget": False},
            {"type": "Engine.Shadow", "EffectColor": "#00000099", "EffectDistance": [3, -3]}]}]}


def barn_template():
    """The barn on its parcel: its look (normal, or big with the add-on), the walls the walkers
    go round, the sacks beside the door, the docking spot where workers unload, the point its
    gauge floats over and the volume the farmer touches from the parcel below."""
    def look(name, scale, active=True):
        node = {"name": name, "scale": [scale, scale, scale], "children": [
            drawn("Walls", mesh("Box", "#B23A2EFF", Size=[4, 2.6, 3.6], Center=[0, 1.3, 0])),
            drawn("Roof", mesh("Cone", "#7A2A22FF", Radius=3, Height=1.4, Segments=4, Center=[0, 3.3, 0]),
                  rotation=[0, 45, 0]),
            drawn("Door", mesh("Box", "#F1E4C8FF", Size=[1.4, 1.8, 0.1], Center=[0, 0.9, -1.85]))]}
        if not active:
            node["active"] = False
        return node
    bags = [[-2.3, 0, -2.1], [-1.7, 0, -2.4], [-2.5, 0, -1.4], [-2.0, 0.45, -2.2]]
    return {"name": "Barn", "components": [{
        "type": "Barn", "DockingSpot": "./DockingSpot", "RootMesh": "./Look",
        "NormalBarn": "./Look/Normal", "BigBarn": "./Look/Big", "BarnFX": "./FX", "UIPoint": "./UIPoint",
        "Bags": [f"./Bags/Bag{i}" for i in range(len(bags))],
        "BarnPreset": {"HorrizontalRotation": {"Value": 0, "Duration": 1}, "VerticalRotation": {"Value": 35, "Duration": 1},
                       "CameraHeight": {"Value": 1, "Duration": 1}, "CameraDistance": {"Value": 16, "Duration": 1},
                       "Offset": {"Value": [0, 2, 0], "Duration": 1}}}],
        "children": [
            {"name": "Look", "children": [look("Normal", 1), look("Big", 1.25, active=False)]},
            # A resting place by the door for whoever waits at the barn.
            {"name": "RestSpot", "position": [1.6, 0, -2.4], "rotation": [0, 180, 0],
             "components": [{"type": "RestSpot", "Spot": ".", "AnimName": "Worker_Idle"}]},
            {"name": "Walls", "components": [{"type": "Engine.BoxCollider", "Center": [0, 1.3, 0], "Size": [4, 2.6, 3.6]}]},
            {"name": "Bags", "children": [
                drawn(f"Bag{i}", mesh("Sphere", "#C9A66BFF", Radius=0.32, Segments=7, Center=[0, 0.3, 0]), position=p,
                      static=False) for i, p in enumerate(bags)]},
            {"name": "DockingSpot", "position": [1.6, 0, -2.5]},
            {"name": "UIPoint", "position": [0, 4.6, 0]},
            {"name": "FX", "position": [0, 1.5, 0], "rotation": [-90, 0, 0], "components": [
                {"type": "Engine.ParticleSystem", "Duration": 0.6, "Looping": False, "PlayOnAwake": False,
                 "StartLifetime": 0.8, "StartSpeed": 4, "StartSize": 0.25, "StartColor": "#FFE27AFF",
                 "GravityModifier": 0.4, "MaxParticles": 30, "EmissionRate": 0, "Bursts": [{"Time": 0, "Count": 24}]}]},
            touch_volume([0, 0.5, -3.2], [3.6, 1, 1.6])]}


def prop_templates(crops, desc):
    out = {
        "World/Ground": drawn("Ground", mesh("Box", "#FFFFFFFF", Size=[5.96, 0.4, 5.96], Center=[0, -0.2, 0]),
                              "Materials/Grass", layer="Ground",
                              extra=[{"type": "Engine.BoxCollider", "Center": [0, -0.2, 0], "Size": [6, 0.4, 6]}]),
        "World/Bound": drawn("Bound", mesh("Box", "#FFFFFFFF", Size=[5.9, 0.3, 5.9], Center=[0, -0.25, 0]),
                             "Materials/LockedGround", layer="LockedParcel",
                             extra=[{"type": "Engine.BoxCollider", "IsTrigger": True, "Center": [0, 0.5, 0], "Size": [6, 1, 6]}]),
        # The price over a locked parcel: a label hanging in the world, turned to the camera.
        "World/LockSign": {"name": "LockSign", "position": [0, 2.4, 0], "children": [lock_sign()]},
        "World/ParcelIcon": drawn("ParcelIcon", mesh("Box", "#7BD36AFF", Size=[0.6, 0.15, 0.6]), static=False,
                                  extra=[{"type": "ParcelDrop"}]),
        # The invisible fence of the open land, rebuilt by the game as parcels are bought; on the
        # layer walkers and animals go round.
        "World/Border": {"name": "Border", "components": [
            {"type": "BorderCollider", "MeshFilter": ".", "MeshCollider": "."},
            {"type": "Engine.MeshFilter"}, {"type": "Engine.MeshCollider"}]},
        "World/Bridge": {"name": "Bridge", "children": [
            drawn("Deck", mesh("Box", "#FFFFFFFF", Size=[4, 0.25, 6], Center=[0, -0.05, 0]), "Materials/Wood",
                  layer="Ground", extra=[{"type": "Engine.BoxCollider", "Center": [0, -0.05, 0], "Size": [4, 0.25, 6]}]),
            # The rails keep walkers on the deck, which is narrower than the parcel.
            drawn("RailLeft", mesh("Box", "#FFFFFFFF", Size=[0.15, 0.5, 6], Center=[-1.9, 0.3, 0]), "Materials/Wood",
                  extra=[{"type": "Engine.BoxCollider", "Center": [-2, 0.6, 0], "Size": [0.2, 1.2, 6]}]),
            drawn("RailRight", mesh("Box", "#FFFFFFFF", Size=[0.15, 0.5, 6], Center=[1.9, 0.3, 0]), "Materials/Wood",
                  extra=[{"type": "Engine.BoxCollider", "Center": [2, 0.6, 0], "Size": [0.2, 1.2, 6]}])]},
        "World/Dock": {"name": "Dock", "components": [
            {"type": "Dock"},
            {"type": "Engine.BoxCollider", "IsTrigger": True, "Center": [0, 0.8, 0], "Size": [4.8, 1.6, 4.8]}],
            "children": [
            {"name": "Boat", "position": [3.8, 0, 0], "components": [{"type": "Boat", "Smoke": "./Boat/Smoke"}], "children": [
                drawn("Hull", mesh("Box", "#B5562EFF", Size=[1.4, 0.6, 3.4], Center=[0, 0.1, 0]), static=False),
                drawn("Cabin", mesh("Box", "#F4F4F4FF", Size=[1, 0.8, 1.2], Center=[0, 0.8, -0.4]), static=False),
                {"name": "Smoke", "position": [0, 1.4, -0.4], "rotation": [-90, 0, 0], "components": [
                    {"type": "Engine.ParticleSystem", "Duration": 0.8, "Looping": True, "PlayOnAwake": False,
                     "StartLifetime": 1, "StartSpeed": 1.5, "StartSize": 0.4, "StartColor": "#DDDDDDAA",
                     "MaxParticles": 30, "EmissionRate": 20}]}]},
            drawn("Deck", mesh("Box", "#FFFFFFFF", Size=[5.6, 0.25, 5.6], Center=[0, -0.05, 0]), "Materials/Wood",
                  layer="Ground", extra=[{"type": "Engine.BoxCollider", "Center": [0, -0.05, 0], "Size": [5.6, 0.25, 5.6]}]),
            drawn("Post", mesh("Cylinder", "#6B4A2BFF", Radius=0.2, Height=1.6, Segments=6, Center=[2.4, 0.4, 2.4]))]},
        "World/Barn": barn_template(),
        "World/Merchant": {"name": "Merchant",
                           "components": [{"type": "Merchand", "CoinDrop": "Drops/Coin", "Anim": "./Keeper",
                                           "MerchandPos": "./Keeper", "SignPrefab": SIGN}],
                           "children": [
            drawn("Stall", mesh("Box", "#C98B4AFF", Size=[3, 1, 1.4], Center=[0, 0.5, 0.6]),
                  extra=[{"type": "Engine.BoxCollider", "Center": [0, 0.5, 0.6], "Size": [3, 1, 1.4]}]),
            drawn("Awning", mesh("Box", "#E04F5FFF", Size=[3.2, 0.15, 1.8], Center=[0, 2.1, 0.5])),
            {"name": "Keeper", "template": "Actors/MerchantKeeper", "position": [0, 0, -0.5]},
            touch_volume([0, 0.5, -1.4], [3.2, 1, 1.8])]},
        "World/Fisherman": {"name": "Fisherman", "children": [
            drawn("Man", mesh("Capsule", "#2E86C1FF", Radius=0.35, Height=1.7, Segments=8, Center=[0, 0.85, 0]), static=False),
            drawn("Rod", mesh("Cylinder", "#5A3A1EFF", Radius=0.04, Height=2.2, Segments=4, Center=[0.6, 1.6, 0.4]), static=False),
            touch_volume([0, 0.5, -0.9], [2.4, 1, 1.6])]},
        "Drops/Coin": drawn("Coin", mesh("Cylinder", "#F5C242FF", Radius=0.3, Height=0.08, Segments=14), rotation=[80, 0, 0],
                            static=False, extra=[{"type": "CoinDrop"}]),
        "World/Service": {"name": "Service", "children": [
            drawn("Tent", mesh("Cone", "#8E5BC7FF", Radius=1.4, Height=2.2, Segments=6, Center=[0, 1.1, 0.8])),
            drawn("Keeper", mesh("Capsule", "#F2C94CFF", Radius=0.35, Height=1.7, Segments=8, Center=[0, 0.85, -0.8]), static=False)]},
        "FieldCell": {
            "name": "FieldCell",
            "layer": "Detection",
            "components": [{"type": "FieldCell", "FieldRoot": "./Ground", "PlantRoot": "./Plant",
                            "ChangeStateParticles": "./Particles", "DryingDuration": 5},
                           {"type": "Engine.BoxCollider", "IsTrigger": True, "Center": [0, 0.15, 0],
                            "Size": [1, 0.3, 1]}],
            "children": [
                drawn("Ground", mesh("Box", "#FFFFFFFF", Size=[0.92, 0.12, 0.92], Center=[0, 0.06, 0]), "Materials/Soil",
                      static=False),
                {"name": "Plant", "position": [0, 0.12, 0]},
                {"name": "Particles", "active": False, "position": [0, 0.2, 0], "rotation": [-90, 0, 0], "components": [
                    {"type": "Engine.ParticleSystem", "Duration": 0.5, "Looping": False, "StartLifetime": 0.5,
                     "StartSpeed": 2, "StartSize": 0.12, "StartColor": "#FFF6D5CC", "GravityModifier": 0.5,
                     "MaxParticles": 12, "EmissionRate": 0, "Bursts": [{"Time": 0, "Count": 8}]}]}]},
        "FX/Harvest": {"name": "Harvest", "rotation": [-90, 0, 0], "components": [
            {"type": "Engine.ParticleSystem", "Duration": 0.6, "Looping": False, "StartLifetime": 0.6, "StartSpeed": 3,
             "StartSize": 0.18, "StartColor": "#E8D28AFF", "GravityModifier": 0.6, "MaxParticles": 16,
             "EmissionRate": 0, "Bursts": [{"Time": 0, "Count": 12}]},
            # The puff rises up the screen however the camera is turned.
            {"type": "BillboardFX"}]},
    }
    for fruit in ("Apple", "Lemon", "Orange", "Peach"):
        out[f"World/Tree_{fruit}"] = tree_template(fruit, crops)
    out.update(animal_templates())
    out.update(minigame_templates())
    return out


def materials():
    def lit(color="#FFFFFFFF"):
        return {"Shader": "Lit", "Colors": {"_Color": color}}
    return {"Materials/Grass": lit("#7FC25AFF"), "Materials/LockedGround": lit("#4E7A45FF"),
            "Materials/Water": lit("#4FA3D9FF"), "Materials/Wood": lit("#A8743FFF"),
            "Materials/Foliage": lit("#3E9B4FFF"), "Materials/Soil": lit(),
            # The sky dome around the camera: its own colours, unlit.
            "Materials/Sky": {"Shader": "Unlit", "Colors": {"_Color": "#FFFFFFFF"}}}


def controller_template(desc, descriptions):
    return {"name": "WorldController",
            "components": [{"type": "WorldController", "WorldDescs": descriptions},
                           {"type": "ColorPickerScript", "Bindings": desc["Bindings"]},
                           {"type": "ParcelPriceController"}]}


# ---------------------------------------------------------------------------------------------

def build_all():
    with open(DESCRIPTION, encoding="utf-8") as f:
        desc = json.load(f)
    crops = load_crops()
    files = {}
    descriptions = []
    for index, world in enumerate(desc["Worlds"]):
        root, purchasable = build_world(desc, world, index, crops)
        files[f"Worlds/{world['ID']}.json"] = root
        descriptions.append({"ID": world["ID"], "WorldColor": world["WorldColor"], "LockedParcels": purchasable})
    files["templates/WorldController.json"] = controller_template(desc, descriptions)
    files["Animators/Seaplane.json"] = seaplane_animator()
    for path, node in {**prop_templates(crops, desc), **map_templates(), **plant_templates(crops),
                       **drop_templates(crops), **fishing_templates()}.items():
        files[f"templates/{path}.json"] = node
    for path, mat in materials().items():
        files[f"{path}.json"] = mat
    return {path: dumps(value) + "\n" for path, value in files.items()}


def write_or_check(out, data, check, script):
    """Writes the files that changed, or with `check` only names them; answers the exit code."""
    stale = []
    for rel, text in sorted(out.items()):
        target = os.path.join(data, rel)
        current = None
        if os.path.exists(target):
            with open(target, encoding="utf-8") as f:
                current = f.read()
        if current == text:
            continue
        if check:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8") as f:
            f.write(text)
        print(f"wrote {rel}")
    if stale:
        print(f"{script}: these files differ from what the script makes; run scripts/{script}.py:")
        for rel in stale:
            print("  " + rel)
        return 1
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    parser.add_argument("--data", default=DATA, help="the content folder (default: data/)")
    args = parser.parse_args()
    return write_or_check(build_all(), args.data, args.check, "make_worlds")


if __name__ == "__main__":
    sys.exit(main())

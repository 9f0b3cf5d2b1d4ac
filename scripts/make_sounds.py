#!/usr/bin/env python3
"""Makes the game's sounds as small WAV files in data/audio/, the mixer they play through and
the template of the farm sound manager (one child audio source per sound name).

The sounds are simple synthesised stand-ins (tones, sweeps, filtered noise), made the same way
on every run. Run it again after changing the list; the output is committed.
"""
import json
import math
import os
import random
import struct
import wave

RATE = 11025
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
AUDIO = os.path.join(ROOT, "audio")
TEMPLATES = os.path.join(ROOT, "templates")


def envelope(n, attack=0.01, release=0.2):
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        v = 1.0
        if i < a:
            v = i / a
        if i > n - r:
            v = min(v, max(0.0, (n - i) / r))
        out.append(v)
    return out


def shaped(seconds, volume, decay, wave):
    """`seconds` of wave(t) at `volume` under the envelope, dying away by `decay` per second."""
    n = int(seconds * RATE)
    env = envelope(n, release=min(0.2, seconds / 2))
    out = []
    for i in range(n):
        t = i / RATE
        d = math.exp(-decay * t) if decay else 1.0
        out.append(wave(t) * volume * env[i] * d)
    return out


def tone(freq, seconds, volume=0.5, sweep=0.0, shape="sine", decay=0.0):
    phase = 0.0

    def wave(t):
        nonlocal phase
        f = freq * (1.0 + sweep * t / max(seconds, 1e-6))
        phase += 2 * math.pi * f / RATE
        if shape == "square":
            return 1.0 if math.sin(phase) >= 0 else -1.0
        if shape == "triangle":
            return 2 / math.pi * math.asin(math.sin(phase))
        return math.sin(phase)

    return shaped(seconds, volume, decay, wave)


def noise(seconds, volume=0.4, smooth=0.0, decay=0.0, rng=None):
    rng = rng or random.Random(1)
    prev = 0.0

    def wave(_):
        nonlocal prev
        prev = smooth * prev + (1 - smooth) * rng.uniform(-1, 1)
        return prev

    return shaped(seconds, volume, decay, wave)


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def concat(*tracks):
    out = []
    for t in tracks:
        out.extend(t)
    return out


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def melody(notes, beat, volume=0.25, shape="triangle"):
    out = []
    for n in notes:
        if n is None:
            out.extend(silence(beat))
        else:
            out.extend(tone(440.0 * 2 ** ((n - 69) / 12.0), beat, volume, shape=shape, decay=2.0))
    return out


def write(name, samples):
    path = os.path.join(AUDIO, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)
        w.writeframes(frames)


def rng(seed):
    return random.Random(seed)


# Sound name -> samples, mixer group and loop flag.
SOUNDS = {}


def sfx(name, samples, loop=False):
    SOUNDS[name] = (samples, "SFX", loop)


def music(name, samples, loop=False):
    SOUNDS[name] = (samples, "Music", loop)


def build():
    sfx("Money", concat(tone(1318, 0.06, 0.4), tone(1760, 0.12, 0.4, decay=8)))
    sfx("Coin", concat(tone(1568, 0.05, 0.4), tone(2093, 0.15, 0.4, decay=10)))
    sfx("GroundThud", noise(0.18, 0.6, smooth=0.9, decay=18, rng=rng(2)))
    sfx("GroundStomp", mix(noise(0.25, 0.6, smooth=0.93, decay=12, rng=rng(3)), tone(60, 0.25, 0.5, decay=14)))
    sfx("CropPlop", tone(600, 0.12, 0.5, sweep=-0.6, decay=20))
    sfx("Plop", tone(420, 0.14, 0.5, sweep=-0.5, decay=18))
    sfx("ItemDropPlop", tone(760, 0.1, 0.45, sweep=-0.5, decay=22))
    sfx("SmallPloof", noise(0.15, 0.35, smooth=0.6, decay=20, rng=rng(4)))
    sfx("HCCollect", concat(tone(1760, 0.05, 0.35), tone(2349, 0.05, 0.35), tone(2637, 0.15, 0.35, decay=10)))
    music("GachaMusic", melody([72, 76, 79, 84, 79, 76, 72, None], 0.15, 0.25))
    sfx("Sploosh", noise(0.4, 0.5, smooth=0.7, decay=8, rng=rng(5)))
    sfx("Rain", noise(2.0, 0.25, smooth=0.3, rng=rng(6)), loop=True)
    sfx("Plane", mix(tone(90, 2.0, 0.3, shape="square"), noise(2.0, 0.1, smooth=0.8, rng=rng(7))), loop=True)
    sfx("PlaneShort", mix(tone(110, 0.8, 0.3, sweep=0.3, shape="square"), noise(0.8, 0.1, smooth=0.8, rng=rng(8))))
    sfx("Travel", tone(300, 0.8, 0.35, sweep=2.0))
    sfx("CharClick", tone(1200, 0.04, 0.4, decay=40))
    sfx("CharUnlock", concat(tone(523, 0.1, 0.35), tone(659, 0.1, 0.35), tone(784, 0.25, 0.35, decay=6)))
    sfx("Click", tone(1000, 0.03, 0.4, decay=60))
    sfx("BonusItem", concat(tone(880, 0.08, 0.35), tone(1320, 0.2, 0.35, decay=8)))
    sfx("BikeBell", mix(tone(2200, 0.5, 0.3, decay=6), tone(2750, 0.5, 0.2, decay=6)))
    sfx("Upgrade", tone(400, 0.4, 0.4, sweep=1.5, decay=3))
    sfx("Truck", mix(tone(70, 1.0, 0.3, shape="square"), noise(1.0, 0.15, smooth=0.9, rng=rng(9))))
    sfx("SuperFarmer", concat(*(tone(440 * 2 ** (i / 4), 0.08, 0.3, shape="square") for i in range(8))))
    sfx("SheepClipper", mix(tone(180, 0.6, 0.2, shape="square"), noise(0.6, 0.15, smooth=0.4, rng=rng(10))))
    sfx("Sheep0", tone(360, 0.5, 0.35, shape="triangle", sweep=-0.25))
    sfx("Sheep1", tone(330, 0.6, 0.35, shape="triangle", sweep=-0.2))
    sfx("Sheep2", tone(300, 0.7, 0.35, shape="triangle", sweep=-0.15))
    sfx("Moo0", tone(155, 0.8, 0.4, shape="triangle", sweep=-0.35))
    sfx("Moo1", tone(140, 0.9, 0.4, shape="triangle", sweep=-0.3))
    sfx("Moo2", tone(125, 1.0, 0.4, shape="triangle", sweep=-0.25))
    sfx("Chicken1", concat(tone(900, 0.08, 0.3, shape="square"), tone(700, 0.12, 0.3, shape="square")))
    sfx("Pig1", tone(220, 0.4, 0.35, shape="square", sweep=-0.4, decay=3))
    sfx("Unicorn1", tone(600, 0.6, 0.3, sweep=1.0, decay=2))
    sfx("PlantGrowing", tone(300, 0.5, 0.3, sweep=1.2, decay=4))
    sfx("ParcelUnlock", concat(tone(523, 0.08, 0.35), tone(784, 0.25, 0.35, decay=6)))
    sfx("BridgeUnlock", concat(tone(392, 0.1, 0.35), tone(523, 0.1, 0.35), tone(659, 0.3, 0.35, decay=5)))
    sfx("BarnUnlock", concat(tone(330, 0.1, 0.35), tone(494, 0.3, 0.35, decay=5)))
    sfx("BarnDoors", noise(0.5, 0.35, smooth=0.95, decay=4, rng=rng(11)))
    sfx("BarnCollect", concat(tone(659, 0.06, 0.35), tone(988, 0.2, 0.35, decay=8)))
    sfx("OwlArrival", concat(tone(440, 0.25, 0.3), silence(0.05), tone(392, 0.35, 0.3)))
    sfx("OpenChest", mix(noise(0.3, 0.3, smooth=0.9, decay=8, rng=rng(12)), tone(880, 0.4, 0.2, sweep=0.5, decay=5)))
    sfx("MiniGameSuccess", melody([72, 76, 79, 84], 0.12, 0.35, shape="square"))
    sfx("MapOpening", tone(500, 0.3, 0.3, sweep=0.8, decay=5))
    sfx("MapClosing", tone(900, 0.3, 0.3, sweep=-0.45, decay=5))
    sfx("FishingRodSwing", noise(0.3, 0.3, smooth=0.5, decay=10, rng=rng(13)))
    sfx("FishingReel", mix(tone(1500, 0.6, 0.15, shape="square"), noise(0.6, 0.1, smooth=0.2, rng=rng(14))))
    sfx("FootStepWood", mix(noise(0.08, 0.4, smooth=0.7, decay=40, rng=rng(15)), tone(220, 0.08, 0.3, decay=40)))
    sfx("FootStepGrass", noise(0.1, 0.3, smooth=0.5, decay=35, rng=rng(16)))
    sfx("ScytheSwing1", noise(0.25, 0.35, smooth=0.2, decay=12, rng=rng(17)))
    sfx("ScytheSwing2", noise(0.25, 0.35, smooth=0.3, decay=12, rng=rng(18)))
    sfx("Tick", tone(2000, 0.03, 0.35, decay=80))
    sfx("Water", noise(2.0, 0.2, smooth=0.85, rng=rng(19)), loop=True)
    music("Music0", melody([60, 64, 67, 72, 67, 64, 62, 65, 69, 74, 69, 65, 60, 64, 67, None], 0.3, 0.2))
    music("Music1", melody([67, 71, 74, 79, 74, 71, 69, 72, 76, 81, 76, 72, 67, 71, 74, None], 0.3, 0.2))
    for i in range(2):
        sfx("Waves%d" % i, noise(3.0, 0.25, smooth=0.97 - 0.01 * i, rng=rng(20 + i)))
        sfx("Ambient%d" % i, mix(noise(3.0, 0.12, smooth=0.9, rng=rng(22 + i)), tone(1800 + 300 * i, 0.2, 0.1, decay=10)))
    for i in range(3):
        sfx("Seeding%d" % i, noise(0.12, 0.3, smooth=0.3 + 0.1 * i, decay=25, rng=rng(30 + i)))
        sfx("TreeShake%d" % i, noise(0.4, 0.3, smooth=0.6 + 0.1 * i, decay=6, rng=rng(33 + i)))
    for i in range(4):
        sfx("MetalHit%d" % i, mix(tone(1800 + 250 * i, 0.3, 0.3, decay=12), tone(2600 + 300 * i, 0.3, 0.15, decay=15)))
        sfx("MilkJet%d" % i, noise(0.15, 0.3, smooth=0.5 + 0.1 * i, decay=15, rng=rng(40 + i)))


# The clips the small sound manager loads by path.
CLIPS = {
    "tree": noise(0.5, 0.3, smooth=0.7, decay=5, rng=rng(50)),
    "water": noise(0.8, 0.25, smooth=0.85, decay=3, rng=rng(51)),
    "harvest": noise(0.25, 0.35, smooth=0.3, decay=12, rng=rng(52)),
    "seed": noise(0.12, 0.3, smooth=0.4, decay=25, rng=rng(53)),
    "moto": mix(tone(110, 1.0, 0.3, shape="square"), noise(1.0, 0.1, smooth=0.8, rng=rng(54))),
    "tuolaji": mix(tone(60, 1.0, 0.3, shape="square"), noise(1.0, 0.15, smooth=0.9, rng=rng(55))),
}

MIXER = {
    "groups": [{"name": "SFX", "parent": "Master", "volume": 0}, {"name": "Music", "parent": "Master", "volume": 0}],
    "exposed": {"SFXVolume": "SFX", "MusicVolume": "Music"},
}


def sound_manager_template():
    children = []
    for name, (_, group, loop) in SOUNDS.items():
        source = {
            "type": "Engine.AudioSource",
            "clip": "audio/" + name,
            "outputAudioMixerGroup": "audio/MainMixer:" + group,
            "playOnAwake": False,
            "loop": loop,
        }
        if name == "Water":
            # Always running, heard only while the farmer wades.
            source.update({"playOnAwake": True, "volume": 0})
        children.append({"name": name, "components": [source]})
    return {
        "name": "FarmSoundManager",
        "components": [
            {"type": "FarmSoundManager", "Mixer": "audio/MainMixer", "SecondsBetweenMusics": 30,
             "SecondsBetweenAmbients": 30}
        ],
        "children": children,
    }


def main():
    os.makedirs(AUDIO, exist_ok=True)
    os.makedirs(TEMPLATES, exist_ok=True)
    build()
    for name, (samples, _, _) in SOUNDS.items():
        write(name, samples)
    for name, samples in CLIPS.items():
        write(name, samples)
    with open(os.path.join(AUDIO, "MainMixer.json"), "w") as f:
        json.dump(MIXER, f, indent=1)
        f.write("\n")
    with open(os.path.join(TEMPLATES, "FarmSoundManager.json"), "w") as f:
        json.dump(sound_manager_template(), f, indent=1)
        f.write("\n")
    print("%d sounds, %d clips" % (len(SOUNDS), len(CLIPS)))


if __name__ == "__main__":
    main()

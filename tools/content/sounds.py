"""Sound synthesis: short effects and seamless music loops, 16-bit mono at
22050 Hz. Every sound is built from a fixed seed, so each run writes the same
samples."""

import wave
import zlib

import numpy as np

RATE = 22050


def _t(seconds):
    return np.arange(int(RATE * seconds)) / RATE


def note_hz(n):
    """Frequency of a MIDI note number."""
    return 440.0 * 2 ** ((n - 69) / 12)


def env(n, attack=0.005, release=0.08):
    """An attack / exponential release envelope of n samples."""
    e = np.ones(n)
    a = max(1, int(attack * RATE))
    e[:a] = np.linspace(0, 1, a)
    t = np.arange(n) / RATE
    e *= np.exp(-np.maximum(0, t - attack) / max(1e-4, release))
    # short fade at the very end against clicks
    f = min(n, int(0.004 * RATE))
    e[n - f:] *= np.linspace(1, 0, f)
    return e


def tone(freq, seconds, partials=((1, 1.0),), attack=0.005, release=0.2, vibrato=0.0):
    t = _t(seconds)
    out = np.zeros_like(t)
    ph = 2 * np.pi * freq * t
    if vibrato:
        ph = ph + vibrato * np.sin(2 * np.pi * 5.0 * t)
    for mult, amp in partials:
        out += amp * np.sin(ph * mult)
    return out * env(len(t), attack, release)


BELL = ((1, 1.0), (2.0, 0.35), (3.01, 0.18), (4.2, 0.08))
SOFT = ((1, 1.0), (2, 0.18), (3, 0.06))
PLUCK = ((1, 1.0), (2, 0.5), (3, 0.25), (4, 0.12), (5, 0.06))
MARIMBA = ((1, 1.0), (4.0, 0.25), (9.9, 0.05))


def sweep(f0, f1, seconds, release=0.2, partials=SOFT):
    t = _t(seconds)
    f = np.geomspace(f0, f1, len(t))
    ph = 2 * np.pi * np.cumsum(f) / RATE
    out = sum(a * np.sin(ph * m) for m, a in partials)
    return out * env(len(t), 0.004, release)


def noise(seconds, rng, lowpass=0.2):
    n = int(RATE * seconds)
    return _lp(rng.standard_normal(n), lowpass)


def _lp(x, k):
    """Vectorised first-order low-pass via an exponential kernel."""
    n = min(len(x), int(6 / max(k, 1e-3)) + 1)
    kern = k * (1 - k) ** np.arange(n)
    return np.convolve(x, kern)[:len(x)]


def mix_at(buf, snd, start, loop=False):
    s = int(start * RATE)
    n = len(snd)
    if loop:
        idx = (np.arange(n) + s) % len(buf)
        np.add.at(buf, idx, snd)
    else:
        end = min(len(buf), s + n)
        buf[s:end] += snd[:end - s]


def over(*xs):
    """Sum of sounds of any lengths, aligned at their start."""
    n = max(len(x) for x in xs)
    out = np.zeros(n)
    for x in xs:
        out[:len(x)] += x
    return out


def normalise(x, peak):
    m = np.max(np.abs(x)) or 1.0
    return x * (peak / m)


def seq(events, seconds, loop=False):
    buf = np.zeros(int(RATE * seconds))
    for start, snd in events:
        mix_at(buf, snd, start, loop)
    return buf


# ---------------------------------------------------------------------------
# Effects

def click(rng, f=2400, seconds=0.03):
    n = int(RATE * seconds)
    x = rng.standard_normal(n) * 0.35 + np.sin(2 * np.pi * f * np.arange(n) / RATE)
    return x * env(n, 0.0005, 0.006)


def fx_touch_action(rng):
    return normalise(over(click(rng, 1900, 0.04), 0.6 * tone(880, 0.05, SOFT, 0.001, 0.015)), 0.5)


def fx_touch_down(rng):
    return normalise(over(tone(660, 0.09, SOFT, 0.002, 0.03), 0.5 * tone(990, 0.09, SOFT, 0.002, 0.025)), 0.55)


def fx_overlay(rng):
    return normalise(sweep(500, 1100, 0.14, 0.05), 0.5)


def fx_mode(rng):
    n = noise(0.32, rng, 0.08)
    t = _t(0.32)
    shape = np.sin(np.pi * t / 0.32) ** 2
    return normalise(over(n * shape, 0.25 * sweep(300, 700, 0.32, 0.12)), 0.5)


def fx_apparition(rng):
    return normalise(over(tone(note_hz(84), 0.35, BELL, 0.002, 0.09), 0.5 * tone(note_hz(91), 0.35, BELL, 0.01, 0.07)),
                     0.55)


def fx_rolling(rng):
    ev = []
    for i in range(30):
        ev.append((i * 0.025, click(rng, 1500 + (i % 3) * 300, 0.018)))
    return normalise(seq(ev, 0.78), 0.45)


def fx_item_drop(rng):
    body = tone(220, 0.12, SOFT, 0.001, 0.03)
    return normalise(over(body, 0.35 * click(rng, 900, 0.03)), 0.6)


def fx_item_back(rng):
    return normalise(sweep(900, 420, 0.15, 0.06), 0.5)


def fx_key_refused(rng):
    # Two short low notes, falling: a key that does nothing.
    a = tone(196, 0.07, SOFT, 0.002, 0.02)
    b = tone(165, 0.09, SOFT, 0.002, 0.03)
    return normalise(seq([(0.0, a), (0.085, b)], 0.2), 0.45)


def fx_drag(rng):
    t = _t(2.0)
    x = 0.5 * np.sin(2 * np.pi * 330 * t) + 0.3 * np.sin(2 * np.pi * 495 * t)
    x *= 0.6 + 0.4 * np.sin(2 * np.pi * 3 * t)
    e = np.minimum(1, t / 0.08) * np.exp(-t / 1.4)
    return normalise(x * e, 0.25)


def fx_ding(rng):
    return normalise(tone(note_hz(88), 0.22, BELL, 0.001, 0.06), 0.45)


def jingle(notes, step, tail, partials=BELL, release=0.35, peak=0.6):
    total = len(notes) * step + tail
    ev = []
    for i, n in enumerate(notes):
        if n is None:
            continue
        for m in (n if isinstance(n, tuple) else (n,)):
            ev.append((i * step, tone(note_hz(m), step + tail, partials, 0.004, release)))
    return normalise(seq(ev, total), peak)


def fx_resultat_1(rng):
    return jingle([72, 76, 79, (84, 76)], 0.14, 0.8)


def fx_resultat_2(rng):
    return jingle([67, 72, 74, (79, 71)], 0.14, 0.8, MARIMBA)


def fx_win_1(rng):
    return jingle([72, 74, 76, 79, (84, 79, 76)], 0.12, 0.9)


def fx_win_2a(rng):
    return jingle([67, 72, 76, 79, 76, 79, (84, 79, 76, 72)], 0.13, 1.1)


def fx_win_2b(rng):
    return jingle([72, 76, 79, 84, 79, 84, 88, (91, 84, 79, 76)], 0.12, 1.4)


def fx_win_3a(rng):
    return jingle([60, 64, 67, 72, (76, 67), None, (72, 76, 79)], 0.16, 1.4, PLUCK)


def fx_win_3b(rng):
    return jingle([60, 64, 67, 72, 76, 79, 84, None, (84, 88, 91, 96)], 0.13, 2.0)


def fx_loose(rng):
    return jingle([67, 65, 62, (59, 55)], 0.2, 0.9, SOFT, 0.4, 0.5)


# ---------------------------------------------------------------------------
# Music: every loop is a whole number of bars, and notes that ring past the
# end wrap around to the start, so the loop joins without a seam.

def pad_chord(notes, seconds, gain=0.22):
    t = _t(seconds)
    out = np.zeros_like(t)
    for n in notes:
        f = note_hz(n)
        for det in (-0.12, 0.12):
            out += np.sin(2 * np.pi * f * (1 + det / 100) * t) + 0.2 * np.sin(4 * np.pi * f * t)
    a = np.minimum(1, t / 0.4) * np.minimum(1, (seconds - t) / 0.4)
    return out * a * gain / len(notes)


def kick(rng):
    t = _t(0.25)
    f = 50 + 70 * np.exp(-t / 0.03)
    return np.sin(2 * np.pi * np.cumsum(f) / RATE) * np.exp(-t / 0.09)


def tick(rng, f=5000):
    return click(rng, f, 0.03) * 0.5


def music(key, bpm, bars, chords, arp, style, rng, peak=0.42, pulse=False, clock=False, hat=False):
    beat = 60.0 / bpm
    bar = beat * 4
    total = bar * bars
    ev = []
    for b in range(bars):
        ch = chords[b % len(chords)]
        base = b * bar
        ev.append((base, pad_chord([key + n for n in ch], bar)))
        ev.append((base, 0.5 * tone(note_hz(key + ch[0] - 12), bar, SOFT, 0.02, bar * 0.5)))
        steps = arp[b % len(arp)] if isinstance(arp[0], list) else arp
        n_steps = len(steps)
        for i, s in enumerate(steps):
            if s is None:
                continue
            n = key + ch[s % len(ch)] + 12 * (s // len(ch)) + 12
            ev.append((base + i * bar / n_steps, 0.45 * tone(note_hz(n), 0.9, style, 0.003, 0.3)))
        if pulse:
            for i in range(4):
                ev.append((base + i * beat, 0.35 * kick(rng)))
        if clock:
            for i in range(4):
                ev.append((base + i * beat, 0.5 * tick(rng, 3200 if i % 2 else 2400)))
        if hat:
            for i in range(8):
                ev.append((base + i * beat / 2 + beat / 4, 0.18 * tick(rng, 7000)))
    return normalise(seq(ev, total, loop=True), peak)


def mus_amb(rng):
    return music(60, 64, 4, [[0, 4, 7, 11], [9, 12, 16, 19], [5, 9, 12, 16], [7, 11, 14, 17]],
                 [0, None, 2, 1, 3, None, 2, None], BELL, rng, 0.36)


def mus_boucle(i):
    def f(rng):
        if i == 1:
            return music(65, 80, 4, [[0, 4, 7], [9, 12, 16], [2, 5, 9], [7, 11, 14]],
                         [0, 1, 2, 3, 2, 1, 0, 2], MARIMBA, rng, 0.38, hat=True)
        if i == 2:
            return music(67, 80, 4, [[0, 4, 7], [5, 9, 12], [9, 12, 16], [7, 11, 14]],
                         [0, 2, 1, 3, 0, 2, 1, 4], PLUCK, rng, 0.38, clock=True)
        return music(62, 80, 4, [[0, 3, 7], [8, 12, 15], [5, 8, 12], [7, 10, 14]],
                     [0, None, 1, 2, None, 3, 2, 1], BELL, rng, 0.38, hat=True)
    return f


def mus_tapis(length, i):
    def f(rng):
        key = 62 if i == 1 else 57
        key += 2 if length == 30 else 0
        if i == 1:
            return music(key, 100, 5, [[0, 3, 7], [0, 3, 7], [8, 12, 15], [7, 10, 14], [5, 8, 12]],
                         [0, 1, 2, 1, 0, 1, 2, 3], PLUCK, rng, 0.4, pulse=True, hat=True)
        return music(key, 100, 5, [[0, 3, 7], [5, 8, 12], [3, 7, 10], [7, 11, 14], [0, 3, 7]],
                     [0, 2, 1, 2, 0, 3, 1, 2], MARIMBA, rng, 0.4, pulse=True, clock=True)
    return f


def mus_wait(rng):
    return music(57, 90, 3, [[0, 3, 7, 10], [5, 8, 12, 15], [7, 10, 14, 17]],
                 [0, None, None, 2, None, None, 1, None], BELL, rng, 0.32, clock=True)


def mus_fin(rng):
    return music(64, 120, 4, [[0, 3, 7], [1, 5, 8], [0, 3, 7], [-1, 2, 7]],
                 [0, 1, 2, 1, 0, 1, 2, 3, 0, 1, 2, 1, 0, 1, 2, 3], PLUCK, rng, 0.42, pulse=True, clock=True)


SOUNDS = {
    "touch_action": fx_touch_action,
    "touch_down": fx_touch_down,
    "bt_overlay_apparition": fx_overlay,
    "bt_mode_apparition": fx_mode,
    "apparition": fx_apparition,
    "rolling": fx_rolling,
    "item_drop": fx_item_drop,
    "item_back": fx_item_back,
    "item_touch_long_2": fx_drag,
    "key_refused": fx_key_refused,
    "score-ding8": fx_ding,
    "resultat_1": fx_resultat_1,
    "resultat_2": fx_resultat_2,
    "win_1": fx_win_1,
    "win_2a": fx_win_2a,
    "win_2b": fx_win_2b,
    "win_3a": fx_win_3a,
    "win_3b": fx_win_3b,
    "loose": fx_loose,
    "amb": mus_amb,
    "boucle_1": mus_boucle(1),
    "boucle_2": mus_boucle(2),
    "boucle_3": mus_boucle(3),
    "tapis_45s_1": mus_tapis(45, 1),
    "tapis_45s_2": mus_tapis(45, 2),
    "tapis_30s_1": mus_tapis(30, 1),
    "tapis_30s_2": mus_tapis(30, 2),
    "wait": mus_wait,
    "mus_fin": mus_fin,
}


def synth(stem):
    """Samples of the sound whose file stem is `stem` (floats in -1..1)."""
    rng = np.random.default_rng(zlib.crc32(stem.encode()))
    return SOUNDS[stem](rng)


def write_wav(path, samples):
    data = np.clip(samples, -1, 1)
    pcm = (data * 32767).round().astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())

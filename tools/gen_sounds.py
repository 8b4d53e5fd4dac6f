#!/usr/bin/env python3
"""Synthesises Marrowdeep's sound effects and music loops into assets/sounds/.

Everything is built from oscillators, filtered noise and envelopes, using only the Python
standard library, so the sounds can be rebuilt and reviewed like code:

    python3 tools/gen_sounds.py                 # every sound, plus assets/sounds/README.md
    python3 tools/gen_sounds.py pistol coin     # only these (README.md is left alone)
    python3 tools/gen_sounds.py --list          # names and descriptions
    python3 tools/gen_sounds.py --check         # write nothing, fail when a file is out of date

Each sound has its own random generator seeded from its name, so changing one sound never
changes another, and two runs give identical files.

Effects are mono 16-bit at 22050 Hz. The two music loops are mono 16-bit at 11025 Hz: at
22050 Hz a 20-30 s loop would not fit its 600 KB budget, and soft, dark music loses little above
5 kHz. SDL_mixer resamples both to the device rate.

Loops (marked in the README) are rendered periodically: every oscillator completes a whole
number of cycles, noise is a repeating buffer, and filters run for several periods so only their
steady state is kept. The last sample flows into the first, so they repeat without a click.
"""

import argparse
import io
import math
import os
import random
import struct
import sys
import wave

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generated  # noqa: E402

SR = 22050
MUSIC_SR = 11025
TAU = 2.0 * math.pi
PEAK_DBFS = -3.0
SEED = 20261223

# -------------------------------------------------------------------------------------------------
# Signals


class Sig:
    """A mono signal: a list of floats with element-wise arithmetic.

    Adding signals of different lengths pads the shorter with silence, so layers of different
    lengths can be summed without bookkeeping.
    """

    __slots__ = ("d",)

    def __init__(self, data):
        self.d = data if isinstance(data, list) else list(data)

    def __len__(self):
        return len(self.d)

    def __add__(self, other):
        if isinstance(other, (int, float)):
            return Sig([v + other for v in self.d])
        a, b = self.d, other.d
        if len(a) < len(b):
            a, b = b, a
        out = a[:]
        for i, v in enumerate(b):
            out[i] += v
        return Sig(out)

    __radd__ = __add__

    def __mul__(self, other):
        if isinstance(other, (int, float)):
            return Sig([v * other for v in self.d])
        n = min(len(self.d), len(other.d))
        a, b = self.d, other.d
        return Sig([a[i] * b[i] for i in range(n)])

    __rmul__ = __mul__

    def __neg__(self):
        return Sig([-v for v in self.d])

    def __sub__(self, other):
        return self + (-other)

    def delayed(self, seconds, sr=SR):
        return Sig([0.0] * int(round(seconds * sr)) + self.d)

    def peak(self):
        return max((abs(v) for v in self.d), default=0.0)


def secs(t, sr=SR):
    return int(round(t * sr))


def seq(v, n, sr=SR):
    """A per-sample list from a constant, a Sig/list, or a function of time in seconds."""
    if callable(v):
        return [float(v(i / sr)) for i in range(n)]
    if isinstance(v, (int, float)):
        return [float(v)] * n
    d = v.d if isinstance(v, Sig) else v
    if len(d) < n:
        d = d + [d[-1]] * (n - len(d))
    return d


def silence(n):
    return Sig([0.0] * n)


def detune(rng, cents=12.0):
    """A small random pitch factor, so repeated builds of similar sounds do not sound cloned."""
    return 2.0 ** (rng.uniform(-cents, cents) / 1200.0)


# -------------------------------------------------------------------------------------------------
# Oscillators


def _blep(t, dt):
    # PolyBLEP: smooths the step of a saw or square over one sample on either side, removing most
    # of the aliasing that makes naive digital waves sound fizzy and harsh.
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(freq, n, shape="sine", phase=0.0, duty=0.5, sr=SR):
    f = seq(freq, n, sr)
    out = [0.0] * n
    ph = phase % 1.0
    sin = math.sin
    for i in range(n):
        dt = f[i] / sr
        if shape == "sine":
            v = sin(TAU * ph)
        elif shape == "tri":
            v = 4.0 * abs(ph - 0.5) - 1.0
        elif shape == "saw":
            v = 2.0 * ph - 1.0 - _blep(ph, dt)
        elif shape == "square":
            v = (1.0 if ph < duty else -1.0) + _blep(ph, dt) - _blep((ph - duty) % 1.0, dt)
        else:
            raise ValueError("unknown wave shape " + shape)
        out[i] = v
        ph += dt
        ph -= math.floor(ph)
    return Sig(out)


def noise(n, rng):
    u = rng.uniform
    return Sig([u(-1.0, 1.0) for _ in range(n)])


def smooth_noise(n, rng, rate, sr=SR):
    """Slowly wandering values in [-1, 1]: random points `rate` times a second, cosine-joined."""
    step = max(1, int(sr / rate))
    points = [rng.uniform(-1.0, 1.0) for _ in range(n // step + 2)]
    out = []
    for i in range(n):
        k, frac = divmod(i, step)
        w = 0.5 - 0.5 * math.cos(math.pi * frac / step)
        out.append(points[k] * (1.0 - w) + points[k + 1] * w)
    return Sig(out)


def glide(f_start, f_end, tau):
    """Pitch that falls (or rises) exponentially from f_start towards f_end: the kick-drum curve."""
    return lambda t: f_end + (f_start - f_end) * math.exp(-t / tau)


def sweep(f_start, f_end, duration):
    """Exponential sweep reaching f_end after `duration` seconds, then holding."""
    ratio = f_end / f_start
    return lambda t: f_start * ratio ** min(1.0, t / duration)


# -------------------------------------------------------------------------------------------------
# Envelopes


def env(n, attack=0.002, decay=0.2, hold=0.0, sr=SR):
    """Quarter-sine attack, optional hold, then an exponential fall reaching -60 dB after
    `decay` seconds."""
    a = max(1, int(attack * sr))
    h = int(hold * sr)
    k = math.log(1000.0) / max(1.0, decay * sr)
    out = [0.0] * n
    for i in range(n):
        if i < a:
            out[i] = math.sin(0.5 * math.pi * i / a)
        elif i < a + h:
            out[i] = 1.0
        else:
            out[i] = math.exp(-k * (i - a - h))
    return Sig(out)


def adsr(n, attack, decay, sustain, release_at, release, sr=SR):
    """A note envelope: the release starts at `release_at` seconds and falls exponentially."""
    a = max(1, int(attack * sr))
    kd = math.log(1000.0) / max(1.0, decay * sr)
    kr = math.log(1000.0) / max(1.0, release * sr)
    r0 = int(release_at * sr)
    out = [0.0] * n
    level = 0.0
    for i in range(n):
        if i < r0:
            if i < a:
                level = math.sin(0.5 * math.pi * i / a)
            else:
                level = sustain + (1.0 - sustain) * math.exp(-kd * (i - a))
            out[i] = level
        else:
            out[i] = level * math.exp(-kr * (i - r0))
    return Sig(out)


def swell(n, peak_at, decay, sr=SR):
    """Smooth rise to full level at `peak_at` seconds, then an exponential fall."""
    p = max(1, int(peak_at * sr))
    k = math.log(1000.0) / max(1.0, decay * sr)
    return Sig([(0.5 - 0.5 * math.cos(math.pi * i / p)) if i < p else math.exp(-k * (i - p))
                for i in range(n)])


# -------------------------------------------------------------------------------------------------
# Filters (all accept a constant, a list or a function of time for the cutoff)


def lowpass1(x, cutoff, sr=SR):
    n = len(x)
    c = seq(cutoff, n, sr)
    out = [0.0] * n
    y = 0.0
    xd = x.d
    for i in range(n):
        a = 1.0 - math.exp(-TAU * min(c[i], sr * 0.49) / sr)
        y += a * (xd[i] - y)
        out[i] = y
    return Sig(out)


def highpass1(x, cutoff, sr=SR):
    low = lowpass1(x, cutoff, sr)
    return Sig([a - b for a, b in zip(x.d, low.d)])


def svf(x, cutoff, q=0.707, mode="low", sr=SR):
    """Zero-delay state-variable filter (stable at any cutoff, even when swept fast)."""
    n = len(x)
    c = seq(cutoff, n, sr)
    k = 1.0 / q
    ic1 = ic2 = 0.0
    out = [0.0] * n
    xd = x.d
    tan = math.tan
    last_c, g, a1, a2, a3 = None, 0.0, 0.0, 0.0, 0.0
    for i in range(n):
        ci = c[i]
        if ci != last_c:
            g = tan(math.pi * min(max(ci, 10.0), sr * 0.45) / sr)
            a1 = 1.0 / (1.0 + g * (g + k))
            a2 = g * a1
            a3 = g * a2
            last_c = ci
        v0 = xd[i]
        v3 = v0 - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == "low":
            out[i] = v2
        elif mode == "band":
            out[i] = v1 * k  # unity gain at the centre
        elif mode == "high":
            out[i] = v0 - k * v1 - v2
        else:
            raise ValueError("unknown filter mode " + mode)
    return Sig(out)


def lowpass(x, cutoff, q=0.707, sr=SR):
    return svf(x, cutoff, q, "low", sr)


def highpass(x, cutoff, q=0.707, sr=SR):
    return svf(x, cutoff, q, "high", sr)


def bandpass(x, cutoff, q=1.0, sr=SR):
    return svf(x, cutoff, q, "band", sr)


def saturate(x, drive=1.5):
    """Soft clipping on a signal brought to unit peak first, so `drive` means the same for every
    sound. A touch of it thickens transients without the edge of hard clipping."""
    p = x.peak() or 1.0
    t = math.tanh(drive)
    return Sig([math.tanh(drive * v / p) / t for v in x.d])


def delay_fx(x, seconds, feedback, mix, sr=SR, tone=3000.0):
    """A feedback echo whose repeats get darker, like tape."""
    d = max(1, int(seconds * sr))
    buf = [0.0] * d
    out = [0.0] * len(x)
    a = 1.0 - math.exp(-TAU * tone / sr)
    lp = 0.0
    for i, v in enumerate(x.d):
        j = i % d
        echo = buf[j]
        lp += a * (echo - lp)
        buf[j] = v + lp * feedback
        out[i] = v + lp * mix
    return Sig(out)


def reverb(x, size=1.0, damp=0.4, mix=0.25, sr=SR, feedback=0.8):
    """Small Schroeder reverb: four damped combs in parallel, then two allpasses."""
    scale = sr / 44100.0 * size
    combs = [int(1116 * scale), int(1188 * scale), int(1277 * scale), int(1356 * scale)]
    n = len(x)
    wet = [0.0] * n
    xd = x.d
    for length in combs:
        buf = [0.0] * length
        lp = 0.0
        for i in range(n):
            j = i % length
            y = buf[j]
            lp = y * (1.0 - damp) + lp * damp
            buf[j] = xd[i] + lp * feedback
            wet[i] += y
    for length in (int(556 * scale), int(441 * scale)):
        buf = [0.0] * length
        for i in range(n):
            j = i % length
            b = buf[j]
            v = wet[i]
            buf[j] = v + b * 0.5
            wet[i] = b - v
    return Sig([d + w * mix * 0.25 for d, w in zip(xd, wet)])


# -------------------------------------------------------------------------------------------------
# Building blocks


def thump(n, f_start, f_end, tau, decay, attack=0.001, sr=SR):
    """The body of a hit: a sine whose pitch drops fast."""
    return osc(glide(f_start, f_end, tau), n, sr=sr) * env(n, attack, decay, sr=sr)


def burst(rng, duration, cutoff, decay, q=0.707, mode="low", attack=0.0005, sr=SR):
    """A short burst of filtered noise."""
    n = secs(duration, sr)
    return svf(noise(n, rng), cutoff, q, mode, sr) * env(n, attack, decay, sr=sr)


def grains(rng, count, span, duration, cutoff_range, amp_range, start=0.0, fade=True):
    """Crumbs: short noise bursts scattered over `span` seconds, quieter as time goes on."""
    out = silence(0)
    for _ in range(count):
        at = start + rng.uniform(0.0, span)
        cut = rng.uniform(*cutoff_range)
        amp = rng.uniform(*amp_range)
        if fade:
            amp *= max(0.15, 1.0 - (at - start) / (span * 1.2))
        g = burst(rng, duration, cut, duration * rng.uniform(0.5, 1.0), q=1.2, mode="band")
        out = out + (g * amp).delayed(at)
    return out


def bell(n, freq, partials, decay, attack=0.001, sr=SR):
    """Sum of sine partials (ratio, gain, decay scale): higher partials usually die sooner."""
    out = silence(n)
    for ratio, gain, dscale in partials:
        f = freq * ratio
        if f >= sr * 0.45:
            continue
        out = out + osc(f, n, sr=sr) * env(n, attack, decay * dscale, sr=sr) * gain
    return out


def note(freq, duration, shape="tri", decay=0.3, attack=0.003, cutoff=None, duty=0.5, sr=SR):
    n = secs(duration, sr)
    s = osc(freq, n, shape, duty=duty, sr=sr) * env(n, attack, decay, sr=sr)
    if cutoff:
        s = lowpass(s, cutoff, sr=sr)
    return s


def knock(rng, n, modes, decay, d=1.0):
    """A struck wooden or metal object: a few resonant modes plus a noise strike."""
    out = silence(n)
    for f, gain, dscale in modes:
        out = out + osc(f * d, n) * env(n, 0.0008, decay * dscale) * gain
    return out + burst(rng, 0.02, 2500, 0.012, q=1.0, mode="band") * 0.5


def hz(name):
    """Note name to frequency: 'A4' = 440, 'C#5', 'Bb3'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        semis += 1
        rest = rest[1:]
    elif rest[0] == "b":
        semis -= 1
        rest = rest[1:]
    return 440.0 * 2.0 ** ((semis + 12 * (int(rest) - 4)) / 12.0)


# -------------------------------------------------------------------------------------------------
# Finishing


def dc_block(x, sr=SR):
    return highpass1(x, 18.0, sr)


def trim_tail(x, floor_db=-60.0, sr=SR):
    """Cuts the inaudible end of a decaying sound, keeping a little margin for the fade."""
    p = x.peak()
    if p == 0.0:
        return x
    limit = p * 10.0 ** (floor_db / 20.0)
    last = len(x.d) - 1
    while last > 0 and abs(x.d[last]) < limit:
        last -= 1
    return Sig(x.d[:min(len(x.d), last + secs(0.01, sr))])


def fade_edges(x, fade_in, fade_out, sr=SR):
    d = x.d[:]
    n = len(d)
    fi = min(n, max(1, int(fade_in * sr)))
    fo = min(n, max(1, int(fade_out * sr)))
    for i in range(fi):
        d[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
    for i in range(fo):
        d[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    return Sig(d)


def normalise(x, dbfs=PEAK_DBFS):
    p = x.peak()
    if p == 0.0:
        return x
    return x * (10.0 ** (dbfs / 20.0) / p)


def finish(x, fade_in=0.0015, fade_out=0.012, sr=SR):
    """One-shot: remove DC, cut the silent tail, fade both edges (no click when the sound starts
    or ends mid-waveform) and bring the peak to PEAK_DBFS."""
    x = trim_tail(dc_block(x, sr), sr=sr)
    return normalise(fade_edges(x, fade_in, fade_out, sr))


def last_period(x, n):
    return Sig(x.d[-n:])


def tile(x, times):
    return Sig(x.d * times)


def finish_loop(x, anywhere=True, sr=SR):
    """Loop: the signal is already periodic. Removing the mean and scaling keep it so, and so does
    rotating it, which lets the first play start on a quiet zero crossing instead of a click.
    Effects may start anywhere; music keeps its downbeat, so it may only start up to 60 ms early
    (in the tail of the last bar)."""
    d = x.d
    n = len(d)
    mean = sum(d) / n
    d = [v - mean for v in d]
    w = max(1, secs(0.004, sr))
    first = 0 if anywhere else n - secs(0.06, sr)
    # The quietest few milliseconds in the allowed range...
    energy = sum(d[i % n] ** 2 for i in range(first, first + w))
    best, best_i = energy, first
    for i in range(first + 1, n):
        energy += d[(i + w - 1) % n] ** 2 - d[i - 1] ** 2
        if energy < best:
            best, best_i = energy, i
    # ...and in it the zero crossing with the smallest step.
    start, step = best_i, float("inf")
    for i in range(best_i, best_i + 4 * w):
        a, b = d[(i - 1) % n], d[i % n]
        if a <= 0.0 < b and abs(a) + abs(b) < step:
            start, step = i % n, abs(a) + abs(b)
    return normalise(Sig(d[start:] + d[:start]))


# -------------------------------------------------------------------------------------------------
# Registry


SOUNDS = []


def sound(name, group, use, loop=False, sr=SR):
    def register(fn):
        SOUNDS.append({"name": name, "group": group, "use": use, "loop": loop, "sr": sr, "fn": fn})
        return fn

    return register


def rng_for(name):
    # A stable seed from the name (Python's hash() of strings changes between runs).
    h = SEED
    for c in name.encode():
        h = (h * 131 + c) % 2147483647
    return random.Random(h)


# =================================================================================================
# Shots


def room(x, size=0.5, feedback=0.6, mix=0.3, tail=0.3):
    """A small, dark room around a dry hit: gunshots feel solid with a bit of space behind them."""
    padded = x + silence(len(x) + secs(tail))
    return reverb(padded, size, 0.55, mix, feedback=feedback)


@sound("pistol", "Shots", "Pistol and other light handguns, one shot")
def pistol(r):
    d = detune(r)
    n = secs(0.3)
    body = thump(n, 240 * d, 72 * d, 0.014, 0.15)
    punch = bandpass(noise(n, r), 750 * d, 0.8) * env(n, 0.0005, 0.07)
    crack = lowpass(noise(n, r), glide(7000, 1500, 0.012), 0.8) * env(n, 0.0003, 0.06)
    tail = lowpass(noise(n, r), glide(1800, 450, 0.08)) * env(n, 0.004, 0.26)
    return room(saturate(body + punch * 0.6 + crack * 0.65 + tail * 0.3, 3.0), 0.5, 0.55, 0.25)


@sound("revolver", "Shots", "Revolver and hand cannons: heavier, with a short ring")
def revolver(r):
    d = detune(r)
    n = secs(0.5)
    body = thump(n, 190 * d, 50 * d, 0.02, 0.24)
    punch = bandpass(noise(n, r), 550 * d, 0.8) * env(n, 0.0005, 0.1)
    crack = lowpass(noise(n, r), glide(7500, 1000, 0.018), 0.9) * env(n, 0.0003, 0.09)
    tail = lowpass(noise(n, r), glide(2200, 400, 0.12)) * env(n, 0.005, 0.42)
    ring = bandpass(noise(n, r), 2100 * d, 9.0) * env(n, 0.002, 0.3)
    dry = saturate(body + punch * 0.7 + crack * 0.7 + tail * 0.35 + ring * 0.2, 3.2)
    return room(dry, 0.7, 0.65, 0.3, 0.4)


@sound("rifle", "Shots", "Rifles and machine guns: short and tight for fast fire")
def rifle(r):
    d = detune(r)
    n = secs(0.22)
    body = thump(n, 300 * d, 90 * d, 0.009, 0.1)
    punch = bandpass(noise(n, r), 1000 * d, 0.9) * env(n, 0.0004, 0.05)
    crack = highpass(lowpass(noise(n, r), glide(8000, 2200, 0.01)), 600) * env(n, 0.0003, 0.04)
    tail = lowpass(noise(n, r), glide(2000, 600, 0.05)) * env(n, 0.003, 0.16)
    dry = saturate(body + punch * 0.6 + crack * 0.6 + tail * 0.28, 2.8)
    return room(dry, 0.4, 0.5, 0.2, 0.15)


@sound("burst", "Shots", "Burst guns: one round of a burst, light and snappy")
def burst_shot(r):
    d = detune(r)
    n = secs(0.18)
    body = thump(n, 400 * d, 130 * d, 0.007, 0.08)
    crack = bandpass(noise(n, r), glide(5000, 1600, 0.012), 0.9) * env(n, 0.0003, 0.045)
    zap = lowpass(osc(glide(1400 * d, 450 * d, 0.025), n, "square"), 2400) * env(n, 0.0005, 0.06)
    tail = lowpass(noise(n, r), 1600) * env(n, 0.003, 0.12)
    dry = saturate(body + crack * 0.6 + zap * 0.2 + tail * 0.25, 2.4)
    return room(dry, 0.4, 0.5, 0.2, 0.12)


@sound("shotgun", "Shots", "Shotguns: wide, boomy blast")
def shotgun(r):
    d = detune(r)
    n = secs(0.65)
    body = thump(n, 150 * d, 42 * d, 0.028, 0.3)
    punch = bandpass(noise(n, r), 420 * d, 0.7) * env(n, 0.0006, 0.14)
    blast = lowpass(noise(n, r), glide(6000, 600, 0.04), 0.9) * env(n, 0.0005, 0.3)
    tail = lowpass(noise(n, r), glide(1600, 280, 0.2)) * env(n, 0.01, 0.55)
    pellets = grains(r, 6, 0.05, 0.012, (2500, 4500), (0.15, 0.3), start=0.006)
    dry = saturate(body + punch * 0.7 + blast * 0.8 + tail * 0.45 + pellets, 3.4)
    return room(dry, 0.8, 0.65, 0.3, 0.4)


@sound("charge_up", "Shots", "Charged guns while charging: an endlessly rising hum", loop=True)
def charge_up(r):
    # Shepard-Risset glissando: sine partials an octave apart all rise one octave per period
    # under a fixed bell-shaped loudness curve, so the pitch keeps climbing yet the sound repeats.
    # Each partial's phase is integrated in closed form; choosing f0 = N*ln2/T makes partial k at
    # the end of the period land exactly on partial k+1's phase at the start.
    period = 0.5
    n = secs(period)
    f0 = round(110 * period / math.log(2)) * math.log(2) / period
    octaves = 6
    centre, width = math.log2(f0) + 2.5, 1.1
    out = [0.0] * n
    for k in range(octaves):
        base = f0 * 2 ** k
        for i in range(n):
            t = i / SR
            u = t / period
            f = base * 2 ** u
            g = math.exp(-0.5 * ((math.log2(f) - centre) / width) ** 2)
            ph = base * period / math.log(2) * (2 ** u - 1.0)
            out[i] += g * math.sin(TAU * ph)
    tone = Sig(out)
    # Pulsing 12 times a second (6 per period) so the charge feels like it is building energy.
    pulse = Sig([0.8 + 0.2 * math.sin(TAU * 12 * i / SR) for i in range(n)])
    hiss = last_period(bandpass(tile(noise(n, r), 3), 3200, 1.5), n)
    return tone * pulse + hiss * 0.08


@sound("charged_shot", "Shots", "Charged guns: the released blast")
def charged_shot(r):
    d = detune(r)
    n = secs(0.7)
    zap = osc(glide(1300 * d, 110 * d, 0.07), n, "saw") * env(n, 0.001, 0.45)
    zap = lowpass(zap, glide(5000, 700, 0.1), 1.2)
    sub = thump(n, 180 * d, 45 * d, 0.03, 0.35)
    blast = lowpass(noise(n, r), glide(6000, 500, 0.05)) * env(n, 0.0005, 0.35)
    shimmer = osc(lambda t: 880 * d * (1 + 0.02 * math.sin(TAU * 30 * t)), n) * env(n, 0.01, 0.4)
    return saturate(zap * 0.55 + sub + blast * 0.6 + shimmer * 0.12, 2.2)


@sound("laser", "Shots", "Beam guns while firing: a steady buzzing beam", loop=True)
def laser(r):
    # Whole-number frequencies (and modulation rates) over a 1 s period keep it seamless.
    n = secs(1.0)
    total = 3 * n
    buzz = osc(110, total, "saw") + osc(111, total, "saw") * 0.8 + osc(220, total, "square") * 0.2
    buzz = lowpass(buzz, lambda t: 1300 + 600 * math.sin(TAU * 4 * t), 2.0)
    zing = osc(lambda t: 1760 + 40 * math.sin(TAU * 6 * t), total) * 0.06
    flutter = Sig([1.0 + 0.12 * math.sin(TAU * 30 * i / SR) for i in range(total)])
    hiss = bandpass(tile(noise(n, r), 3), 4000, 2.0) * 0.05
    return last_period(saturate((buzz * 0.5 + zing) * flutter + hiss, 1.6), n)


@sound("rocket", "Shots", "Rocket launchers: ignition thump and a rushing whoosh")
def rocket(r):
    d = detune(r)
    n = secs(0.95)
    ignite = thump(n, 170 * d, 50 * d, 0.02, 0.18)
    whoosh = bandpass(noise(n, r), lambda t: 450 + 1900 * math.sin(math.pi * min(1, t / 0.6)) *
                      math.exp(-t / 0.6), 1.1) * swell(n, 0.06, 0.85)
    rumble = lowpass(noise(n, r), 260) * swell(n, 0.03, 0.7)
    pop = burst(r, 0.05, 3000, 0.03)
    return saturate(ignite * 0.8 + whoosh * 0.9 + rumble * 1.2 + pop * 0.4, 1.8)


@sound("flame", "Shots", "Flamethrowers while firing: roaring, crackling fire", loop=True)
def flame(r):
    n = secs(1.0)
    base = tile(noise(n, r), 3)
    total = len(base)
    # Cutoff drifts with a few slow whole-cycle waves: the flame breathes without a visible seam.
    drift = lambda t: 900 + 260 * math.sin(TAU * 2 * t) + 160 * math.sin(TAU * 3 * t + 1.0)
    roar = lowpass(base, drift, 0.9)
    rumble = lowpass(base, 180, 0.8) * 1.6
    crackle_one = silence(n)
    for _ in range(14):
        at = r.uniform(0.0, 0.97)
        g = burst(r, 0.02, r.uniform(1800, 3500), r.uniform(0.006, 0.015), q=1.5, mode="band")
        crackle_one = crackle_one + (g * r.uniform(0.3, 0.9)).delayed(at)
    crackle = tile(Sig(crackle_one.d[:n]), 3)
    sway = Sig([1.0 + 0.15 * math.sin(TAU * 5 * i / SR) for i in range(total)])
    return last_period(saturate((roar + rumble) * sway + crackle * 0.35, 1.4), n)


@sound("ice", "Shots", "Ice guns: a glassy, crystalline shot")
def ice(r):
    d = detune(r)
    n = secs(0.5)
    crystal = bell(n, 1150 * d, [(1, 1.0, 1.0), (2.76, 0.4, 0.6), (5.4, 0.08, 0.35)], 0.35)
    pew = osc(glide(2400 * d, 900 * d, 0.03), n) * env(n, 0.0005, 0.09)
    frost = highpass(noise(n, r), 3500) * env(n, 0.001, 0.07)
    body = thump(n, 300 * d, 120 * d, 0.01, 0.06)
    return lowpass(saturate(crystal * 0.45 + pew * 0.5 + frost * 0.25 + body * 0.6, 1.3), 7000)


@sound("boomerang", "Shots", "Boomerang guns: a spinning whup-whup throw")
def boomerang(r):
    d = detune(r)
    n = secs(0.6)
    spin = Sig([abs(math.sin(TAU * 5.5 * i / SR)) ** 2 for i in range(n)])
    air = lowpass(bandpass(noise(n, r), lambda t: (1400 - 700 * t) * d, 1.3), 3500)
    hum = osc(lambda t: (260 - 80 * t) * d, n, "tri")
    return (air * 0.9 + hum * 0.25) * spin * swell(n, 0.08, 0.55)


@sound("empty_click", "Shots", "Trying to fire with no ammunition: a dry click")
def empty_click(r):
    d = detune(r)
    n = secs(0.09)
    first = knock(r, n, [(1900, 0.5, 1.0), (3150, 0.3, 0.6), (620, 0.4, 1.4)], 0.03, d)
    second = knock(r, n, [(1500, 0.4, 1.0), (2700, 0.2, 0.6)], 0.025, d).delayed(0.032) * 0.45
    return first + second


# =================================================================================================
# Hits


@sound("bullet_hit_enemy", "Hits", "A bullet hitting an enemy: fleshy thwack")
def bullet_hit_enemy(r):
    d = detune(r)
    n = secs(0.17)
    body = thump(n, 210 * d, 85 * d, 0.015, 0.1)
    smack = lowpass(noise(n, r), glide(2600, 500, 0.02)) * env(n, 0.0005, 0.06)
    squelch = bandpass(noise(n, r), glide(1100, 500, 0.03), 2.5) * env(n, 0.003, 0.08)
    return saturate(body + smack * 0.7 + squelch * 0.5, 2.0)


@sound("bullet_hit_wall", "Hits", "A bullet hitting rock or metal: sharp tick with a small ping")
def bullet_hit_wall(r):
    d = detune(r, 40)
    n = secs(0.25)
    tick = bandpass(noise(n, r), 3000, 1.0) * env(n, 0.0003, 0.025)
    chips = grains(r, 4, 0.04, 0.01, (2500, 5000), (0.2, 0.4), start=0.004)
    ping = bell(n, 2300 * d, [(1, 1.0, 1.0), (1.5, 0.5, 0.7)], 0.16, attack=0.002)
    body = thump(n, 320 * d, 150 * d, 0.01, 0.05)
    return saturate(tick * 0.8 + chips + ping * 0.16 + body * 0.6, 1.5)


@sound("bullet_hit_dirt", "Hits", "A bullet hitting dirt: soft thud and a spray of crumbs")
def bullet_hit_dirt(r):
    d = detune(r)
    n = secs(0.22)
    thud = thump(n, 140 * d, 70 * d, 0.012, 0.08)
    puff = lowpass(noise(n, r), glide(1000, 300, 0.04)) * env(n, 0.001, 0.13)
    crumbs = grains(r, 5, 0.11, 0.015, (900, 2200), (0.15, 0.35), start=0.01)
    return saturate(thud + puff * 0.8 + crumbs, 1.6)


@sound("dirt_break", "Hits", "A dirt tile being dug out: crumbling collapse")
def dirt_break(r):
    d = detune(r)
    n = secs(0.55)
    thud = thump(n, 115 * d, 55 * d, 0.02, 0.2)
    mass = lowpass(noise(n, r), glide(900, 250, 0.12)) * env(n, 0.003, 0.38)
    crumbs = grains(r, 16, 0.32, 0.025, (500, 1900), (0.2, 0.5), start=0.01)
    return saturate(thud + mass * 0.8 + crumbs * 0.9, 1.8)


@sound("crate_break", "Hits", "A wooden crate smashing")
def crate_break(r):
    d = detune(r)
    n = secs(0.6)
    crack = bandpass(noise(n, r), 1700, 0.9) * env(n, 0.0004, 0.05)
    wood = knock(r, n, [(210, 1.0, 1.0), (385, 0.6, 0.7), (590, 0.35, 0.5)], 0.16, d)
    splinters = grains(r, 9, 0.28, 0.025, (2200, 4200), (0.15, 0.35), start=0.015)
    clatter = (knock(r, n, [(260, 0.6, 1.0), (470, 0.4, 0.7)], 0.08, d).delayed(0.16) +
               knock(r, n, [(300, 0.4, 1.0), (530, 0.3, 0.7)], 0.06, d).delayed(0.27))
    return saturate(crack * 0.8 + wood + splinters + clatter * 0.5, 1.8)


@sound("explosion", "Hits", "Explosions (rockets, barrels, bombs)")
def explosion(r):
    d = detune(r)
    n = secs(1.4)
    boom = thump(n, 100 * d, 34 * d, 0.06, 0.7, attack=0.002)
    blast = lowpass(noise(n, r), glide(3800, 220, 0.09), 0.8) * env(n, 0.002, 1.1)
    rumble = lowpass(noise(n, r), 140, 0.9) * swell(n, 0.04, 1.2)
    debris = grains(r, 10, 0.5, 0.03, (800, 2600), (0.1, 0.3), start=0.05)
    return saturate(boom * 1.1 + blast * 0.9 + rumble * 1.5 + debris, 2.6)


@sound("player_hurt", "Hits", "The player taking damage: a short pained grunt")
def player_hurt(r):
    d = detune(r)
    n = secs(0.3)
    voice = osc(lambda t: (330 - 130 * min(1, t / 0.15)) * d, n, "saw")
    vowel = bandpass(voice, 750, 3.0) + bandpass(voice, 1150, 4.0) * 0.6 + lowpass(voice, 500) * 0.5
    hit = thump(n, 180 * d, 80 * d, 0.012, 0.06) + burst(r, 0.05, 1800, 0.04) * 0.4
    return saturate(vowel * env(n, 0.004, 0.24, hold=0.03) + hit * 0.6, 1.6)


@sound("shield_break", "Hits", "The player's shield shattering")
def shield_break(r):
    d = detune(r)
    n = secs(0.75)
    shards = silence(n)
    for _ in range(12):
        at = r.uniform(0.0, 0.07)
        f = r.uniform(1500, 4800)
        m = secs(0.5)
        shards = shards + (osc(f, m) * env(m, 0.0005, r.uniform(0.06, 0.35)) *
                           r.uniform(0.2, 0.5)).delayed(at)
    crash = highpass(noise(n, r), 2000) * env(n, 0.0005, 0.22)
    drop = osc(glide(700 * d, 140 * d, 0.12), n, "tri") * env(n, 0.003, 0.5)
    thud = thump(n, 160 * d, 60 * d, 0.02, 0.15)
    return saturate(lowpass(shards * 0.35 + crash * 0.35, 7500) + drop * 0.35 + thud * 0.6, 1.5)


# =================================================================================================
# Enemies


@sound("enemy_death_1", "Enemies", "An enemy dying: falling warble and a poof")
def enemy_death_1(r):
    d = detune(r)
    n = secs(0.5)
    fall = sweep(520 * d, 120 * d, 0.35)
    pitch = lambda t: fall(t) * (1 + 0.07 * math.sin(TAU * 24 * t))
    warble = lowpass(osc(pitch, n, "square") * 0.5 + osc(pitch, n, "tri"), 1500)
    warble = warble * env(n, 0.002, 0.42)
    poof = lowpass(noise(n, r), glide(1500, 400, 0.06)) * env(n, 0.002, 0.22)
    return saturate(warble * 0.6 + poof * 0.6, 1.5)


@sound("enemy_death_2", "Enemies", "An enemy dying: pop and splat")
def enemy_death_2(r):
    d = detune(r)
    n = secs(0.45)
    pop = thump(n, 950 * d, 220 * d, 0.008, 0.05)
    splat = lowpass(noise(n, r), glide(1600, 350, 0.05), 1.5) * env(n, 0.002, 0.2)
    bloop = osc(glide(420 * d, 140 * d, 0.08), n, "tri") * env(n, 0.004, 0.32)
    return saturate(pop * 0.7 + splat * 0.7 + bloop * 0.55, 1.6)


@sound("enemy_death_3", "Enemies", "An enemy dying: crunchy rattle, for bugs and machines")
def enemy_death_3(r):
    d = detune(r)
    n = secs(0.5)
    rattle = Sig([0.55 + 0.45 * math.copysign(1, math.sin(TAU * 32 * i / SR)) for i in range(n)])
    rattle = lowpass(rattle, 250)
    tone = osc(glide(320 * d, 75 * d, 0.12), n, "tri") * env(n, 0.002, 0.4)
    crunch = lowpass(noise(n, r), 2200) * env(n, 0.001, 0.3)
    return saturate((tone * 0.7 + crunch * 0.5) * rattle + thump(n, 150, 60, 0.02, 0.1) * 0.5, 1.8)


@sound("slime_squish", "Enemies", "Slimes: a wet squish (hit, hop or death)")
def slime_squish(r):
    d = detune(r)
    n = secs(0.36)
    # Up then down: the "blorp" of a wobbling blob.
    pitch = lambda t: d * (170 + 190 * math.sin(math.pi * min(1, t / 0.22)) - 60 * t / 0.36)
    blob = osc(pitch, n) * env(n, 0.01, 0.3)
    wet = bandpass(noise(n, r), lambda t: 3.2 * pitch(t), 3.0) * env(n, 0.006, 0.25)
    wobble = Sig([1.0 + 0.25 * math.sin(TAU * 17 * i / SR) for i in range(n)])
    return saturate((blob + wet * 0.8) * wobble, 1.7)


@sound("miniboss_roar", "Enemies", "Mini bosses lunging: a low growl that rises into a snarl")
def miniboss_roar(r):
    d = detune(r)
    n = secs(0.7)
    pitch = lambda t: d * (70 + 90 * min(1, t / 0.35)) * (1 + 0.04 * math.sin(TAU * 31 * t))
    growl = lowpass(osc(pitch, n, "saw") + osc(lambda t: pitch(t) * 1.5, n, "square") * 0.4, 900)
    rasp = bandpass(noise(n, r), lambda t: 6 * pitch(t), 2.0) * 0.6
    return saturate((growl + rasp) * swell(n, 0.3, 0.3), 2.2)


@sound("miniboss_death", "Enemies", "A mini boss falling: a long crash, a falling howl and a ringing gong")
def miniboss_death(r):
    d = detune(r)
    n = secs(1.6)
    howl = lowpass(osc(sweep(300 * d, 60 * d, 1.0), n, "saw"), 1100) * env(n, 0.01, 1.1)
    crash = lowpass(noise(n, r), glide(4000, 300, 0.25)) * env(n, 0.002, 0.8)
    gong = bell(n, 98 * d, [(1, 1, 1), (2.76, 0.5, 0.6), (5.4, 0.3, 0.35)], 1.4)
    boom = thump(n, 120, 40, 0.05, 0.5)
    return saturate(howl * 0.5 + crash * 0.6 + gong * 0.45 + boom * 0.8, 1.6)


@sound("enemy_shoot", "Enemies", "Enemy guns and spitters: a darker pew than the player's")
def enemy_shoot(r):
    d = detune(r)
    n = secs(0.24)
    pitch = glide(680 * d, 200 * d, 0.04)
    pew = lowpass(osc(pitch, n, "square", duty=0.35) * 0.6 + osc(pitch, n, "tri"), 1900)
    puff = lowpass(noise(n, r), 1500) * env(n, 0.001, 0.05)
    return saturate(pew * env(n, 0.001, 0.15) + puff * 0.4, 1.4)


@sound("boss_roar", "Enemies", "Bosses entering or changing phase: a deep growling roar")
def boss_roar(r):
    d = detune(r)
    n = secs(1.7)
    jitter = smooth_noise(n, r, 18)
    contour = lambda t: 68 + 30 * math.sin(math.pi * min(1, t / 0.5)) - 18 * max(0, t - 0.5)
    pitch = [d * contour(i / SR) * (1 + 0.04 * math.sin(TAU * 6 * i / SR) + 0.03 * jitter.d[i])
             for i in range(n)]
    throat = osc(pitch, n, "saw") + osc([p * 1.007 for p in pitch], n, "saw")
    growl = Sig([1.0 + 0.35 * math.sin(TAU * 27 * i / SR) for i in range(n)])
    throat = throat * growl
    voice = (bandpass(throat, 560, 3.0) + bandpass(throat, 980, 3.5) * 0.7 +
             bandpass(throat, 2300, 5.0) * 0.15 + lowpass(throat, 220) * 0.8)
    breath = bandpass(noise(n, r), 900, 0.8) * 0.25
    shape = adsr(n, 0.14, 0.5, 0.75, 0.75, 0.8)
    return lowpass(saturate((voice + breath) * shape, 2.4), 4000)


@sound("boss_slam", "Enemies", "A boss's fist or body hitting the floor: a heavy stone slam")
def boss_slam(r):
    d = detune(r)
    n = secs(0.9)
    hit = thump(n, 90 * d, 28 * d, 0.04, 0.55, attack=0.001)
    crack = lowpass(noise(n, r), glide(5200, 400, 0.03), 0.9) * env(n, 0.0005, 0.09)
    stone = knock(r, n, [(140, 1.0, 1.0), (233, 0.6, 0.8), (410, 0.3, 0.5)], 0.22, d)
    grit = grains(r, 12, 0.45, 0.02, (700, 2400), (0.1, 0.3), start=0.04)
    return saturate(hit * 1.3 + crack * 0.7 + stone * 0.6 + grit, 2.2)


@sound("boss_crumble", "Enemies", "A boss falling apart: stone cracking, then a long slide of rubble")
def boss_crumble(r):
    d = detune(r)
    n = secs(1.8)
    crack = bandpass(noise(n, r), 1300, 0.8) * env(n, 0.0005, 0.12)
    slide = lowpass(noise(n, r), glide(1800, 260, 0.5), 0.9) * swell(n, 0.25, 1.3)
    low = lowpass(noise(n, r), 110, 0.9) * swell(n, 0.1, 1.4)
    thuds = (thump(n, 80 * d, 34 * d, 0.04, 0.35).delayed(0.35) * 0.8 +
             thump(n, 70 * d, 30 * d, 0.04, 0.4).delayed(0.8) * 0.6)
    rubble = grains(r, 40, 1.4, 0.03, (500, 2600), (0.1, 0.35), start=0.05)
    return saturate(crack * 0.8 + slide * 0.7 + low * 1.4 + thuds + rubble, 2.0)


@sound("boss_shriek", "Enemies", "The last boss waking or breaking: a wet, rising shriek over a heartbeat")
def boss_shriek(r):
    d = detune(r)
    n = secs(2.0)
    jitter = smooth_noise(n, r, 24)
    pitch = [d * (150 + 260 * min(1, (i / SR) / 0.9)) * (1 + 0.05 * jitter.d[i]) for i in range(n)]
    throat = osc(pitch, n, "saw") + osc([p * 1.5 for p in pitch], n, "square", duty=0.3) * 0.3
    voice = bandpass(throat, 900, 2.5) + bandpass(throat, 2100, 4.0) * 0.5 + lowpass(throat, 300) * 0.4
    beat = (thump(n, 60 * d, 35 * d, 0.03, 0.25) + thump(n, 60 * d, 35 * d, 0.03, 0.25).delayed(0.22) * 0.7)
    beats = beat + beat.delayed(0.9) * 0.8
    shape = adsr(n, 0.3, 0.5, 0.8, 1.2, 0.7)
    return lowpass(saturate(voice * shape * 0.8 + beats * 1.2, 2.2), 5000)


# =================================================================================================
# Pickups


@sound("coin", "Pickups", "Picking up a coin")
def coin(r):
    d = detune(r, 6)
    first = note(hz("B5") * d, 0.08, "square", 0.08, cutoff=4500) * 0.7
    second = note(hz("E6") * d, 0.35, "square", 0.3, cutoff=5000)
    sine = note(hz("E6") * d, 0.35, "sine", 0.3)
    return first * 0.6 + sine.delayed(0.065) * 0.5 + (second * 0.5).delayed(0.065)


@sound("gem", "Pickups", "Picking up a gem: a sparkling arpeggio")
def gem(r):
    d = detune(r, 6)
    out = silence(0)
    partials = [(1, 1.0, 1.0), (2.0, 0.25, 0.5), (3.01, 0.06, 0.3)]
    for k, name in enumerate(["C6", "E6", "G6", "C7"]):
        n = secs(0.45)
        tone = bell(n, hz(name) * d, partials, 0.35 if k < 3 else 0.5)
        out = out + (tone * (0.8 if k < 3 else 1.0)).delayed(0.045 * k)
    return out


@sound("key", "Pickups", "Picking up a key: a small metal jingle")
def key(r):
    d = detune(r)
    n = secs(0.45)
    metal = [(1, 1.0, 1.0), (1.57, 0.6, 0.8), (2.23, 0.45, 0.6), (2.81, 0.25, 0.4)]
    first = bell(n, 1700 * d, metal, 0.22)
    second = bell(n, 2000 * d, metal, 0.3)
    return lowpass(first + second.delayed(0.085) * 0.85 + burst(r, 0.02, 4500, 0.01) * 0.4, 6500)


@sound("parts", "Pickups", "Picking up machine parts: a clanky clink")
def parts(r):
    d = detune(r)
    n = secs(0.4)
    clank = knock(r, n, [(620, 1.0, 1.0), (1370, 0.6, 0.7), (2240, 0.4, 0.5)], 0.18, d)
    clink = knock(r, n, [(1650, 0.7, 1.0), (2890, 0.4, 0.6)], 0.12, d)
    return saturate(clank + clink.delayed(0.075) * 0.6 + thump(n, 170, 90, 0.01, 0.05) * 0.4, 1.3)


@sound("heart", "Pickups", "Picking up a heart (health): warm rising notes")
def heart(r):
    d = detune(r, 6)
    out = silence(0)
    for k, (name, dur) in enumerate([("E5", 0.3), ("A5", 0.5)]):
        n = secs(dur)
        f = hz(name) * d
        vib = lambda t, f=f: f * (1 + 0.006 * math.sin(TAU * 6 * t))
        tone = (osc(vib, n) + osc(vib, n, "tri") * 0.3 + osc(lambda t, f=f: 2 * f, n) * 0.12)
        out = out + (tone * env(n, 0.01, dur * 0.85)).delayed(0.1 * k)
    return out


@sound("ammo", "Pickups", "Picking up ammunition: magazine click-clack")
def ammo(r):
    d = detune(r)
    n = secs(0.3)
    click = knock(r, n, [(900, 0.8, 1.0), (2300, 0.5, 0.5)], 0.04, d) + burst(r, 0.02, 3000, 0.01)
    clack = knock(r, n, [(520, 1.0, 1.0), (1250, 0.5, 0.6)], 0.06, d)
    box = thump(n, 160 * d, 90 * d, 0.01, 0.06)
    return saturate(click * 0.7 + (clack + box * 0.6).delayed(0.1), 1.5)


@sound("gun_pickup", "Pickups", "Picking up a new gun: cocking clicks and a bright flourish")
def gun_pickup(r):
    d = detune(r, 6)
    n = secs(0.2)
    chk1 = knock(r, n, [(850, 0.8, 1.0), (2100, 0.5, 0.5)], 0.05, d)
    chk2 = knock(r, n, [(600, 0.9, 1.0), (1700, 0.5, 0.5)], 0.06, d)
    flourish = silence(0)
    for k, name in enumerate(["G5", "D6", "G6"]):
        flourish = flourish + (note(hz(name) * d, 0.35, "square", 0.3, cutoff=3500, duty=0.25) *
                               (0.5 if k < 2 else 0.7)).delayed(0.06 * k)
    return chk1 + chk2.delayed(0.09) + flourish.delayed(0.17) * 1.1


@sound("level_up", "Pickups", "Level up and upgrades: a short fanfare")
def level_up(r):
    d = detune(r, 5)
    out = silence(0)
    for k, name in enumerate(["C5", "E5", "G5"]):
        t = note(hz(name) * d, 0.2, "square", 0.18, cutoff=3000, duty=0.25)
        out = out + (t * 0.5).delayed(0.075 * k)
    chord = silence(0)
    n = secs(0.9)
    for name in ["C6", "E6", "G6", "C5"]:
        f = hz(name) * d
        for spread in (0.997, 1.003):
            vib = lambda t, f=f * spread: f * (1 + 0.005 * math.sin(TAU * 5.5 * t))
            chord = chord + lowpass(osc(vib, n, "square", duty=0.3), 3200) * 0.2
    chord = chord * adsr(n, 0.01, 0.3, 0.5, 0.45, 0.4)
    return out + chord.delayed(0.225)


# =================================================================================================
# Player


@sound("dash", "Player", "The player's dash: a quick whoosh")
def dash(r):
    d = detune(r)
    n = secs(0.32)
    rush = lambda t: math.sin(math.pi * min(1, t / 0.2)) ** 2 * math.exp(-t / 0.15)
    cut = lambda t: d * (500 + 2300 * rush(t))
    air = lowpass(bandpass(noise(n, r), cut, 1.4), 5000) * swell(n, 0.04, 0.26)
    low = lowpass(noise(n, r), 400) * swell(n, 0.03, 0.2)
    return air + low * 0.6


@sound("ultimate", "Player", "An ultimate unleashed: a rising shimmer over a low swell and a thump")
def ultimate(r):
    d = detune(r)
    n = secs(0.9)
    rise = lambda t: d * 180 * 2 ** min(2.2, t * 3.5)
    shimmer = lowpass(osc(rise, n, "saw") + osc(lambda t: rise(t) * 1.5, n, "tri") * 0.6, 3200)
    shimmer = shimmer * swell(n, 0.35, 0.45)
    swell_low = lowpass(noise(n, r), 220) * swell(n, 0.3, 0.5)
    hit = thump(n, 140 * d, 45 * d, 0.04, 0.35, attack=0.002)
    return saturate(shimmer * 0.7 + swell_low * 0.9 + hit * 0.9, 1.8)


@sound("rumble", "Player", "The ground cracking: a deep crunch with falling grit")
def rumble(r):
    d = detune(r)
    n = secs(0.8)
    crunch = lowpass(noise(n, r), glide(1600, 180, 0.08), 0.9) * env(n, 0.003, 0.6)
    low = lowpass(noise(n, r), 90, 0.9) * swell(n, 0.05, 0.6)
    boom = thump(n, 70 * d, 30 * d, 0.05, 0.5, attack=0.003)
    grit = grains(r, 14, 0.6, 0.02, (600, 2200), (0.08, 0.25), start=0.08)
    return saturate(crunch * 0.8 + low * 1.6 + boom + grit, 2.0)


@sound("decoy", "Player", "A decoy popping up: a soft poof and a springy boing")
def decoy(r):
    d = detune(r)
    n = secs(0.4)
    poof = lowpass(noise(n, r), 1400) * env(n, 0.004, 0.18)
    boing = osc(lambda t: d * (300 + 120 * math.sin(t * 40) * math.exp(-t * 8)), n, "tri")
    return poof * 0.7 + lowpass(boing, 1800) * env(n, 0.01, 0.3) * 0.6


def footstep(r, cutoff, thud_hz, offsets):
    d = detune(r)
    n = secs(0.13)
    scuff = lowpass(noise(n, r), cutoff * d) * env(n, 0.002, 0.07)
    thud = thump(n, thud_hz * d, thud_hz * 0.65 * d, 0.01, 0.05, attack=0.002)
    crumbs = silence(n)
    for at, amp in offsets:
        crumbs = crumbs + (burst(r, 0.012, 1800, 0.008, q=1.0, mode="band") * amp).delayed(at)
    return scuff * 0.8 + thud + crumbs * 0.25


@sound("footstep_1", "Player", "Footstep on dirt (alternate with footstep_2)")
def footstep_1(r):
    return footstep(r, 520, 95, [(0.012, 1.0), (0.03, 0.6)])


@sound("footstep_2", "Player", "Footstep on dirt, the other foot")
def footstep_2(r):
    return footstep(r, 640, 108, [(0.008, 0.7), (0.022, 1.0), (0.041, 0.4)])


@sound("death", "Player", "The player dying: a falling, sad phrase")
def death(r):
    d = detune(r, 6)
    out = silence(0)
    for k, name in enumerate(["G4", "E4"]):
        f = hz(name) * d
        n = secs(0.3)
        tone = osc(f, n, "tri") + lowpass(osc(f, n, "square"), 1500) * 0.25
        out = out + (tone * env(n, 0.005, 0.28)).delayed(0.18 * k)
    n = secs(0.9)
    sink = lambda t: hz("C4") * d * 0.7 ** max(0, (t - 0.25) / 0.6)
    last = lambda t: sink(t) * (1 + 0.012 * math.sin(TAU * 5 * t))
    tail = (osc(last, n, "tri") + lowpass(osc(last, n, "square"), 1300) * 0.25) * adsr(
        n, 0.005, 0.4, 0.6, 0.35, 0.5)
    thud = thump(secs(0.3), 120 * d, 50 * d, 0.02, 0.2)
    return out + tail.delayed(0.36) + thud.delayed(0.62) * 0.7


@sound("revive", "Player", "The player being revived: a rising sparkle")
def revive(r):
    d = detune(r, 6)
    n = secs(0.95)
    rise = osc(sweep(260 * d, 1040 * d, 0.6), n) * swell(n, 0.45, 0.5)
    tremolo = Sig([0.75 + 0.25 * math.sin(TAU * 14 * i / SR) for i in range(n)])
    chimes = silence(0)
    for k, name in enumerate(["C5", "G5", "C6", "E6", "G6"]):
        m = secs(0.5)
        chimes = chimes + (bell(m, hz(name) * d, [(1, 1, 1), (2, 0.2, 0.5)], 0.4) * 0.5).delayed(
            0.1 + 0.11 * k)
    return rise * tremolo * 0.5 + chimes


# =================================================================================================
# UI


@sound("click", "UI", "Buttons and menu items: a soft tick")
def click(r):
    n = secs(0.05)
    tick = burst(r, 0.01, 3200, 0.005, q=1.0, mode="band")
    return osc(1500, n) * env(n, 0.0008, 0.025) + tick * 0.3


@sound("back", "UI", "Closing a panel or going back")
def back(r):
    a = note(hz("G5"), 0.07, "tri", 0.07) + note(hz("G5"), 0.07, "sine", 0.07)
    b = note(hz("D5"), 0.12, "tri", 0.1) + note(hz("D5"), 0.12, "sine", 0.1)
    return a + b.delayed(0.055)


@sound("confirm", "UI", "Confirming a choice or a purchase")
def confirm(r):
    a = note(hz("E5"), 0.08, "tri", 0.08) + note(hz("E5"), 0.08, "sine", 0.08)
    b = note(hz("B5"), 0.2, "tri", 0.18) + note(hz("B5"), 0.2, "sine", 0.18)
    return a + b.delayed(0.065)


@sound("deny", "UI", "Refused: not enough coins, locked, unavailable")
def deny(r):
    out = silence(0)
    for k in range(2):
        n = secs(0.1)
        pitch = glide(hz("A3") * 1.03, hz("A3"), 0.02)
        tone = lowpass(osc(pitch, n, "square") * 0.6 + osc(pitch, n, "tri"), 1100)
        out = out + (tone * env(n, 0.002, 0.085, hold=0.012)).delayed(0.115 * k)
    return out


@sound("pause", "UI", "Opening the pause menu")
def pause(r):
    a = note(hz("A5"), 0.12, "sine", 0.12) + note(hz("A5"), 0.12, "tri", 0.12) * 0.4
    b = note(hz("E5"), 0.3, "sine", 0.26) + note(hz("E5"), 0.3, "tri", 0.26) * 0.4
    return lowpass(a + b.delayed(0.08), 3000)


@sound("countdown_tick", "UI", "Each second of a countdown: a wooden tick")
def countdown_tick(r):
    n = secs(0.14)
    block = bell(n, 1150, [(1, 1.0, 1.0), (1.52, 0.5, 0.6), (2.4, 0.2, 0.4)], 0.07)
    return block + burst(r, 0.01, 2600, 0.004, q=1.0, mode="band") * 0.4


# =================================================================================================
# World


@sound("exit_open", "World", "The level exit opening: a magical swell")
def exit_open(r):
    d = detune(r, 5)
    n = secs(1.3)
    pad = silence(n)
    for name in ["C4", "G4", "E5", "B5"]:
        f = hz(name) * d
        for spread in (0.996, 1.004):
            pad = pad + osc(f * spread, n) * 0.25 + osc(f * spread, n, "tri") * 0.08
    pad = pad * swell(n, 0.35, 0.95)
    sparkle = silence(0)
    for k, name in enumerate(["C6", "E6", "G6", "B6", "C7"]):
        m = secs(0.45)
        sparkle = sparkle + (bell(m, hz(name) * d, [(1, 1, 1), (2, 0.2, 0.4)], 0.35) * 0.3).delayed(
            0.25 + 0.07 * k)
    whoomp = thump(n, 70, 110, 0.2, 0.6, attack=0.05) * 0.4
    return pad * 0.6 + sparkle + whoomp


@sound("exit_enter", "World", "Stepping into the exit: a rising portal whoosh")
def exit_enter(r):
    d = detune(r, 5)
    n = secs(0.95)
    air = bandpass(noise(n, r), sweep(400, 3200, 0.7), 1.6) * swell(n, 0.6, 0.3)
    rise = osc(sweep(200 * d, 1600 * d, 0.7), n, "tri") * swell(n, 0.6, 0.3)
    ding = bell(secs(0.4), hz("G6") * d, [(1, 1, 1), (2, 0.2, 0.5)], 0.35).delayed(0.6)
    return air * 0.7 + lowpass(rise, 3000) * 0.35 + ding * 0.35


@sound("door_open", "World", "A heavy door sliding open, ending in a clunk")
def door_open(r):
    d = detune(r)
    n = secs(0.85)
    slide_env = Sig([math.sin(math.pi * min(1, i / secs(0.6))) ** 0.7 if i < secs(0.6) else 0.0
                     for i in range(n)])
    grind = smooth_noise(n, r, 40)
    scrape = lowpass(bandpass(noise(n, r), 520 * d, 2.0), 2500)
    scrape = scrape * Sig([0.7 + 0.3 * g for g in grind.d])
    rumble = lowpass(noise(n, r), 220) * 1.5
    clunk = (thump(secs(0.25), 130 * d, 60 * d, 0.015, 0.15) +
             knock(r, secs(0.25), [(280, 0.6, 1), (640, 0.3, 0.6)], 0.09, d))
    return saturate((scrape * 0.6 + rumble) * slide_env * 0.7 + clunk.delayed(0.58) * 0.9, 1.4)


@sound("door_locked", "World", "A locked door rattling: keys needed")
def door_locked(r):
    d = detune(r)
    n = secs(0.25)
    modes = [(240, 1.0, 1.0), (610, 0.5, 0.6), (1120, 0.25, 0.4)]
    out = silence(0)
    for k, at in enumerate([0.0, 0.075, 0.14]):
        out = out + (knock(r, n, modes, 0.08, d * (1 + 0.03 * k)) * (1.0 - 0.2 * k)).delayed(at)
    return out + thump(secs(0.2), 110 * d, 60 * d, 0.01, 0.1) * 0.5


# =================================================================================================
# Music


def place(buf, sig, at, gain=1.0):
    """Adds a note into a loop buffer, wrapping its tail past the end round to the start."""
    n = len(buf)
    start = int(round(at))
    for i, v in enumerate(sig.d):
        buf[(start + i) % n] += v * gain


def pluck(rng, freq, duration, sr, brightness=0.5, decay=0.996):
    """Karplus-Strong string: a noise burst circulating in a delay line, softened each pass."""
    n = secs(duration, sr)
    # The two-point average in the loop adds half a sample of delay, so the line is that much
    # shorter; the fractional read keeps high notes in tune despite the short line.
    length = sr / freq - 0.5
    li = int(length)
    frac = length - li
    y = lowpass1(noise(li + 2, rng), 800 + 3000 * brightness, sr).d + [0.0] * n
    for i in range(li + 2, n + 2):
        a, b, c = y[i - li], y[i - li - 1], y[i - li - 2]
        y[i] = decay * 0.5 * (a * (1.0 - frac) + b * frac + b * (1.0 - frac) + c * frac)
    return fade_edges(Sig(y[2:n + 2]), 0.002, 0.05, sr)


@sound("music_camp", "Music", "Camp: calm campfire ambience with a strummed guitar", loop=True,
       sr=MUSIC_SR)
def music_camp(r):
    sr = MUSIC_SR
    bpm = 80.0
    beat = 60.0 / bpm * sr
    bars = 8
    n = int(round(bars * 4 * beat))
    buf = [0.0] * n
    chords = [
        ("C3", ["C4", "E4", "G4", "B4", "D5"]),
        ("A2", ["A3", "E4", "G4", "C5", "E5"]),
        ("F2", ["F3", "C4", "E4", "A4", "C5"]),
        ("G2", ["G3", "D4", "G4", "B4", "D5"]),
    ]
    pattern = [0, 2, 1, 3, 2, 4, 3, 2]  # eighth-note finger-picking over five chord tones
    melody = {  # (bar, eighth): note, a sparse tune on top of the picking
        (0, 4): "E5", (0, 6): "G5", (1, 0): "D5", (1, 4): "E5",
        (2, 2): "C5", (2, 4): "E5", (3, 0): "A4", (3, 6): "G4",
        (4, 4): "A4", (4, 6): "C5", (5, 0): "F5", (5, 4): "E5",
        (6, 2): "D5", (6, 4): "B4", (7, 0): "D5", (7, 6): "G4",
    }
    for bar in range(bars):
        root, tones = chords[(bar // 2) % len(chords)]
        for eighth in range(8):
            at = (bar * 4 + eighth * 0.5) * beat
            human = r.uniform(-0.012, 0.012) * sr
            f = hz(tones[pattern[eighth]]) * detune(r, 3)
            vel = (0.55 if eighth % 2 else 0.75) * r.uniform(0.85, 1.0)
            place(buf, pluck(r, f, 2.2, sr, 0.45, 0.994), at + human, vel * 0.5)
            if eighth == 0:
                place(buf, pluck(r, hz(root), 3.0, sr, 0.3, 0.997), at, 0.55)
            key = (bar, eighth)
            if key in melody:
                m = hz(melody[key])
                tone = osc(lambda t, m=m: m * (1 + 0.004 * math.sin(TAU * 5 * t)), secs(1.4, sr),
                           "sine", sr=sr)
                tone = tone * adsr(len(tone), 0.03, 0.5, 0.5, 0.9, 0.4, sr)
                place(buf, tone, at, 0.22)
        # A soft pad holding each chord, swelling in and out.
        if bar % 2 == 0:
            m = secs(2 * 4 * 60.0 / bpm + 1.5, sr)
            pad = silence(m)
            for name in tones[:4]:
                f = hz(name) / 2 if hz(name) > 300 else hz(name)
                pad = pad + osc(f * 0.998, m, "tri", sr=sr) + osc(f * 1.002, m, "tri", sr=sr)
            pad = lowpass(pad, 900, sr=sr) * swell(m, 1.6, 4.5, sr) * 0.05
            place(buf, pad, bar * 4 * beat)
    music = Sig(buf)
    # Campfire: a low breathy bed and sparse little pops, quiet under the guitar.
    fire_bed = lowpass(tile(noise(n, r), 2), lambda t: 500 + 150 * math.sin(TAU * t / 4.0), sr=sr)
    pops = [0.0] * n
    t = 0.0
    while True:
        t += r.expovariate(3.0)
        if t >= n / sr - 0.05:
            break
        g = burst(r, 0.03, r.uniform(1200, 3000), r.uniform(0.008, 0.02), q=1.2, mode="band",
                  sr=sr)
        place(pops, g, t * sr, r.uniform(0.05, 0.35) ** 1.5)
    fire = last_period(fire_bed, n) * 0.05 + Sig(pops) * 0.5
    # Filter and reverb run over two periods and keep the second, so the tail of the end flows
    # into the start. The gentle low-pass takes the edge off the string attacks.
    wet = last_period(reverb(lowpass(tile(music, 2), 2800, sr=sr), 1.2, 0.5, 0.6, sr), n)
    return wet + fire


@sound("music_level", "Music", "Levels: dark, driving chiptune loop", loop=True, sr=MUSIC_SR)
def music_level(r):
    sr = MUSIC_SR
    bpm = 90.0
    step = 60.0 / bpm / 4 * sr  # one sixteenth note, in samples
    bars = 8
    n = int(round(bars * 16 * step))
    drums = [0.0] * n
    bass = [0.0] * n
    lead = [0.0] * n
    pad = [0.0] * n
    chords = [  # one per bar: root for the bass, tones for the arpeggio
        ("D2", ["D4", "F4", "A4"]), ("D2", ["D4", "F4", "A4"]),
        ("Bb1", ["D4", "F4", "Bb4"]), ("C2", ["C4", "E4", "G4"]),
        ("D2", ["D4", "F4", "A4"]), ("D2", ["D4", "F4", "A4"]),
        ("G1", ["D4", "G4", "Bb4"]), ("A1", ["C#4", "E4", "A4"]),
    ]
    kick_steps = {0, 7, 8, 10}
    snare_steps = {4, 12}
    bass_line = [0, 0, 12, 0, 0, 0, 12, 0, 0, 0, 12, 0, 7, 0, 12, 10]  # semitones over the root
    for bar in range(bars):
        root, tones = chords[bar]
        for s in range(16):
            at = (bar * 16 + s) * step
            if s in kick_steps:
                k = thump(secs(0.35, sr), 115, 44, 0.03, 0.3, sr=sr)
                k = k + burst(r, 0.01, 1800, 0.006, sr=sr) * 0.25
                place(drums, k, at, 0.9 if s in (0, 8) else 0.6)
            if s in snare_steps:
                m = secs(0.25, sr)
                sn = (bandpass(noise(m, r), 1700, 0.8, sr=sr) * env(m, 0.001, 0.16, sr=sr) +
                      thump(m, 230, 170, 0.02, 0.09, sr=sr) * 0.6)
                place(drums, sn, at, 0.45)
            if s % 2 == 0 or r.random() < 0.3:
                m = secs(0.05, sr)
                hat = highpass(noise(m, r), 3800, sr=sr) * env(m, 0.0005, 0.035, sr=sr)
                place(drums, hat, at, 0.16 if s % 4 == 2 else 0.08)
            # Bass: a pulse wave plucked each eighth, filter closing fast for a dark thud.
            if s % 2 == 0 or s in (13, 15):
                f = hz(root) * 2 ** (bass_line[s] / 12.0)
                m = secs(0.2, sr)
                b = osc(f, m, "square", duty=0.3, sr=sr)
                b = lowpass(b, glide(1300, 220, 0.05), 1.4, sr=sr) * adsr(
                    m, 0.003, 0.1, 0.5, 0.14, 0.05, sr)
                place(bass, b, at, 0.5 if s % 4 == 0 else 0.38)
            # Arpeggio in the second half: the loop builds, then falls back to the sparse start.
            if bar >= 4 and s % 2 == 0:
                f = hz(tones[(s // 2) % 3]) * (2 if s % 8 == 6 else 1)
                m = secs(0.16, sr)
                a = osc(f, m, "square", duty=0.5, sr=sr) * env(m, 0.002, 0.14, sr=sr)
                place(lead, lowpass(a, 2200, sr=sr), at, 0.12)
        # A low drone per bar, holding the chord under everything.
        m = int(16 * step) + secs(0.3, sr)
        drone = silence(m)
        for name in [root, tones[0]]:
            f = hz(name) * (2 if name == root else 0.5)
            drone = drone + osc(f * 0.997, m, "saw", sr=sr) + osc(f * 1.003, m, "saw", sr=sr)
        drone = lowpass(drone, 500, sr=sr) * adsr(m, 0.25, 1.0, 0.8, 16 * step / sr, 0.3, sr)
        place(pad, drone, bar * 16 * step, 0.05)
    # A slow, mournful line over the last four bars.
    line = [("A4", 0, 6), ("G4", 6, 2), ("F4", 8, 6), ("E4", 14, 2), ("D4", 16, 4), ("G4", 20, 4),
            ("E4", 24, 3), ("A4", 27, 5)]
    for name, start8, len8 in line:
        at = (4 * 16 + start8 * 2) * step
        m = int(len8 * 2 * step) + secs(0.3, sr)
        f = hz(name)
        v = osc(lambda t, f=f: f * (1 + 0.006 * math.sin(TAU * 5 * t)), m, "tri", sr=sr)
        v = v * adsr(m, 0.04, 0.3, 0.7, len8 * 2 * step / sr, 0.25, sr)
        place(lead, v, at, 0.2)
    echo = last_period(delay_fx(tile(Sig(lead), 2), 3 * step / sr, 0.35, 0.4, sr, 2000), n)
    mix = Sig(drums) + Sig(bass) + echo + Sig(pad)
    return last_period(reverb(tile(mix, 2), 0.8, 0.5, 0.25, sr), n)


# =================================================================================================
# Output


def to_pcm(x):
    return struct.pack("<%dh" % len(x), *(max(-32767, min(32767, int(round(v * 32767.0))))
                                          for v in x.d))


def wav_bytes(x, sr):
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(to_pcm(x))
    return out.getvalue()


def render(entry):
    x = entry["fn"](rng_for(entry["name"]))
    if entry["loop"]:
        return finish_loop(x, entry["group"] != "Music", entry["sr"])
    return finish(x, sr=entry["sr"])


README_HEAD = """<!-- {generated} -->
# Sounds

Every file here is made by `tools/gen_sounds.py` (Python 3, standard library only): nothing is
recorded or downloaded. To rebuild them all and this list:

    python3 tools/gen_sounds.py

To rebuild some: `python3 tools/gen_sounds.py pistol coin` (this list is then left as it is).
Each sound has its own fixed random seed, so every run gives the same files.

Format: mono, 16-bit PCM WAV, peaks at {peak:.0f} dBFS. Effects are 22050 Hz and each under
100 KB; the music loops are 11025 Hz (so 20-30 s fit in 600 KB) and each under 600 KB.
Loops repeat without a seam: play them looped (`Mix_PlayChannel(ch, chunk, -1)`, or
`Mix_PlayMusic(music, -1)` for the music). They start on a zero crossing, but a steady tone
starting at full level is still a small edge: fade them in and out over a few milliseconds
(`Mix_FadeInChannel`, `Mix_FadeOutChannel`, `Mix_FadeInMusic`) rather than cutting them.

`SoundAssetsTest` checks that every file listed below exists, is a valid WAV and keeps to its
size cap.
"""


def write_readme(path, rows):
    lines = [README_HEAD.format(peak=PEAK_DBFS, generated=generated.header("")[1:]).rstrip("\n")]
    group = None
    for row in rows:
        if row["group"] != group:
            group = row["group"]
            lines.append("\n## %s\n\n| File | Length | Size | Loop | Use |\n|---|---|---|---|---|" %
                         group)
        lines.append("| `%s.wav` | %.2f s | %.1f KB | %s | %s |" % (
            row["name"], row["seconds"], row["bytes"] / 1024.0, "loop" if row["loop"] else "",
            row["use"]))
    generated.emit(path, "\n".join(lines) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("names", nargs="*", help="only these sounds (default: all)")
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "sounds"))
    parser.add_argument("--list", action="store_true", help="list the sounds and exit")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail, naming them, when files are out of date")
    args = parser.parse_args()
    generated.start("tools/gen_sounds.py", ["--check"] if args.check else [])

    if args.list:
        for e in SOUNDS:
            print("%-18s %-9s %s" % (e["name"], e["group"], e["use"]))
        return 0
    known = {e["name"] for e in SOUNDS}
    unknown = [name for name in args.names if name not in known]
    if unknown:
        print("gen_sounds: unknown sound(s): %s (see --list)" % ", ".join(unknown), file=sys.stderr)
        return 1

    rows = []
    for e in SOUNDS:
        if args.names and e["name"] not in args.names:
            continue
        x = render(e)
        data = wav_bytes(x, e["sr"])
        generated.emit(os.path.join(args.out, e["name"] + ".wav"), data)
        rows.append(dict(e, seconds=len(x) / e["sr"], bytes=len(data)))
        if not args.check:
            print("%-18s %6.2f s %8.1f KB  peak %5.1f dBFS" % (
                e["name"], len(x) / e["sr"], len(data) / 1024.0, 20 * math.log10(x.peak() or 1e-9)))
    if not args.names:
        write_readme(os.path.join(args.out, "README.md"), rows)
    return generated.finish(quiet=True)


if __name__ == "__main__":
    sys.exit(main())

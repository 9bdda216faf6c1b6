#!/usr/bin/env python3
"""Synthesises every sound the game plays into assets/Sound/.

Nothing is recorded or downloaded: each clip is built here from oscillators, filtered noise, plucked
strings (Karplus-Strong) and envelopes, with a fixed random seed per clip, so a run reproduces the
committed files byte for byte. Python 3 standard library only; the music loops are encoded to Ogg
Vorbis with `oggenc` (Debian package vorbis-tools), every other clip is a mono 16-bit WAV at 22050 Hz
(the driver's silent backend reads a WAV's length from its header).

    python3 scripts/make-sounds.py                 # everything into assets/Sound
    python3 scripts/make-sounds.py --out DIR       # into another folder (DIR/Sound/...)
    python3 scripts/make-sounds.py --only Sound/UI/Click --only Sound/Tool/Dryer/On
    python3 scripts/make-sounds.py --list          # the table of clips

The table of clips (path, where the game plays it, loop or one-shot, what it should sound like) is
SOUNDS below; assets/Sound/README.md is written from it on every full run.

Loops (marked "loop") wrap seamlessly: effect loops are cross-faded over their seam, music is rendered
on a circular buffer (note tails and reverb wrap round to the start); every clip then starts on a
rising zero crossing and one-shots fade in and out, so nothing clicks.
"""

import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

SR = 22050
TAU = 2.0 * math.pi

# ----------------------------------------------------------------------------------------------------
# Building blocks. Signals are plain lists of floats at SR samples per second, nominally in [-1, 1].


def ns(seconds):
    return int(round(seconds * SR))


def zeros(n):
    return [0.0] * n


def db(v):
    return 10.0 ** (v / 20.0)


def mix_into(buf, sig, at=0, gain=1.0, wrap=False):
    """Adds sig into buf starting at sample `at`; with wrap, what passes the end continues at 0."""
    n = len(buf)
    if wrap:
        for i, v in enumerate(sig):
            buf[(at + i) % n] += v * gain
    else:
        end = min(n, at + len(sig))
        for i in range(max(0, at), end):
            buf[i] += sig[i - at] * gain
    return buf


def mix(*sigs):
    n = max(len(s) for s in sigs)
    out = zeros(n)
    for s in sigs:
        for i, v in enumerate(s):
            out[i] += v
    return out


def scale(sig, g):
    return [v * g for v in sig]


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def peak(sig):
    return max(abs(v) for v in sig) if sig else 0.0


def normalize(sig, peak_db):
    p = peak(sig)
    return scale(sig, db(peak_db) / p) if p > 0 else sig


def soft_clip(sig, drive=1.0):
    t = math.tanh
    k = 1.0 / t(drive)
    return [t(v * drive) * k for v in sig]


def fade(sig, fin=0.003, fout=0.01):
    out = list(sig)
    n = len(out)
    a, b = min(ns(fin), n // 2), min(ns(fout), n // 2)
    for i in range(a):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(b):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    return out


# Wave tables: one cycle each, looked up with a phase accumulator (integer index, 4096 entries).
TABLE_BITS = 12
TABLE_N = 1 << TABLE_BITS
TABLE_MASK = TABLE_N - 1


def make_table(partials):
    t = [0.0] * TABLE_N
    for k, amp in partials:
        for i in range(TABLE_N):
            t[i] += amp * math.sin(TAU * k * i / TABLE_N)
    p = max(abs(v) for v in t)
    return [v / p for v in t]


SINE = make_table([(1, 1.0)])
SOFT = make_table([(k, 1.0 / (k * k)) for k in range(1, 7)])  # rounded triangle-like
WARM = make_table([(k, 1.0 / k * (0.85 ** k)) for k in range(1, 11)])  # mellow saw for pads
ORGAN = make_table([(1, 1.0), (2, 0.55), (3, 0.22), (4, 0.3), (6, 0.08), (8, 0.12)])
REED = make_table([(1, 1.0), (3, 0.42), (5, 0.2), (7, 0.1), (9, 0.05), (2, 0.08)])  # clarinet-ish
FLUTE = make_table([(1, 1.0), (2, 0.18), (3, 0.06), (4, 0.02)])
BASS = make_table([(1, 1.0), (2, 0.35), (3, 0.1)])
BUZZ = make_table([(k, 1.0 / k) for k in range(1, 16)])  # bright saw, filtered before use


def osc(table, freq, n, phase=0.0, vib_rate=0.0, vib_depth=0.0, vib_delay=0.0):
    """A tone of constant pitch (optionally with vibrato, depth as a frequency ratio)."""
    out = [0.0] * n
    ph = phase * TABLE_N
    if vib_depth == 0.0:
        inc = freq * TABLE_N / SR
        for i in range(n):
            out[i] = table[int(ph) & TABLE_MASK]
            ph += inc
        return out
    d0 = ns(vib_delay)
    w = TAU * vib_rate / SR
    sin = math.sin
    for i in range(n):
        depth = vib_depth * min(1.0, max(0.0, (i - d0) / (0.3 * SR))) if i > d0 else 0.0
        out[i] = table[int(ph) & TABLE_MASK]
        ph += freq * (1.0 + depth * sin(w * i)) * TABLE_N / SR
    return out


def osc_sweep(table, freqs, phase=0.0):
    """A tone whose frequency follows the list freqs, one value per sample."""
    out = [0.0] * len(freqs)
    ph = phase * TABLE_N
    k = TABLE_N / SR
    for i, f in enumerate(freqs):
        out[i] = table[int(ph) & TABLE_MASK]
        ph += f * k
    return out


def glide(f0, f1, n, curve=1.0):
    """Per-sample frequencies from f0 to f1 (exponential in pitch; curve > 1 bends late)."""
    if n <= 1:
        return [f0] * n
    r = math.log(f1 / f0)
    return [f0 * math.exp(r * (i / (n - 1)) ** curve) for i in range(n)]


def noise(rng, n):
    r = rng.random
    return [2.0 * r() - 1.0 for _ in range(n)]


def brown(rng, n, leak=0.995):
    out = [0.0] * n
    y = 0.0
    r = rng.random
    for i in range(n):
        y = leak * y + (2.0 * r() - 1.0) * 0.1
        out[i] = y
    return normalize(out, 0)


def lowpass1(sig, fc):
    a = 1.0 - math.exp(-TAU * fc / SR)
    out = [0.0] * len(sig)
    y = 0.0
    for i, v in enumerate(sig):
        y += a * (v - y)
        out[i] = y
    return out


def highpass1(sig, fc):
    lp = lowpass1(sig, fc)
    return [v - l for v, l in zip(sig, lp)]


def _biquad_coef(kind, f, q):
    f = min(max(f, 10.0), SR * 0.45)
    w = TAU * f / SR
    cw, sw = math.cos(w), math.sin(w)
    al = sw / (2.0 * q)
    if kind == "lp":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
    elif kind == "hp":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
    else:  # band pass, 0 dB at the centre
        b0, b1, b2 = al, 0.0, -al
    a0, a1, a2 = 1 + al, -2 * cw, 1 - al
    return b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0


def biquad(sig, kind, f, q=0.707):
    """RBJ filter; f is a number or a function of time in seconds (re-tuned every 32 samples)."""
    out = [0.0] * len(sig)
    x1 = x2 = y1 = y2 = 0.0
    fixed = not callable(f)
    b0, b1, b2, a1, a2 = _biquad_coef(kind, f if fixed else f(0.0), q)
    for i, x in enumerate(sig):
        if not fixed and (i & 31) == 0:
            b0, b1, b2, a1, a2 = _biquad_coef(kind, f(i / SR), q)
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def env_points(n, points):
    """Piecewise-linear envelope through (seconds, level) points; holds the last level."""
    out = [0.0] * n
    pts = [(ns(t), v) for t, v in points]
    j = 0
    for i in range(n):
        while j + 1 < len(pts) and i >= pts[j + 1][0]:
            j += 1
        if j + 1 < len(pts):
            (t0, v0), (t1, v1) = pts[j], pts[j + 1]
            out[i] = v0 + (v1 - v0) * (i - t0) / max(1, t1 - t0)
        else:
            out[i] = pts[-1][1]
    return out


def env_perc(n, attack, tau, hold=0.0):
    """Fast linear attack, then exponential decay with time constant tau (seconds)."""
    a = max(1, ns(attack))
    h = ns(hold)
    k = math.exp(-1.0 / (tau * SR))
    out = [0.0] * n
    v = 1.0
    for i in range(n):
        if i < a:
            out[i] = i / a
        elif i < a + h:
            out[i] = 1.0
        else:
            out[i] = v
            v *= k
    return out


def env_adsr(n, a, d, s, r):
    na, nd, nr = max(1, ns(a)), max(1, ns(d)), max(1, ns(r))
    out = [0.0] * n
    rel = n - nr
    for i in range(n):
        if i < na:
            v = i / na
        elif i < na + nd:
            v = 1.0 - (1.0 - s) * (i - na) / nd
        else:
            v = s
        if i >= rel:
            v *= (n - i) / nr
        out[i] = v
    return out


def reverb(sig, room=0.78, damp=0.35, wet=0.28, circular=False):
    """A small Schroeder reverb (four damped combs, two all-passes). With circular, the signal is a loop:
    it is played through twice and the second pass is kept, so the tail wraps round to the start."""
    n = len(sig)
    src = sig + sig if circular else sig + zeros(ns(1.2))
    combs = [557, 593, 641, 677]
    acc = [0.0] * len(src)
    for d in combs:
        buf = [0.0] * d
        idx = 0
        store = 0.0
        for i, x in enumerate(src):
            y = buf[idx]
            store = y * (1 - damp) + store * damp
            buf[idx] = x + store * room
            idx = idx + 1 if idx + 1 < d else 0
            acc[i] += y
    for d, g in ((225, 0.5), (341, 0.5)):
        buf = [0.0] * d
        idx = 0
        for i, x in enumerate(acc):
            b = buf[idx]
            y = -x + b
            buf[idx] = x + b * g
            idx = idx + 1 if idx + 1 < d else 0
            acc[i] = y
    acc = [v * 0.25 for v in acc]
    if circular:
        return [sig[i] * (1 - wet) + acc[n + i] * wet for i in range(n)]
    out = [v * wet for v in acc]
    for i in range(n):
        out[i] += sig[i] * (1 - wet)
    # trim the silent end of the tail
    last = len(out) - 1
    while last > n and abs(out[last]) < 1e-4:
        last -= 1
    return out[: last + 1]


def pluck(rng, freq, dur, bright=0.5, decay=0.996, level=1.0):
    """Karplus-Strong string with a fractional delay, so high notes stay in tune."""
    n = ns(dur)
    period = SR / freq - 0.5  # the two-point average adds half a sample
    p = int(period)
    frac = period - p
    size = p + 2
    ex = noise(rng, size)
    ex = lowpass1(ex, 300.0 + 6000.0 * bright)
    m = sum(ex) / size
    ex = [v - m for v in ex]
    pk = peak(ex) or 1.0
    line = [v / pk for v in ex] + [0.0] * n
    out = [0.0] * n
    for i in range(n):
        j = i + size
        if j >= len(line):
            break
        a = line[j - p] * (1 - frac) + line[j - p - 1] * frac
        b = line[j - p - 1] * (1 - frac) + line[j - p - 2] * frac
        line[j] = decay * 0.5 * (a + b)
        out[i] = line[i]
    e = env_points(n, [(0, 1.0), (max(0.0, dur - 0.05), 1.0), (dur, 0.0)])
    return [v * w * level for v, w in zip(out, e)]


def bell(freq, dur, partials=((1.0, 1.0, 1.0), (2.0, 0.35, 0.6), (3.01, 0.12, 0.4), (4.2, 0.1, 0.25)),
         tau=0.8, attack=0.003):
    """Additive bell: each partial is (frequency ratio, level, relative decay time)."""
    n = ns(dur)
    out = zeros(n)
    for ratio, amp, t in partials:
        f = freq * ratio
        if f > SR * 0.45:
            continue
        tone = osc(SINE, f, n)
        e = env_perc(n, attack, tau * t)
        for i in range(n):
            out[i] += tone[i] * e[i] * amp
    return fade(out, attack, 0.02)


def circular(process, sig):
    """Runs a filter over a loop as if it had been playing for ever: through two copies, keeping the
    second, so the filter's state at the start matches the end."""
    n = len(sig)
    return process(sig + sig)[n:]


def loop_seam(sig, xfade):
    """Turns sig (the loop plus xfade extra samples) into a seamless loop of len(sig) - xfade samples,
    rotated to start at a rising zero crossing."""
    x = ns(xfade)
    n = len(sig) - x
    out = sig[:n]
    for i in range(x):
        w = 0.5 - 0.5 * math.cos(math.pi * i / x)  # 0 -> 1
        out[i] = sig[i] * math.sqrt(w) + sig[n + i] * math.sqrt(1 - w)
    return rotate_to_zero(out)


def rotate_to_zero(loop, before=None, after=None):
    """Rotates a loop to start on its flattest rising zero crossing (the seam stays where it was). With
    before/after (seconds) the new start is looked for only that close to the old one, so music still
    starts on its first beat."""
    n = len(loop)
    if before is None:
        candidates = range(n)
    else:
        candidates = [(i + n) % n for i in range(-ns(before), ns(after) + 1)]
    best, best_v = 0, float("inf")
    for i in candidates:
        a, b = loop[i - 1], loop[i]
        if a <= 0.0 < b:
            v = b - a
            if v < best_v:
                best, best_v = i, v
                if v < 1e-4:
                    break
    return loop[best:] + loop[:best]


def write_wav(path, sig):
    """Mono 16-bit PCM; values are rounded, so equal input gives equal bytes."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = bytearray()
    pack = struct.pack
    for v in sig:
        s = int(round(max(-1.0, min(1.0, v)) * 32767.0))
        frames += pack("<h", s)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(bytes(frames))


def write_ogg(path, sig, serial, quality="3"):
    if shutil.which("oggenc") is None:
        sys.exit("make-sounds: oggenc is missing (Debian package vorbis-tools)")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.wav")
        write_wav(src, sig)
        subprocess.run(["oggenc", "-Q", "-q", quality, "--serial", str(serial), "-o", path, src], check=True)


# ----------------------------------------------------------------------------------------------------
# Small gestures shared by the effects.


def swish(rng, dur, f_from, f_to, q=1.0, shape=None):
    """Band-passed noise whose centre glides from f_from to f_to; shape is an envelope point list."""
    n = ns(dur)
    ratio = f_to / f_from
    y = biquad(noise(rng, n), "bp", lambda t: f_from * ratio ** (t / dur), q)
    e = env_points(n, shape or [(0, 0), (dur * 0.3, 1), (dur, 0)])
    return mul(y, e)


def blip(f0, f1, dur, tau, table=SINE, attack=0.002, curve=1.0):
    """A pitched blip gliding from f0 to f1 with an exponential decay."""
    n = ns(dur)
    return fade(mul(osc_sweep(table, glide(f0, f1, n, curve)), env_perc(n, attack, tau)), attack, 0.01)


def click(rng, f=2500.0, dur=0.012, q=2.0, tone=0.0):
    """A soft mechanical tick: a burst of band-passed noise, optionally with a short tonal ping."""
    n = ns(dur)
    x = mul(biquad(noise(rng, n), "bp", f, q), env_perc(n, 0.0005, dur / 4))
    if tone:
        x = mix(x, scale(mul(osc(SINE, tone, n), env_perc(n, 0.0005, dur / 3)), 0.5))
    return fade(x, 0.0005, 0.002)


def grain_am(rng, n, rate, depth):
    """Random amplitude flutter (bristles, graphite grain): smoothed noise around 1."""
    hold = max(1, int(SR / rate))
    out = [0.0] * n
    v = target = 1.0
    a = 1.0 / hold
    r = rng.random
    for i in range(n):
        if i % hold == 0:
            target = 1.0 - depth * r()
        v += (target - v) * a * 3
        out[i] = v
    return out


def place(buf, sig, t, gain=1.0, wrap=False):
    return mix_into(buf, sig, ns(t), gain, wrap)


def periodic_env(n, cycles, floor=0.0, power=1.0):
    """An envelope that repeats `cycles` times over n samples (|sin| shaped), so loops stay seamless."""
    return [floor + (1 - floor) * abs(math.sin(math.pi * cycles * i / n)) ** power for i in range(n)]


def shimmer(rng, notes, start, step, dur=0.9, level=0.5, tau=0.35):
    """An arpeggio of soft bells from `start` seconds, one note every `step` seconds."""
    total = start + step * len(notes) + dur
    out = zeros(ns(total))
    for k, f in enumerate(notes):
        place(out, bell(f, dur, tau=tau), start + k * step, level * (0.85 + 0.3 * rng.random()))
    return out


def hz(name):
    """Note name to frequency: "A4" = 440, "C#5", "Bb3"."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semi = names[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        semi += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    midi = semi + 12 * (int(rest) + 1)
    return 440.0 * 2 ** ((midi - 69) / 12)


# ----------------------------------------------------------------------------------------------------
# Tool sounds.


def fx_applicator(rng):
    s = swish(rng, 0.22, 1100, 2300, 0.9, [(0, 0), (0.04, 1), (0.22, 0)])
    pat = blip(190, 140, 0.08, 0.025)
    return mix(s, scale(pat, 0.5))


def fx_brooch_acne(rng):
    pop = blip(950, 240, 0.16, 0.04, SOFT, curve=0.6)
    burst = mul(lowpass1(noise(rng, ns(0.02)), 2500), env_perc(ns(0.02), 0.0005, 0.004))
    tail = blip(320, 520, 0.12, 0.04)
    out = mix(pop, scale(burst, 0.35))
    return place(out + zeros(ns(0.12)), tail, 0.07, 0.35)


def squelch(rng, dur, f0, f1):
    n = ns(dur)
    x = lowpass1(noise(rng, n), 2500)
    y = biquad(x, "bp", lambda t: f0 * (f1 / f0) ** (t / dur), 4.0)
    e = env_points(n, [(0, 0), (0.015, 1), (dur * 0.6, 0.6), (dur, 0)])
    return mul(mul(y, e), grain_am(rng, n, 90, 0.7))


def fx_brooch_bug(rng):
    n = ns(1.2)
    out = zeros(n)
    for t, f0, f1 in ((0.05, 380, 950), (0.45, 450, 1100), (0.82, 340, 820)):
        place(out, squelch(rng, 0.22, f0, f1), t, 1.0, wrap=True)
    wings = circular(lambda x: lowpass1(x, 900), osc(BUZZ, 190, n))
    flap = periodic_env(n, 30, 0.3)
    out = mix(out, scale(mul(wings, flap), 0.12))
    return rotate_to_zero(out)


def fx_brush(rng):
    n = ns(0.4)
    stroke = mul(swish(rng, 0.4, 2200, 2900, 0.8, [(0, 0), (0.08, 1), (0.4, 0)]), grain_am(rng, n, 60, 0.5))
    out = scale(stroke, 0.8)
    for _ in range(5):
        place(out, blip(1100 + 900 * rng.random(), 2200, 0.04, 0.012), 0.05 + 0.3 * rng.random(), 0.25)
    return out


def fx_brush_teeth(rng):
    n = ns(0.16)
    out = zeros(ns(0.36))
    for t, f in ((0.0, 3400), (0.18, 2900)):
        s = swish(rng, 0.16, f, f * 1.1, 1.0, [(0, 0), (0.03, 1), (0.16, 0)])
        place(out, mul(s, grain_am(rng, n, 45, 0.8)), t)
    return out


def fx_concealer(rng):
    n = ns(0.3)
    cream = mul(lowpass1(noise(rng, n), 900), env_points(n, [(0, 0), (0.03, 1), (0.3, 0)]))
    squish = swish(rng, 0.2, 500, 1100, 3.0, [(0, 0), (0.05, 1), (0.2, 0)])
    pat = blip(230, 160, 0.06, 0.02)
    return mix(scale(cream, 0.7), squish, scale(pat, 0.5))


def motor(freqs, cutoff):
    return lowpass1(lowpass1(osc_sweep(BUZZ, freqs), cutoff), cutoff)


def fx_dryer_on(rng):
    n = ns(0.7)
    f = glide(55, 140, n, 0.7)
    m = mul(motor(f, 1100), env_points(n, [(0, 0), (0.05, 0.6), (0.45, 1), (0.7, 0)]))
    air = mul(biquad(noise(rng, n), "bp", lambda t: 700 + 1400 * t, 0.5),
              env_points(n, [(0, 0), (0.5, 1), (0.7, 0)]))
    out = mix(scale(m, 0.6), scale(air, 0.5))
    return place(out, click(rng, 2300, 0.02, 2.0, 1400), 0.004, 1.2)


def fx_dryer_action(rng):
    L, X = 2.0, 0.25
    n = ns(L + X)
    hum = motor([140.0 + 1.5 * math.sin(TAU * 3 * i / SR) for i in range(n)], 900)
    air = highpass1(lowpass1(lowpass1(lowpass1(noise(rng, n), 2400), 2400), 2400), 250)
    swell = [0.85 + 0.15 * math.sin(TAU * i / ns(L)) for i in range(n)]
    return loop_seam(mix(scale(hum, 0.45), mul(scale(air, 1.8), swell)), X)


def fx_dryer_off(rng):
    n = ns(0.8)
    f = glide(140, 45, n, 0.8)
    m = mul(motor(f, 1000), env_points(n, [(0, 1), (0.6, 0.4), (0.8, 0)]))
    air = mul(lowpass1(noise(rng, n), 2500), env_perc(n, 0.005, 0.18))
    out = mix(scale(m, 0.6), scale(air, 0.4))
    return place(out, click(rng, 2000, 0.02, 2.0, 1200), 0.004, 1.2)


def fx_eyebrow(rng):
    n = ns(0.25)
    s = swish(rng, 0.25, 2600, 3100, 2.0, [(0, 0), (0.05, 1), (0.18, 0.8), (0.25, 0)])
    return mul(s, grain_am(rng, n, 120, 0.8))


def fx_eyes(rng):
    boop = blip(480, 760, 0.26, 0.07, SOFT, curve=0.5)
    ring = bell(1520, 0.26, tau=0.12)
    return mix(boop, scale(ring, 0.25), scale(click(rng, 1800, 0.01, 1.5), 0.3))


def fx_eye_drop(rng):
    out = zeros(ns(0.45))
    place(out, blip(650, 1500, 0.16, 0.05, curve=0.7), 0.0)
    place(out, blip(900, 1900, 0.1, 0.03, curve=0.7), 0.17, 0.35)
    return reverb(out, 0.6, 0.4, 0.18)[: ns(0.45)]


def fx_hair(rng):
    out = swish(rng, 0.3, 500, 2200, 0.8, [(0, 0), (0.15, 1), (0.3, 0)])
    out = scale(out, 0.7) + zeros(ns(0.5))
    sparkle = shimmer(rng, [hz("C6"), hz("E6"), hz("G6"), hz("C7")], 0.0, 0.05, 0.45, 0.45, 0.15)
    return place(out, sparkle, 0.12)


def fx_hair_warmer_on(rng):
    n = ns(0.55)
    tone = mul(osc_sweep(SOFT, glide(190, 330, n, 0.6)), env_points(n, [(0, 0), (0.08, 1), (0.55, 0)]))
    out = scale(lowpass1(tone, 1500), 0.6)
    return place(out, click(rng, 2100, 0.02, 2.0, 1300), 0.004, 1.1)


def fx_hair_warmer_action(rng):
    L, X = 2.0, 0.25
    n = ns(L + X)
    hum = mix(scale(osc(SOFT, 110, n), 0.6), scale(osc(SINE, 220.5, n), 0.25))
    hiss = highpass1(lowpass1(noise(rng, n), 2200), 400)
    breathe = [0.7 + 0.3 * math.sin(TAU * 2 * i / ns(L)) ** 2 for i in range(n)]
    return loop_seam(mix(scale(hum, 0.5), mul(scale(hiss, 0.6), breathe)), X)


def fx_hair_warmer_off(rng):
    n = ns(0.4)
    tone = mul(osc_sweep(SOFT, glide(330, 150, n, 1.0)), env_points(n, [(0, 1), (0.4, 0)]))
    out = scale(lowpass1(tone, 1400), 0.5) + zeros(ns(0.55))
    place(out, click(rng, 2000, 0.02, 2.0, 1200), 0.004, 1.0)
    return place(out, bell(hz("E6"), 0.6, tau=0.25), 0.32, 0.45)


def fx_joss_stick(rng):
    strike = swish(rng, 0.12, 2500, 3800, 1.2, [(0, 0), (0.01, 1), (0.12, 0)])
    n = ns(0.9)
    flame = mul(lowpass1(lowpass1(noise(rng, n), 700), 700), env_points(n, [(0, 0), (0.15, 1), (0.35, 0.5), (0.9, 0)]))
    out = zeros(ns(1.05))
    place(out, strike, 0.0, 0.6)
    place(out, scale(flame, 2.5), 0.08)
    for _ in range(8):
        place(out, click(rng, 1500 + 2500 * rng.random(), 0.006, 1.5), 0.15 + 0.7 * rng.random(), 0.2)
    return out


def fx_knife(rng):
    s = swish(rng, 0.16, 1500, 5000, 1.0, [(0, 0), (0.1, 1), (0.16, 0)])
    ting = bell(2350, 0.3, ((1.0, 1.0, 1.0), (2.76, 0.4, 0.5), (5.4, 0.15, 0.3)), tau=0.12)
    out = lowpass1(scale(s, 0.9) + zeros(ns(0.26)), 7000)
    return place(out, ting, 0.11, 0.35)


def fx_mascara(rng):
    out = zeros(ns(0.3))
    for t in (0.0, 0.14):
        place(out, swish(rng, 0.12, 2000, 3400, 1.1, [(0, 0), (0.02, 1), (0.12, 0)]), t)
    return out


def fx_pencil(rng):
    L, X = 1.0, 0.08
    n = ns(L + X)
    out = zeros(n)
    t = 0.0
    k = 0
    while t < L + X - 0.05:
        d = 0.2 + 0.05 * rng.random()
        f = 2400 if k % 2 == 0 else 3000
        sn = ns(d)
        s = swish(rng, d, f, f * 1.15, 2.2, [(0, 0), (0.03, 1), (d * 0.7, 0.8), (d, 0)])
        place(out, mul(s, grain_am(rng, sn, 140, 0.85)), t)
        t += d + 0.02
        k += 1
    return loop_seam(out, X)


def fx_racket(rng):
    n = ns(1.0)
    hum = circular(lambda x: lowpass1(x, 1400), mul(osc(BUZZ, 120, n), periodic_env(n, 6, 0.75)))
    out = scale(hum, 0.35)
    for t in (0.18, 0.61):
        zn = ns(0.05)
        z = biquad(noise(rng, zn), "bp", 3800, 1.4)
        crackle = [1.0 if rng.random() < 0.25 else 0.2 for _ in range(zn)]
        z = lowpass1(mul(mul(z, crackle), env_perc(zn, 0.001, 0.015)), 6000)
        place(out, z, t, 0.9, wrap=True)
        place(out, blip(900, 500, 0.06, 0.02, SOFT), t, 0.25, wrap=True)
    return rotate_to_zero(out)


def snip(rng):
    shear = swish(rng, 0.03, 3000, 6000, 1.5, [(0, 0), (0.025, 1), (0.03, 0)])
    tick = click(rng, 4200, 0.012, 3.0)
    ring = bell(3150, 0.1, ((1.0, 1.0, 1.0), (2.4, 0.4, 0.6)), tau=0.03)
    out = scale(shear, 0.4) + zeros(ns(0.1))
    place(out, tick, 0.025)
    return place(out, ring, 0.025, 0.4)


def fx_scissors(rng):
    out = zeros(ns(0.45))
    place(out, snip(rng), 0.0)
    place(out, snip(rng), 0.22, 0.9)
    return lowpass1(out, 7500)


def fx_shampoo(rng):
    n = ns(0.3)
    sq = squelch(rng, 0.3, 300, 1300)
    blorp = blip(240, 420, 0.14, 0.05, SOFT)
    out = sq + zeros(ns(0.15))
    return place(out, blorp, 0.22, 0.5)


def fx_shower(rng):
    L, X = 2.0, 0.3
    n = ns(L + X)
    hiss = highpass1(lowpass1(lowpass1(noise(rng, n), 3600), 3600), 450)
    out = scale(hiss, 1.6)
    for _ in range(40):
        place(out, click(rng, 1500 + 3000 * rng.random(), 0.008, 2.0), (L + X) * rng.random(), 0.25)
    return loop_seam(out, X)


def fx_skin(rng):
    n = ns(0.3)
    s = swish(rng, 0.3, 1300, 1800, 0.8, [(0, 0), (0.09, 1), (0.3, 0)])
    return mul(s, grain_am(rng, n, 50, 0.4))


def fx_syringe(rng):
    n = ns(0.25)
    pssht = mul(biquad(noise(rng, n), "bp", 3000, 1.2), env_perc(n, 0.01, 0.07))
    out = scale(pssht, 0.5) + zeros(ns(0.9))
    sparkle = shimmer(rng, [hz("G5"), hz("B5"), hz("D6"), hz("G6")], 0.0, 0.08, 0.6, 0.5, 0.2)
    place(out, sparkle, 0.15)
    return reverb(out, 0.7, 0.4, 0.2)


def fx_tweezers(rng):
    L, X = 1.0, 0.08
    n = ns(L + X)
    scratch = mul(biquad(noise(rng, n), "bp", 3200, 1.5), grain_am(rng, n, 30, 0.9))
    out = scale(scratch, 0.5)
    for t in (0.12, 0.34, 0.56, 0.82):
        place(out, click(rng, 3600, 0.01, 3.0, 2600), t, 0.9)
    return loop_seam(out, X)


def fx_twist(rng):
    out = zeros(ns(0.55))
    t = 0.0
    gap = 0.07
    for _ in range(6):
        place(out, click(rng, 2000 + 600 * rng.random(), 0.008, 4.0, 1700), t, 0.8)
        t += gap
        gap *= 0.85
    return place(out, blip(620, 300, 0.12, 0.035, SOFT), t + 0.05, 0.8)


def fx_water_flow(rng):
    dur = 1.6
    n = ns(dur)
    state = {"f": 600.0, "target": 600.0}

    def gurgle(t):
        if rng.random() < 0.08:
            state["target"] = 400 + 500 * rng.random()
        state["f"] += (state["target"] - state["f"]) * 0.3
        return state["f"]

    water = biquad(lowpass1(noise(rng, n), 3000), "bp", gurgle, 3.0)
    water = mix(water, scale(highpass1(lowpass1(noise(rng, n), 3500), 800), 0.15))
    out = mul(water, env_points(n, [(0, 0), (0.12, 1), (dur - 0.35, 0.9), (dur, 0)]))
    for _ in range(10):
        f = 500 + 700 * rng.random()
        place(out, blip(f, f * 1.8, 0.05, 0.015), 0.1 + (dur - 0.4) * rng.random(), 0.3)
    return out


def gulp(rng):
    n = ns(0.16)
    throat = mul(osc_sweep(SOFT, glide(230, 115, n, 0.7)), env_points(n, [(0, 0), (0.02, 1), (0.16, 0)]))
    wet = mul(biquad(noise(rng, n), "bp", 520, 3.0), env_perc(n, 0.005, 0.04))
    return mix(scale(lowpass1(throat, 900), 0.8), scale(wet, 0.5), scale(click(rng, 1200, 0.01, 2.0), 0.3))


def fx_drink(rng):
    out = zeros(ns(0.95))
    place(out, gulp(rng), 0.05)
    place(out, gulp(rng), 0.45, 0.9)
    return out


def fx_skin_brush(rng):
    L, X = 1.2, 0.1
    n, nl = ns(L + X), ns(L)
    x = lowpass1(noise(rng, n), 3500)
    # two strokes a loop; each push brightens a little
    y = biquad(x, "bp", lambda t: 1600 + 500 * abs(math.sin(math.pi * 2 * t / L)), 0.7)
    strokes = [0.15 + 0.85 * abs(math.sin(math.pi * 2 * i / nl)) ** 0.8 for i in range(n)]
    return loop_seam(mul(mul(y, strokes), grain_am(rng, n, 60, 0.4)), X)


# ----------------------------------------------------------------------------------------------------
# Level and menu sounds.


def thunder(rng, dur, crack_gain, rolls, crack_cutoff=1800.0):
    """A roll of thunder: a soft crack, then bursts of low rumble (rolls: (time, level, decay))."""
    n = ns(dur)
    rumble = highpass1(lowpass1(lowpass1(brown(rng, n, 0.998), 320), 320), 35)
    env = zeros(n)
    for t, amp, tau in rolls:
        e = env_perc(n - ns(t), 0.06, tau)
        mix_into(env, e, ns(t), amp)
    flutter = grain_am(rng, n, 12, 0.5)
    out = mul(mul(rumble, env), flutter)
    cn = ns(0.5)
    crack = mul(lowpass1(lowpass1(noise(rng, cn), crack_cutoff), crack_cutoff), env_perc(cn, 0.004, 0.09))
    out = fade(mix(normalize(out, 0), scale(crack, crack_gain)), 0.01, 0.8)
    return fade(reverb(out, 0.86, 0.5, 0.3), 0.01, 0.3)


def fx_thunder_1(rng):
    return thunder(rng, 4.2, 0.55, [(0.0, 1.0, 0.5), (0.35, 0.8, 0.9), (1.1, 0.6, 1.0), (2.0, 0.35, 0.9)])


def fx_thunder_2(rng):
    return thunder(rng, 4.8, 0.25, [(0.1, 0.6, 0.7), (0.7, 1.0, 1.1), (1.6, 0.7, 1.0), (2.6, 0.4, 1.0)], 1200)


def fx_thunder_3(rng):
    return thunder(rng, 3.4, 0.4, [(0.0, 1.0, 0.6), (0.5, 0.6, 0.8), (1.3, 0.3, 0.7)], 1500)


VOICE = None


def fx_laugh(rng):
    """A goofy ghoul's chuckle: a buzzing glottal source through the formants of "ah"."""
    global VOICE
    if VOICE is None:
        VOICE = make_table([(k, 1.0 / k) for k in range(1, 41)])
    out = zeros(ns(1.9))
    sylls = [(0.0, 165, 0.2), (0.25, 158, 0.2), (0.5, 150, 0.2), (0.75, 138, 0.22), (1.02, 128, 0.6)]
    for t, p, d in sylls:
        n = ns(d)
        f = glide(p * 1.12, p * 0.88, n, 1.0)
        wob = [1.0 + 0.03 * math.sin(TAU * 7 * i / SR) for i in range(n)]
        src = osc_sweep(VOICE, [a * b for a, b in zip(f, wob)])
        breath = mul(noise(rng, n), env_points(n, [(0, 1), (0.05, 0.0)]))
        x = mix(scale(src, 0.8), scale(breath, 0.6))
        v = mix(biquad(x, "bp", 720, 5.0), scale(biquad(x, "bp", 1150, 6.0), 0.55),
                scale(biquad(x, "bp", 2500, 8.0), 0.22))
        e = env_points(n, [(0, 0), (0.03, 1), (d * 0.55, 0.75), (d, 0)])
        place(out, mul(v, e), t)
    return reverb(out, 0.7, 0.45, 0.22)


def transform(rng, dur, f_from, f_to, notes, pad_notes, sub):
    n = ns(dur)
    whoosh = swish(rng, dur, f_from, f_to, 0.7, [(0, 0), (dur * 0.45, 1), (dur, 0)])
    out = scale(whoosh, 0.7)
    if sub:
        place(out, blip(85, 45, 0.6, 0.2), 0.0, 0.7)
    pad = zeros(n)
    for f in pad_notes:
        mix_into(pad, osc(WARM, f, n), 0, 0.25)
        mix_into(pad, osc(WARM, f * 1.004, n), 0, 0.2)
    pad = mul(lowpass1(pad, 1800), env_points(n, [(0, 0), (dur * 0.5, 1), (dur, 0)]))
    out = mix(out, scale(pad, 0.5))
    out = mix(out, shimmer(rng, notes, 0.25, 0.09, 0.7, 0.45, 0.22))
    return reverb(out, 0.8, 0.4, 0.3)


def fx_zombie_transform(rng):
    notes = [hz(x) for x in ("A4", "C5", "D5", "E5", "G5", "A5", "C6")]
    return transform(rng, 1.8, 250, 1400, notes, [hz("A3"), hz("E4"), hz("C4")], True)


def fx_bright_transform(rng):
    notes = [hz(x) for x in ("C6", "D6", "E6", "G6", "A6", "C7", "E7")]
    return transform(rng, 1.8, 600, 4200, notes, [hz("C4"), hz("G4"), hz("E5")], False)


def fx_bugs(rng):
    L = 2.0
    n = ns(L)
    out = zeros(n)
    for _ in range(6):
        t = L * rng.random()
        for _ in range(6 + int(rng.random() * 7)):
            place(out, click(rng, 3000 + 2500 * rng.random(), 0.004, 3.0), t, 0.5 + 0.5 * rng.random(),
                  wrap=True)
            t += 0.012 + 0.014 * rng.random()
    wings = circular(lambda x: lowpass1(x, 1200), osc(BUZZ, 230, n))
    out = mix(out, scale(mul(wings, periodic_env(n, 4, 0.2)), 0.1))
    return rotate_to_zero(out)


def fx_underwater(rng):
    L, X = 4.0, 0.4
    n = ns(L + X)
    rumble = lowpass1(lowpass1(brown(rng, n, 0.997), 220), 220)
    swell = [0.75 + 0.25 * math.sin(TAU * i / ns(L)) for i in range(n)]
    bed = loop_seam(mul(rumble, swell), X)
    bubbles = zeros(ns(L))
    for _ in range(14):
        f = 260 + 450 * rng.random()
        b = lowpass1(blip(f, f * 1.7, 0.09, 0.03, curve=0.8), 2000)
        place(bubbles, b, L * rng.random(), 0.25 + 0.25 * rng.random(), wrap=True)
    return rotate_to_zero(mix(scale(bed, 0.8), bubbles))


# ----------------------------------------------------------------------------------------------------
# Interface sounds.


def fx_click(rng):
    n = ns(0.07)
    body = mul(osc(SINE, 1750, n), env_perc(n, 0.0015, 0.012))
    low = mul(osc(SINE, 880, n), env_perc(n, 0.0015, 0.02))
    return fade(lowpass1(mix(body, scale(low, 0.6), scale(click(rng, 3000, 0.006, 1.5), 0.25)), 6000), 0.001, 0.02)


def fx_back(rng):
    return mix(blip(1300, 900, 0.09, 0.02, SOFT), scale(click(rng, 2400, 0.006, 1.5), 0.2))


def fx_pop(rng):
    return blip(420, 950, 0.16, 0.04, SOFT, curve=0.5)


def fx_select(rng):
    out = zeros(ns(0.45))
    place(out, bell(hz("E6"), 0.35, tau=0.15), 0.0, 0.8)
    place(out, bell(hz("B6"), 0.35, tau=0.18), 0.08, 0.7)
    return out


def fx_step_done(rng):
    out = shimmer(rng, [hz("C6"), hz("E6"), hz("G6"), hz("C7")], 0.0, 0.07, 0.6, 0.6, 0.25)
    return reverb(out, 0.7, 0.4, 0.22)


def fx_level_done(rng):
    out = zeros(ns(2.0))
    for k, name in enumerate(("C5", "E5", "G5", "C6")):
        place(out, pluck(rng, hz(name), 1.2, 0.55, 0.997), 0.12 * k, 0.5)
        place(out, bell(hz(name) * 2, 0.8, tau=0.3), 0.12 * k, 0.25)
    for name in ("C5", "E5", "G5", "C6", "E6"):
        place(out, pluck(rng, hz(name), 1.5, 0.5, 0.998), 0.55, 0.35)
    place(out, bell(hz("G6"), 1.4, tau=0.5), 0.55, 0.3)
    return reverb(out, 0.8, 0.4, 0.28)


# ----------------------------------------------------------------------------------------------------
# Music: short loops on a circular buffer. A song is a tempo, a metre, eight bars of chords, a melody
# in note names ("E5:1.5" is E5 for one and a half beats, "r:1" a rest) and the parts that play them.

QUALITIES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11), "m7": (0, 3, 7, 10),
             "sus4": (0, 5, 7), "dim": (0, 3, 6), "m6": (0, 3, 7, 9)}


def chord_pcs(name):
    root = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}[name[0]]
    rest = name[1:]
    if rest[:1] in ("#", "b"):
        root += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return root % 12, [(root + i) % 12 for i in QUALITIES[rest]]


def midi_hz(m):
    return 440.0 * 2 ** ((m - 69) / 12)


def voice(pcs, low, high):
    """Every pitch of the chord classes pcs between the MIDI notes low and high, ascending."""
    return [m for m in range(low, high + 1) if m % 12 in pcs]


def parse_melody(text):
    notes = []
    for tok in text.split():
        if tok == "|":
            continue
        name, dur = tok.split(":")
        notes.append((None if name == "r" else hz(name), float(dur)))
    return notes


# Instruments: (rng, frequency, seconds) -> signal.


def i_pad(rng, f, d):
    n = ns(d + 0.6)
    x = mix(osc(WARM, f * 0.997, n, rng.random()), osc(WARM, f * 1.003, n, rng.random()))
    return mul(lowpass1(x, 1500), env_adsr(n, 0.45, 0.4, 0.75, 0.6))


def i_organ(rng, f, d):
    n = ns(d + 0.25)
    x = osc(ORGAN, f, n, rng.random(), 5.5, 0.002, 0.2)
    return mul(lowpass1(x, 2600), env_adsr(n, 0.09, 0.1, 0.9, 0.25))


def i_harp(rng, f, d):
    return pluck(rng, f, max(d, 1.4), 0.45, 0.9975)


def i_oud(rng, f, d):
    return lowpass1(pluck(rng, f, max(d, 0.9), 0.7, 0.995), 3000)


def i_pizz(rng, f, d):
    return pluck(rng, f, 0.5, 0.35, 0.985)


def i_musicbox(rng, f, d):
    return bell(f, max(d, 1.2), ((1.0, 1.0, 1.0), (2.0, 0.22, 0.5), (4.0, 0.08, 0.25)), tau=0.55)


def i_celesta(rng, f, d):
    return bell(f, max(d, 1.0), ((1.0, 1.0, 1.0), (2.0, 0.3, 0.4), (3.0, 0.07, 0.3)), tau=0.45)


def i_glock(rng, f, d):
    return lowpass1(bell(f, max(d, 1.3), ((1.0, 1.0, 1.0), (2.76, 0.25, 0.3), (5.4, 0.08, 0.2)), tau=0.7), 6000)


def i_flute(rng, f, d):
    n = ns(d + 0.12)
    tone = osc(FLUTE, f, n, 0.0, 5.0, 0.004, 0.15)
    breath = biquad(noise(rng, n), "bp", min(f * 2, 8000), 2.0)
    x = mix(tone, scale(breath, 0.05))
    return mul(x, env_adsr(n, 0.06, 0.12, 0.85, 0.14))


def i_reed(rng, f, d):
    n = ns(d + 0.1)
    x = lowpass1(osc(REED, f, n, 0.0, 4.5, 0.003, 0.2), 2400)
    return mul(x, env_adsr(n, 0.04, 0.12, 0.8, 0.1))


def i_bass(rng, f, d):
    n = ns(d + 0.15)
    return mul(lowpass1(osc(BASS, f, n), 700), env_adsr(n, 0.012, 0.25, 0.6, 0.15))


def i_tuba(rng, f, d):
    n = ns(min(d, 0.45) + 0.08)
    return mul(lowpass1(osc(REED, f, n), 600), env_adsr(n, 0.02, 0.15, 0.6, 0.08))


def i_gayageum(rng, f, d):
    """A plucked zither whose note bends up a touch after the pluck."""
    n = ns(max(d, 1.0))
    freqs = [f * (1.0 + 0.012 * min(1.0, max(0.0, (i - ns(0.25)) / ns(0.2)))) for i in range(n)]
    tone = osc_sweep(SOFT, freqs)
    body = mul(tone, env_perc(n, 0.004, 0.45))
    return fade(mix(scale(body, 0.7), scale(pluck(rng, f, n / SR, 0.6, 0.993), 0.6)), 0.002, 0.05)


INSTRUMENTS = {"pad": i_pad, "organ": i_organ, "harp": i_harp, "oud": i_oud, "pizz": i_pizz,
               "musicbox": i_musicbox, "celesta": i_celesta, "glock": i_glock, "flute": i_flute,
               "reed": i_reed, "bass": i_bass, "tuba": i_tuba, "gayageum": i_gayageum}


# Drums: rng -> signal, all soft.


def d_kick(rng):
    return lowpass1(blip(110, 46, 0.35, 0.12, SINE, 0.003, 0.5), 500)


def d_brush(rng):
    n = ns(0.16)
    return mul(biquad(noise(rng, n), "bp", 3200, 0.7), env_perc(n, 0.004, 0.045))


def d_shaker(rng):
    n = ns(0.06)
    return mul(highpass1(lowpass1(noise(rng, n), 9000), 4500), env_points(n, [(0, 0), (0.015, 1), (0.06, 0)]))


def d_dum(rng):
    return lowpass1(blip(105, 78, 0.4, 0.14, SINE, 0.002, 0.4), 700)


def d_tek(rng):
    n = ns(0.05)
    x = mul(biquad(noise(rng, n), "bp", 2600, 2.0), env_perc(n, 0.001, 0.012))
    return mix(x, scale(blip(420, 380, 0.05, 0.015), 0.5))


def d_tick(rng):
    return bell(hz("A6") * 1.5, 0.5, ((1.0, 1.0, 1.0), (2.7, 0.3, 0.4)), tau=0.2)


def d_bloop(rng):
    f = 300 + 200 * rng.random()
    return lowpass1(blip(f, f * 1.9, 0.12, 0.04, curve=0.7), 2500)


def d_janggu_low(rng):
    return lowpass1(blip(140, 95, 0.3, 0.1, SOFT, 0.002, 0.5), 900)


def d_janggu_high(rng):
    n = ns(0.05)
    return mix(mul(biquad(noise(rng, n), "bp", 1800, 3.0), env_perc(n, 0.001, 0.01)),
               scale(blip(520, 480, 0.05, 0.012), 0.6))


DRUMS = {"kick": d_kick, "brush": d_brush, "shaker": d_shaker, "dum": d_dum, "tek": d_tek, "tick": d_tick,
         "bloop": d_bloop, "jl": d_janggu_low, "jh": d_janggu_high}


MUSIC_RMS_DB = -24.0  # music sits under the effects
MUSIC_CEILING_DB = -6.0


def limit(sig, ceiling_db):
    """Soft limiter: untouched below 70 % of the ceiling, bent smoothly towards the ceiling above."""
    c = db(ceiling_db)
    t = 0.7 * c
    k = c - t
    out = list(sig)
    for i, v in enumerate(out):
        a = abs(v)
        if a > t:
            out[i] = math.copysign(t + k * math.tanh((a - t) / k), v)
    return out


# Loudness of each part against the melody, in dB (a song may change them with "levels").
LEVELS = {"melody": 0.0, "pad": -9.0, "bass": -6.0, "arp": -5.0, "drums": -8.0}


def rms(sig):
    return math.sqrt(sum(v * v for v in sig) / len(sig)) if sig else 0.0


def render_song(rng, song):
    bpb, bars = song["bpb"], len(song["chords"])
    passes = song.get("passes", 1)
    beats = bpb * bars * passes
    spb = 60.0 / song["bpm"]
    n = ns(beats * spb)
    parts = {k: zeros(n) for k in LEVELS}

    def at(beat):
        return int(round(beat * spb * SR)) % n

    def add(part, sig, beat, gain):
        mix_into(parts[part], sig, at(beat), gain, wrap=True)

    for p in range(passes):
        base = p * bpb * bars
        for b, name in enumerate(song["chords"]):
            root, pcs = chord_pcs(name)
            start = base + b * bpb
            # pad: the chord held for the whole bar
            inst, gain = song.get("pad", ("pad", 0.16))
            for m in voice(pcs, 55, 67):
                add("pad", INSTRUMENTS[inst](rng, midi_hz(m), bpb * spb), start, gain)
            # bass: the root, on the beats the pattern gives
            bass_inst, bass_gain, bass_pattern = song.get("bass", ("bass", 0.3, [(0, bpb)]))
            low = voice([root], 36, 47)[0]
            fifth = voice([(root + 7) % 12], low, low + 12)[0]
            for beat, dur, *which in bass_pattern:
                m = fifth if which and which[0] == 5 else low
                add("bass", INSTRUMENTS[bass_inst](rng, midi_hz(m), dur * spb), start + beat, bass_gain)
            # arpeggio over the chord tones
            if "arp" in song:
                inst, gain, step, pattern, lo = song["arp"]
                tones = voice(pcs, lo, lo + 30)
                for k in range(int(round(bpb / step))):
                    idx = pattern[k % len(pattern)]
                    add("arp", INSTRUMENTS[inst](rng, midi_hz(tones[idx]), step * spb * 2), start + k * step,
                        gain * (1.0 if k == 0 else 0.8))
            # drums: (instrument, beats within the bar, level[, the bars it plays in])
            for drum, hits, gain, *in_bars in song.get("drums", []):
                if in_bars and b not in in_bars[0]:
                    continue
                for beat in hits:
                    add("drums", DRUMS[drum](rng), start + beat, gain * (0.9 + 0.2 * rng.random()))
        # melody (and a second voice for the later passes if asked)
        for m_i, (text, inst, gain, first_pass) in enumerate(song["melody"]):
            if p < first_pass:
                continue
            beat = base
            for f, dur in parse_melody(text):
                if f is not None:
                    add("melody", INSTRUMENTS[inst](rng, f, dur * spb), beat, gain)
                beat += dur
            assert abs(beat - base - bpb * bars) < 1e-6, f"melody {m_i} of {song['name']}: {beat - base} beats"
    # balance the parts against the melody (loudness by RMS), then mix
    ref = rms(parts["melody"])
    levels = dict(LEVELS, **song.get("levels", {}))
    buf = zeros(n)
    for part, sig in parts.items():
        r = rms(sig)
        if r > 0:
            mix_into(buf, sig, 0, ref * db(levels[part]) / r)
    wet = song.get("reverb", 0.3)
    out = reverb(buf, 0.8, 0.4, wet, circular=True)
    out = circular(lambda x: lowpass1(x, 7000), out)
    # every loop equally loud (by RMS), transients softly held under the ceiling
    out = limit(scale(out, db(MUSIC_RMS_DB) / rms(out)), MUSIC_CEILING_DB)
    return rotate_to_zero(out, 0.03, 0.002)


SONGS = {
    "Menu": dict(
        bpm=72, bpb=4, chords=["Am", "F", "C", "G", "Am", "F", "Dm", "E"],
        melody=[("E5:1.5 C5:0.5 A4:1 B4:1 | C5:1.5 A4:0.5 F4:2 | G4:1 C5:1 E5:1 D5:1 | D5:3 r:1 | "
                 "E5:1.5 C5:0.5 A4:1 E5:1 | F5:1.5 E5:0.5 C5:2 | D5:1 F5:1 E5:1 D5:1 | B4:2 G#4:1 r:1",
                 "musicbox", 0.5, 0)],
        arp=("harp", 0.22, 0.5, [0, 2, 3, 4, 3, 2, 1, 2], 45), pad=("pad", 0.1),
        bass=("bass", 0.28, [(0, 4)]), reverb=0.35),
    "Mermaid": dict(
        levels={"arp": -3.0, "drums": -12.0}, bpm=84, bpb=3, chords=["D", "Gmaj7", "Bm", "A", "D", "Gmaj7", "Em7", "A"],
        melody=[("F#5:2 A5:1 | B5:2 A5:0.5 G5:0.5 | F#5:2 D5:1 | E5:3 | F#5:1 A5:1 D6:1 | "
                 "C#6:1.5 B5:0.5 A5:1 | G5:1 F#5:1 E5:1 | E5:2 r:1", "flute", 0.32, 0)],
        arp=("harp", 0.22, 0.5, [0, 1, 2, 3, 2, 1], 50), pad=("pad", 0.12),
        bass=("bass", 0.26, [(0, 3)]), drums=[("bloop", [0, 1.5], 0.1, [0, 2, 4, 6]), ("shaker", [1, 2], 0.05)],
        reverb=0.4),
    "TheNun": dict(
        levels={"pad": -4.0, "bass": -8.0, "drums": -12.0}, bpm=66, bpb=4, chords=["F", "C", "Dm", "Bb", "F", "Bb", "Gm", "C"],
        melody=[("A4:2 C5:1 A4:1 | G4:2 E4:2 | F4:1 A4:1 D5:2 | D5:1 C5:1 Bb4:2 | A4:2 C5:1 F5:1 | "
                 "D5:2 F5:1 D5:1 | Bb4:1 D5:1 C5:1 Bb4:1 | G4:3 r:1", "flute", 0.3, 0)],
        pad=("organ", 0.1), bass=("bass", 0.26, [(0, 2), (2, 2, 5)]),
        drums=[("tick", [0], 0.12, [0, 2, 4, 6])], reverb=0.42),
    "Mummy": dict(
        levels={"drums": -5.0}, bpm=92, bpb=4, chords=["E", "F", "E", "Dm", "Am", "F", "Dm", "F"],
        melody=[("E4:0.5 F4:0.5 G#4:1 A4:0.5 G#4:0.5 F4:1 | A4:1 C5:1 B4:0.5 A4:0.5 G#4:1 | "
                 "B4:1.5 A4:0.5 G#4:1 F4:0.5 E4:0.5 | F4:1 A4:1 D5:2 | C5:0.5 B4:0.5 A4:1 E5:1 D5:0.5 C5:0.5 | "
                 "B4:1 A4:1 C5:2 | D5:0.5 C5:0.5 B4:0.5 A4:0.5 G#4:1 A4:1 | G#4:1 F4:1 E4:2", "oud", 0.5, 0)],
        pad=("pad", 0.08), bass=("bass", 0.26, [(0, 1.5), (2, 1.5, 5)]),
        drums=[("dum", [0, 2], 0.45), ("tek", [1, 1.5, 3], 0.25), ("tick", [0], 0.08, [0, 4])], reverb=0.3),
    "TheWitch": dict(
        levels={"bass": -4.0, "drums": -12.0}, bpm=126, bpb=3, passes=2, chords=["Dm", "Gm", "C", "F", "Bb", "Gm", "A", "A7"],
        melody=[("A4:1 D5:1 F5:1 | G5:1.5 F5:0.5 E5:1 | E5:1 G5:1 C5:1 | F5:2 A4:1 | Bb4:1 D5:1 F5:1 | "
                 "G5:1 Bb5:1 A5:0.5 G5:0.5 | C#5:1 E5:1 A5:1 | G5:1 E5:1 C#5:1", "celesta", 0.4, 0),
                ("A4:1 D5:1 F5:1 | G5:1.5 F5:0.5 E5:1 | E5:1 G5:1 C5:1 | F5:2 A4:1 | Bb4:1 D5:1 F5:1 | "
                 "G5:1 Bb5:1 A5:0.5 G5:0.5 | C#5:1 E5:1 A5:1 | G5:1 E5:1 C#5:1", "reed", 0.16, 1)],
        pad=("pad", 0.06), bass=("pizz", 0.55, [(0, 1), (1, 1, 5), (2, 1, 5)]),
        drums=[("shaker", [1, 2], 0.05)], reverb=0.28),
    "SnowWhite": dict(
        levels={"drums": -12.0}, bpm=88, bpb=4, chords=["G", "Em", "C", "D", "G", "Bm", "C", "D"],
        melody=[("D5:1 G5:1 B5:1 A5:1 | G5:2 E5:1 B4:1 | C5:1 E5:1 G5:1 E5:1 | F#5:3 D5:1 | "
                 "B5:1 A5:0.5 G5:0.5 D5:1 G5:1 | F#5:2 D5:1 B4:1 | E5:1 G5:1 C6:1 B5:1 | A5:3 r:1", "glock", 0.36, 0),
                ("D5:1 G5:1 B5:1 A5:1 | G5:2 E5:1 B4:1 | C5:1 E5:1 G5:1 E5:1 | F#5:3 D5:1 | "
                 "B5:1 A5:0.5 G5:0.5 D5:1 G5:1 | F#5:2 D5:1 B4:1 | E5:1 G5:1 C6:1 B5:1 | A5:3 r:1", "flute", 0.14, 0)],
        arp=("harp", 0.2, 0.5, [0, 1, 2, 3, 4, 3, 2, 1], 43), pad=("pad", 0.1),
        bass=("bass", 0.26, [(0, 2), (2, 2, 5)]), drums=[("tick", [0], 0.1, [0, 2, 4, 6])], reverb=0.36),
    "SoldierZombie": dict(
        levels={"drums": -6.0, "bass": -5.0, "pad": -12.0}, bpm=104, bpb=4, chords=["Em", "C", "Am", "B7", "Em", "C", "Am", "B7"],
        melody=[("E5:0.5 E5:0.5 G5:0.5 B5:0.5 A5:1 G5:1 | E5:1.5 G5:0.5 C5:2 | A4:0.5 C5:0.5 E5:0.5 A5:0.5 G5:1 E5:1 | "
                 "F#5:1 D#5:1 B4:2 | E5:0.5 E5:0.5 G5:0.5 B5:0.5 E6:1 D6:1 | C6:1 B5:0.5 A5:0.5 G5:2 | "
                 "A5:1 C6:0.5 B5:0.5 A5:1 G5:1 | F#5:1 A5:1 B5:2", "reed", 0.3, 0)],
        pad=("pad", 0.06), bass=("tuba", 0.4, [(0, 1), (1, 1, 5), (2, 1), (3, 1, 5)]),
        drums=[("kick", [0, 2], 0.4), ("brush", [1, 3], 0.22), ("brush", [3.5, 3.75], 0.12, [3, 7])], reverb=0.25),
    "KoreaZombie": dict(
        levels={"drums": -7.0}, bpm=80, bpb=4, chords=["Am", "Em", "F", "G", "Am", "Dm", "Em", "G"],
        melody=[("A4:1 C5:0.5 D5:0.5 E5:2 | G5:1 E5:1 D5:1 C5:1 | A4:1.5 C5:0.5 D5:2 | D5:1 E5:1 G5:1 E5:1 | "
                 "A5:2 G5:1 E5:1 | D5:1.5 E5:0.5 D5:1 C5:1 | E5:1 D5:1 C5:1 A4:1 | G4:1 C5:1 A4:2", "gayageum", 0.45, 0)],
        pad=("pad", 0.09), bass=("bass", 0.26, [(0, 3)]),
        drums=[("jl", [0, 2.5], 0.35), ("jh", [1, 1.5, 3], 0.18)], reverb=0.33),
    "Avatar": dict(
        levels={"drums": -9.0}, bpm=70, bpb=4, chords=["Emaj7", "C#m7", "Amaj7", "B", "Emaj7", "G#m", "Amaj7", "Bsus4"],
        melody=[("B4:1 E5:1 F#5:1 G#5:1 | B5:2 G#5:2 | F#5:1 E5:1 C#5:2 | D#5:2 F#5:2 | G#5:1 B5:1 C#6:1 B5:1 | "
                 "G#5:2 D#5:2 | E5:1 F#5:1 G#5:1 A5:1 | F#5:3 r:1", "flute", 0.3, 0)],
        arp=("harp", 0.18, 0.5, [0, 2, 4, 2, 1, 3, 2, 1], 44), pad=("pad", 0.12),
        bass=("bass", 0.26, [(0, 4)]), drums=[("dum", [0, 2.5], 0.3), ("shaker", [1, 3], 0.06)], reverb=0.4),
    "Annabelle": dict(
        levels={"arp": -7.0}, bpm=92, bpb=3, chords=["Am", "E", "Am", "Dm", "F", "E", "Am", "E"],
        melody=[("E5:1 A5:1 C6:1 | B5:2 G#5:1 | A5:1 E5:1 C5:1 | D5:2 F5:1 | A5:1 C6:1 A5:1 | "
                 "G#5:1.5 A5:0.5 B5:1 | C6:1 B5:1 A5:1 | E5:2 r:1", "musicbox", 0.5, 0)],
        arp=("harp", 0.16, 1, [0, 2, 3], 45), pad=("pad", 0.09),
        bass=("bass", 0.24, [(0, 3)]), reverb=0.38),
}
for _name, _song in SONGS.items():
    _song["name"] = _name


def music(name):
    def make(rng):
        return render_song(rng, SONGS[name])

    return make


# ----------------------------------------------------------------------------------------------------
# Every clip: (path the game loads, how it is played, where, what it should sound like, generator,
# peak in dBFS, or None for music, which is levelled by loudness). "loop" clips are played looping at
# least somewhere and wrap seamlessly; "one-shot" clips are played once (also those the tools play
# "without interrupting themselves", which are retriggered point by point while the player drags, so
# they are short). Effects peak near -3 dBFS, clips heard over and over or held for long a little
# lower; every music loop is levelled to the same loudness (-24 dB RMS), under the effects.

SOUNDS = [
    # tools
    ("Sound/Tool/Applicator", "one-shot", "Applicator, Shave and Brush2 points (repeated while dragging)",
     "soft cotton-pad dab: a short swish with a muted pat", fx_applicator, -5),
    ("Sound/Tool/Brooch_Acne", "one-shot", "Brooch touching a spot on \"Annabelle\"",
     "small cartoon pop", fx_brooch_acne, -3),
    ("Sound/Tool/Brooch_Bug", "loop", "Brooch shaking a bug off on \"SnowWhite\" and \"Mummy\"",
     "wet little squelches over a faint wing buzz", fx_brooch_bug, -5),
    ("Sound/Tool/Brush", "one-shot", "ShampooComb points", "bristly stroke through foam with tiny bubbles",
     fx_brush, -5),
    ("Sound/Tool/BrushTeeth", "one-shot", "BrushTeeth points", "two quick scrubbing strokes", fx_brush_teeth, -5),
    ("Sound/Tool/Concealer", "one-shot", "Concealer points", "creamy dab", fx_concealer, -5),
    ("Sound/Tool/Dryer/On", "one-shot", "Dryer press, beside Dryer/Action", "switch click and motor spin-up",
     fx_dryer_on, -5),
    ("Sound/Tool/Dryer/Action", "loop", "Dryer while drying", "warm motor hum with soft air", fx_dryer_action, -9),
    ("Sound/Tool/Dryer/Off", "one-shot", "Dryer released", "switch click and motor spin-down", fx_dryer_off, -3),
    ("Sound/Tool/Eyebrow", "one-shot", "EyebrowPencil and Lipstick points", "short pencil stroke", fx_eyebrow, -5),
    ("Sound/Tool/Eyes", "one-shot", "Ear, Nose and Needle items snapping on", "soft rising boop", fx_eyes, -3),
    ("Sound/Tool/EyesDrop/Drop", "one-shot", "EyesDrop over an eye", "water droplet plink", fx_eye_drop, -3),
    ("Sound/Tool/Hair", "one-shot", "Hair, Lips, Hat and Eyes items snapping on",
     "airy whoosh with a small sparkle", fx_hair, -3),
    ("Sound/Tool/HairWarmer/On", "one-shot", "HairWarmer reaching its target", "click and gentle rising whirr",
     fx_hair_warmer_on, -6),
    ("Sound/Tool/HairWarmer/Action", "loop", "HairWarmer while warming", "low warm hum with a breath of steam",
     fx_hair_warmer_action, -10),
    ("Sound/Tool/HairWarmer/Off", "one-shot", "HairWarmer done", "falling whirr, click and a soft ding",
     fx_hair_warmer_off, -3),
    ("Sound/Tool/JossStick", "one-shot", "JossStick lighting", "match strike and a soft flame", fx_joss_stick, -3),
    ("Sound/Tool/Knife", "one-shot", "Knife strike", "light swish with a small metal ting", fx_knife, -4),
    ("Sound/Tool/Mascara", "one-shot", "Mascara points", "two quick brush flicks", fx_mascara, -5),
    ("Sound/Tool/Pencil", "loop", "Blusher, EyesPencilLine and Pencil points; Brush3 while fading",
     "pencil scribbling", fx_pencil, -6),
    ("Sound/Tool/Racket", "loop", "Racket shaking a target off", "soft electric buzz with gentle zaps",
     fx_racket, -6),
    ("Sound/Tool/Scissors", "one-shot", "Scissors at each waypoint", "snip-snip", fx_scissors, -3),
    ("Sound/Tool/Shampoo", "one-shot", "Shampoo, BeautyCleaningWater and ShavingCream points",
     "squelch of gel and a blorp (several may overlap)", fx_shampoo, -6),
    ("Sound/Tool/Shower", "loop", "Shower while washing", "shower hiss with droplet patter", fx_shower, -10),
    ("Sound/Tool/Skin", "one-shot", "Skin points", "gentle rub", fx_skin, -5),
    ("Sound/Tool/Syringe", "one-shot", "Syringe and Syringe2, 2.5 s into the injection",
     "soft pssht, then a rising sparkle", fx_syringe, -3),
    ("Sound/Tool/Tweezers", "loop", "Tweezers and Hook pulling", "tiny tugging clicks and scratching",
     fx_tweezers, -6),
    ("Sound/Tool/WaterMagic/Twist", "one-shot", "WaterMagic reaching the mouth", "cap twisted open: ratchet and pop",
     fx_twist, -3),
    ("Sound/Tool/WaterMagic/Water_flow", "one-shot", "WaterMagic, 4.3 s later", "water pouring with bubbles",
     fx_water_flow, -4),
    ("Sound/Tool/WaterMagic/Drink", "one-shot", "WaterMagic drunk", "two gulps", fx_drink, -3),
    ("Sound/SkinBrush", "loop", "SkinBrush while brushing", "soft back-and-forth brushing", fx_skin_brush, -7),
    # level and menu sounds
    ("Sound/Special/Menu/Thunder/Thunder1", "one-shot", "menu lightning (the first flash plays this one)",
     "near thunder: soft crack and a long roll", fx_thunder_1, -3),
    ("Sound/Special/Menu/Thunder/Thunder2", "one-shot", "menu lightning", "distant rolling thunder",
     fx_thunder_2, -4),
    ("Sound/Special/Menu/Thunder/Thunder3", "one-shot", "menu lightning", "short rumble", fx_thunder_3, -4),
    ("Sound/Special/KoreaZombie/Laugh", "one-shot", "start of \"KoreaZombie\" (stages 0 to 2)",
     "goofy ghoul chuckle", fx_laugh, -3),
    ("Sound/Special/KoreaZombie/Transform", "one-shot", "Mask put on, on \"KoreaZombie\"",
     "deep whoosh rising into a shimmer", fx_zombie_transform, -3),
    ("Sound/Special/Avatar/Transform", "one-shot", "WaterMagic drunk on \"Avatar\"",
     "bright whoosh and sparkling arpeggio", fx_bright_transform, -3),
    ("Sound/Special/Mummy/Bugs", "loop", "clip of the \"Bugs\" object on \"Mummy\" (stage 1, steps 2 to 4)",
     "little bugs skittering", fx_bugs, -7),
    ("Sound/Special/Mermaid/UnderWater", "loop", "clip of the \"BubbleSpawner\" on \"Mermaid\"",
     "muffled underwater bed with rising bubbles", fx_underwater, -8),
    # interface
    ("Sound/UI/Click", "one-shot", "buttons (the \"Click\" named sound)", "soft click", fx_click, -6),
    ("Sound/UI/Back", "one-shot", "back and close buttons", "soft falling tick", fx_back, -6),
    ("Sound/UI/Pop", "one-shot", "a popup or panel opening", "bubbly pop", fx_pop, -5),
    ("Sound/UI/Select", "one-shot", "an item chosen", "two-note chime", fx_select, -4),
    ("Sound/UI/StepDone", "one-shot", "a step finished", "rising chime", fx_step_done, -4),
    ("Sound/UI/LevelDone", "one-shot", "a level finished", "short harp and bell flourish", fx_level_done, -3),
    # music
    ("Sound/Music/Menu", "music", "menu music (the menu scene's menuBGM)",
     "calm A minor music box over harp and pad, 72 BPM", music("Menu"), None),
    ("Sound/Music/Mermaid", "music", "level music of \"Mermaid\"", "flowing harp and flute in D, 3/4",
     music("Mermaid"), None),
    ("Sound/Music/TheNun", "music", "level music of \"TheNun\"", "soft organ hymn in F with a flute",
     music("TheNun"), None),
    ("Sound/Music/Mummy", "music", "level music of \"Mummy\"", "plucked oud and hand drums in E",
     music("Mummy"), None),
    ("Sound/Music/TheWitch", "music", "level music of \"TheWitch\"", "playful pizzicato waltz in D minor",
     music("TheWitch"), None),
    ("Sound/Music/SnowWhite", "music", "level music of \"SnowWhite\"", "fairy-tale glockenspiel and harp in G",
     music("SnowWhite"), None),
    ("Sound/Music/SoldierZombie", "music", "level music of \"SoldierZombie\"", "light-footed march in E minor",
     music("SoldierZombie"), None),
    ("Sound/Music/KoreaZombie", "music", "level music of \"KoreaZombie\"", "pentatonic zither and soft drums",
     music("KoreaZombie"), None),
    ("Sound/Music/Avatar", "music", "level music of \"Avatar\"", "airy flute over harp in E", music("Avatar"), None),
    ("Sound/Music/Annabelle", "music", "level music of \"Annabelle\"", "sweet-and-eerie music box waltz",
     music("Annabelle"), None),
]


def file_of(path, kind):
    return path + (".ogg" if kind == "music" else ".wav")


def build(entry):
    path, kind, _where, _what, make, peak_db = entry
    rng = random.Random(zlib.crc32(path.encode()))
    sig = make(rng)
    if peak_db is not None:
        sig = normalize(sig, peak_db)
    if kind == "one-shot":
        sig = fade(sig, 0.002, 0.012)
    return sig


def write_table(out_dir):
    lines = ["# Sounds", "",
             "Every clip is synthesised by `scripts/make-sounds.py` from oscillators, filtered noise and",
             "plucked strings (no recordings, nothing downloaded), with a fixed seed per clip: running it",
             "again (`python3 scripts/make-sounds.py`, about a minute; the music needs `oggenc` from",
             "vorbis-tools) rewrites the same bytes, and the test `sounds.reproducible` checks a few. This",
             "table is written by it too. Paths are the resource paths the game loads (the file adds `.wav`",
             "or `.ogg`). Effects are mono 16-bit WAV at 22050 Hz, music Ogg Vorbis; loops wrap seamlessly,",
             "one-shots start and end in silence. To add a clip, add a row to `SOUNDS` in the script.",
             "", "Licence: ours, under the project's licence, like the code.",
             "", "| Path | Played | Where | Sound |", "|---|---|---|---|"]
    for path, kind, where, what, _m, _p in SOUNDS:
        lines.append(f"| `{file_of(path, kind)}` | {kind} | {where} | {what} |")
    with open(os.path.join(out_dir, "Sound", "README.md"), "w") as f:
        f.write("\n".join(lines) + "\n")


def check(root, only):
    expected = {file_of(p, k) for p, k, *_ in SOUNDS}
    found = set()
    for folder, _dirs, files in os.walk(os.path.join(root, "Sound")):
        for f in files:
            if f.endswith((".wav", ".ogg")):
                found.add(os.path.relpath(os.path.join(folder, f), root).replace(os.sep, "/"))
    problems = [f"missing: {f}" for f in sorted(expected - found)]
    problems += [f"not made by this script: {f}" for f in sorted(found - expected)]
    by_path = {e[0]: e for e in SOUNDS}
    with tempfile.TemporaryDirectory() as tmp:
        for p in only:
            if p not in by_path:
                problems.append(f"unknown sound {p}")
                continue
            entry = by_path[p]
            name = file_of(p, entry[1])
            target = os.path.join(tmp, name)
            if entry[1] == "music":
                write_ogg(target, build(entry), zlib.crc32(p.encode()) & 0x7FFFFFFF)
            else:
                write_wav(target, build(entry))
            try:
                with open(os.path.join(root, name), "rb") as a, open(target, "rb") as b:
                    if a.read() != b.read():
                        problems.append(f"{name} differs from what the script makes of it")
            except FileNotFoundError:
                pass  # reported above
    for line in problems:
        print("make-sounds --check: " + line, file=sys.stderr)
    print(f"make-sounds --check: {len(found)} files, {len(only)} regenerated, {len(problems)} problems")
    return 1 if problems else 0


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
    ap = argparse.ArgumentParser(description="Synthesise the game's sounds.")
    ap.add_argument("--out", default=root, help="asset root to write into (default: assets/)")
    ap.add_argument("--only", action="append", default=[], help="a resource path to make (repeatable)")
    ap.add_argument("--list", action="store_true", help="print the table of clips and stop")
    ap.add_argument("--check", action="store_true",
                    help="write nothing: check that the sound files under the asset root are exactly the "
                         "table's and that the --only clips regenerate byte for byte")
    args = ap.parse_args()
    if args.check:
        sys.exit(check(args.out, args.only))
    if args.list:
        for path, kind, where, what, _m, _p in SOUNDS:
            print(f"{file_of(path, kind):45} {kind:9} {where} -- {what}")
        return
    known = {e[0] for e in SOUNDS}
    for p in args.only:
        if p not in known:
            sys.exit(f"make-sounds: unknown sound {p!r} (see --list)")
    for entry in SOUNDS:
        path, kind = entry[0], entry[1]
        if args.only and path not in args.only:
            continue
        sig = build(entry)
        target = os.path.join(args.out, file_of(path, kind))
        if kind == "music":
            write_ogg(target, sig, zlib.crc32(path.encode()) & 0x7FFFFFFF)
        else:
            write_wav(target, sig)
        print(f"{file_of(path, kind)}: {len(sig) / SR:.2f} s")
    if not args.only:
        write_table(args.out)


if __name__ == "__main__":
    main()

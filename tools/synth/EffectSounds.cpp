/*
 * Builds short mono effects by summing layers into a buffer: pitched oscillators, filtered noise
 * and struck-bell notes, shaped by the Rise and Decay envelopes. Oscillators and filters carry
 * state from one sample to the next, so a loop has to call them once per frame and in order. The
 * noise generators start from fixed seeds and are local to a call, which makes the order and
 * number of draws part of the sound. A finished mix goes through Finish, which fades the end and
 * then sets the level; the looping Engine only sets the level.
 */
#include "tools/synth/EffectSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "tools/synth/Biquad.h"
#include "tools/synth/Noise.h"
#include "tools/synth/Oscillator.h"

namespace vt::synth {

namespace {

using Wave = Oscillator::Wave;
using Kind = Biquad::Kind;
constexpr double kRate = SampleBuffer::kRate;
constexpr double kPi = std::numbers::pi;

// from -> to on a log scale as x goes 0 -> 1, held at the ends.
double Sweep(double from, double to, double x) { return from * std::pow(to / from, std::clamp(x, 0.0, 1.0)); }
// A short smooth rise, so nothing starts with a click.
double Rise(double t, double time) {
  // The cubic has zero slope at both ends and passes 0.5 halfway, so it joins silence and full
  // level without a corner. The early returns also keep a time of 0 from being divided by.
  if (t <= 0) return 0;
  if (t >= time) return 1;
  double x = t / time;
  return x * x * (3 - 2 * x);
}
// Holds 1 until t passes 0, so a shifted time such as t - 0.1 keeps full level for 0.1 s and only
// then starts to fall. After one tau the level is 37 %, after three 5 %.
double Decay(double t, double tau) { return t <= 0 ? 1.0 : std::exp(-t / tau); }
double Time(size_t i) { return double(i) / kRate; }
// Dividing by tanh(drive) keeps an input of 1 at 1. Louder input flattens out below 1 /
// tanh(drive), about 1.10 for a drive of 1.5, so the result may pass 1 until Finish scales it.
// Drive must not be 0.
float Saturate(float x, float drive) { return std::tanh(drive * x) / std::tanh(drive); }

// ratio multiplies the bell's base frequency, amp is a linear level and tau is the decay time in
// seconds.
struct Partial {
  double ratio, amp, tau;
};

// A struck bell: a few partials, the higher ones dying faster. `cut` ends the note early.
void AddBell(SampleBuffer& b, double start, double f0, double level, const Partial* partials, int count,
             double cut = 1e9) {
  // Each partial needs an oscillator of its own to keep its phase. The loop below stops at eight,
  // so a longer list would lose its later partials.
  std::array<Oscillator, 8> osc{Oscillator(Wave::Sine), Oscillator(Wave::Sine), Oscillator(Wave::Sine),
                                Oscillator(Wave::Sine), Oscillator(Wave::Sine), Oscillator(Wave::Sine),
                                Oscillator(Wave::Sine), Oscillator(Wave::Sine)};
  size_t first = size_t(start * kRate);
  for (size_t i = first; i < b.frames(); ++i) {
    double t = Time(i - first);
    double s = 0;
    for (int k = 0; k < count && k < 8; ++k)
      s += partials[k].amp * Decay(t, partials[k].tau) * osc[size_t(k)].Next(f0 * partials[k].ratio);
    // The cut multiplies an extra 12 ms decay onto the partials' own, so a shortened note falls
    // away quickly instead of stopping dead.
    double env = Rise(t, 0.0012) * (t > cut ? Decay(t - cut, 0.012) : 1.0);
    b.Add(i, float(level * env * s));
  }
}

// Rising notes a fixed gap apart, each two oscillators mixed through a low-pass; the last note
// rings longer with a vibrato that fades in. A pulse oscillator is a quarter wide.
struct Arpeggio {
  // The waves and their mix levels come first, then the cutoff in Hz; gap, attack, tau, lastTau
  // and vibRise are seconds, vibDepth is a fraction of the pitch and vibRate is in Hz. Callers
  // fill these by position, so reordering the fields changes their sound.
  Wave first, second;
  double firstMix, secondMix, cutoff, gap, attack, tau, lastTau, vibDepth, vibRate, vibRise;
};
void AddArpeggio(SampleBuffer& b, const double* notes, int count, const Arpeggio& a) {
  for (int k = 0; k < count; ++k) {
    bool last = k == count - 1;
    Oscillator one(a.first), two(a.second);
    one.setPulseWidth(0.25);
    two.setPulseWidth(0.25);
    Biquad lp(Kind::LowPass, a.cutoff, 0.7);
    size_t first = size_t(k * a.gap * kRate);
    for (size_t i = first; i < b.frames(); ++i) {
      double t = Time(i - first);
      double vib = last ? 1 + a.vibDepth * std::sin(2 * kPi * a.vibRate * t) * Rise(t, a.vibRise) : 1.0;
      double f = notes[k] * vib;
      double env = Rise(t, a.attack) * Decay(t, last ? a.lastTau : a.tau);
      b.Add(i, float(lp.Process(float(a.firstMix * one.Next(f) + a.secondMix * two.Next(f))) * env));
    }
  }
}

// Fading comes first so that the level is set on the clip as it will be heard, even when its
// loudest point lies inside the fade.
SampleBuffer Finish(SampleBuffer b, double fade, double peakDb) {
  b.FadeOut(fade);
  b.Normalize(peakDb);
  return b;
}

}  // namespace

SampleBuffer EffectSounds::Button() {
  auto b = SampleBuffer::Seconds(1, 0.08);
  Oscillator tone(Wave::Sine), over(Wave::Sine);
  Noise noise(11);
  Biquad tick(Kind::BandPass, 3500, 1.0);
  for (size_t i = 0; i < b.frames(); ++i) {
    double t = Time(i);
    double f = Sweep(1700, 1100, t / 0.03);
    double env = Rise(t, 0.0015) * Decay(t, 0.018);
    double s = (tone.Next(f) + 0.25 * over.Next(2 * f)) * env;
    double click = tick.Process(noise.White()) * Rise(t, 0.0005) * Decay(t, 0.002) * 0.35;
    b.Add(i, float(s + click));
  }
  return Finish(std::move(b), 0.01, -4);
}

SampleBuffer EffectSounds::Swipe() {
  const double dur = 0.3;
  auto b = SampleBuffer::Seconds(1, dur);
  Noise noise(21);
  Biquad bp1(Kind::BandPass, 500, 1.3), bp2(Kind::BandPass, 550, 1.3), lp(Kind::LowPass, 8000, 0.7);
  for (size_t i = 0; i < b.frames(); ++i) {
    double x = Time(i) / dur;
    double fc = Sweep(450, 5000, std::pow(x, 0.8));
    bp1.Set(fc, 1.3);
    bp2.Set(fc * 1.1, 1.3);
    // Both halves equal 1 at x = 0.45, where they meet, and the squared cosine reaches 0 at the
    // end of the clip.
    double env = x < 0.45 ? Rise(x, 0.45) : std::pow(std::cos((x - 0.45) / 0.55 * kPi / 2), 2);
    b.Add(i, float(lp.Process(bp2.Process(bp1.Process(noise.White()))) * env));
  }
  return Finish(std::move(b), 0.02, -3);
}

SampleBuffer EffectSounds::Jump() {
  auto b = SampleBuffer::Seconds(1, 0.26);
  Oscillator tri(Wave::Triangle), sq(Wave::Pulse);
  sq.setPulseWidth(0.3);
  Biquad lp(Kind::LowPass, 2500, 0.8), hopLp(Kind::LowPass, 1500, 0.7);
  Noise noise(31);
  for (size_t i = 0; i < b.frames(); ++i) {
    double t = Time(i);
    double f = 260 + 520 * (1 - std::exp(-t / 0.06));
    double env = Rise(t, 0.004) * (t < 0.12 ? 1.0 : Decay(t - 0.12, 0.045));
    double s = (0.7 * tri.Next(f) + 0.3 * lp.Process(sq.Next(f))) * env;
    double hop = hopLp.Process(noise.White()) * Decay(t, 0.015) * 0.25;
    b.Add(i, float(s + hop));
  }
  return Finish(std::move(b), 0.02, -3);
}

SampleBuffer EffectSounds::Roll() {
  auto b = SampleBuffer::Seconds(1, 0.45);
  Oscillator thud(Wave::Sine);
  Noise noise(41);
  Biquad bp(Kind::BandPass, 2600, 1.4), lp(Kind::LowPass, 5000, 0.7);
  for (size_t i = 0; i < b.frames(); ++i) {
    double t = Time(i);
    double low = thud.Next(Sweep(120, 50, t / 0.15)) * Rise(t, 0.002) * Decay(t, 0.09);
    bp.Set(Sweep(2600, 500, t / 0.4), 1.4);
    // Decay stays at 1 until 0.1 s, just when Rise gets to full level, so the swish peaks there
    // and then dies away.
    double swish = lp.Process(bp.Process(noise.White())) * Rise(t, 0.1) * Decay(t - 0.1, 0.1) * 2.5;
    b.Add(i, float(1.2 * low + swish));
  }
  return Finish(std::move(b), 0.03, -3);
}

SampleBuffer EffectSounds::Landing() {
  auto b = SampleBuffer::Seconds(1, 0.32);
  Oscillator thump(Wave::Sine);
  Noise noise(51);
  Biquad lp(Kind::LowPass, 700, 0.7), bp(Kind::BandPass, 3000, 1.5);
  for (size_t i = 0; i < b.frames(); ++i) {
    double t = Time(i);
    double low = thump.Next(45 + 95 * std::exp(-t / 0.03)) * Rise(t, 0.001) * Decay(t, 0.07);
    // One draw feeds both filters, so body and grit are two bands of the same noise.
    float n = noise.White();
    double body = lp.Process(n) * Decay(t, 0.03) * 1.5;
    double grit = bp.Process(n) * Decay(t, 0.02) * 0.6;
    b.Add(i, Saturate(float(low + body + grit), 1.5f));
  }
  return Finish(std::move(b), 0.03, -1);
}

SampleBuffer EffectSounds::Coin() {
  // Partials stay under 6 kHz so the clip still sounds clean when played an octave up.
  static const Partial kBell[] = {{1, 1, 0.2}, {2, 0.45, 0.09}, {3, 0.22, 0.05}, {4.2, 0.12, 0.03}};
  auto b = SampleBuffer::Seconds(1, 0.5);
  AddBell(b, 0, 987.77, 0.6, kBell, 4, 0.055);  // B5, cut short
  AddBell(b, 0.055, 1318.51, 1.0, kBell, 4);    // E6
  return Finish(std::move(b), 0.05, -2);
}

SampleBuffer EffectSounds::Key() {
  static const Partial kChime[] = {
      {1, 1, 0.45}, {2.01, 0.4, 0.25}, {3.0, 0.2, 0.12}, {4.23, 0.12, 0.06}, {5.4, 0.06, 0.04}};
  auto b = SampleBuffer::Seconds(1, 1.0);
  AddBell(b, 0, 1318.51, 0.8, kChime, 5);     // E6
  AddBell(b, 0.11, 1975.53, 1.0, kChime, 5);  // B6
  // Sparkle: tiny high glints thinning out.
  Noise rnd(61);
  // Glints are spaced 55 ms apart with a little random delay, and their level falls from 0.25 for
  // the first to about 0.018 for the last. Start and pitch come from one generator in turn, so
  // swapping the two draws changes them all.
  for (int k = 0; k < 14; ++k) {
    double start = 0.1 + k * 0.055 + rnd.Range(0, 0.03);
    double f = rnd.Range(4000, 7500);
    double level = 0.25 * (1 - k / 14.0);
    Oscillator glint(Wave::Sine);
    size_t first = size_t(start * kRate);
    for (size_t i = first; i < b.frames() && i < first + size_t(0.03 * kRate); ++i) {
      double t = Time(i - first);
      b.Add(i, float(glint.Next(f) * Rise(t, 0.002) * Decay(t, 0.008) * level));
    }
  }
  return Finish(std::move(b), 0.05, -2);
}

SampleBuffer EffectSounds::PowerUp() {
  static const double kNotes[] = {523.25, 659.26, 783.99, 1046.5, 1318.51, 1567.98, 2093.0};  // C major up
  auto dry = SampleBuffer::Seconds(1, 0.8);
  AddArpeggio(dry, kNotes, 7, {Wave::Pulse, Wave::Saw, 0.6, 0.4, 4000, 0.06, 0.003, 0.1, 0.22, 0.01, 6, 0.1});
  auto b = dry;
  // The echoes are read from dry and added to b, so they do not echo each other; what would land
  // past the end is dropped.
  for (auto [delay, gain] : {std::pair{0.09, 0.35}, std::pair{0.18, 0.12}}) {
    size_t d = size_t(delay * kRate);
    for (size_t i = 0; i + d < b.frames(); ++i) b.Add(i + d, float(dry.Get(i, 0) * gain));
  }
  return Finish(std::move(b), 0.06, -3);
}

SampleBuffer EffectSounds::Crash() {
  // Each row is a frequency in Hz, a level and a decay time in seconds.
  static const double kClang[][3] = {{392, 0.3, 0.35},   {563, 0.25, 0.3},   {781, 0.22, 0.22},
                                     {1090, 0.18, 0.18}, {1422, 0.12, 0.14}, {2210, 0.08, 0.1}};
  auto b = SampleBuffer::Seconds(1, 1.3);
  Noise noise(71);
  Biquad lp(Kind::LowPass, 9000, 0.7);
  Oscillator boom(Wave::Sine);
  std::array<Oscillator, 6> clang{Oscillator(Wave::Sine), Oscillator(Wave::Sine), Oscillator(Wave::Sine),
                                  Oscillator(Wave::Sine), Oscillator(Wave::Sine), Oscillator(Wave::Sine)};
  for (size_t i = 0; i < b.frames(); ++i) {
    double t = Time(i);
    lp.Set(Sweep(9000, 300, t / 0.6), 0.7);
    double impact = lp.Process(noise.White()) * Rise(t, 0.001) * Decay(t, 0.22);
    double low = boom.Next(32 + 50 * std::exp(-t / 0.12)) * Rise(t, 0.003) * Decay(t, 0.38) * 0.9;
    double metal = 0;
    for (size_t k = 0; k < clang.size(); ++k)
      metal += clang[k].Next(kClang[k][0]) * kClang[k][1] * Decay(t, kClang[k][2]);
    b.Add(i, float(impact + low + metal * Rise(t, 0.002)));
  }
  // Debris: short gritty ticks, thinning out.
  Noise rnd(72);
  for (int k = 0; k < 30; ++k) {
    // The power crowds the ticks towards the beginning: a draw of 0.5 gives about 0.33 s, not
    // 0.475 s.
    double start = 0.05 + 0.85 * std::pow(rnd.Uniform(), 1.6);
    double level = rnd.Range(0.1, 0.35) * (1 - start);
    Biquad bp(Kind::BandPass, rnd.Range(1500, 3500), 1.2);
    size_t first = size_t(start * kRate);
    // The tick's noise comes from the same generator as its start, level and pitch, so changing
    // the length of one tick changes the ones after it.
    for (size_t i = first; i < b.frames() && i < first + size_t(0.01 * kRate); ++i) {
      double t = Time(i - first);
      b.Add(i, float(bp.Process(rnd.White()) * Decay(t, 0.002) * level * 3));
    }
  }
  for (float& s : b.data()) s = Saturate(s, 1.8f);
  return Finish(std::move(b), 0.1, -1);
}

SampleBuffer EffectSounds::Stumble() {
  auto b = SampleBuffer::Seconds(1, 0.55);
  Oscillator thud(Wave::Sine), tri(Wave::Triangle), sq(Wave::Pulse);
  Noise noise(81);
  Biquad lp(Kind::LowPass, 900, 0.7), toneLp(Kind::LowPass, 1800, 0.7);
  for (size_t i = 0; i < b.frames(); ++i) {
    double t = Time(i);
    double low = thud.Next(55 + 90 * std::exp(-t / 0.035)) * Rise(t, 0.001) * Decay(t, 0.06);
    double dirt = lp.Process(noise.White()) * Decay(t, 0.025) * 0.8;
    double tw = t - 0.04;
    double wob = 0;
    // The wobbling tone enters 40 ms after the thud. Its oscillators and filter are not advanced
    // before that, so it begins from their initial state.
    if (tw > 0) {
      double f = Sweep(360, 210, tw / 0.4) * (1 + 0.07 * std::sin(2 * kPi * 11 * tw));
      wob = (0.6 * tri.Next(f) + 0.4 * toneLp.Process(sq.Next(f))) * Rise(tw, 0.01) * Decay(tw, 0.16) * 0.45;
    }
    b.Add(i, float(low + dirt + wob));
  }
  return Finish(std::move(b), 0.04, -3);
}

SampleBuffer EffectSounds::Whoosh() {
  const double dur = 1.0;
  auto b = SampleBuffer::Seconds(1, dur);
  Noise noise(91);
  Biquad bp1(Kind::BandPass, 350, 2.0), bp2(Kind::BandPass, 350, 2.0), lp(Kind::LowPass, 9000, 0.7);
  Biquad body(Kind::LowPass, 500, 0.7);
  for (size_t i = 0; i < b.frames(); ++i) {
    double x = Time(i) / dur;
    // The band climbs faster than it falls, like something passing close by.
    double hump = std::sin(kPi * std::pow(x, 0.7));
    // hump reaches 1 at x = 0.5^(1/0.7), about 0.37, so the band climbs from 300 Hz to 2800 Hz in
    // 0.37 s and takes the remaining 0.63 s to return.
    double fc = 300 * std::pow(2800.0 / 300.0, hump);
    bp1.Set(fc, 2.0);
    bp2.Set(fc * 1.08, 2.0);
    float n = noise.White();
    double s = (lp.Process(bp2.Process(bp1.Process(n))) * 3.0 + body.Process(n) * 0.4) * hump * hump;
    b.Add(i, float(s));
  }
  return Finish(std::move(b), 0.02, -3);
}

SampleBuffer EffectSounds::Splash() {
  auto b = SampleBuffer::Seconds(1, 1.0);
  Noise noise(101);
  Biquad burstBp(Kind::BandPass, 1400, 0.6), sprayHp(Kind::HighPass, 3500, 0.7),
      sprayLp(Kind::LowPass, 11000, 0.7);
  Oscillator plop(Wave::Sine);
  for (size_t i = 0; i < b.frames(); ++i) {
    double t = Time(i);
    float n = noise.White();
    double burst = burstBp.Process(n) * Rise(t, 0.004) * Decay(t, 0.16) * 1.2;
    double spray = sprayLp.Process(sprayHp.Process(noise.White())) * Rise(t, 0.008) * Decay(t, 0.13) * 0.6;
    double low = plop.Next(Sweep(220, 90, t / 0.06)) * Rise(t, 0.002) * Decay(t, 0.05) * 0.6;
    b.Add(i, float(burst + spray + low));
  }
  // Bubbles: short rising chirps, as a bubble's note climbs while it shrinks.
  Noise rnd(102);
  for (int k = 0; k < 16; ++k) {
    double start = 0.05 + 0.65 * std::pow(rnd.Uniform(), 1.4);
    double f0 = rnd.Range(450, 1300);
    double dur = rnd.Range(0.025, 0.06);
    double level = rnd.Range(0.15, 0.35) * (1 - 0.6 * start);
    Oscillator osc(Wave::Sine);
    size_t first = size_t(start * kRate);
    // The bubble lasts twice dur: its pitch climbs to 1.9 times f0 during the first half and holds
    // there while the decay, with a time of dur / 3, takes it down to about 0.25 % by the end.
    for (size_t i = first; i < b.frames() && i < first + size_t(dur * 2 * kRate); ++i) {
      double t = Time(i - first);
      double f = f0 * (1 + 0.9 * std::min(1.0, t / dur));
      b.Add(i, float(osc.Next(f) * Rise(t, 0.002) * Decay(t, dur / 3) * level));
    }
  }
  return Finish(std::move(b), 0.05, -2);
}

SampleBuffer EffectSounds::TapPlay() {
  static const Partial kTone[] = {{1, 1, 0.18}, {2, 0.35, 0.1}, {3, 0.15, 0.05}};
  auto b = SampleBuffer::Seconds(1, 0.6);
  AddBell(b, 0, 783.99, 0.8, kTone, 3, 0.09);  // G5
  AddBell(b, 0.09, 1174.66, 1.0, kTone, 3);    // D6
  Noise noise(111);
  Biquad bp(Kind::BandPass, 4000, 0.9);
  // This loop is bounded by time and not by the frame count, so the clip must stay longer than 0.2
  // s.
  for (size_t i = 0; i < size_t(0.2 * kRate); ++i) {
    double t = Time(i);
    b.Add(i, float(bp.Process(noise.White()) * Rise(t, 0.02) * Decay(t, 0.05) * 0.25));
  }
  return Finish(std::move(b), 0.06, -3);
}

SampleBuffer EffectSounds::Fanfare() {
  static const double kNotes[] = {523.25, 659.26, 783.99, 1046.5};  // C E G C
  auto b = SampleBuffer::Seconds(1, 1.1);
  AddArpeggio(b, kNotes, 4,
              {Wave::Saw, Wave::Triangle, 0.45, 0.55, 3200, 0.085, 0.006, 0.09, 0.35, 0.008, 5.5, 0.15});
  return Finish(std::move(b), 0.1, -3);
}

SampleBuffer EffectSounds::Glass() {
  static const Partial kShard[] = {{1, 1, 0.06}, {2.76, 0.6, 0.04}, {5.4, 0.4, 0.025}, {8.9, 0.2, 0.015}};
  auto b = SampleBuffer::Seconds(1, 0.9);
  Noise noise(121);
  Biquad hp(Kind::HighPass, 2500, 0.7), lp(Kind::LowPass, 300, 0.7);
  for (size_t i = 0; i < b.frames(); ++i) {
    double t = Time(i);
    float n = noise.White();
    double crack = hp.Process(n) * Rise(t, 0.0005) * Decay(t, 0.03) * 1.2;
    double knock = lp.Process(n) * Decay(t, 0.02) * 1.5;
    b.Add(i, float(crack + knock));
  }
  // Shards: small high bells falling at random after the crack.
  Noise rnd(122);
  for (int k = 0; k < 18; ++k) {
    double start = 0.01 + 0.6 * std::pow(rnd.Uniform(), 1.6);
    // Start and pitch are drawn into locals before the call; two draws in one argument list would
    // have no fixed order.
    double f = rnd.Range(2200, 5200);
    AddBell(b, start, f, rnd.Range(0.15, 0.45) * (1 - start), kShard, 4);
  }
  return Finish(std::move(b), 0.08, -2);
}

SampleBuffer EffectSounds::Whistle() {
  auto b = SampleBuffer::Seconds(1, 0.75);
  Oscillator a(Wave::Sine), c(Wave::Sine), trill(Wave::Sine);
  Noise noise(131);
  Biquad breath(Kind::BandPass, 2600, 2.0);
  for (size_t i = 0; i < b.frames(); ++i) {
    double t = Time(i);
    // The pea in the whistle flutters the pitch.
    double flutter = 1 + 0.03 * trill.Next(28);
    // The pitch slides from 2350 Hz to 2100 Hz between 0.28 s and 0.32 s. The dip below is centred
    // on 0.3 s and leaves 35 % of the level there, which covers the slide.
    double f = (2350 - 250 * Rise(t - 0.28, 0.04)) * flutter;
    // A smooth dip between the two tones, so the change does not click.
    double dip = std::abs(t - 0.3) < 0.04 ? 0.65 * std::pow(std::cos((t - 0.3) / 0.04 * kPi / 2), 2) : 0.0;
    double env = Rise(t, 0.015) * (t < 0.6 ? 1.0 : Decay(t - 0.6, 0.03)) * (1 - dip);
    double tone = 0.8 * a.Next(f) + 0.2 * c.Next(2 * f);
    double air = breath.Process(noise.White()) * 0.3;
    b.Add(i, float((tone + air) * env));
  }
  return Finish(std::move(b), 0.03, -4);
}

SampleBuffer EffectSounds::Engine() {
  // Made a little longer than the loop; the overhang is cross-faded into the start, so the last
  // frame runs on into the first without a seam.
  const double dur = 1.0, fadeSeconds = 0.05;
  auto raw = SampleBuffer::Seconds(1, dur + fadeSeconds);
  Noise noise(141);
  Biquad lp(Kind::LowPass, 600, 0.8);
  Oscillator base(Wave::Saw), sub(Wave::Sine), throb(Wave::Sine);
  for (size_t i = 0; i < raw.frames(); ++i) {
    double pulse = 0.7 + 0.3 * throb.Next(12);  // the cylinders' beat
    // Over the one-second loop the 55 Hz saw and the 12 Hz throb complete whole cycles, but the
    // sub ends half a cycle out and the noise does not repeat, so the end needs the cross-fade to
    // meet the start.
    double s = 0.6 * base.Next(55) + 0.5 * sub.Next(27.5) + 0.15 * noise.White();
    raw.Add(i, float(lp.Process(float(s)) * pulse));
  }
  auto b = SampleBuffer::Seconds(1, dur);
  const size_t fade = raw.frames() - b.frames();
  for (size_t i = 0; i < b.frames(); ++i) {
    float v = raw.Get(i, 0);
    if (i < fade) {
      double x = double(i) / double(fade);
      // At i = 0 the value is raw's frame right after the last one of the loop; from there the
      // weight moves over to the loop's own start.
      v = float(v * x + raw.Get(b.frames() + i, 0) * (1 - x));
    }
    b.Set(i, 0, v);
  }
  // Finish is not used here: a fade at the end would open a gap in every repeat.
  b.Normalize(-4);
  return b;
}

}  // namespace vt::synth

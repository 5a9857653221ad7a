/*
 * Renders a stereo loop bar by bar into four buses, drums, ducked bass and pad, lead and arpeggio,
 * then mixes them down. Notes are added wrapped around the end of the loop, so a tail from the
 * last bar sounds under the first and the loop point has no gap. A note builds its own oscillators
 * and filters, while each kind of drum shares one seeded noise generator across its hits. The mix
 * dips the ducked bus on the beat, adds echoes of the lead and finishes with soft saturation.
 */
#include "tools/synth/MusicTrack.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/synth/Adsr.h"
#include "tools/synth/Biquad.h"
#include "tools/synth/Noise.h"
#include "tools/synth/Oscillator.h"

namespace vt::synth {

namespace {

using Wave = Oscillator::Wave;
using Kind = Biquad::Kind;
constexpr double kRate = SampleBuffer::kRate;
constexpr double kPi = std::numbers::pi;
constexpr double kStep = MusicTrack::kBeat / 4;  // a sixteenth

double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }
double Rise(double t, double time) {
  if (t <= 0) return 0;
  if (t >= time) return 1;
  double x = t / time;
  return x * x * (3 - 2 * x);
}
double Decay(double t, double tau) { return t <= 0 ? 1.0 : std::exp(-t / tau); }
// Rounds to the nearest frame, so a position is off by at most half a frame. Starts are worked out
// from the bar number, not from the note before, so these errors do not add up.
size_t Frame(double seconds) { return size_t(std::llround(seconds * kRate)); }

// Writes gen(t) for `length` seconds from `start`, wrapped around the loop, at a left/right gain.
template <class Gen>
void Place(SampleBuffer& bus, double start, double length, float left, float right, Gen gen) {
  size_t first = Frame(start), n = Frame(length);
  // gen runs once per frame, in order from time 0, because the oscillators and filters it captures
  // advance on each call; both channels share that one value.
  for (size_t i = 0; i < n; ++i) {
    float s = gen(double(i) / kRate);
    bus.AddWrapped(first + i, 0, s * left);
    bus.AddWrapped(first + i, 1, s * right);
  }
}

// The chords, one a bar: Am F C G.
struct Chord {
  int bass;    // root for the bass line
  int pad[3];  // the held triad
  int arp[4];  // tones for the arpeggio
};
// From one chord to the next, the last to the first included, no pad voice moves more than two
// semitones.
constexpr Chord kChords[4] = {
    {33, {57, 60, 64}, {69, 72, 76, 81}},  // Am
    {29, {57, 60, 65}, {65, 69, 72, 77}},  // F
    {36, {55, 60, 64}, {67, 72, 76, 79}},  // C
    {31, {55, 59, 62}, {67, 71, 74, 79}},  // G
};

struct Note {
  int step, length, midi;  // in sixteenths of the bar
};
// count must be kept in step with the list: unused entries are zero, and a count that is too low
// drops the last notes.
struct Bar {
  Note notes[8];
  int count;
};
// Lead phrases; a bar's notes in sixteenths.
constexpr Bar kPhraseA[4] = {
    {{{0, 2, 69}, {2, 2, 72}, {4, 3, 76}, {7, 1, 74}, {8, 2, 72}, {10, 2, 74}, {12, 4, 76}}, 7},
    {{{0, 3, 77}, {3, 1, 76}, {4, 2, 72}, {6, 2, 69}, {8, 3, 72}, {11, 1, 74}, {12, 4, 72}}, 7},
    {{{0, 2, 76}, {2, 2, 79}, {4, 2, 76}, {6, 2, 72}, {8, 3, 74}, {11, 1, 76}, {12, 4, 79}}, 7},
    {{{0, 3, 74}, {3, 1, 71}, {4, 2, 67}, {6, 2, 71}, {8, 2, 74}, {10, 2, 79}, {12, 2, 77}, {14, 2, 76}}, 8},
};
constexpr Bar kPhraseAEnd = {{{0, 3, 74}, {3, 1, 71}, {4, 2, 74}, {6, 2, 79}, {8, 6, 81}, {14, 2, 79}}, 6};
constexpr Bar kPhraseB[4] = {
    {{{0, 4, 81}, {4, 2, 79}, {6, 2, 76}, {8, 2, 81}, {10, 2, 79}, {12, 4, 76}}, 6},
    {{{0, 4, 77}, {4, 2, 76}, {6, 2, 72}, {8, 2, 77}, {10, 2, 76}, {12, 4, 72}}, 6},
    {{{0, 4, 79}, {4, 2, 76}, {6, 2, 72}, {8, 2, 79}, {10, 2, 81}, {12, 4, 79}}, 6},
    {{{0, 2, 71}, {2, 2, 74}, {4, 4, 79}, {8, 2, 77}, {10, 2, 76}, {12, 2, 74}, {14, 2, 71}}, 7},
};

const Bar* LeadBar(int bar) {
  if (bar < 4) return nullptr;  // intro: drums, bass, pad and arpeggio only
  if (bar < 8) return &kPhraseA[bar - 4];
  if (bar < 12) return bar == 11 ? &kPhraseAEnd : &kPhraseA[bar - 8];
  // Holds for bars 12 to 15: kBars must not pass 16, or this reads beyond kPhraseB.
  return &kPhraseB[bar - 12];
}

void Kick(SampleBuffer& bus, double start, Noise& noise) {
  Oscillator osc(Wave::Sine);
  Biquad hp(Kind::HighPass, 4000, 0.7);
  Place(bus, start, 0.45, 1, 1, [&](double t) {
    double body = osc.Next(48 + 110 * std::exp(-t / 0.035)) * Rise(t, 0.0008) * Decay(t, 0.17);
    double click = hp.Process(noise.White()) * Decay(t, 0.002) * 0.3;
    return float((body + click) * 0.95);
  });
}

void Snare(SampleBuffer& bus, double start, double level, Noise& noise) {
  Oscillator a(Wave::Sine), b(Wave::Sine);
  Biquad hp(Kind::HighPass, 1200, 0.7), lp(Kind::LowPass, 9000, 0.7);
  Place(bus, start, 0.35, 0.95f, 1, [&](double t) {
    double tone = (a.Next(185) + 0.6 * b.Next(330)) * Decay(t, 0.05) * 0.5;
    double rattle = lp.Process(hp.Process(noise.White())) * Decay(t, 0.11) * 0.9;
    return float((tone + rattle) * Rise(t, 0.0008) * level);
  });
}

void Hat(SampleBuffer& bus, double start, bool open, double level, Noise& noise) {
  Biquad hp(Kind::HighPass, 7000, 0.7), bp(Kind::BandPass, 10000, 1.0);
  double tau = open ? 0.15 : 0.022;
  Place(bus, start, open ? 0.55 : 0.09, 0.7f, 1, [&](double t) {
    float n = noise.White();
    return float((hp.Process(n) + 0.5 * bp.Process(n)) * Rise(t, 0.0005) * Decay(t, tau) * level);
  });
}

void Cymbal(SampleBuffer& bus, double start, Noise& noise) {
  // Each side has its own filter and its own noise draws, so left and right differ; Place would
  // put one signal on both.
  Biquad hpL(Kind::HighPass, 3500, 0.7), hpR(Kind::HighPass, 3500, 0.7);
  size_t first = Frame(start), n = Frame(2.5);
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double env = Rise(t, 0.001) * Decay(t, 0.7) * 0.25;
    bus.AddWrapped(first + i, 0, float(hpL.Process(noise.White()) * env));
    bus.AddWrapped(first + i, 1, float(hpR.Process(noise.White()) * env));
  }
}

void Bass(SampleBuffer& bus, double start, double held, int midi) {
  Oscillator saw(Wave::Saw), sq(Wave::Pulse), sub(Wave::Sine);
  Biquad lp(Kind::LowPass, 800, 1.2);
  Adsr env(0.003, 0.12, 0.6, 0.04);
  double f = Hz(midi);
  Place(bus, start, env.Length(held), 1, 1, [&](double t) {
    // The cutoff falls from 2150 Hz towards 350 Hz within each note. Changing it per frame works
    // because Set leaves the filter's history alone.
    lp.Set(350 + 1800 * Decay(t, 0.07), 1.2);
    double s = lp.Process(float(0.6 * saw.Next(f) + 0.4 * sq.Next(f))) + 0.5 * sub.Next(f);
    return float(s * env.At(t, held) * 0.42);
  });
}

void Pad(SampleBuffer& bus, double start, double held, const int (&notes)[3]) {
  static const double kDetune[3] = {-0.0046, 0, 0.0046};  // about 8 cents
  static const float kPanL[3] = {1, 0.7f, 0.4f}, kPanR[3] = {0.4f, 0.7f, 1};
  Adsr env(0.08, 0.4, 0.8, 0.35);
  for (int note : notes) {
    // Three voices a note: one flat and mostly left, one in tune in the middle, one sharp and
    // mostly right.
    for (int d = 0; d < 3; ++d) {
      Oscillator saw(Wave::Saw, kRate, 0.31 * d);
      Biquad lp(Kind::LowPass, 1600, 0.7);
      double f = Hz(note) * (1 + kDetune[d]);
      Place(bus, start, env.Length(held), kPanL[d], kPanR[d],
            [&](double t) { return float(lp.Process(saw.Next(f)) * env.At(t, held) * 0.05); });
    }
  }
}

void Pluck(SampleBuffer& bus, double start, int midi) {
  Oscillator tri(Wave::Triangle), sine(Wave::Sine);
  double f = Hz(midi);
  Place(bus, start, 0.3, 0.75f, 0.45f, [&](double t) {
    return float((0.6 * tri.Next(f) + 0.4 * sine.Next(2 * f)) * Rise(t, 0.002) * Decay(t, 0.09) * 0.16);
  });
}

void Lead(SampleBuffer& bus, double start, double held, int midi) {
  Oscillator pulse(Wave::Pulse), saw(Wave::Saw);
  pulse.setPulseWidth(0.3);
  Biquad lp(Kind::LowPass, 3800, 0.8);
  Adsr env(0.005, 0.15, 0.7, 0.08);
  double f0 = Hz(midi);
  Place(bus, start, env.Length(held), 1, 1, [&](double t) {
    double f = f0 * (1 + 0.008 * std::sin(2 * kPi * 5.5 * t) * Rise(t - 0.12, 0.1));
    return float(lp.Process(float(0.6 * pulse.Next(f) + 0.4 * saw.Next(f))) * env.At(t, held) * 0.28);
  });
}

// Sidechain pumping: bass and pad dip on every beat. It rises back to exactly 1 at the next beat,
// so there is no step in the gain.
double Duck(double t) {
  constexpr double kTau = 0.09, kDepth = 0.5;
  // Rise turns the drop at the beat into a 5 ms slope. Taking floor out and dividing by 1 - floor
  // makes the exponential run from 1 down to 0 over a beat, so the gain returns to 1 and does not
  // fall under 0.5.
  double tb = std::fmod(t, MusicTrack::kBeat);
  double floor = std::exp(-MusicTrack::kBeat / kTau);
  return 1 - kDepth * Rise(tb, 0.005) * (std::exp(-tb / kTau) - floor) / (1 - floor);
}

}  // namespace

SampleBuffer MusicTrack::Render() {
  const size_t frames = Frame(kLength);
  SampleBuffer drums(2, frames), ducked(2, frames), lead(2, frames), arp(2, frames);
  Noise kickNoise(201), snareNoise(202), hatNoise(203), cymbalNoise(204);

  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = kChords[bar % 4];
    double t0 = bar * kBar;
    for (int beat = 0; beat < 4; ++beat) Kick(drums, t0 + beat * kBeat, kickNoise);
    Snare(drums, t0 + kBeat, 0.5, snareNoise);
    Snare(drums, t0 + 3 * kBeat, 0.5, snareNoise);
    // These four hits climb from 0.25 to 0.55; the first falls on beat four, on top of the snare
    // already placed there.
    if (bar == kBars - 1)  // a roll into the top of the loop
      for (int s = 12; s < 16; ++s) Snare(drums, t0 + s * kStep, 0.25 + 0.1 * (s - 12), snareNoise);
    for (int s = 0; s < 16; ++s) {
      bool offbeat = s % 4 == 2;
      if (offbeat)
        Hat(drums, t0 + s * kStep, s == 14 && bar % 2 == 1, 0.22, hatNoise);
      else if (s % 2 == 1 && bar >= 4)
        Hat(drums, t0 + s * kStep, false, 0.09, hatNoise);
    }
    if (bar == 0 || bar == 8) Cymbal(drums, t0, cymbalNoise);

    static const int kBassLine[8] = {0, 0, 12, 0, 0, 12, 0, 7};
    // Offsets are semitones above the chord's bass note: over Am, with root 33, the eighths are 33
    // 33 45 33 33 45 33 40.
    for (int e = 0; e < 8; ++e) Bass(ducked, t0 + e * 2 * kStep, 0.2, chord.bass + kBassLine[e]);
    // Held to 0.05 s before the bar ends, with a 0.35 s release, so each chord fades under the
    // start of the next.
    Pad(ducked, t0, kBar - 0.05, chord.pad);

    if (bar < 4 || bar >= 12) {
      static const int kArpLine[8] = {0, 1, 2, 3, 2, 1, 2, 3};
      for (int s = 0; s < 16; ++s) Pluck(arp, t0 + s * kStep, chord.arp[kArpLine[s % 8]]);
    }
    if (const Bar* phrase = LeadBar(bar))
      for (int k = 0; k < phrase->count; ++k) {
        const Note& n = phrase->notes[k];
        Lead(lead, t0 + n.step * kStep, n.length * kStep * 0.9, n.midi);
      }
  }

  SampleBuffer out(2, frames);
  // Echoes of the lead, dotted eighths apart, bouncing right and left.
  const size_t echo = Frame(3 * kStep);
  static const float kEcho[3][2] = {{0.08f, 0.32f}, {0.14f, 0.04f}, {0.02f, 0.06f}};
  for (size_t i = 0; i < frames; ++i) {
    double duck = Duck(double(i) / kRate);
    for (int c = 0; c < 2; ++c) {
      float dry = lead.Get(i, c);
      // Both calls add, so echoes written ahead into frames not yet mixed are kept when the loop
      // gets there, and those of the last notes wrap to the start.
      out.Add(i, c, drums.Get(i, c) + float(duck) * ducked.Get(i, c) + arp.Get(i, c) + dry);
      for (int k = 0; k < 3; ++k) out.AddWrapped(i + echo * size_t(k + 1), c, dry * kEcho[k][c]);
    }
  }
  // Setting the peak first gives the saturation the same drive however loud the buses sum. The
  // curve keeps 1 at 1 and lifts 0.5 to about 0.68, and the second call brings the peak down to -3
  // dB.
  out.Normalize(0);
  for (float& s : out.data()) s = float(std::tanh(1.4 * s) / std::tanh(1.4));
  out.Normalize(-3);
  return out;
}

}  // namespace vt::synth

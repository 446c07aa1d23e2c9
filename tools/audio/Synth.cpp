/*
 * Renders notes and noise by adding samples into a shared mono buffer, then shapes the result and
 * converts it to 16-bit PCM. Each voice turns its start time into a sample index, computes an
 * oscillator or filtered noise times an envelope, and mixes through Buffer::Add, so voices can
 * overlap and be called in any order. Folding and summing can raise peaks, so Normalise belongs
 * after them and before Pcm16, which clips whatever still exceeds full scale.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

constexpr double kTau = 6.283185307179586;

// Points must be in ascending time. Levels hold flat before the first point and after the last;
// with (0, 0) and (2, 1), t = 0.5 gives 0.25.
double Envelope(const std::vector<EnvPoint>& env, double t) {
    if (env.empty() || t <= env.front().t) return env.empty() ? 0 : env.front().level;
    // The strict comparison lets two points share a time for an instant jump: the zero-length
    // segment is never chosen, so the division below cannot be by zero.
    for (std::size_t i = 1; i < env.size(); ++i)
        if (t < env[i].t) {
            const double u = (t - env[i - 1].t) / (env[i].t - env[i - 1].t);
            return env[i - 1].level + (env[i].level - env[i - 1].level) * u;
        }
    return env.back().level;
}

// Attack-decay-release: rises over `attack`, holds to `seconds`, then falls over `release`.
double Adsr(double t, double attack, double seconds, double release) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    if (t < seconds) return 1;
    if (t < seconds + release) return 1 - (t - seconds) / release;
    return 0;
}

// May be negative or past the end; Buffer::Add drops such samples, so a note can overhang either
// edge.
std::ptrdiff_t Start(const Buffer& b, double at) { return static_cast<std::ptrdiff_t>(std::llround(at * b.rate())); }

// A band of noise: the difference of two one-pole low-passes.
class Band {
public:
    // The second low-pass is fed by the first, and both keep state between calls, so use one Band
    // per noise stream and feed it samples in order.
    Band(int rate, double lowHz, double highHz)
        : a1_(1 - std::exp(-kTau * highHz / rate)), a2_(1 - std::exp(-kTau * lowHz / rate)) {}
    double operator()(double x) {
        y1_ += a1_ * (x - y1_);
        y2_ += a2_ * (y1_ - y2_);
        return y1_ - y2_;
    }

private:
    double a1_, a2_, y1_ = 0, y2_ = 0;
};

}  // namespace

// Xorshift never reaches zero from a non-zero state, which is why the constructor replaces a zero
// seed. The top 24 bits are scaled: 0 gives -1, and the largest value gives just under 1.
double Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
}

Buffer::Buffer(int rate, double seconds)
    : rate_(rate), samples_(static_cast<std::size_t>(std::llround(seconds * rate)), 0.0) {}

void Buffer::Add(std::ptrdiff_t i, double v) {
    if (i >= 0 && static_cast<std::size_t>(i) < samples_.size()) samples_[static_cast<std::size_t>(i)] += v;
}

void Buffer::Normalise(double peak) {
    double top = 0;
    for (double s : samples_) top = std::max(top, std::abs(s));
    if (top <= 0) return;
    for (double& s : samples_) s *= peak / top;
}

void Buffer::FoldLoop(std::size_t loopSamples) {
    // Also keeps the modulo below from dividing by zero; a loop longer than the buffer is padded
    // with silence.
    if (loopSamples == 0 || loopSamples >= samples_.size()) {
        samples_.resize(loopSamples);
        return;
    }
    // Tails longer than one loop wrap repeatedly: with a loop of 4 and 10 samples, samples 4 and 8
    // both land on 0. Targets lie in the kept part, so no source is altered before it is read.
    for (std::size_t i = loopSamples; i < samples_.size(); ++i) samples_[i % loopSamples] += samples_[i];
    samples_.resize(loopSamples);
}

void Buffer::FadeEdges(double inSeconds, double outSeconds) {
    const auto in = static_cast<std::size_t>(inSeconds * rate_), out = static_cast<std::size_t>(outSeconds * rate_);
    // The outermost sample is multiplied by 0. A zero-length fade skips the loop and its division.
    for (std::size_t i = 0; i < in && i < samples_.size(); ++i)
        samples_[i] *= static_cast<double>(i) / static_cast<double>(in);
    for (std::size_t i = 0; i < out && i < samples_.size(); ++i)
        samples_[samples_.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
}

std::vector<std::int16_t> Buffer::Pcm16() const {
    std::vector<std::int16_t> out(samples_.size());
    // Clamping comes before the cast because a larger value would not fit in 16 bits.
    for (std::size_t i = 0; i < samples_.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples_[i], -1.0, 1.0) * 32767.0));
    return out;
}

double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

void Pad(Buffer& b, double at, double seconds, double midi, double amp) {
    const double hz = NoteHz(midi), release = 1.2;
    const auto from = Start(b, at), count = static_cast<std::ptrdiff_t>((seconds + release) * b.rate());
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / b.rate();
        // Capping the attack at half the note lets it reach full level before the release begins;
        // a 1 s note rises over 0.5 s.
        const double env = Adsr(t, std::min(0.8, seconds / 2), seconds, release);
        // The 1.004 ratio beats slowly against the fundamental, about 1.8 times a second at 440
        // Hz. The four levels sum to 1.87, so dividing by 1.9 keeps a note within `amp`.
        const double v = std::sin(kTau * hz * t) + 0.5 * std::sin(kTau * hz * 1.004 * t + 1.0) +
                         0.25 * std::sin(kTau * hz * 2.0 * t) + 0.12 * std::sin(kTau * hz * 2.996 * t);
        b.Add(from + i, amp * env * v / 1.9);
    }
}

void Pluck(Buffer& b, double at, double seconds, double midi, double amp) {
    const double hz = NoteHz(midi);
    const auto from = Start(b, at), count = static_cast<std::ptrdiff_t>((seconds + 0.6) * b.rate());
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / b.rate();
        // The decay runs from the onset, not from the note's end; `seconds` only marks where the
        // extra 0.6 s fade to zero starts.
        const double env =
            std::min(1.0, t / 0.004) * std::exp(-t * 3.2) * (t < seconds ? 1 : std::max(0.0, 1 - (t - seconds) / 0.6));
        const double v = std::sin(kTau * hz * t) + 0.45 * std::exp(-t * 6) * std::sin(kTau * 2 * hz * t) +
                         0.2 * std::exp(-t * 9) * std::sin(kTau * 3 * hz * t);
        b.Add(from + i, amp * env * v / 1.65);
    }
}

void Bell(Buffer& b, double at, double seconds, double midi, double amp) {
    const double hz = NoteHz(midi);
    struct Partial {
        double ratio, level, decay;
    };
    static const Partial partials[] = {{0.5, 0.35, 0.9}, {1.0, 1.0, 1.2},   {1.19, 0.5, 1.8}, {1.56, 0.4, 2.2},
                                       {2.0, 0.3, 2.6},  {2.74, 0.22, 3.4}, {3.76, 0.14, 4.5}};
    const auto from = Start(b, at), count = static_cast<std::ptrdiff_t>(seconds * b.rate());
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / b.rate();
        double v = 0;
        // Partials near or above half the sample rate are skipped, as they would alias: at 48000
        // Hz the limit is 21600, so a 6000 Hz note loses its 3.76 partial.
        for (const Partial& p : partials)
            if (hz * p.ratio < b.rate() * 0.45)
                v += p.level * std::exp(-t * p.decay) * std::sin(kTau * hz * p.ratio * t);
        // Unlike the other pitched voices, the bell fades inside `seconds` rather than ringing
        // past it.
        const double tail = t > seconds - 0.3 ? (seconds - t) / 0.3 : 1.0;
        b.Add(from + i, amp * std::min(1.0, t / 0.002) * tail * v / 2.6);
    }
}

void Bass(Buffer& b, double at, double seconds, double midi, double amp) {
    const double hz = NoteHz(midi);
    const auto from = Start(b, at), count = static_cast<std::ptrdiff_t>((seconds + 0.3) * b.rate());
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / b.rate();
        const double env = Adsr(t, 0.03, seconds, 0.3) * (0.7 + 0.3 * std::exp(-t * 2));
        b.Add(from + i, amp * env * (std::sin(kTau * hz * t) + 0.3 * std::sin(kTau * 2 * hz * t)) / 1.3);
    }
}

void Flute(Buffer& b, double at, double seconds, double midi, double amp) {
    const double hz = NoteHz(midi);
    // Seeding from pitch and start time varies the breath between notes yet repeats it on every
    // render.
    Noise breath(static_cast<std::uint32_t>(midi * 97 + at * 1000) + 1);
    Band band(b.rate(), hz * 0.8, hz * 1.3);
    const auto from = Start(b, at), count = static_cast<std::ptrdiff_t>((seconds + 0.25) * b.rate());
    double phase = 0;
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / b.rate();
        const double vib = 1 + 0.004 * std::sin(kTau * 5.2 * t) * std::min(1.0, t / 0.4);
        // Phase is accumulated because the frequency changes; multiplying the varying frequency by
        // t would make the pitch swing wider as the note goes on.
        phase += kTau * hz * vib / b.rate();
        const double env = Adsr(t, 0.08, seconds, 0.25);
        const double v = std::sin(phase) + 0.12 * std::sin(2 * phase) + 0.25 * band(breath.Next());
        b.Add(from + i, amp * env * v / 1.3);
    }
}

void ShapedNoise(Buffer& b, std::uint32_t seed, double at, double lowHz, double highHz,
                 const std::vector<EnvPoint>& envelope, double amp) {
    if (envelope.empty()) return;
    Noise noise(seed);
    Band band(b.rate(), lowHz, highHz);
    // The last point's time sets the length, so a non-zero final level ends abruptly.
    const auto from = Start(b, at), count = static_cast<std::ptrdiff_t>(envelope.back().t * b.rate());
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / b.rate();
        b.Add(from + i, amp * Envelope(envelope, t) * band(noise.Next()));
    }
}

void NoiseBed(Buffer& b, std::uint32_t seed, double lowHz, double highHz, double amp, double swellHz,
              double swellDepth) {
    // Uses the whole buffer as the loop, so call it once the buffer has its final loop length; a
    // later FoldLoop would move the seam.
    const std::size_t n = b.size(), fade = std::min<std::size_t>(n / 4, static_cast<std::size_t>(b.rate()));
    Noise noise(seed);
    Band band(b.rate(), lowHz, highHz);
    std::vector<double> bed(n + fade);
    for (double& s : bed) s = band(noise.Next());
    // The swell completes whole cycles over the loop, so it meets itself at the seam.
    const double cycles = std::max(1.0, std::round(swellHz * static_cast<double>(n) / b.rate()));
    for (std::size_t i = 0; i < n; ++i) {
        double v = bed[i];
        if (i < fade) {
            // Equal-power cross-fade from the bed's continuation past the end into its start.
            const double w = static_cast<double>(i) / static_cast<double>(fade);
            // At i = 0 this is exactly bed[n], the sample that follows bed[n - 1], so the wrap
            // from last to first is continuous.
            v = bed[i] * std::sin(w * kTau / 4) + bed[n + i] * std::cos(w * kTau / 4);
        }
        // Starts at full level and dips to 1 - swellDepth. A 0.1 Hz swell over 24 s is 2.4 cycles,
        // rounded to 2.
        const double swell =
            1 - swellDepth * 0.5 * (1 - std::cos(kTau * cycles * static_cast<double>(i) / static_cast<double>(n)));
        b[i] += amp * swell * v;
    }
}

}  // namespace audio

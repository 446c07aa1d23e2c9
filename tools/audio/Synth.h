#pragma once
// A small synthesiser for the demo's music and sound effects: mono sample buffers in doubles, a
// few voices (pad, pluck, bell, bass, noise), simple filters and a fixed-seed noise source. No
// clock and no unseeded randomness, so the same source always renders the same samples.

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x2545f491u) {}
    double Next();  // [-1, 1)

private:
    std::uint32_t state_;
};

// A sound being rendered: `rate` samples a second.
class Buffer {
public:
    Buffer(int rate, double seconds);

    [[nodiscard]] int rate() const { return rate_; }
    [[nodiscard]] std::size_t size() const { return samples_.size(); }
    [[nodiscard]] double seconds() const { return static_cast<double>(samples_.size()) / rate_; }
    double& operator[](std::size_t i) { return samples_[i]; }
    double operator[](std::size_t i) const { return samples_[i]; }
    // Adds into the sample at i when it is inside the buffer.
    void Add(std::ptrdiff_t i, double v);

    // Scales so the loudest sample reaches `peak`.
    void Normalise(double peak);
    // Folds everything past `loopSamples` back onto the start (note tails wrap round) and cuts the
    // buffer to that length, so the loop plays on without a seam.
    void FoldLoop(std::size_t loopSamples);
    // Fades the first and last `seconds` (one-shots start and stop without a click).
    void FadeEdges(double inSeconds, double outSeconds);
    [[nodiscard]] std::vector<std::int16_t> Pcm16() const;

private:
    int rate_;
    std::vector<double> samples_;
};

// Equal-temperament frequency of a MIDI note (69 = A 440 Hz).
[[nodiscard]] double NoteHz(double midi);

// Voices: each adds one note of `seconds` starting at `at` seconds, at amplitude `amp`.
void Pad(Buffer& b, double at, double seconds, double midi, double amp);    // soft, slow swell, detuned
void Pluck(Buffer& b, double at, double seconds, double midi, double amp);  // bright attack, decays
void Bell(Buffer& b, double at, double seconds, double midi, double amp);   // inharmonic partials, long ring
void Bass(Buffer& b, double at, double seconds, double midi, double amp);
void Flute(Buffer& b, double at, double seconds, double midi, double amp);  // breathy sine with vibrato

// Noise shaped by a one-pole low-pass (cutoff Hz) and an envelope given as (time, level) points,
// linearly interpolated; added from `at` for the envelope's length.
struct EnvPoint {
    double t, level;
};
void ShapedNoise(Buffer& b, std::uint32_t seed, double at, double lowHz, double highHz,
                 const std::vector<EnvPoint>& envelope, double amp);

// A continuous loopable noise bed over the whole buffer (rain, wind, the fire's roar): rendered
// longer and cross-faded into its own start so it has no seam. `swell` varies the level slowly.
void NoiseBed(Buffer& b, std::uint32_t seed, double lowHz, double highHz, double amp, double swellHz,
              double swellDepth);

}  // namespace audio

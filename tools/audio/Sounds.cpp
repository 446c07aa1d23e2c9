/*
 * Synthesises the demo's music loops, effects and movie tracks from note tables and seeded noise.
 * AllSounds ties each clip's path, format, rate and length to a function that adds layers of sound
 * to the buffer it receives. Music takes its timing and chords from a Song and renders through
 * Loop, which wraps ringing tails back to the start; MovieTrack uses the same layer helpers
 * without Loop. Since layers are summed, Normalise has to come last, after the final layer. The
 * seeds are constants, so a rerun gives the same sounds.
 */
#include "Sounds.h"

#include <cmath>

namespace audio {
namespace {

// A chord by its root (MIDI) and quality.
struct Chord {
    int root;
    bool minor;
};

// Returns root, third and fifth in that order, which callers index by position: {50, true} gives
// 50, 53, 57 and {46, false} gives 46, 50, 53.
std::vector<int> Triad(const Chord& c) { return {c.root, c.root + (c.minor ? 3 : 4), c.root + 7}; }

struct Song {
    double bpm;
    std::vector<Chord> bars;  // one chord a bar of four beats
    // This is also the clip's length in AllSounds, so adding a bar or changing the tempo changes
    // the file: 8 bars at 72 bpm last about 26.7 s.
    double seconds() const { return static_cast<double>(bars.size()) * 4 * 60 / bpm; }
    double beat() const { return 60 / bpm; }
};

// Renders notes into a buffer one loop long, with room for their tails, then folds the tails
// round to the start: the loop's end flows into its beginning.
template <typename F>
void Loop(Buffer& out, F notes) {
    // The extra 4 s are the room for notes still ringing at the loop's end; a longer tail would
    // need more.
    Buffer long_(out.rate(), out.seconds() + 4);
    notes(long_);
    long_.FoldLoop(out.size());
    // Adds instead of overwriting, so anything already in out is kept.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += long_[i];
}

// Holds each chord for its whole bar. Its three notes each get the full amp, so a chord is louder
// than amp suggests. The octave may be negative, as in EmberMusic.
void PadChords(Buffer& b, const Song& s, int octave, double amp) {
    for (std::size_t i = 0; i < s.bars.size(); ++i)
        for (int n : Triad(s.bars[i]))
            Pad(b, static_cast<double>(i) * 4 * s.beat(), 4 * s.beat(), n + 12 * octave, amp);
}

void Arpeggio(Buffer& b, const Song& s, int octave, double amp, int perBeat) {
    // Positions in the triad over eight steps. With perBeat at 2 the pattern fills one bar
    // exactly; other values stretch or cut it against the bar.
    static const int order[] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (std::size_t bar = 0; bar < s.bars.size(); ++bar) {
        const auto tones = Triad(s.bars[bar]);
        for (int k = 0; k < 4 * perBeat; ++k) {
            const double at = (static_cast<double>(bar) * 4 + static_cast<double>(k) / perBeat) * s.beat();
            // The last two of eight steps jump up an octave. For root 50, minor, octave 1 the run
            // is 62, 65, 69, 65, 62, 69, 77, 81.
            const int tone = tones[static_cast<std::size_t>(order[k % 8])] + 12 * octave + (k % 8 >= 6 ? 12 : 0);
            // Notes last one and a half steps, so neighbours overlap and the line sounds
            // connected; those on the beat are louder than those between.
            Pluck(b, at, s.beat() / perBeat * 1.5, tone, amp * (k % perBeat == 0 ? 1.0 : 0.7));
        }
    }
}

// Plays an octave below the chord's root: either one long note a bar, or four short ones with the
// fifth on the third beat. Both stop a little early, so repeated notes stay apart.
void BassLine(Buffer& b, const Song& s, double amp, bool onEveryBeat) {
    for (std::size_t bar = 0; bar < s.bars.size(); ++bar) {
        const int root = s.bars[bar].root - 12;
        if (onEveryBeat)
            for (int k = 0; k < 4; ++k)
                Bass(b, (static_cast<double>(bar) * 4 + k) * s.beat(), s.beat() * 0.8, root + (k == 2 ? 7 : 0), amp);
        else
            Bass(b, static_cast<double>(bar) * 4 * s.beat(), 4 * s.beat() * 0.95, root, amp);
    }
}

// A melody that walks the chord tones and the scale between them, from a fixed seed: mostly steps,
// a long note at the end of each phrase.
void Melody(Buffer& b, const Song& s, std::uint32_t seed, int octave, double amp, const std::vector<int>& scale,
            void (*voice)(Buffer&, double, double, double, double)) {
    Noise rng(seed);
    int degree = 7;  // index into the scale, repeated over octaves
    // Turns a scale index into a MIDI note, moving up an octave each time the scale runs out. The
    // division rounds down for negative indexes too: -1 in a seven-note scale is the last note one
    // octave lower. With Scale(kMinor, 50) and octave 5, degree 7 gives 2 + 12 * 6 = 74.
    const auto note = [&](int d) {
        const int n = static_cast<int>(scale.size());
        const int oct = (d >= 0 ? d / n : (d - n + 1) / n);
        return scale[static_cast<std::size_t>(d - oct * n)] + 12 * (oct + octave);
    };
    for (std::size_t bar = 0; bar < s.bars.size(); ++bar) {
        // Two bars make a phrase. The second has only two notes, and the last of them lasts three
        // beats to fill the bar.
        const bool phraseEnd = bar % 2 == 1;
        const int beats = phraseEnd ? 2 : 4;
        for (int k = 0; k < beats; ++k) {
            const double r = rng.Next();
            // Four equal bands of r give -2, -1, 1 or 2, so the line moves on every note unless
            // the clamp below holds it at an end.
            degree += r < -0.5 ? -2 : r < 0 ? -1 : r < 0.5 ? 1 : 2;
            // Keeps the tune within nine scale degrees, so it can't wander out of the voice's
            // register.
            degree = std::max(4, std::min(12, degree));
            const double at = (static_cast<double>(bar) * 4 + k) * s.beat();
            const double len = (phraseEnd && k == beats - 1 ? 3 : 1) * s.beat() * 0.95;
            voice(b, at, len, note(degree), amp);
        }
    }
}

// Semitones above the key note, ascending within one octave; Melody relies on that to carry on
// into the next octave.
const std::vector<int> kMinor{0, 2, 3, 5, 7, 8, 10}, kMajor{0, 2, 4, 5, 7, 9, 11}, kPentatonic{0, 2, 4, 7, 9};

// A scale rooted on the key's MIDI note (the octave is added by the melody).
std::vector<int> Scale(const std::vector<int>& steps, int key) {
    // Reduces the key to its place in the octave, so that the octave passed to Melody alone sets
    // the height: key 50 becomes 2, and kMinor turns into 2, 4, 5, 7, 9, 10, 12.
    std::vector<int> out;
    for (int s : steps) out.push_back(s + key % 12);
    return out;
}

// Steps through eight half beats a bar and rests on the fourth and eighth, with the accents on the
// first and fifth. Each hit is a noise slap plus a very short low note that gives the drum its
// body.
void HandDrum(Buffer& b, const Song& s, std::uint32_t seed) {
    for (std::size_t bar = 0; bar < s.bars.size(); ++bar)
        for (int k = 0; k < 8; ++k) {
            if (k == 3 || k == 7) continue;
            const double at = (static_cast<double>(bar) * 4 + k * 0.5) * s.beat();
            const double level = k % 4 == 0 ? 0.5 : 0.25;
            // Bar and step go into the seed, so each hit gets its own noise and the drum doesn't
            // sound like one repeated sample.
            ShapedNoise(b, seed + static_cast<std::uint32_t>(bar * 8 + static_cast<std::size_t>(k)), at, 80, 900,
                        {{0, 0}, {0.004, 1}, {0.12, 0.1}, {0.2, 0}}, level);
            Bass(b, at, 0.06, 45, level * 0.6);
        }
}

// The fire's crackle: short bright bursts at seeded times.
void Crackles(Buffer& b, std::uint32_t seed, int count, double amp) {
    Noise rng(seed);
    for (int i = 0; i < count; ++i) {
        // Maps the noise value from -1..1 to a time within the buffer. A burst can start right
        // before the end, so a caller that needs whole bursts has to leave room and fold, as Fire
        // does.
        const double at = (rng.Next() + 1) / 2 * b.seconds();
        // Between 40% and 100% of amp.
        const double level = amp * (0.4 + 0.6 * (rng.Next() + 1) / 2);
        ShapedNoise(b, seed + static_cast<std::uint32_t>(i) * 31, at, 1500, 7000,
                    {{0, 0}, {0.001, 1}, {0.015, 0.2}, {0.03, 0}}, level);
    }
}

// --- music ---------------------------------------------------------------------------------------

const Song kTitle{
    72, {{50, true}, {46, false}, {53, false}, {48, false}, {50, true}, {46, false}, {48, false}, {45, false}}};
// Five bars at 60 bpm last exactly 20 s. The first and last chord are the same, so the harmony
// doesn't jump at the loop's seam.
const Song kRain{60, {{45, true}, {41, false}, {48, false}, {43, false}, {45, true}}};
const Song kHearth{
    84, {{43, false}, {48, false}, {40, true}, {50, false}, {43, false}, {48, false}, {50, false}, {43, false}}};
const Song kFestival{
    112, {{41, false}, {46, false}, {48, false}, {41, false}, {50, true}, {46, false}, {48, false}, {41, false}}};
const Song kStorm{66, {{36, true}, {39, false}, {41, true}, {36, true}, {44, false}, {43, false}}};
const Song kDawn{70, {{50, false}, {45, false}, {47, true}, {43, false}, {50, false}, {45, false}}};
const Song kEmber{60, {{40, true}, {36, false}, {45, true}, {47, false}, {40, true}}};
const Song kMorning{
    96, {{48, false}, {43, false}, {45, true}, {41, false}, {48, false}, {43, false}, {41, false}, {43, false}}};
const Song kThanks{
    76, {{50, false}, {47, true}, {43, false}, {45, false}, {50, false}, {47, true}, {43, false}, {45, false}}};

void Title(Buffer& b) {
    Loop(b, [](Buffer& n) {
        PadChords(n, kTitle, 0, 0.22);
        Arpeggio(n, kTitle, 1, 0.16, 2);
        // A bell two octaves above the root on every second bar, which marks the start of each of
        // Melody's two-bar phrases.
        for (std::size_t bar = 0; bar < kTitle.bars.size(); bar += 2)
            Bell(n, static_cast<double>(bar) * 4 * kTitle.beat(), 4, kTitle.bars[bar].root + 24, 0.18);
        Melody(n, kTitle, 0x717E, 5, 0.2, Scale(kMinor, 50), Flute);
    });
    b.Normalise(0.7);
}

void RainMusic(Buffer& b) {
    Loop(b, [](Buffer& n) {
        PadChords(n, kRain, 0, 0.25);
        // Scatters 24 short drips over the loop. Their pitch moves in steps of 5 semitones from
        // 84: a value of 0.2 gives floor(2.4) = 2 and so 94.
        Noise drip(0xD819);
        for (int i = 0; i < 24; ++i)
            Pluck(n, (drip.Next() + 1) / 2 * kRain.seconds(), 0.1, 84 + 5 * std::floor((drip.Next() + 1) * 2), 0.05);
    });
    // Laid on the finished loop, whose length it has to match, and before Normalise so that it
    // counts towards the final level.
    NoiseBed(b, 0x7A1, 1200, 7000, 0.35, 0.1, 0.4);
    b.Normalise(0.6);
}

void Hearth(Buffer& b) {
    Loop(b, [](Buffer& n) {
        Arpeggio(n, kHearth, 0, 0.22, 2);
        BassLine(n, kHearth, 0.2, false);
        PadChords(n, kHearth, 0, 0.08);
        // The scale's key, 43, is also the root of the song's first and last chord; change both
        // together or the tune leaves the harmony.
        Melody(n, kHearth, 0x4EA7, 5, 0.14, Scale(kMajor, 43), Flute);
    });
    NoiseBed(b, 0xF1E, 60, 600, 0.06, 0.2, 0.5);
    Crackles(b, 0xC8AC, 40, 0.12);
    b.Normalise(0.7);
}

void Festival(Buffer& b) {
    Loop(b, [](Buffer& n) {
        Arpeggio(n, kFestival, 1, 0.14, 2);
        // The bass on every beat and the drum share the song's beat grid, which gives the dance
        // its pulse.
        BassLine(n, kFestival, 0.22, true);
        HandDrum(n, kFestival, 0xD2A);
        Melody(n, kFestival, 0xFE57, 5, 0.2, Scale(kPentatonic, 41), Flute);
        for (std::size_t bar = 0; bar < kFestival.bars.size(); ++bar)
            Bell(n, static_cast<double>(bar) * 4 * kFestival.beat(), 2.5, kFestival.bars[bar].root + 36, 0.08);
    });
    b.Normalise(0.7);
}

void Storm(Buffer& b) {
    Loop(b, [](Buffer& n) {
        PadChords(n, kStorm, 0, 0.2);
        BassLine(n, kStorm, 0.3, false);
        // Short bass notes on every half beat, at the same pitch as the long one from BassLine,
        // add a restless throb beneath it.
        for (std::size_t bar = 0; bar < kStorm.bars.size(); ++bar)
            for (int k = 0; k < 8; ++k)
                Bass(n, (static_cast<double>(bar) * 4 + k * 0.5) * kStorm.beat(), 0.12, kStorm.bars[bar].root - 12,
                     0.12);
        // A distant roll from 9 s to 12.5 s, well inside the loop of about 21.8 s, so it never
        // crosses the seam.
        ShapedNoise(n, 0x7B0, 9.0, 30, 300, {{0, 0}, {0.05, 1}, {0.6, 0.6}, {3.5, 0}}, 0.7);
    });
    NoiseBed(b, 0x5701, 200, 2500, 0.18, 0.15, 0.7);
    b.Normalise(0.75);
}

void DawnMusic(Buffer& b) {
    Loop(b, [](Buffer& n) {
        PadChords(n, kDawn, 0, 0.22);
        PadChords(n, kDawn, 1, 0.08);
        // Climbs the chord with bells on beats 0, 1.5 and 3, one triad tone each: the first bar
        // rings 74, 78, 81.
        for (std::size_t bar = 0; bar < kDawn.bars.size(); ++bar)
            for (int k = 0; k < 3; ++k)
                Bell(n, (static_cast<double>(bar) * 4 + k * 1.5) * kDawn.beat(), 3.5,
                     Triad(kDawn.bars[bar])[static_cast<std::size_t>(k)] + 24, 0.1);
        Melody(n, kDawn, 0xDA55, 5, 0.16, Scale(kMajor, 50), Flute);
    });
    b.Normalise(0.7);
}

void EmberMusic(Buffer& b) {
    Loop(b, [](Buffer& n) {
        // The pads sit an octave lower than in the other loops and the melody is in octave 4
        // instead of 5, which makes this the darkest of them.
        PadChords(n, kEmber, -1, 0.25);
        BassLine(n, kEmber, 0.18, false);
        Melody(n, kEmber, 0xE3BE, 4, 0.18, Scale(kMinor, 40), Flute);
    });
    NoiseBed(b, 0xE3B, 900, 5000, 0.12, 0.1, 0.5);
    Crackles(b, 0xE3C, 14, 0.06);
    b.Normalise(0.65);
}

void MorningMusic(Buffer& b) {
    Loop(b, [](Buffer& n) {
        Arpeggio(n, kMorning, 1, 0.16, 2);
        BassLine(n, kMorning, 0.18, false);
        PadChords(n, kMorning, 0, 0.1);
        Melody(n, kMorning, 0x3033, 5, 0.2, Scale(kMajor, 48), Flute);
        Noise bird(0xB12D);
        for (int i = 0; i < 10; ++i) {
            // Drawn once per call, so its three rising notes, 96, 98 and 100, stay together. They
            // start 0.09 s apart and last 0.06 s, leaving a short gap between chirps.
            const double at = (bird.Next() + 1) / 2 * kMorning.seconds();
            for (int k = 0; k < 3; ++k) Flute(n, at + k * 0.09, 0.06, 96 + 2 * k, 0.05);
        }
    });
    b.Normalise(0.7);
}

// Has eight bars like kTitle. Melody draws one random value per note, so equal seeds and bar
// counts give the same scale degrees in both pieces; changing the bars of one would make the tunes
// part where the shorter one ends.
void Thanks(Buffer& b) {
    Loop(b, [](Buffer& n) {
        PadChords(n, kThanks, 0, 0.2);
        Arpeggio(n, kThanks, 1, 0.12, 2);
        for (std::size_t bar = 0; bar < kThanks.bars.size(); bar += 2)
            Bell(n, static_cast<double>(bar) * 4 * kThanks.beat(), 4, kThanks.bars[bar].root + 24, 0.15);
        // The title's melody, in the major: the same seed, a brighter scale.
        Melody(n, kThanks, 0x717E, 5, 0.2, Scale(kMajor, 50), Flute);
    });
    b.Normalise(0.7);
}

// --- effects --------------------------------------------------------------------------------------

void Click(Buffer& b) {
    Pluck(b, 0, 0.02, 88, 0.6);
    ShapedNoise(b, 0xC11C, 0, 2000, 8000, {{0, 0}, {0.001, 1}, {0.01, 0.1}, {0.03, 0}}, 0.4);
    // No fade at the start, because it would blunt the attack that makes the click.
    b.FadeEdges(0, 0.08);
    b.Normalise(0.5);
}

// Three layers: a bright crack of 0.4 s, the long low rumble, and a second roll from 0.9 s. The
// rumble ends at 2.95 s and the roll at 2.8 s, so both fit the clip's 3 s; lengthen the clip if
// the envelopes grow.
void Thunder(Buffer& b) {
    ShapedNoise(b, 0x7001, 0, 400, 4000, {{0, 0}, {0.01, 1}, {0.15, 0.3}, {0.4, 0}}, 0.8);
    ShapedNoise(b, 0x7002, 0.05, 20, 260, {{0, 0}, {0.1, 1}, {0.5, 0.8}, {1.2, 0.9}, {2.9, 0}}, 1.6);
    ShapedNoise(b, 0x7003, 0.9, 30, 180, {{0, 0}, {0.2, 0.8}, {1.9, 0}}, 1.2);
    b.FadeEdges(0, 0.2);
    b.Normalise(0.9);
}

void Door(Buffer& b) {
    // A creak: a slowly sweeping rasp, then the latch and the thud of the door meeting its frame.
    Noise rasp(0xD00);
    // Summed sample by sample because the pitch keeps changing; multiplying the current hz by t
    // would bend the sweep.
    double phase = 0;
    // Writes 0.8 s directly into b, so the clip must be at least that long.
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.8 * b.rate()); ++i) {
        const double t = static_cast<double>(i) / b.rate();
        const double hz = 180 + 160 * t + 40 * std::sin(6.2831853 * 3 * t);
        phase += 6.2831853 * hz / b.rate();
        // Raising the positive half of the sine to the eighth power leaves narrow spikes: 0.5
        // drops to about 0.004. That gives the dry ticking of a hinge rather than a tone.
        const double pulse = std::pow(std::max(0.0, std::sin(phase)), 8.0);
        // Fades in over 0.1 s and falls to zero at 0.8 s, just before the latch at 0.82 s and the
        // thud at 0.85 s.
        b[i] += 0.5 * std::min(1.0, t / 0.1) * (1 - t / 0.8) * (pulse + 0.1 * rasp.Next());
    }
    ShapedNoise(b, 0xD01, 0.82, 2000, 6000, {{0, 0}, {0.001, 1}, {0.02, 0}}, 0.4);
    ShapedNoise(b, 0xD02, 0.85, 30, 300, {{0, 0}, {0.005, 1}, {0.15, 0.2}, {0.3, 0}}, 1.8);
    Bass(b, 0.85, 0.1, 33, 0.5);
    b.FadeEdges(0.005, 0.05);
    b.Normalise(0.8);
}

void BellSfx(Buffer& b) {
    Bell(b, 0, b.seconds(), 57, 0.9);
    // A tenth of a semitone above the exact octave, 69, so the two bells don't merge into one
    // steady tone.
    Bell(b, 0, b.seconds(), 69.1, 0.25);
    b.Normalise(0.8);
}

void Page(Buffer& b) {
    // The swell peaks at 0.18 s and dies out at 0.6 s, exactly the clip's length, so no fade is
    // needed; a short flick at 0.3 s follows the peak.
    ShapedNoise(b, 0x9A6E, 0, 1200, 9000, {{0, 0}, {0.05, 0.3}, {0.18, 1}, {0.3, 0.5}, {0.45, 0.15}, {0.6, 0}}, 0.8);
    ShapedNoise(b, 0x9A6F, 0.3, 300, 2000, {{0, 0}, {0.005, 1}, {0.06, 0}}, 0.5);
    b.Normalise(0.6);
}

void Steps(Buffer& b) {
    for (int i = 0; i < 4; ++i) {
        // Steps fall at 0.05, 0.43, 0.81 and 1.19 s. Each is a low thump and, 10 ms later, a
        // brighter scuff; the last ends at 1.4 s, inside the clip's 1.6 s.
        const double at = 0.05 + 0.38 * i;
        ShapedNoise(b, 0x57E0 + static_cast<std::uint32_t>(i), at, 40, 400,
                    {{0, 0}, {0.008, 1}, {0.08, 0.2}, {0.14, 0}}, 1.0);
        ShapedNoise(b, 0x57F0 + static_cast<std::uint32_t>(i), at + 0.01, 1500, 6000,
                    {{0, 0}, {0.01, 0.5}, {0.12, 0.1}, {0.2, 0}}, 0.35);
    }
    b.FadeEdges(0, 0.05);
    b.Normalise(0.7);
}

void Chime(Buffer& b) {
    const double notes[] = {84, 88, 91, 96};
    // Each later bell is shortened by its delay so that all end with the clip: the fourth starts
    // at 0.33 s and gets 1.17 of the 1.5 s.
    for (int i = 0; i < 4; ++i) Bell(b, 0.11 * i, b.seconds() - 0.11 * i, notes[i], 0.5);
    b.Normalise(0.6);
}

void Wind(Buffer& b) {
    NoiseBed(b, 0x3141, 150, 900, 1.0, 0.5, 0.8);
    NoiseBed(b, 0x3142, 600, 2400, 0.3, 1.0, 0.9);
    b.Normalise(0.6);
}

void Fire(Buffer& b) {
    NoiseBed(b, 0xF12E, 40, 500, 0.6, 1.0, 0.5);
    // Spare room for pops that start close to the end. Folding brings their tails round to the
    // start, so the clip repeats without cutting one off.
    Buffer pops(b.rate(), b.seconds() + 0.1);
    Crackles(pops, 0xF130, 26, 0.5);
    pops.FoldLoop(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) b[i] += pops[i];
    b.Normalise(0.7);
}

}  // namespace

// Reads song lengths from constants that are built at program start, so call it only once main is
// running, not from another file's static initialiser.
std::vector<Sound> AllSounds() {
    // Half of this rate, 11025 Hz, is the highest pitch it can carry, which leaves room for the
    // 7000 Hz top of the music's noise bands.
    constexpr int kMusicRate = 22050;
    return {
        {"Music/Title", Format::OggVorbis, kMusicRate, kTitle.seconds(), Title},
        {"Music/Rain", Format::OggVorbis, kMusicRate, kRain.seconds(), RainMusic},
        {"Music/Hearth", Format::OggVorbis, kMusicRate, kHearth.seconds(), Hearth},
        {"Music/Festival", Format::OggVorbis, kMusicRate, kFestival.seconds(), Festival},
        {"Music/Storm", Format::OggVorbis, kMusicRate, kStorm.seconds(), Storm},
        {"Music/Dawn", Format::OggVorbis, kMusicRate, kDawn.seconds(), DawnMusic},
        {"Music/Ember", Format::OggVorbis, kMusicRate, kEmber.seconds(), EmberMusic},
        {"Music/Morning", Format::OggVorbis, kMusicRate, kMorning.seconds(), MorningMusic},
        {"Music/Thanks", Format::OggVorbis, kMusicRate, kThanks.seconds(), Thanks},
        // The click keeps the 0.2 s its stand-in had, so headless runs wait exactly as before.
        {"Sfx/Click", Format::Wave, 22050, 0.2, Click},
        {"Sfx/Thunder", Format::Wave, 11025, 3.0, Thunder},
        {"Sfx/Door", Format::Wave, 16000, 1.2, Door},
        {"Sfx/Bell", Format::Wave, 16000, 3.0, BellSfx},
        {"Sfx/Page", Format::Wave, 16000, 0.6, Page},
        {"Sfx/Steps", Format::Wave, 16000, 1.6, Steps},
        {"Sfx/Chime", Format::Wave, 22050, 1.5, Chime},
        {"Sfx/Wind", Format::Wave, 11025, 3.0, Wind},
        {"Sfx/Fire", Format::Wave, 11025, 2.0, Fire},
    };
}

// Plays once, so no tails are folded. The notes aren't stretched to fit seconds: the four bars of
// ED last about 13.7 s and the two of FakeED 8 s, and a longer track has no new notes after that.
Buffer MovieTrack(const std::string& name, double seconds) {
    constexpr int kRate = 22050;
    Buffer b(kRate, seconds);
    if (name == "ED") {
        const Song s{70, {{50, false}, {45, false}, {47, true}, {43, false}}};
        PadChords(b, s, 0, 0.22);
        Arpeggio(b, s, 1, 0.12, 2);
        Melody(b, s, 0x717E, 5, 0.18, Scale(kMajor, 50), Flute);
    } else if (name == "FakeED") {
        // Uses the tempo, opening chords, seed and scale of EmberMusic, so its melody matches the
        // first two bars of that loop.
        const Song s{60, {{40, true}, {36, false}}};
        PadChords(b, s, -1, 0.25);
        Melody(b, s, 0xE3BE, 4, 0.18, Scale(kMinor, 40), Flute);
        NoiseBed(b, 0xFA4E, 900, 5000, 0.08, 0.2, 0.5);
    } else if (name == "VocalConcert_CN" || name == "VocalConcert_JA") {
        // A sung line over plucked chords; the two concerts differ in key and tune.
        const bool cn = name == "VocalConcert_CN";
        const Song s{cn ? 92.0 : 100.0, cn ? std::vector<Chord>{{45, false}, {50, false}, {52, false}, {45, false}}
                                           : std::vector<Chord>{{43, true}, {39, false}, {41, false}, {43, true}}};
        Arpeggio(b, s, 1, 0.14, 2);
        BassLine(b, s, 0.2, true);
        // Takes the key from the first chord, so changing the chords moves the tune with them.
        Melody(b, s, cn ? 0xC4C4u : 0x7A7Au, 5, 0.26, Scale(cn ? kPentatonic : kMinor, s.bars[0].root), Flute);
        HandDrum(b, s, cn ? 0xC5u : 0x7Bu);
    } else {
        // An empty buffer is the signal for an unknown name; callers check its size. Returning
        // here also keeps it away from the fade and Normalise below.
        return Buffer(kRate, 0);
    }
    // The longer fade at the end softens notes still ringing when the movie stops. It comes before
    // Normalise so that the level is set on what will be heard.
    b.FadeEdges(0.05, 0.6);
    b.Normalise(0.7);
    return b;
}

}  // namespace audio

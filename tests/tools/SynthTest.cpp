// The synthesiser's loop making and sample writing: what rings past a loop's end is heard at its
// start (the game's looping music has no gap), and loud samples clip instead of wrapping round.

#include <gtest/gtest.h>

#include <cmath>

#include "audio/Synth.h"

namespace {

double Rms(const audio::Buffer& b, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += b[i] * b[i];
    return std::sqrt(sum / static_cast<double>(count));
}

TEST(SynthTest, ANoteRingingPastTheLoopsEndIsHeardAtItsStart) {
    constexpr int kRate = 8000;
    audio::Buffer loop(kRate, 3.0);       // rendered with a second to spare
    audio::Pad(loop, 1.5, 0.5, 69, 0.5);  // sounds from 1.5 s, releases until 3.2 s
    const double beforeEnd = Rms(loop, static_cast<std::size_t>(1.9 * kRate), 800);
    loop.FoldLoop(2 * kRate);
    ASSERT_EQ(loop.size(), 2u * kRate);
    EXPECT_GT(Rms(loop, 0, 800), 0.3 * beforeEnd) << "the tail past 2 s wraps round to the start";
    EXPECT_LT(Rms(loop, static_cast<std::size_t>(1.1 * kRate), 800), 1e-9) << "the quiet before the note stays quiet";
}

TEST(SynthTest, SamplesAreClampedToSixteenBits) {
    audio::Buffer b(8000, 0.001);
    b[0] = 2.0;
    b[1] = -3.0;
    b[2] = 0.5;
    const auto pcm = b.Pcm16();
    EXPECT_EQ(pcm[0], 32767);
    EXPECT_EQ(pcm[1], -32767);
    EXPECT_EQ(pcm[2], 16384);
}

}  // namespace

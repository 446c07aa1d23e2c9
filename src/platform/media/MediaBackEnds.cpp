/*
 * Keeps one process-wide set of front-end callbacks and consults it on every request, so
 * installing a factory affects later requests only and leaves objects already handed out alone.
 */
#include "platform/media/MediaBackEnds.h"

#include "platform/media/HeadlessAudioOutput.h"
#include "platform/media/HeadlessMovieBackEnd.h"
#include "platform/ui/Texture2D.h"

namespace engine {

namespace {

struct Installed {
    MediaBackEnds::AudioFactory audio;
    MediaBackEnds::MovieFactory movie;
    MediaBackEnds::FrameCapture capture;
};

// Function-local, so the value is constructed on first use and a setter may run even during
// another file's static initialisation.
Installed& installed() {
    static Installed value;
    return value;
}

}  // namespace

void MediaBackEnds::SetAudioFactory(AudioFactory factory) { installed().audio = std::move(factory); }
void MediaBackEnds::SetMovieFactory(MovieFactory factory) { installed().movie = std::move(factory); }
void MediaBackEnds::SetFrameCapture(FrameCapture capture) { installed().capture = std::move(capture); }
void MediaBackEnds::Reset() { installed() = {}; }

std::unique_ptr<AudioOutput> MediaBackEnds::MakeAudioOutput() {
    if (installed().audio)
        if (auto output = installed().audio()) return output;
    return std::make_unique<HeadlessAudioOutput>();
}

std::unique_ptr<MovieBackEnd> MediaBackEnds::MakeMovieBackEnd() {
    if (installed().movie)
        if (auto backEnd = installed().movie()) return backEnd;
    return std::make_unique<HeadlessMovieBackEnd>();
}

std::shared_ptr<Texture2D> MediaBackEnds::CaptureFrame() {
    // Calling an empty std::function throws std::bad_function_call, so the capture is tested first
    // and its absence becomes null.
    return installed().capture ? installed().capture() : nullptr;
}

}  // namespace engine

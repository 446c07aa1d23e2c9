/*
 * Plays a movie file in game time, pulling packets only as they are needed. Start opens the file
 * into a State; after that each Update moves the position, lets Advance decode and scale the
 * pictures that are due, then lets FeedSound read ahead for the sound. Both read through
 * ReadPacket, which sorts packets between the picture queue and the sound, so either side may read
 * on the other's behalf. While there is no State, the headless fallback answers the calls instead.
 */
#include "frontend/desktop/MovieDecoder.h"

#include <deque>
#include <filesystem>

#include "frontend/desktop/LibAv.h"
#include "frontend/desktop/MovieFiles.h"
#include "frontend/desktop/MovieSound.h"
#include "platform/core/Log.h"
#include "platform/ui/RenderTexture.h"

namespace veyra::desktop {

// Owns the libav objects of one open movie. Start fills it as a local and moves it into state_
// only once everything has opened, so the destructor must cope with a half-filled one.
struct MovieDecoder::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0;
    double nextPts = -1;  // time of the decoded picture waiting to be shown; -1: none waiting
    bool pictureWaiting = false;
    bool ended = false;
    // Set when the file has no more packets, which can be well before `ended`: queued packets and
    // pictures held in the decoder are still to come.
    bool demuxEnded = false;
    std::shared_ptr<engine::RenderTexture> target;
    std::unique_ptr<MovieSound> sound;
    // Picture packets read while the sound needed its own ahead of them.
    std::deque<AVPacket*> pictures;

    ~State() {
        // The sound goes first, which halts its mixer channel before the rest is taken apart.
        sound.reset();
        for (AVPacket* p : pictures) Av().av_packet_free(&p);
        if (scaler) Av().sws_freeContext(scaler);
        if (frame) Av().av_frame_free(&frame);
        if (packet) Av().av_packet_free(&packet);
        if (codec) Av().avcodec_free_context(&codec);
        if (format) Av().avformat_close_input(&format);
    }
};

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Av().av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// MovieVolume turns an empty function into the default rule, so volume_ can be called without a
// check.
MovieDecoder::MovieDecoder(std::string contentPath, std::function<float()> volume)
    : contentPath_(std::move(contentPath)), volume_(MovieVolume(std::move(volume))) {}
// Defined here because State and MovieSound are incomplete types in the header.
MovieDecoder::~MovieDecoder() = default;

void MovieDecoder::Close() { state_.reset(); }

std::shared_ptr<engine::Texture> MovieDecoder::Start(const engine::MovieDescription& movie) {
    namespace fs = std::filesystem;
    // Ends the previous movie and its sound, and leaves state_ null, so each early return below
    // hands the later calls to the fallback.
    Close();
    movie_ = movie;
    position_ = 0;
    shown_ = 0;
    playing_ = false;
    // Movie names are resource paths the movie player has already checked; the file must still lie
    // inside the movies folder.
    const fs::path file = FindMovieVideo(contentPath_, movie, {".mp4", ".webm", ".mkv", ".mpg", ".ogv", ".mov"});
    if (file.empty()) return fallback_.Start(movie);
    // Checked before the first use of Av() in this method.
    if (const auto libav = LibAv::Get(); !libav) {
        engine::Log::Error("Movie: '" + file.string() + "' cannot be played without libav (" + libav.message() +
                           "); showing a stand-in picture");
        return fallback_.Start(movie);
    }

    auto state = std::make_unique<State>();
    // Returning through this destroys the local state, which frees whatever had been opened by
    // then.
    const auto fail = [&](const std::string& why) {
        engine::Log::Error("Movie: '" + file.string() + "' cannot be played: " + why + "; showing a stand-in picture");
        return fallback_.Start(movie);
    };
    if (int e = Av().avformat_open_input(&state->format, file.c_str(), nullptr, nullptr); e < 0)
        return fail(AvError(e));
    if (int e = Av().avformat_find_stream_info(state->format, nullptr); e < 0) return fail(AvError(e));
    const AVCodec* decoder = nullptr;
    state->stream = Av().av_find_best_stream(state->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (state->stream < 0 || !decoder) return fail("no video stream");
    AVStream* stream = state->format->streams[state->stream];
    state->codec = Av().avcodec_alloc_context3(decoder);
    if (!state->codec) return fail("out of memory");
    if (int e = Av().avcodec_parameters_to_context(state->codec, stream->codecpar); e < 0) return fail(AvError(e));
    state->codec->thread_count = 1;  // the game's one thread decodes; a frame of a small movie is cheap
    if (int e = Av().avcodec_open2(state->codec, decoder, nullptr); e < 0) return fail(AvError(e));
    // Seconds per timestamp tick: with a time base of 1/12800, a timestamp of 6400 is 0.5 s.
    state->timeBase = av_q2d(stream->time_base);
    state->packet = Av().av_packet_alloc();
    state->frame = Av().av_frame_alloc();
    state->target = std::make_shared<engine::RenderTexture>(movie.width, movie.height);
    if (!state->packet || !state->frame || state->target->width() == 0) return fail("no picture to decode into");
    state->target->name = movie.name;
    // Opaque black, so the texture has defined contents even if no picture gets decoded.
    std::fill(state->target->pixels().begin(), state->target->pixels().end(), engine::Color32{0, 0, 0, 255});
    state->sound = MovieSound::Open(state->format, movie.name);
    // Advance and FeedSound work on state_, so it has to be in place before they run.
    state_ = std::move(state);
    playing_ = true;
    Advance();  // the first picture is there as soon as the movie starts
    FeedSound();
    return state_ ? std::shared_ptr<engine::Texture>(state_->target) : fallback_.Start(movie);
}

// True means a packet was read, not that it was useful: those of other streams are dropped.
// Callers therefore loop until they have what they wanted.
bool MovieDecoder::ReadPacket() {
    State& s = *state_;
    if (s.demuxEnded) return false;
    if (Av().av_read_frame(s.format, s.packet) < 0) {
        s.demuxEnded = true;
        // Drains the sound decoder; demuxEnded keeps this from happening twice.
        if (s.sound) s.sound->Feed(nullptr);
        return false;
    }
    if (s.packet->stream_index == s.stream && !s.ended) {
        // s.packet is reused for each read, so the queue keeps a clone with its own reference to
        // the data. Once `ended` is set, nothing would take pictures off the queue, so none are
        // added.
        if (AVPacket* copy = Av().av_packet_clone(s.packet)) s.pictures.push_back(copy);
    } else if (s.sound && s.packet->stream_index == s.sound->stream()) {
        s.sound->Feed(s.packet);
    }
    Av().av_packet_unref(s.packet);
    return true;
}

void MovieDecoder::FeedSound() {
    if (!state_ || !state_->sound) return;
    // Picture packets met on the way are queued, not lost; Advance takes them from there.
    while (state_->sound->Hungry(position_) && ReadPacket()) {}
    state_->sound->Sync(position_, volume_());
}

// Each turn of the loop does one of three things: deal with the waiting picture, receive a new
// one, or send the decoder a packet. With pictures at 0, 0.04 and 0.08 s and the position at 0.05,
// the one at 0.04 ends up in the texture and the one at 0.08 stays in s.frame for a later call.
bool MovieDecoder::Advance() {
    State& s = *state_;
    // Pictures whose time has come replace each other; the last of them is shown.
    bool wrote = false;
    while (!s.ended) {
        if (s.pictureWaiting) {
            // The first picture is shown whatever its time, so a file whose timestamps start late
            // does not begin black.
            if (s.nextPts > position_ + 1e-6 && shown_ > 0) break;
            // Show it: scale into the texture, bottom row first (the target keeps row 0 at the bottom).
            AVFrame* f = s.frame;
            // Reuses the scaler while size and format stay the same, and replaces it if they
            // change within the stream.
            s.scaler = Av().sws_getCachedContext(s.scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format),
                                                 s.target->width(), s.target->height(), AV_PIX_FMT_RGBA, SWS_BILINEAR,
                                                 nullptr, nullptr, nullptr);
            if (s.scaler) {
                const int stride = s.target->width() * 4;
                auto* base = reinterpret_cast<std::uint8_t*>(s.target->pixels().data());
                // Starts at the last row and steps back: for a 2×4 target the stride is 8 bytes,
                // so writing begins at byte 24 and moves by -8.
                std::uint8_t* dst[4] = {base + static_cast<std::ptrdiff_t>(stride) * (s.target->height() - 1), nullptr,
                                        nullptr, nullptr};
                const int dstStride[4] = {-stride, 0, 0, 0};
                Av().sws_scale(s.scaler, f->data, f->linesize, 0, f->height, dst, dstStride);
                wrote = true;
                ++shown_;
            }
            s.pictureWaiting = false;
            Av().av_frame_unref(f);
            continue;
        }
        const int received = Av().avcodec_receive_frame(s.codec, s.frame);
        if (received == 0) {
            const std::int64_t pts =
                s.frame->best_effort_timestamp != AV_NOPTS_VALUE ? s.frame->best_effort_timestamp : s.frame->pts;
            // A picture without a timestamp counts as due now.
            s.nextPts = pts == AV_NOPTS_VALUE ? position_ : static_cast<double>(pts) * s.timeBase;
            s.pictureWaiting = true;
            continue;
        }
        if (received == AVERROR_EOF) {
            s.ended = true;
            break;
        }
        // The decoder wants more: feed it the next packet of the video stream.
        while (s.pictures.empty() && ReadPacket()) {}
        if (s.pictures.empty()) {
            // A null packet puts the decoder in draining mode: it gives out the pictures it still
            // holds, then AVERROR_EOF, which ends the loop.
            Av().avcodec_send_packet(s.codec, nullptr);  // drain what it holds
            continue;
        }
        AVPacket* next = s.pictures.front();
        s.pictures.pop_front();
        Av().avcodec_send_packet(s.codec, next);
        Av().av_packet_free(&next);
    }
    // Once per call, however many pictures were scaled over each other.
    if (wrote) s.target->MarkFrameWritten();
    return !s.ended;
}

void MovieDecoder::Update(double seconds) {
    if (!state_) {
        fallback_.Update(seconds);
        return;
    }
    if (!playing_) return;
    position_ = std::min(movie_.seconds, position_ + seconds);
    Advance();
    // The description's length decides the end, as it does headless: a short file holds its last
    // picture, a long one is cut.
    if (position_ + 1e-9 >= movie_.seconds) {
        // The tolerance above absorbs rounding: ten steps of 0.1 add up to slightly less than 1.
        // Setting the position here makes the end exact.
        position_ = movie_.seconds;
        playing_ = false;
        if (state_->sound) state_->sound->Stop();
        return;
    }
    FeedSound();
}

// Keeps state_, so the texture and position stay readable until the next Start.
void MovieDecoder::Stop() {
    if (!state_) {
        fallback_.Stop();
        return;
    }
    playing_ = false;
    if (state_->sound) state_->sound->Stop();
}

const MovieSound* MovieDecoder::sound() const { return state_ ? state_->sound.get() : nullptr; }

bool MovieDecoder::IsPlaying() const { return state_ ? playing_ : fallback_.IsPlaying(); }
double MovieDecoder::position() const { return state_ ? position_ : fallback_.position(); }

}  // namespace veyra::desktop

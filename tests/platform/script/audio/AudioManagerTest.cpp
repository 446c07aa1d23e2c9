#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "platform/media/HeadlessAudioOutput.h"
#include "platform/script/audio/AudioManager.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// What a WAVE header says; the defaults are a mono 16-bit PCM file at 8 kHz.
struct WaveHeader {
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint32_t byteRate = 16000;
    std::uint16_t bits = 16;
};

// A file of `seconds` at the header's true rate (8 kHz, 2 bytes a frame), whatever else it says.
std::string Wave(double seconds, const WaveHeader& header = {}) {
    // Wave(0.5) holds 0.5 * 8000 * 2 = 8000 bytes of samples. The header is left out of this on
    // purpose, so a test can make the two disagree.
    const auto dataSize = static_cast<std::uint32_t>(seconds * 8000 * 2);
    std::string out;
    // Writes the lowest byte first on any machine, as RIFF requires: 8000, or 0x1F40, becomes 40
    // 1F 00 00.
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
    };
    auto u16 = [&out](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFFu));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    // The size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk and 8 for the
    // head of the data chunk make 36, then the samples.
    u32(36 + dataSize);
    out += "WAVEfmt ";
    u32(16);
    u16(header.format);
    u16(header.channels);
    u32(header.rate);
    u32(header.byteRate);
    // The bytes of a frame stay at 2 whatever channels and bits say.
    u16(2);
    u16(header.bits);
    out += "data";
    u32(dataSize);
    // Silence. The samples begin at byte 44, which the tests that cut a file short count on.
    out.append(dataSize, '\0');
    return out;
}

class AudioManagerTest : public testing::WorldFixture {
protected:
    AudioManagerTest() {
        Write("audio/Music/Theme.json", R"({"seconds": 10})");
        Write("audio/Music/Rain.json", R"({"seconds": 8})");
        Write("audio/Sfx/Click.wav", Wave(0.5));
        Write("audio/Voice/Line1.json", R"({"seconds": 1})");
        // Lasts 2 s where the source clip lasts 1 s, so the length of a playing voice tells which
        // copy was chosen.
        Write("audio/Localization/ja/Voice/Line1.json", R"({"seconds": 2})");
        audio = Make(R"({"audio": {"voiceLocales": ["zh-CN", "ja", "es"]}})");
    }
    ~AudioManagerTest() override {
        // A test may already have destroyed this manager, so the call can be the second one on it.
        // Managers that tests make for themselves are destroyed by those tests.
        if (audio) audio->DestroyService();
    }

    void Write(const std::string& relative, const std::string& bytes) {
        const fs::path file = dataPath() / "content" / relative;
        fs::create_directories(file.parent_path());
        // Binary mode keeps the sample and header bytes from being changed as line ends.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // The given text stands for game.json, so each test can choose its own audio settings. The
    // returned manager is already initialised, and the caller has to destroy it.
    std::unique_ptr<AudioManager> Make(const std::string& gameJson) {
        EngineConfiguration config;
        config.contentPath = (dataPath() / "content").string();
        config.json = nlohmann::json::parse(gameJson);
        auto service = std::make_unique<AudioManager>(world(), config);
        service->InitializeServiceAsync({}).Forget();
        return service;
    }
    // The cast is unchecked and holds only as long as the manager is given a headless output.
    HeadlessAudioOutput& out() { return static_cast<HeadlessAudioOutput&>(audio->output()); }
    // Null when no such sound is playing. Tests look the sound up anew after each step instead of
    // keeping the pointer, since the list of playing sounds changes as time passes.
    const PlayingSound* Heard(AudioChannel channel, const std::string& path) { return out().Find(channel, path); }

    std::unique_ptr<AudioManager> audio;
};

TEST_F(AudioManagerTest, VolumesAreClamped) {
    // NaN needs its own case: it compares false with every number, so an ordinary clamp would pass
    // it through. Here it has to become 0.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& [given, kept] : cases) {
        audio->SetBgmVolume(given);
        audio->SetSfxVolume(given);
        audio->SetVoiceVolume(given);
        audio->SetMasterVolume(given);
        audio->SetAuthorVolume("Kai", given);
        EXPECT_EQ(audio->BgmVolume(), kept) << given;
        EXPECT_EQ(audio->SfxVolume(), kept) << given;
        EXPECT_EQ(audio->VoiceVolume(), kept) << given;
        EXPECT_EQ(audio->MasterVolume(), kept) << given;
        EXPECT_EQ(audio->GetAuthorVolume("Kai"), kept) << given;
    }
}

TEST_F(AudioManagerTest, SettingsRoundTripThroughTheSettingsState) {
    audio->SetBgmVolume(0.3f);
    audio->SetSfxVolume(0.4f);
    audio->SetVoiceVolume(0.5f);
    audio->SetMasterVolume(0.9f);
    audio->SetMute(true);
    audio->SetAuthorVolume("Kai", 0.6f);
    ASSERT_TRUE(audio->SetVoiceLocale("ja"));
    StateMap saved;
    audio->SaveSettingsState(saved);
    // Through the text a settings file holds.
    const auto reread = StateMap::FromJson(StateMap::Json::parse(saved.ToJson().dump()));
    ASSERT_TRUE(reread);

    auto fresh = Make(R"({"audio": {"voiceLocales": ["zh-CN", "ja", "es"]}})");
    // -1 means that no volume is stored for this author, which differs from a stored 0 that
    // silences the voice.
    EXPECT_EQ(fresh->GetAuthorVolume("Kai"), -1.0f) << "nothing stored yet";
    EXPECT_EQ(fresh->VoiceLocale(), "zh-CN") << "the first configured locale by default";
    fresh->LoadSettingsState(*reread);
    EXPECT_FLOAT_EQ(fresh->BgmVolume(), 0.3f);
    EXPECT_FLOAT_EQ(fresh->SfxVolume(), 0.4f);
    EXPECT_FLOAT_EQ(fresh->VoiceVolume(), 0.5f);
    EXPECT_FLOAT_EQ(fresh->MasterVolume(), 0.9f);
    EXPECT_TRUE(fresh->Mute());
    EXPECT_FLOAT_EQ(fresh->GetAuthorVolume("Kai"), 0.6f);
    EXPECT_EQ(fresh->GetAuthorVolume("Mira"), -1.0f);
    EXPECT_EQ(fresh->VoiceLocale(), "ja");

    // Loading a state without a record puts the defaults back; the values loaded just before must
    // not linger.
    fresh->LoadSettingsState(StateMap{});
    EXPECT_EQ(fresh->BgmVolume(), 1.0f) << "no record: the defaults";
    EXPECT_FALSE(fresh->Mute());
    EXPECT_EQ(fresh->GetAuthorVolume("Kai"), -1.0f);
    EXPECT_EQ(fresh->VoiceLocale(), "zh-CN");
    fresh->DestroyService();
}

TEST_F(AudioManagerTest, DamagedSettingsKeepTheDefaultsAndSayWhy) {
    // Neither the default 1 nor the saved 0.7, so the checks below show that the load replaced it.
    audio->SetSfxVolume(0.2f);
    StateMap damaged;
    // Set as raw JSON under the manager's own key, because its setters would not produce such
    // values. The volume is text, mute is a number, the locale is not a configured one, and one of
    // the two author volumes is text.
    damaged.SetRaw(StateMap::DefaultKey<AudioManager>(),
                   StateMap::Json::parse(R"({"bgmVolume": "loud", "sfxVolume": 0.7, "mute": 1, "voiceLocale": "xx",
                                             "authorVolumes": {"Kai": "half", "Mira": 0.25}})"));
    audio->LoadSettingsState(damaged);
    EXPECT_EQ(audio->BgmVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->SfxVolume(), 0.7f) << "the good members still load";
    EXPECT_FALSE(audio->Mute());
    EXPECT_EQ(audio->VoiceLocale(), "zh-CN");
    EXPECT_EQ(audio->GetAuthorVolume("Kai"), -1.0f);
    EXPECT_FLOAT_EQ(audio->GetAuthorVolume("Mira"), 0.25f);
    EXPECT_TRUE(log().Contains("saved bgmVolume is not a number"));
    EXPECT_TRUE(log().Contains("saved voice locale \"xx\" is not configured"));

    StateMap notAnObject;
    notAnObject.SetRaw(StateMap::DefaultKey<AudioManager>(), StateMap::Json::array());
    audio->LoadSettingsState(notAnObject);
    // A record that is no object gives the default 1, not the 0.7 kept from the load before.
    EXPECT_EQ(audio->SfxVolume(), 1.0f);
}

TEST_F(AudioManagerTest, VoiceLocalesComeFromTheConfigurationAndUnknownOnesAreRefused) {
    EXPECT_EQ(audio->VoiceLocales(), (std::vector<std::string>{"zh-CN", "ja", "es"}));
    EXPECT_FALSE(audio->SetVoiceLocale("fr"));
    EXPECT_EQ(audio->VoiceLocale(), "zh-CN");
    EXPECT_TRUE(log().Contains("voice locale 'fr' is not configured"));

    // The message counts list entries from 0, so /1 is the number 3. That entry is dropped and the
    // rest of the list is used, which makes "ja" the first and so the default locale.
    auto bad = Make(R"({"audio": {"voiceLocales": ["ja", 3], "bgmVolume": "full"}})");
    EXPECT_TRUE(log().Contains("game.json: /audio/voiceLocales/1 must be a non-empty string"));
    EXPECT_TRUE(log().Contains("game.json: /audio/bgmVolume must be a number"));
    EXPECT_EQ(bad->VoiceLocales(), (std::vector<std::string>{"ja"}));
    EXPECT_EQ(bad->VoiceLocale(), "ja");
    bad->DestroyService();
}

TEST_F(AudioManagerTest, MusicFadesInAndOutOverItsFadeTime) {
    audio->SetBgmVolume(0.5f);
    // The full volume is the track's 0.8 times the channel's 0.5, which is 0.4; half a second into
    // the one-second fade it is about 0.2.
    auto play = audio->PlayBgmAsync("Music/Theme", 0.8f, 1.0f);
    ASSERT_NE(Heard(AudioChannel::Bgm, "Music/Theme"), nullptr);
    // The output is started at volume 0 and raised from there, so the log shows 0.00 and not the
    // volume asked for.
    EXPECT_TRUE(log().ContainsExact("Audio: play BGM 'Music/Theme' at volume 0.00 (loop)"));
    EXPECT_EQ(audio->PlayedBgm(), std::vector<std::string>{"Music/Theme"});
    StepSeconds(0.5);
    EXPECT_FALSE(play.IsCompleted());
    // Compared with some room, since a fade advances by whole frames; its end is compared more
    // closely below.
    EXPECT_NEAR(Heard(AudioChannel::Bgm, "Music/Theme")->volume, 0.4f * 0.5f, 0.01f);
    StepSeconds(0.5);
    EXPECT_TRUE(play.IsSucceeded());
    EXPECT_FLOAT_EQ(Heard(AudioChannel::Bgm, "Music/Theme")->volume, 0.8f * 0.5f);

    // Two seconds down from 0.4 leave about 0.2 after the first. The track leaves the manager's
    // list at once but stays in the output until the fade is over.
    auto stop = audio->StopBgmAsync("Music/Theme", 2.0f);
    EXPECT_TRUE(audio->PlayedBgm().empty()) << "on its way out";
    StepSeconds(1.0);
    EXPECT_FALSE(stop.IsCompleted());
    ASSERT_NE(Heard(AudioChannel::Bgm, "Music/Theme"), nullptr) << "still heard while fading";
    EXPECT_NEAR(Heard(AudioChannel::Bgm, "Music/Theme")->volume, 0.2f, 0.01f);
    StepSeconds(1.0);
    EXPECT_TRUE(stop.IsSucceeded());
    EXPECT_EQ(Heard(AudioChannel::Bgm, "Music/Theme"), nullptr);
    EXPECT_TRUE(log().ContainsExact("Audio: stop BGM 'Music/Theme'"));
}

TEST_F(AudioManagerTest, StopAllWithoutFadeIsImmediateAndPlayTakesBackAFadingStop) {
    audio->PlayBgmAsync("Music/Theme").Forget();
    audio->PlayBgmAsync("Music/Rain").Forget();
    EXPECT_EQ(audio->PlayedBgm(), (std::vector<std::string>{"Music/Theme", "Music/Rain"}));
    audio->StopBgmAsync("Music/Rain", 1.0f).Forget();
    StepSeconds(0.5);
    // Asked for halfway through its one-second fade-out, so the track must turn round and rise
    // instead of ending.
    audio->PlayBgmAsync("Music/Rain", 1.0f, 0.5f).Forget();
    // Goes past the moment the earlier stop would have ended, so a stop that was still in force
    // would have silenced the track by now.
    StepSeconds(1.0);
    EXPECT_EQ(audio->PlayedBgm(), (std::vector<std::string>{"Music/Theme", "Music/Rain"}));
    EXPECT_EQ(log().Count("Audio: play BGM 'Music/Rain'"), 1u) << "not started twice";
    EXPECT_FLOAT_EQ(Heard(AudioChannel::Bgm, "Music/Rain")->volume, 1.0f);

    auto stop = audio->StopAllBgmAsync(0);
    EXPECT_TRUE(stop.IsSucceeded()) << "a fade time of 0 completes at once";
    EXPECT_TRUE(out().playing().empty());
}

TEST_F(AudioManagerTest, SoundEffectsPlayTheirLengthAndStopOnRequest) {
    audio->PlaySfxAsync("Sfx/Click").Forget();
    audio->PlaySfxAsync("Sfx/Click").Forget();
    EXPECT_EQ(audio->PlayedSfx().size(), 2u) << "copies overlap";
    // 0.4 s of a clip of 0.5 s; the step after this one reaches its end.
    StepSeconds(0.4);
    EXPECT_TRUE(audio->IsSfxPlaying("Sfx/Click"));
    StepSeconds(0.1);
    EXPECT_FALSE(audio->IsSfxPlaying("Sfx/Click")) << "the WAV header says 0.5 s";
    EXPECT_TRUE(out().playing().empty());

    // The arguments after the path are the volume, the fade time and the loop flag.
    audio->PlaySfxAsync("Sfx/Click", 1, 0, true).Forget();
    // Four times the length of the clip, so only a loop can still be playing.
    StepSeconds(2);
    EXPECT_TRUE(audio->IsSfxPlaying("Sfx/Click")) << "a loop plays on";
    audio->StopSfx("Sfx/Click");
    EXPECT_FALSE(audio->IsSfxPlaying("Sfx/Click"));
    EXPECT_TRUE(log().ContainsExact("Audio: stop SFX 'Sfx/Click'"));
}

TEST_F(AudioManagerTest, VoicesFollowTheVoiceLocaleAndTheAuthorVolume) {
    audio->SetVoiceVolume(0.5f);
    audio->SetAuthorVolume("Kai", 0.5f);
    // The clip's 1, the voice channel's 0.5 and Kai's 0.5 multiply to the 0.25 expected below.
    audio->PlayVoiceAsync("Voice/Line1", 1, "Kai").Forget();
    ASSERT_NE(Heard(AudioChannel::Voice, "Voice/Line1"), nullptr);
    EXPECT_FLOAT_EQ(Heard(AudioChannel::Voice, "Voice/Line1")->volume, 0.25f);
    EXPECT_EQ(Heard(AudioChannel::Voice, "Voice/Line1")->length, 1.0) << "the source clip";

    ASSERT_TRUE(audio->SetVoiceLocale("ja"));
    // The clip is looked up by the current voice locale when it is played. Mira has no stored
    // volume, and that must count as 1 here: the -1 the getter returns for her is not a factor.
    audio->PlayVoiceAsync("Voice/Line1", 1, "Mira").Forget();
    EXPECT_EQ(out().playing().size(), 1u) << "one voice at a time";
    EXPECT_EQ(Heard(AudioChannel::Voice, "Voice/Line1")->length, 2.0) << "the Japanese copy";
    EXPECT_FLOAT_EQ(Heard(AudioChannel::Voice, "Voice/Line1")->volume, 0.5f) << "Mira has no author volume";
    EXPECT_TRUE(audio->IsVoicePlaying());
    // The length of the Japanese copy; the source clip would have ended after 1 s.
    StepSeconds(2.0);
    EXPECT_FALSE(audio->IsVoicePlaying());

    audio->PlayVoiceAsync("Voice/Line1").Forget();
    audio->StopVoice();
    EXPECT_EQ(audio->PlayedVoice(), "");
}

TEST_F(AudioManagerTest, MuteSilencesWhatPlaysAndUnmuteRestoresIt) {
    audio->PlayBgmAsync("Music/Theme", 0.6f).Forget();
    audio->SetMute(true);
    // The sound stays in the output at volume 0, so unmuting only has to restore the volume and
    // not start the track again.
    EXPECT_EQ(Heard(AudioChannel::Bgm, "Music/Theme")->volume, 0.0f);
    audio->SetMute(false);
    EXPECT_FLOAT_EQ(Heard(AudioChannel::Bgm, "Music/Theme")->volume, 0.6f);
}

TEST_F(AudioManagerTest, ADamagedClipIsNamedWithItsReasonAndAWaitForItEndsAtOnce) {
    // A header that lies about its byte rate used to hold a waited-for sound for 14 hours.
    Write("audio/Sfx/Lying.wav", Wave(0.5, {.byteRate = 1}));
    Write("audio/Sfx/Broken.wav", Wave(0.5, {.channels = 0}));
    audio->PlaySfxAsync("Sfx/Lying").Forget();
    ASSERT_TRUE(audio->IsSfxPlaying("Sfx/Lying"));
    // By its header's one byte a second, the 8000 bytes of Lying.wav would last 8000 s. The 0.5 s
    // come from its 2-byte frames at 8 kHz.
    StepSeconds(0.5);
    EXPECT_FALSE(audio->IsSfxPlaying("Sfx/Lying")) << "the 0.5 s the file holds";
    // A clip that cannot be played completes its task at once, so a script waiting for it is not
    // held up.
    auto broken = audio->PlaySfxAsync("Sfx/Broken");
    EXPECT_TRUE(broken.IsSucceeded());
    EXPECT_TRUE(log().Contains("Audio: cannot play SFX 'Sfx/Broken': ")) << ::testing::PrintToString(log().Messages());
    EXPECT_TRUE(log().Contains("Sfx/Broken.wav is damaged: its header says 0 channels"));
    EXPECT_FALSE(audio->IsSfxPlaying("Sfx/Broken"));
}

TEST_F(AudioManagerTest, AMissingClipIsLoggedAndTheCallStillCompletes) {
    // The fade of 1 s is not waited for when there is no clip to fade.
    auto bgm = audio->PlayBgmAsync("Music/Nowhere", 1, 1);
    auto sfx = audio->PlaySfxAsync("../../etc/passwd");
    auto voice = audio->PlayVoiceAsync("Voice/Nowhere");
    EXPECT_TRUE(bgm.IsSucceeded());
    EXPECT_TRUE(sfx.IsSucceeded());
    EXPECT_TRUE(voice.IsSucceeded());
    EXPECT_TRUE(log().Contains("Audio: cannot play BGM 'Music/Nowhere': resource 'Music/Nowhere' not found"));
    // The path refused by the resource loader brings the loader's own reason into the log.
    EXPECT_TRUE(log().Contains("leaves the content folder"));
    EXPECT_TRUE(out().playing().empty());
    auto modify = audio->ModifyBgmAsync("Music/Nowhere", 0.5f);
    EXPECT_TRUE(modify.IsSucceeded());
    EXPECT_TRUE(log().Contains("cannot change BGM 'Music/Nowhere': it is not playing"));
}

TEST_F(AudioManagerTest, ResetAndDestroyStopEverySound) {
    audio->PlayBgmAsync("Music/Theme").Forget();
    // A loop would not end by itself, so its absence below is the work of the reset.
    audio->PlaySfxAsync("Sfx/Click", 1, 0, true).Forget();
    audio->ResetService();
    EXPECT_TRUE(out().playing().empty());
    EXPECT_TRUE(audio->PlayedBgm().empty());

    // A fade of five seconds is far from over when the manager is destroyed, which leaves a task
    // waiting in the middle of it.
    auto fade = audio->PlayBgmAsync("Music/Theme", 1, 5);
    audio->DestroyService();
    // One frame lets the waiting task see that its sound is gone and finish.
    Step();
    EXPECT_TRUE(fade.IsSucceeded()) << "a waiter is released, not left hanging";
    EXPECT_EQ(world().Find("/AudioManager"), nullptr);
}

TEST_F(AudioManagerTest, AFadeOutByMarkSparesMusicAskedForAfterIt) {
    audio->PlayBgmAsync("Music/Theme").Forget();
    // Taken between two requests: Theme was asked for before it and Rain after it, so stopping up
    // to the mark reaches only Theme.
    const auto mark = audio->BgmRequestMark();
    audio->PlayBgmAsync("Music/Rain").Forget();
    auto stop = audio->StopBgmRequestedUpToAsync(mark, 0);
    EXPECT_TRUE(stop.IsSucceeded());
    EXPECT_EQ(audio->PlayedBgm(), std::vector<std::string>{"Music/Rain"}) << "started after the mark";

    // Asking again for a track that plays moves it past the mark too.
    const auto second = audio->BgmRequestMark();
    audio->PlayBgmAsync("Music/Rain", 0.5f).Forget();
    audio->StopBgmRequestedUpToAsync(second, 0).Forget();
    EXPECT_EQ(audio->PlayedBgm(), std::vector<std::string>{"Music/Rain"});
    // A fresh mark covers each request made so far, including the repeated one for Rain.
    audio->StopBgmRequestedUpToAsync(audio->BgmRequestMark(), 0).Forget();
    EXPECT_TRUE(audio->PlayedBgm().empty());
}

TEST_F(AudioManagerTest, AGameStateHoldsTheMusicAndALoadPlaysItAgain) {
    audio->PlayBgmAsync("Music/Theme", 0.7f, 2.0f).Forget();  // still fading in: saved at 0.7
    audio->PlayBgmAsync("Music/Rain", 0.3f, 0, false).Forget();
    audio->PlaySfxAsync("Sfx/Click").Forget();
    // A quarter of Theme's two-second fade has passed, so it is heard well below 0.7 when the
    // state is saved. The state has to hold the volume it is heading for.
    StepSeconds(0.5);
    StateMap saved;
    audio->SaveGameState(saved);
    // Saved and read back as text, so that whatever JSON cannot carry would be lost here and not
    // in a real save.
    const auto reread = StateMap::FromJson(StateMap::Json::parse(saved.ToJson().dump()));
    ASSERT_TRUE(reread);

    audio->ResetService();
    // Not in the saved state, so the load has to stop it.
    Write("audio/Music/Other.json", R"({"seconds": 10})");
    audio->PlayBgmAsync("Music/Other").Forget();
    auto load = audio->LoadGameStateAsync(*reread);
    Step();
    EXPECT_TRUE(load.IsSucceeded());
    EXPECT_EQ(audio->PlayedBgm(), (std::vector<std::string>{"Music/Theme", "Music/Rain"}))
        << "what plays besides is stopped";
    ASSERT_NE(Heard(AudioChannel::Bgm, "Music/Theme"), nullptr);
    // Reached after a single frame: a load starts the music at its full volume and does not repeat
    // the fade.
    EXPECT_FLOAT_EQ(Heard(AudioChannel::Bgm, "Music/Theme")->volume, 0.7f);
    EXPECT_TRUE(Heard(AudioChannel::Bgm, "Music/Theme")->loop);
    EXPECT_FLOAT_EQ(Heard(AudioChannel::Bgm, "Music/Rain")->volume, 0.3f);
    EXPECT_FALSE(Heard(AudioChannel::Bgm, "Music/Rain")->loop);
    EXPECT_TRUE(audio->PlayedSfx().empty()) << "a sound effect is not part of the state";

    // A save from before the music was recorded, and a damaged record, leave the music alone.
    for (const char* record : {"", R"({"music": 3})"}) {
        StateMap old;
        // The first case leaves the map without a record; the second has one whose music is a
        // number where a list belongs.
        if (*record) old.SetRaw(StateMap::DefaultKey<AudioManager>(), StateMap::Json::parse(record));
        audio->LoadGameStateAsync(old).Forget();
        EXPECT_EQ(audio->PlayedBgm(), (std::vector<std::string>{"Music/Theme", "Music/Rain"})) << record;
    }
    EXPECT_TRUE(log().Contains("the saved game's music is not a list of tracks"));
}

// An Ogg page: header, one segment per packet (each under 255 bytes), the packets.
std::string OggPage(std::uint64_t granule, std::uint32_t serial, const std::vector<std::string>& packets) {
    std::string page = "OggS";
    page += '\0';
    page += '\0';
    // Position and serial number are written lowest byte first, the position in 8 bytes and the
    // serial in 4.
    for (int i = 0; i < 8; ++i) page += static_cast<char>(granule >> (8 * i) & 0xff);
    for (int i = 0; i < 4; ++i) page += static_cast<char>(serial >> (8 * i) & 0xff);
    page += std::string(8, '\0');  // sequence number and checksum (not read)
    // The number of segments equals the number of packets only because each packet fits in one
    // segment. A length byte of 255 would mean that the packet goes on in the next segment.
    page += static_cast<char>(packets.size());
    // All the lengths come first and the packets follow, so the two loops cannot be joined.
    for (const auto& p : packets) page += static_cast<char>(p.size());
    for (const auto& p : packets) page += p;
    return page;
}

// A Vorbis identification header for `rate` samples a second, mono.
std::string VorbisIdentification(std::uint32_t rate) {
    // The hex escape ends at the 'v', which is no hex digit, so the type byte 1 is followed by the
    // whole word.
    std::string packet = "\x01vorbis";
    packet += std::string(4, '\0');  // version
    packet += '\x01';                // channels
    for (int i = 0; i < 4; ++i) packet += static_cast<char>(rate >> (8 * i) & 0xff);
    // Bit rates, block sizes and the framing byte, left at zero; with the 16 bytes before them
    // they make a packet of 30.
    packet += std::string(14, '\0');
    return packet;
}

// The length read, or none when the format does not say or the file is damaged.
std::optional<double> Seconds(std::string_view extension, const std::string& data) {
    // Turns a failed read and a length that is not given into the same empty answer. Tests that
    // care for the reason call ReadClipLength themselves.
    return ReadClipLength(extension, std::vector<std::uint8_t>(data.begin(), data.end())).value_or(std::nullopt);
}

TEST(ClipLengthTest, ReadsOggVorbisLengthsFromTheLastPage) {
    // A stream with serial number 7 at 22050 samples a second; the pages added below need the same
    // number to belong to it.
    const std::string head = OggPage(0, 7, {VorbisIdentification(22050)});
    const std::string audio = std::string(40, 'x');
    // The position on a page is a running total, so the last page alone decides: 55125 / 22050 =
    // 2.5 s.
    EXPECT_DOUBLE_EQ(*Seconds(".ogg", head + OggPage(22050, 7, {audio}) + OggPage(55125, 7, {audio})), 2.5);
    // A position with all its bits set is the Ogg mark for a page on which no packet ends, so the
    // page before it counts: 44100 / 22050 = 2 s.
    EXPECT_DOUBLE_EQ(*Seconds(".ogg", head + OggPage(44100, 7, {audio}) + OggPage(~0ull, 7, {audio})), 2.0)
        << "a last page on which no packet ends gives no count";
    // Serial 8 is another stream; taken by mistake, its 999999 samples would give about 45 s.
    EXPECT_DOUBLE_EQ(*Seconds(".ogg", head + OggPage(44100, 7, {audio}) + OggPage(999999, 8, {audio})), 2.0)
        << "another stream's pages are not this one's";
    EXPECT_DOUBLE_EQ(*Seconds(".ogg", head), 0.0) << "headers only: no samples";
    // The first page is 28 bytes of page header and a packet of 30, so a cut at 40 falls within
    // the packet. A rate of 0 would leave nothing to divide by.
    const std::string unreadable[] = {
        head.substr(0, 40),                                                                // cut in its header
        OggPage(0, 7, {"\x01opus" + std::string(20, '\0')}) + OggPage(48000, 7, {audio}),  // not Vorbis
        OggPage(0, 7, {VorbisIdentification(0)}) + OggPage(48000, 7, {audio}),             // no rate
    };
    for (const auto& data : unreadable) EXPECT_FALSE(Seconds(".ogg", data)) << data.size() << " bytes";
}

TEST(ClipLengthTest, ReadsWaveHeadersAndStandIns) {
    EXPECT_DOUBLE_EQ(*Seconds(".wav", Wave(1.5)), 1.5);
    EXPECT_DOUBLE_EQ(*Seconds(".json", R"({"seconds": 3})"), 3.0);
    const std::pair<const char*, std::string> unreadable[] = {
        {".wav", "RIFF"}, {".wav", Wave(1).substr(0, 30)}, {".json", "{"}, {".json", R"({"seconds": -1})"},
        {".ogg", "OggS"},
    };
    for (const auto& [extension, data] : unreadable) EXPECT_FALSE(Seconds(extension, data)) << extension;
    // 44 bytes of header and 8000 of the 16000 sample bytes it announces, so half of the second
    // remains.
    EXPECT_DOUBLE_EQ(*Seconds(".wav", Wave(1).substr(0, 44 + 8000)), 0.5) << "a cut file plays what it has";
}

TEST(ClipLengthTest, ALengthComesFromTheSamplesThereNotFromWhatTheHeaderClaims) {
    const auto bytes = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    // The byte rate of a PCM file is what its frames and rate make, whatever the header says.
    for (const std::uint32_t byteRate : {1u, 0u, 16000u, 999999u})
        EXPECT_DOUBLE_EQ(*Seconds(".wav", Wave(1, {.byteRate = byteRate})), 1.0) << byteRate;
    // 16000 bytes at 2 channels of 2 bytes and 8000 frames a second last 0.5 s. The header's own
    // frame size still says 2, so the length must come from channels and bits.
    EXPECT_DOUBLE_EQ(*Seconds(".wav", Wave(1, {.channels = 2})), 0.5) << "stereo: 4 bytes a frame";
    // Format 2 is not plain PCM, so its frames cannot be counted from the bits of a sample. The
    // header's byte rate is used instead: 16000 / 4000 = 4 s.
    EXPECT_DOUBLE_EQ(*Seconds(".wav", Wave(1, {.format = 2, .byteRate = 4000})), 4.0)
        << "a compressed format's plausible byte rate is taken";

    // The reason is the whole message and not a part of it, since the comparison below is exact.
    struct Case {
        std::string extension;
        std::string data;
        std::string reason;
    };
    // The format chunk's body lies in bytes 20 to 35 of the file. A cut at 30 therefore falls
    // inside it, and a cut at 36 leaves it whole but drops the data chunk that should follow.
    for (const Case& c : {
             Case{".wav", Wave(1, {.rate = 1}), "its header says 1 samples a second"},
             Case{".wav", Wave(1, {.channels = 0}), "its header says 0 channels"},
             Case{".wav", Wave(1, {.bits = 0}), "its header says 0 bits a sample"},
             Case{".wav", Wave(1, {.format = 2, .byteRate = 1}),
                  "its header says 1 bytes a second for 8000 samples a second"},
             Case{".wav", Wave(1).substr(0, 30), "its format chunk is cut short"},
             Case{".wav", Wave(1).substr(0, 36), "it has no data chunk"},
             Case{".wav", "RIFF", "it is not a RIFF/WAVE file"},
             Case{".ogg", "OggS", "it is not an Ogg file"},
             Case{".json", "{", "it is not valid JSON"},
             Case{".json", R"({"seconds": "long"})", "it has no number \"seconds\""},
             Case{".json", R"({"seconds": 50000})", "it says it lasts 50000 s, more than the 7200 s a clip may last"},
         }) {
        const auto read = ReadClipLength(c.extension, bytes(c.data));
        ASSERT_FALSE(read) << c.reason;
        EXPECT_EQ(read.message(), c.reason);
    }
    // A read has three outcomes: a failure with its reason, a success with a length, and, as here,
    // a success without one.
    const auto mp3 = ReadClipLength(".mp3", bytes("ID3"));
    ASSERT_TRUE(mp3) << "a format whose length is not read is not damage";
    EXPECT_EQ(*mp3, std::nullopt);
}

}  // namespace
}  // namespace engine

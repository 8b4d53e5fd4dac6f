#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace md {

MD_REGISTER_COMPONENT(AudioSource)

namespace {

constexpr int kChannels = 48;
constexpr int kLoopFadeInMs = 12;
constexpr int kFadeOutMs = 25;

struct State {
    bool open = false;
    bool triedOpen = false;
    bool ownsSubsystem = false;
    float master = 1;
    float groups[2] = {1, 1};  // by Audio::Group
    std::map<std::string, Mix_Chunk*, std::less<>> clips;
    std::set<std::string, std::less<>> missing;
    // Who last started each channel, so that a source never stops a sound it no longer owns.
    std::vector<unsigned long long> owner = std::vector<unsigned long long>(kChannels, 0);
    unsigned long long nextTicket = 1;
    // The clip each channel was last started with, and when each clip last started.
    std::vector<std::string> channelClip = std::vector<std::string>(kChannels);
    // The volume each channel was started or last set with, before its group's.
    std::vector<float> channelVolume = std::vector<float>(kChannels, 1.0f);
    std::map<std::string, double, std::less<>> lastStart;
    std::function<void(std::string_view, float)> listener;
};

State& state() {
    static State s;
    return s;
}

std::string clipFile(std::string_view clip) {
    std::string name(clip);
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".wav") != 0) name += ".wav";
    return Assets::root() + "/sounds/" + name;
}

// Sound clips are short effects; a bigger file is a mistake, not a sound.
constexpr std::size_t kMaxClipBytes = 32u << 20;

Mix_Chunk* chunk(std::string_view clip) {
    State& s = state();
    if (!s.open || clip.empty()) return nullptr;
    auto it = s.clips.find(clip);
    if (it != s.clips.end()) return it->second;
    const std::string path = clipFile(clip);
    // Read through our own reader, which never waits on a FIFO and bounds the size; the mixer
    // decodes the whole clip from memory.
    Mix_Chunk* c = nullptr;
    if (auto bytes = files::read(path, kMaxClipBytes)) {
        if (SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())))
            c = Mix_LoadWAV_RW(rw, 1);
    }
    if (!c && s.missing.insert(std::string(clip)).second)
        Log::warning("sound \"" + std::string(clip) + "\": cannot load " +
                     Assets::displayName(path));
    s.clips.emplace(std::string(clip), c);
    return c;
}

int toMixVolume(float v) {
    if (!std::isfinite(v)) v = 0;
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

float groupScale(std::string_view clip) {
    return state().groups[static_cast<int>(Audio::groupOf(clip))];
}

void setChannelVolume(int ch, std::string_view clip, float volume) {
    state().channelVolume[static_cast<std::size_t>(ch)] = volume;
    Mix_Volume(ch, toMixVolume(volume * groupScale(clip)));
}

// Starts a clip on a free channel, unless the busy rules hold it back; -1 when nothing plays.
int start(std::string_view clip, Mix_Chunk* c, bool loop, float volume, float gap) {
    State& s = state();
    const double now = Time::unscaledTime();
    if (!loop) {
        auto last = s.lastStart.find(clip);
        // A clock that went back (a new engine session) lets the clip play again.
        if (last != s.lastStart.end() && now >= last->second && now - last->second < gap) return -1;
        int voices = 0;
        for (int ch = 0; ch < kChannels; ++ch)
            if (s.channelClip[static_cast<std::size_t>(ch)] == clip && Mix_Playing(ch)) ++voices;
        if (voices >= Audio::kVoicesPerClip) return -1;
    }
    const int ch = loop ? Mix_FadeInChannel(-1, c, -1, kLoopFadeInMs) : Mix_PlayChannel(-1, c, 0);
    if (ch < 0 || ch >= kChannels) {
        if (ch >= 0) Mix_HaltChannel(ch);
        return -1;
    }
    setChannelVolume(ch, clip, volume);
    s.channelClip[static_cast<std::size_t>(ch)] = std::string(clip);
    if (!loop) s.lastStart[std::string(clip)] = now;
    if (s.listener) s.listener(clip, volume);
    return ch;
}

}  // namespace

namespace Audio {

bool open(bool headless) {
    State& s = state();
    if (s.open) return true;
    s.triedOpen = true;
    if (headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (!headless) Log::info("no sound device; the game plays silently");
            return false;
        }
        s.ownsSubsystem = true;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (!headless) Log::info("no sound device; the game plays silently");
        if (s.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.ownsSubsystem = false;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_MasterVolume(toMixVolume(s.master));
    s.open = true;
    return true;
}

void close() {
    State& s = state();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    for (auto& [name, c] : s.clips)
        if (c) Mix_FreeChunk(c);
    s.clips.clear();
    s.missing.clear();
    s.lastStart.clear();
    std::fill(s.owner.begin(), s.owner.end(), 0);
    std::fill(s.channelClip.begin(), s.channelClip.end(), std::string());
    Mix_CloseAudio();
    if (s.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.ownsSubsystem = false;
    s.open = false;
}

bool available() {
    return state().open;
}

void setMasterVolume(float v) {
    if (!std::isfinite(v)) return;
    State& s = state();
    s.master = std::clamp(v, 0.0f, 1.0f);
    if (s.open) Mix_MasterVolume(toMixVolume(s.master));
}

float masterVolume() {
    return state().master;
}

Group groupOf(std::string_view clip) {
    return clip.substr(0, 5) == "music" ? Group::Music : Group::Effects;
}

void setGroupVolume(Group group, float v) {
    if (!std::isfinite(v)) return;
    State& s = state();
    s.groups[static_cast<int>(group)] = std::clamp(v, 0.0f, 1.0f);
    if (!s.open) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        const std::string& clip = s.channelClip[static_cast<std::size_t>(ch)];
        if (!clip.empty() && groupOf(clip) == group)
            Mix_Volume(ch, toMixVolume(s.channelVolume[static_cast<std::size_t>(ch)] *
                                       s.groups[static_cast<int>(group)]));
    }
}

float groupVolume(Group group) {
    return state().groups[static_cast<int>(group)];
}

void setPlayListener(std::function<void(std::string_view clip, float volume)> listener) {
    state().listener = std::move(listener);
}

int playOneShot(std::string_view clip, float volume) {
    Mix_Chunk* c = chunk(clip);
    if (!c) return -1;
    const int ch = start(clip, c, false, volume, static_cast<float>(kRepeatGap));
    if (ch >= 0) state().owner[static_cast<std::size_t>(ch)] = 0;
    return ch;
}

void stopAll() {
    if (state().open) Mix_HaltChannel(-1);
}

}  // namespace Audio

// ---------------------------------------------------------------------------------------------

void AudioSource::Play() {
    Stop();
    looping_ = loop;
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
    const int ch = start(clip, c, loop, volume, repeatGap);
    if (ch < 0) return;
    State& s = state();
    ticket_ = s.nextTicket++;
    s.owner[static_cast<std::size_t>(ch)] = ticket_;
    channel_ = ch;
}

void AudioSource::Stop() {
    looping_ = false;
    State& s = state();
    if (channel_ >= 0 && s.open && s.owner[static_cast<std::size_t>(channel_)] == ticket_ &&
        ticket_ != 0) {
        // A short fade rather than a cut, which would click.
        if (Mix_FadeOutChannel(channel_, kFadeOutMs) == 0) Mix_HaltChannel(channel_);
        s.owner[static_cast<std::size_t>(channel_)] = 0;
    }
    channel_ = -1;
    ticket_ = 0;
}

bool AudioSource::isPlaying() const {
    if (looping_) return true;
    const State& s = state();
    return channel_ >= 0 && s.open && s.owner[static_cast<std::size_t>(channel_)] == ticket_ &&
           Mix_Playing(channel_);
}

void AudioSource::setVolume(float v) {
    volume = v;
    const State& s = state();
    if (channel_ >= 0 && s.open && s.owner[static_cast<std::size_t>(channel_)] == ticket_)
        setChannelVolume(channel_, clip, volume);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace md

#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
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
    // Looping sources whose clip is still being decoded: they start when it is ready.
    std::vector<Ref<AudioSource>> waiting;
};

State& state() {
    static State s;
    return s;
}

// Clips decoded on a thread of their own, so that a scene's sounds are ready before they are
// first played and no frame pays for the decoding (the music alone takes tens of milliseconds).
// The worker only reads files and decodes; the clip table, the log and every channel stay with
// the main thread, which collects the results.
struct Decoder {
    std::mutex m;
    std::condition_variable work;  // the worker waits for names here
    std::condition_variable done;  // the main thread waits for a clip here
    std::deque<std::string> queue;
    std::set<std::string, std::less<>> pending;  // queued or being decoded
    std::vector<std::pair<std::string, Mix_Chunk*>> ready;
    std::function<void(std::string_view)> beforeDecode;
    bool stop = false;
    std::thread thread;
};

Decoder& decoder() {
    static Decoder d;
    return d;
}

std::string clipFile(std::string_view clip) {
    std::string name(clip);
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".wav") != 0) name += ".wav";
    return Assets::root() + "/sounds/" + name;
}

// Sound clips are short effects; a bigger file is a mistake, not a sound.
constexpr std::size_t kMaxClipBytes = 32u << 20;

// Read through our own reader, which never waits on a FIFO and bounds the size; the mixer
// decodes the whole clip from memory into the device's format. Safe on the decoder's thread:
// it reads the opened format and touches nothing else of the mixer.
Mix_Chunk* decode(const std::string& path) {
    Mix_Chunk* c = nullptr;
    if (auto bytes = files::read(path, kMaxClipBytes)) {
        if (SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())))
            c = Mix_LoadWAV_RW(rw, 1);
    }
    return c;
}

void decoderLoop() {
    Decoder& d = decoder();
    std::unique_lock lock(d.m);
    for (;;) {
        d.work.wait(lock, [&] { return d.stop || !d.queue.empty(); });
        if (d.stop) return;
        std::string clip = std::move(d.queue.front());
        d.queue.pop_front();
        auto hook = d.beforeDecode;
        lock.unlock();
        if (hook) hook(clip);
        Mix_Chunk* c = decode(clipFile(clip));
        lock.lock();
        d.ready.emplace_back(std::move(clip), c);
        d.done.notify_all();
    }
}

// Ends the worker; a decode under way finishes first. Whatever was decoded and not collected is
// freed.
void stopDecoder() {
    Decoder& d = decoder();
    {
        std::lock_guard lock(d.m);
        if (!d.thread.joinable()) return;
        d.stop = true;
        d.queue.clear();
    }
    d.work.notify_all();
    d.thread.join();
    std::lock_guard lock(d.m);
    for (auto& [name, c] : d.ready)
        if (c) Mix_FreeChunk(c);
    d.ready.clear();
    d.pending.clear();
    d.stop = false;
}

// Moves what the worker finished into the clip table (main thread only). Call with d.m held.
void collectLocked() {
    State& s = state();
    Decoder& d = decoder();
    for (auto& [name, c] : d.ready) {
        d.pending.erase(name);
        if (!c && s.missing.insert(name).second)
            Log::warning("sound \"" + name + "\": cannot load " +
                         Assets::displayName(clipFile(name)));
        if (!s.clips.emplace(name, c).second && c) Mix_FreeChunk(c);
    }
    d.ready.clear();
}

bool decoding(std::string_view clip) {
    Decoder& d = decoder();
    std::lock_guard lock(d.m);
    collectLocked();
    return d.pending.count(clip) > 0;
}

void queueDecode(std::string_view clip) {
    State& s = state();
    if (!s.open || clip.empty() || s.clips.count(clip)) return;
    Decoder& d = decoder();
    {
        std::lock_guard lock(d.m);
        if (!d.pending.insert(std::string(clip)).second) return;
        d.queue.emplace_back(clip);
        if (!d.thread.joinable()) d.thread = std::thread(decoderLoop);
    }
    d.work.notify_one();
}

Mix_Chunk* chunk(std::string_view clip) {
    State& s = state();
    if (!s.open || clip.empty()) return nullptr;
    auto it = s.clips.find(clip);
    if (it != s.clips.end()) return it->second;
    {
        // On its way from the worker: a one-shot has to sound now, so it waits for it.
        Decoder& d = decoder();
        std::unique_lock lock(d.m);
        collectLocked();
        if (d.pending.count(clip)) {
            d.done.wait(lock, [&] {
                collectLocked();
                return !d.pending.count(clip);
            });
        }
        it = s.clips.find(clip);
        if (it != s.clips.end()) return it->second;
    }
    const std::string path = clipFile(clip);
    Mix_Chunk* c = decode(path);
    if (!c && s.missing.insert(std::string(clip)).second)
        Log::warning("sound \"" + std::string(clip) + "\": cannot load " +
                     Assets::displayName(path));
    s.clips.emplace(std::string(clip), c);
    return c;
}

// Starts the looping sources whose clip has arrived.
void startWaitingLoops() {
    State& s = state();
    if (s.waiting.empty()) return;
    std::vector<Ref<AudioSource>> waiting;
    waiting.swap(s.waiting);
    for (const Ref<AudioSource>& r : waiting) {
        AudioSource* a = r.get();
        if (!a) continue;
        if (decoding(a->clip))
            s.waiting.push_back(r);
        else
            a->Play();
    }
}

void forgetWaiting(const AudioSource* a) {
    auto& w = state().waiting;
    w.erase(std::remove_if(w.begin(), w.end(),
                           [a](const Ref<AudioSource>& r) { return !r || r.get() == a; }),
            w.end());
}

// Every clip that the objects of a tree can play, inactive ones included.
void clipsOfTree(const GameObject* root, std::set<std::string, std::less<>>& out) {
    for (const auto& c : root->components())
        if (const auto* a = dynamic_cast<const AudioSource*>(c.get()); a && !a->clip.empty())
            out.insert(a->clip);
    for (const Transform* child : root->transform().children())
        clipsOfTree(child->gameObject(), out);
}

// Queues the decoding of a new scene's clips (its objects', and those of every template read so
// far, which is what the scene's objects spawn) before anything in it is awake: its music and
// the sounds of its first fight are decoded off the frame.
class ClipLoader final : public EngineSystem {
  public:
    static ClipLoader& get() {
        static ClipLoader loader;
        return loader;
    }
    void sceneBuilt(const std::vector<GameObject*>& roots) override {
        if (!state().open) return;
        std::set<std::string, std::less<>> clips;
        // A scene entered again brings the same clips, and they are kept for the session.
        if (scannedScenes_.insert(Engine::get().activeSceneName()).second)
            for (const GameObject* r : roots) clipsOfTree(r, clips);
        // Templates stay for the session, so each is looked through once.
        Resources::forEachLoaded([&](GameObject* t) {
            if (scannedTemplates_.insert(t).second) clipsOfTree(t, clips);
        });
        for (const std::string& clip : clips) queueDecode(clip);
    }
    void endOfFrame() override { startWaitingLoops(); }
    void reset() override {
        scannedTemplates_.clear();
        scannedScenes_.clear();
    }

  private:
    std::set<const GameObject*> scannedTemplates_;
    std::set<std::string> scannedScenes_;
};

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
    Engine::get().addSystem(&ClipLoader::get());
    return true;
}

void close() {
    State& s = state();
    if (!s.open) return;
    Engine::get().removeSystem(&ClipLoader::get());
    ClipLoader::get().reset();
    stopDecoder();
    s.waiting.clear();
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

void preload(std::string_view clip) {
    queueDecode(clip);
}

bool clipReady(std::string_view clip) {
    if (decoding(clip)) return false;
    return state().clips.count(clip) > 0;
}

void waitForClips() {
    Decoder& d = decoder();
    {
        std::unique_lock lock(d.m);
        d.done.wait(lock, [&] {
            collectLocked();
            return d.pending.empty();
        });
    }
    startWaitingLoops();
}

void setBeforeDecodeHook(std::function<void(std::string_view clip)> hook) {
    Decoder& d = decoder();
    std::lock_guard lock(d.m);
    d.beforeDecode = std::move(hook);
}

}  // namespace Audio

// ---------------------------------------------------------------------------------------------

void AudioSource::Play() {
    Stop();
    looping_ = loop;
    // A loop (the music) whose clip is still decoding starts when it is ready, a frame or a few
    // later, rather than making this frame wait.
    if (loop && state().open && decoding(clip)) {
        state().waiting.emplace_back(this);
        return;
    }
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
    if (!s.waiting.empty()) forgetWaiting(this);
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

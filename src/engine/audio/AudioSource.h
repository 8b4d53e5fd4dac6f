#pragma once
// A sound on an object: it plays its clip when the object becomes active (playOnAwake), and a
// looping sound plays exactly while its object is active and the component enabled. Stopping,
// disabling or destroying it silences it. A one-shot whose clip started less than `repeatGap`
// seconds ago (from any source) stays silent: hits that come on every physics step sound a few
// times a second, not fifty.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

namespace md {

class AudioSource : public Component {
    MD_COMPONENT(AudioSource, Component)
    AudioSource() = default;
    // A copy starts silent and plays by its own rules.
    AudioSource(const AudioSource& o)
        : Component(o),
          clip(o.clip),
          volume(o.volume),
          loop(o.loop),
          playOnAwake(o.playOnAwake),
          repeatGap(o.repeatGap) {}

    std::string clip;  // a file of assets/sounds/, with or without ".wav"
    float volume = 1;
    bool loop = false;
    bool playOnAwake = true;
    float repeatGap = static_cast<float>(Audio::kRepeatGap);

    void Play();
    void Stop();
    // Playing now (a looping sound counts as playing once started, with or without a device).
    bool isPlaying() const;
    void setVolume(float v);

    void OnEnable() override;
    void OnDisable() override;

    static void describe(ClassBuilder<AudioSource>& b) {
        b.field("clip", &AudioSource::clip)
            .field("volume", &AudioSource::volume)
            .field("loop", &AudioSource::loop)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .field("repeatGap", &AudioSource::repeatGap);
    }

  private:
    int channel_ = -1;
    unsigned long long ticket_ = 0;
    bool looping_ = false;
};

}  // namespace md

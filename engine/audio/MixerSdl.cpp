/*
 * Plays mixer voices through SDL_mixer, with the slot number used directly as the channel number.
 * Chunks are thin wrappers around sample memory owned elsewhere, so a channel holds on to its
 * clip, or to its resampled copy, for as long as SDL may read from it. start() first halts
 * whatever the slot held, and update() must run regularly to move loops that began mid-clip on to
 * their full-length chunk. openSdlMixer opens the device before a backend is created, and the
 * backend's destructor closes it.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/Mixer.hpp"

namespace engine::audio {

namespace {

constexpr int kChunkFrames = 1024;  // device buffer: ~23 ms of latency
constexpr int kBytesPerFrame = kChannels * static_cast<int>(sizeof(int16_t));

// Plays voices on SDL_mixer channels, one channel per voice slot. The device is opened in the
// engine's own format with no changes allowed, so clip memory is handed over as it is.
class SdlMixerBackend final : public MixerBackend {
public:
    ~SdlMixerBackend() override {
        // Channels are halted and chunks freed before the device and library go away.
        for (int slot = 0; slot < kVoiceCount; ++slot) halt(slot);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "sdl"; }

    bool start(int slot, const std::shared_ptr<const AudioClip>& clip, const PlayParams& params) override {
        halt(slot);
        Channel& ch = channels_[slot];
        ch.clip = clip;
        const int16_t* data = clip->pcm().samples.data();
        size_t frames = clip->pcm().frames();
        double offset = params.offset;
        // SDL_mixer has no rate control: a pitched voice plays a resampled copy.
        if (std::abs(params.pitch - 1.0f) > 1e-3f) {
            resample(clip->pcm(), params.pitch, ch.resampled);
            data = ch.resampled.data();
            frames = ch.resampled.size() / kChannels;
            // The copy is shorter at higher pitch, so the offset shrinks with it: 3 s into the
            // clip at pitch 1.5 is 2 s into the copy.
            offset /= params.pitch;
        }
        // Nothing to play is not a refusal by the device. It also keeps frames - 1 below from
        // wrapping around.
        if (frames == 0) return true;
        // An offset at the very end is pulled back to the last frame, so the chunk is not empty.
        auto offsetFrames = std::min(frames - 1, static_cast<size_t>(offset * kSampleRate));
        Uint8* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(data));
        if (params.loop && offsetFrames > 0) {
            // Start mid-clip once, then loop the whole clip (picked up in update()).
            ch.loopChunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(frames * kBytesPerFrame));
            ch.chunk = Mix_QuickLoad_RAW(bytes + offsetFrames * kBytesPerFrame,
                                         static_cast<Uint32>((frames - offsetFrames) * kBytesPerFrame));
        } else {
            ch.chunk = Mix_QuickLoad_RAW(bytes + offsetFrames * kBytesPerFrame,
                                         static_cast<Uint32>((frames - offsetFrames) * kBytesPerFrame));
        }
        if (!ch.chunk) return false;
        setGain(slot, params.left, params.right);
        // A count of -1 repeats forever and 0 plays once, so the partial first pass of a loop is
        // played a single time.
        int loops = params.loop && !ch.loopChunk ? -1 : 0;
        return Mix_PlayChannel(slot, ch.chunk, loops) >= 0;
    }

    // The order matters: the channel stops first, then the chunks are freed, and then the reset
    // releases the samples they point into.
    void halt(int slot) override {
        Channel& ch = channels_[slot];
        Mix_HaltChannel(slot);
        if (ch.chunk) Mix_FreeChunk(ch.chunk);
        if (ch.loopChunk) Mix_FreeChunk(ch.loopChunk);
        ch = Channel{};
    }

    void setPaused(int slot, bool paused) override {
        if (paused)
            Mix_Pause(slot);
        else
            Mix_Resume(slot);
    }

    // Volume carries the louder side and panning the ratio. Gains 0.5 and 0.25 give volume 64 of
    // 128 with panning 255 and 128.
    void setGain(int slot, float left, float right) override {
        float loudest = std::max(left, right);
        Mix_Volume(slot, static_cast<int>(std::lround(loudest * MIX_MAX_VOLUME)));
        // Volume 0 is already silent, and the ratios below would divide by zero.
        if (loudest <= 0.0f) return;
        auto l = static_cast<Uint8>(std::lround(255.0f * left / loudest));
        auto r = static_cast<Uint8>(std::lround(255.0f * right / loudest));
        Mix_SetPanning(slot, l, r);
    }

    void update() override {
        for (int slot = 0; slot < kVoiceCount; ++slot) {
            Channel& ch = channels_[slot];
            // Mix_Playing also counts a paused channel as playing, so a pause does not trigger the
            // switch.
            if (!ch.loopChunk || Mix_Playing(slot)) continue;
            Mix_FreeChunk(ch.chunk);
            ch.chunk = ch.loopChunk;
            // Cleared so that the switch happens once and halt() does not free the same chunk
            // twice.
            ch.loopChunk = nullptr;
            Mix_PlayChannel(slot, ch.chunk, -1);
        }
    }

private:
    // loopChunk is set while a loop that started mid-clip is still on its first pass; chunk is
    // what the channel plays.
    struct Channel {
        std::shared_ptr<const AudioClip> clip;  // keeps the memory the chunk points into alive
        Mix_Chunk* chunk = nullptr;
        Mix_Chunk* loopChunk = nullptr;
        std::vector<int16_t> resampled;
    };

    // Linear interpolation at a stride of pitch frames: at pitch 1.5, output frame 1 lies halfway
    // between input frames 1 and 2. Results stay between two 16-bit samples, so the cast cannot
    // overflow.
    static void resample(const Pcm& pcm, float pitch, std::vector<int16_t>& out) {
        size_t frames = pcm.frames();
        auto outFrames = static_cast<size_t>(static_cast<double>(frames) / pitch);
        out.resize(outFrames * kChannels);
        for (size_t f = 0; f < outFrames; ++f) {
            double at = f * static_cast<double>(pitch);
            auto i = static_cast<size_t>(at);
            double frac = at - static_cast<double>(i);
            // The last frame has no successor and is blended with itself.
            size_t j = std::min(i + 1, frames - 1);
            for (int c = 0; c < kChannels; ++c) {
                double a = pcm.samples[i * kChannels + c], b = pcm.samples[j * kChannels + c];
                out[f * kChannels + c] = static_cast<int16_t>(std::lround(a + (b - a) * frac));
            }
        }
    }

    std::array<Channel, kVoiceCount> channels_;
};

}  // namespace

std::unique_ptr<MixerBackend> openSdlMixer(std::string& error) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kChannels, kChunkFrames, nullptr, 0) < 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Makes one channel per voice slot, since SDL_mixer starts with fewer.
    Mix_AllocateChannels(kVoiceCount);
    return std::make_unique<SdlMixerBackend>();
}

}  // namespace engine::audio

/*
 * Turns WAV files, OGG files and synth patches into clips that hold 16-bit samples at the engine's
 * rate and channel count. loadFile chooses the route by extension: sound files are decoded and
 * pass through convert, while patches go to fromPatchText, which looks in the disk cache before it
 * parses and renders. loadShared puts a table of weak references in front of that, so a patch clip
 * still in use is handed out again. The loaders report failure by a null clip and a message in the
 * caller's error string.
 */
#include "engine/audio/AudioClip.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/audio/Synth.hpp"
#include "engine/data/DiskCache.hpp"

namespace engine {

namespace {

// The result keeps its dot, so "Boom.WAV" gives ".wav", and a file without an extension gives an
// empty string.
std::string lowerExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// Reads in binary mode so the bytes arrive unchanged. If the file cannot be opened, the output
// string is left as it was; an empty file counts as read.
bool readFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// Converts any SDL-readable sample layout into the engine's one format.
bool convert(const SDL_AudioSpec& layout, const Uint8* data, Uint32 length, audio::Pcm& pcm,
             std::string& error) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, layout.format, layout.channels, layout.freq, AUDIO_S16SYS, audio::kChannels,
                          audio::kSampleRate) < 0) {
        error = SDL_GetError();
        return false;
    }
    // SDL converts in place and the data may grow on the way, for example when mono becomes
    // stereo, so the buffer needs len_mult times the input size from the start.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
    std::memcpy(buffer.data(), data, length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return false;
    }
    // len_cvt is only filled in by a conversion; input already in the engine's format keeps its
    // own length.
    size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    // Dividing and multiplying by the channel count drops an incomplete last frame. With two
    // channels, 10 bytes are 5 samples, and 4 of them are kept.
    pcm.samples.resize(bytes / sizeof(int16_t) / audio::kChannels * audio::kChannels);
    std::memcpy(pcm.samples.data(), buffer.data(), pcm.samples.size() * sizeof(int16_t));
    return true;
}

bool loadWav(const std::filesystem::path& file, audio::Pcm& pcm, std::string& error) {
    SDL_AudioSpec layout;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &layout, &data, &length)) {
        error = SDL_GetError();
        return false;
    }
    // convert copies the samples into pcm, so SDL's buffer can be freed whether or not it
    // succeeded.
    bool ok = convert(layout, data, length, pcm, error);
    SDL_FreeWAV(data);
    return ok;
}

// SDL_mixer only decodes once a device is open, and the device the mixer backend opens is in
// the engine's format. Under the null mixer a silent dummy device is opened just for the
// decoding and closed again, so nothing lingers for a later real device to trip over.
bool loadCompressed(const std::filesystem::path& file, audio::Pcm& pcm, std::string& error) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    bool borrowed = false;
    bool startedDriver = false;
    if (!Mix_QuerySpec(&freq, &format, &channels)) {
        // Only a driver started here is shut down again below; one that was already running
        // belongs to someone else.
        if (!SDL_GetCurrentAudioDriver()) {
            if (SDL_AudioInit("dummy") < 0) {
                error = std::string("no audio driver to decode with: ") + SDL_GetError();
                return false;
            }
            startedDriver = true;
        }
        if (Mix_OpenAudioDevice(audio::kSampleRate, AUDIO_S16SYS, audio::kChannels, 1024, nullptr, 0) < 0) {
            error = std::string("cannot open a decoding device: ") + Mix_GetError();
            if (startedDriver) SDL_AudioQuit();
            return false;
        }
        borrowed = true;
        // The first query found no open device and so gave no format; this one fetches the format
        // the chunk will be decoded to.
        Mix_QuerySpec(&freq, &format, &channels);
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    bool ok = chunk != nullptr;
    if (!chunk) {
        error = Mix_GetError();
    } else {
        // Mix_LoadWAV delivers samples in the open device's format, so that format, not the
        // file's, describes the input to convert.
        SDL_AudioSpec layout{};
        layout.freq = freq;
        layout.format = format;
        layout.channels = static_cast<Uint8>(channels);
        ok = convert(layout, chunk->abuf, chunk->alen, pcm, error);
        Mix_FreeChunk(chunk);
    }
    // The device is closed before the driver beneath it is shut down, and each only if this call
    // opened it.
    if (borrowed) Mix_CloseAudio();
    if (startedDriver) SDL_AudioQuit();
    return ok;
}

// Rendered patches by name and text, shared without being kept alive: a scene load's worker
// renders the music its scene will ask for, and the build finds it here. An edited patch has
// another text and renders anew.
struct RenderedPatches {
    std::mutex lock;
    std::map<std::string, std::weak_ptr<AudioClip>> clips;
};

// A function-local static is built once, on first use, even when several threads arrive together.
RenderedPatches& rendered() {
    static RenderedPatches r;
    return r;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromPatch(const audio::Patch& patch, std::string name) {
    return std::make_shared<AudioClip>(std::move(name), audio::render(patch));
}

std::shared_ptr<AudioClip> AudioClip::fromPatchText(std::string_view text, std::string name,
                                                    std::string& error) {
    // Rendering a piece of music takes a good part of a second; a run before this one may
    // have done it already.
    if (auto bytes = DiskCache::find("patch", text); bytes && bytes->size() % (2 * audio::kChannels) == 0) {
        // The cache holds the raw 16-bit samples, two bytes each. The size check above accepts
        // whole frames only: with two channels, 1002 bytes is no multiple of 4, so the patch is
        // rendered again and stored anew.
        audio::Pcm pcm;
        pcm.samples.resize(bytes->size() / 2);
        std::memcpy(pcm.samples.data(), bytes->data(), bytes->size());
        return std::make_shared<AudioClip>(std::move(name), std::move(pcm));
    }
    auto patch = audio::parsePatch(text, name, error);
    if (!patch) return nullptr;
    // The name is moved from here, so parsePatch, which needs it for its messages, has to run
    // first.
    auto clip = fromPatch(*patch, std::move(name));
    const auto& samples = clip->pcm().samples;
    // The key is the patch text without the name, so identical patches in different files share
    // one entry. Only text that parsed gets this far, which is why a cache hit can skip parsing.
    DiskCache::store(
        "patch", text,
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(samples.data()), samples.size() * 2));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::filesystem::path& file, std::string& error,
                                               std::string_view displayName) {
    const std::string ext = lowerExtension(file);
    const std::string name = displayName.empty() ? file.generic_string() : std::string(displayName);
    if (ext == ".json") {
        std::string text;
        if (!readFile(file, text)) {
            error = name + ": cannot read the file";
            return nullptr;
        }
        // The parser already received the name for its messages, so no prefix is added here,
        // unlike for sound files below.
        return fromPatchText(text, name, error);
    }
    audio::Pcm pcm;
    std::string why;
    bool ok = false;
    if (ext == ".wav") {
        ok = loadWav(file, pcm, why);
    } else if (ext == ".ogg") {
        ok = loadCompressed(file, pcm, why);
    } else {
        why = "not a sound file (.json patch, .wav or .ogg)";
    }
    if (!ok) {
        error = name + ": " + why;
        return nullptr;
    }
    return std::make_shared<AudioClip>(name, std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::loadShared(const std::filesystem::path& file, std::string& error,
                                                 std::string_view displayName) {
    // Only patches are shared; a WAV or OGG file is decoded anew on each call.
    if (lowerExtension(file) != ".json") return loadFile(file, error, displayName);
    const std::string name = displayName.empty() ? file.generic_string() : std::string(displayName);
    std::string text;
    if (!readFile(file, text)) {
        error = name + ": cannot read the file";
        return nullptr;
    }
    // The name is part of the key because a clip carries its name: the same text under two names
    // gives two clips.
    std::string key = name + '\n' + text;
    {
        // The lock covers the lookup and the sweep of expired entries but not the rendering, so a
        // slow patch does not hold up other threads. Two threads asking for the same new patch may
        // both render it; each gets a valid clip, and the later one stays in the table.
        std::lock_guard lock(rendered().lock);
        if (auto it = rendered().clips.find(key); it != rendered().clips.end())
            if (auto alive = it->second.lock()) return alive;
        std::erase_if(rendered().clips, [](const auto& entry) { return entry.second.expired(); });
    }
    auto clip = fromPatchText(text, name, error);
    if (clip) {
        std::lock_guard lock(rendered().lock);
        rendered().clips[key] = clip;
    }
    return clip;
}

}  // namespace engine

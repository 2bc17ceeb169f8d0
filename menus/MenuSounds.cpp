#include "menus/MenuSounds.hpp"

#include <memory>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Assets.hpp"

namespace menu_sounds {
namespace {

void play(engine::AudioSource* source, const char* path) {
    if (!source) return;
    std::string error;
    // The asset cache keeps the rendered clip: only the first move renders it.
    std::shared_ptr<engine::AudioClip> clip = engine::assets().load<engine::AudioClip>(path, error);
    if (!clip) {
        engine::log::warning(std::string("menu sound ") + path + ": " + error);
        return;
    }
    source->PlayOneShot(clip);
}

}  // namespace

void tick(engine::AudioSource* source) { play(source, kTickClip); }
void slide(engine::AudioSource* source) { play(source, kSlideClip); }

}  // namespace menu_sounds

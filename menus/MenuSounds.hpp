#pragma once
// The soft sounds of moving through the menus: a tick when the focus moves to another
// item and a brush when a page slides. Played as one-shots over a menu's own source,
// so they follow its volume and never cut its click.

namespace engine {
class AudioSource;
}

namespace menu_sounds {

inline constexpr const char* kTickClip = "audio/menu_tick.json";
inline constexpr const char* kSlideClip = "audio/page_slide.json";

/// The focus moved; nothing without a source.
void tick(engine::AudioSource* source);
/// A page slid in; nothing without a source.
void slide(engine::AudioSource* source);

}  // namespace menu_sounds

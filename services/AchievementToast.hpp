#pragma once
// The small "achievement unlocked" notice in the top right corner: picture, heading and the
// achievement's name in the interface language. It lives across scene changes, shows one
// achievement at a time (later ones wait their turn) and runs on real time, so neither the
// pause screen nor a scene switch cuts it short. Built from the resource "achievement_toast".

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui

class AchievementToast : public engine::Component {
public:
    engine::Handle<engine::ui::CanvasGroup> group;
    engine::Handle<engine::ui::Image> picture;
    engine::Handle<engine::ui::Text> heading;
    engine::Handle<engine::ui::Text> label;

    void Start() override;

    /// Queues an achievement's notice, creating the toast object on first use.
    static void show(int32_t index);
    /// The names of the 19 achievements (language keys), by index.
    static const std::vector<std::string>& names();
    /// Every text the toast shows, for the translation check.
    static std::vector<std::string> texts();
    static std::string picturePath(int32_t index);
    /// The achievement on screen now, or -1.
    int32_t showing() const { return showing_; }
    static AchievementToast* instance();

private:
    /// Finds the panel's parts by their names when the data did not set them.
    void bindParts();
    engine::Routine run();
    std::deque<int32_t> queue_;
    int32_t showing_ = -1;
    bool running_ = false;
};

#pragma once
// The result card at the end of a movie that closes a level without a result
// screen of its own (level 7): the stars the level ends with and how much of
// it was found, the better of the saved record and this run's. It shows what
// the movie's end will save; it saves nothing itself.

#include <memory>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/render/Sprite.hpp"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class LevelSaveData;

class MovieLevelResult : public engine::Component {
public:
    /// Zero-based, as the save manager counts.
    int32_t levelNumber = 6;
    /// Stars 1 to 4, each shown only when earned (the fourth in `yellowStar`).
    std::vector<engine::Handle<engine::ui::Image>> stars;
    std::shared_ptr<engine::Sprite> yellowStar;
    /// The share of the level found, "NN%".
    engine::Handle<engine::ui::Text> percent;

    struct Result {
        std::vector<int32_t> stars;  ///< ids 1-4, in order
        float found = 0;             ///< 0 to 1
    };
    /// What the level's record will hold once the movie has saved it.
    static Result resultOf(int32_t level, const LevelSaveData* saved, const LevelSaveData& running);

    void Start() override;
};

/*
 * Makes the video player, its time mode enum and the movie format known to the engine, and hooks
 * movie drawing into the render phase. A movie asset passes from readText to parseMovie, and both
 * report failure through the same error string. The hook then has VideoPlayer::renderAll draw the
 * players.
 */
#include "engine/video/Register.hpp"

#include "engine/core/Engine.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/video/VideoPlayer.hpp"

namespace engine {

namespace {

// The strings are the names the members are known by outside C++. "loopPointReached" is bound to
// loopPointReachedCalls, not to the C++ listener list that has this very name.
void reflect(TypeBuilder<VideoPlayer>& t) {
    t.field("movie", &VideoPlayer::movie)
        .field("playOnAwake", &VideoPlayer::playOnAwake)
        .field("isLooping", &VideoPlayer::isLooping)
        .field("playbackSpeed", &VideoPlayer::playbackSpeed)
        .field("timeUpdateMode", &VideoPlayer::timeUpdateMode)
        .field("targetImage", &VideoPlayer::targetImage)
        .field("loopPointReached", &VideoPlayer::loopPointReachedCalls);
    t.method("Play", &VideoPlayer::Play)
        .method("Pause", &VideoPlayer::Pause)
        .method("Stop", &VideoPlayer::Stop);
}

}  // namespace

void registerVideoTypes() {
    TypeRegistry& r = types();
    r.addEnum<VideoTimeUpdateMode>("VideoTimeUpdateMode",
                                   {{"GameTime", VideoTimeUpdateMode::GameTime},
                                    {"UnscaledGameTime", VideoTimeUpdateMode::UnscaledGameTime}});
    r.add<VideoPlayer>("VideoPlayer", reflect);
    assets().addLoader<Movie>(
        [](const std::string& path, std::string& error) -> std::shared_ptr<Movie> {
            auto text = assets().readText(path, &error);
            if (!text) return nullptr;
            auto movie = parseMovie(*text, path, error);
            // Puts the file in front of the JSON path, as in "intro.movie.json: /length: ...".
            if (!movie) error = path + ": " + error;
            return movie;
        },
        {".movie.json"});
    assets().setReleasable(std::type_index(typeid(Movie)));
    // After the world, before the canvases that may show the movie on a RawImage.
    Engine::addHook(
        FramePhase::Render, "video.players", [] { VideoPlayer::renderAll(); }, hook_priority::kMovies);
}

}  // namespace engine

#pragma once
// Plays a movie asset into a texture: the picture of the current time is
// drawn each frame in the render pass (before the canvases, so a RawImage
// showing it is current), and a RawImage set as targetImage is given the
// texture. Time runs on real time by default, so a movie plays on while the
// game is paused or slowed. Needs a movie; the renderer only for pixels.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/video/Movie.hpp"

namespace engine {

namespace ui {
class RawImage;
}

enum class VideoTimeUpdateMode {
    GameTime,          ///< scaled game time
    UnscaledGameTime,  ///< real time
};

class VideoPlayer : public Component {
public:
    std::shared_ptr<Movie> movie;
    bool playOnAwake = true;
    bool isLooping = false;
    float playbackSpeed = 1;
    VideoTimeUpdateMode timeUpdateMode = VideoTimeUpdateMode::UnscaledGameTime;
    /// Shows the movie's texture; optional.
    Handle<ui::RawImage> targetImage;
    /// Data calls made when the end is reached (each pass, when looping).
    std::vector<MethodCall> loopPointReachedCalls;
    /// Code called when the end is reached, after the data calls.
    std::vector<std::function<void(VideoPlayer&)>> loopPointReached;

    /// Starts or resumes.
    void Play();
    /// Holds the current time.
    void Pause();
    /// Stops and rewinds to the start.
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    /// Seconds into the movie.
    double time() const { return time_; }
    void setTime(double seconds);
    /// Seconds of one pass (0 without a movie).
    double length() const { return movie ? movie->length : 0.0; }

    /// The texture the movie is drawn into, made on first use (null before the renderer is up).
    const TexturePtr& texture();
    /// Draws the picture of the current time into the texture now.
    void renderFrame();

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    ~VideoPlayer() override;

    /// The render pass over every active player.
    static void renderAll();

private:
    void reachEnd();

    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    TexturePtr texture_;
    bool listed_ = false;
};

}  // namespace engine

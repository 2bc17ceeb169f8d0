#pragma once
// Plays a frame sequence on its object: a layered composition (each layer
// becomes a child object with a sprite renderer, named after the layer) or a
// plain list of sprites shown by the object's own SpriteRenderer or Image.
// Whole frames at frameRate; at the end it loops or holds the last frame and
// reports completion (each pass, when looping).

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Composition.hpp"
#include "engine/core/Component.hpp"
#include "engine/data/Reflect.hpp"

namespace engine {

class SpriteRenderer;

class FrameSequencePlayer : public Component {
public:
    std::shared_ptr<Composition> composition;
    /// Frames as sprites, used when there is no composition.
    std::vector<std::shared_ptr<Sprite>> sprites;
    /// Frames per second; 0 takes the composition's (24 for sprites).
    float frameRate = 0;
    bool loop = false;
    bool playOnStart = true;
    /// The frame playOnStart and Play begin at.
    int startFrame = 0;
    bool useUnscaledTime = false;
    /// Data calls made on completion.
    std::vector<MethodCall> onCompleteCalls;
    /// Code called on completion, after the data calls.
    std::vector<std::function<void()>> onComplete;

    /// Plays from startFrame.
    void Play() { PlayFromFrame(startFrame); }
    void PlayFromFrame(int frame);
    /// Stops and shows the given frame.
    void GotoFrame(int frame);
    void Stop();
    void Pause() { playing_ = false; }
    void Resume() { playing_ = frameCount() > 0; }

    bool isPlaying() const { return playing_; }
    int currentFrame() const { return frame_; }
    int frameCount() const;
    float effectiveFrameRate() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void show(int frame);
    void complete();

    std::vector<Handle<SpriteRenderer>> layerRenderers_;
    std::vector<Handle<Object>> layerObjects_;
    bool playing_ = false;
    int frame_ = 0;
    int fromFrame_ = 0;
    double time_ = 0;  // seconds since fromFrame_
};

/// Frame-by-frame sprite animation on the object's SpriteRenderer or Image.
class SpriteAnimation : public Component {
public:
    std::vector<std::shared_ptr<Sprite>> sprites;
    float fps = 12;
    bool loop = true;
    bool playOnAwake = true;
    bool useUnscaledTime = false;

    void Play();
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    int currentFrame() const { return frame_; }

    void Awake() override;
    void Update() override;

private:
    void show();
    bool playing_ = false;
    int frame_ = 0;
    double time_ = 0;
};

}  // namespace engine

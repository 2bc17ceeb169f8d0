/*
 * Plays movies by advancing a clock in Update and drawing the frame for that time into a texture
 * of the movie's size. Enabled players enter a shared list, which renderAll goes through to draw
 * each one and hand its texture to the target image. The clock and the drawing meet only in time_,
 * so a paused or stopped player still shows its current frame.
 */
#include "engine/video/VideoPlayer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextLayout.hpp"

namespace engine {

namespace {

std::vector<VideoPlayer*>& registry() {
    static std::vector<VideoPlayer*> list;
    return list;
}

}  // namespace

VideoPlayer::~VideoPlayer() {
    if (listed_) std::erase(registry(), this);
}

void VideoPlayer::OnEnable() {
    if (!listed_) registry().push_back(this);
    listed_ = true;
}

void VideoPlayer::OnDisable() {
    if (listed_) std::erase(registry(), this);
    listed_ = false;
}

void VideoPlayer::Awake() {
    if (playOnAwake && movie) Play();
}

void VideoPlayer::Play() {
    if (!movie) return;
    // Only a movie that ran to its end rewinds; a paused one goes on from where it was.
    if (!playing_ && !paused_ && time_ >= movie->length) time_ = 0;
    playing_ = true;
    paused_ = false;
}

void VideoPlayer::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void VideoPlayer::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void VideoPlayer::setTime(double seconds) { time_ = std::clamp(seconds, 0.0, length()); }

void VideoPlayer::Update() {
    if (!playing_ || !movie) return;
    float dt = timeUpdateMode == VideoTimeUpdateMode::GameTime ? Time::deltaTime : Time::unscaledDeltaTime;
    time_ += static_cast<double>(dt) * playbackSpeed;
    if (time_ >= movie->length) reachEnd();
}

void VideoPlayer::reachEnd() {
    if (isLooping) {
        // Keeps the overshoot so loops don't drift: with length 4, time 9.5 becomes 1.5. The
        // callbacks still run once, though two ends were passed.
        time_ = std::fmod(time_, static_cast<double>(movie->length));
    } else {
        time_ = movie->length;
        playing_ = false;
    }
    // A callback may destroy this player, so the handle is checked after each one before touching
    // any member again. The time and playing flag are already final here, so a callback can call
    // Play to restart.
    Handle<VideoPlayer> self(this);
    for (const auto& call : loopPointReachedCalls) {
        call.invoke();
        if (!self) return;
    }
    // Iterates over a copy, as a listener may add or remove listeners while it runs.
    auto listeners = loopPointReached;
    for (auto& fn : listeners) {
        fn(*this);
        if (!self) return;
    }
}

// Created on first use and again when a movie of another size is set; stays null until the
// renderer is ready.
const TexturePtr& VideoPlayer::texture() {
    Renderer& r = Renderer::get();
    if (movie && r.isReady() &&
        (!texture_ || texture_->width() != movie->width || texture_->height() != movie->height))
        texture_ = r.createRenderTarget(movie->width, movie->height);
    return texture_;
}

void VideoPlayer::renderFrame() {
    if (!movie) return;
    const TexturePtr& target = texture();
    if (ui::RawImage* image = targetImage.get()) image->texture = target;
    Renderer& r = Renderer::get();
    if (!target || !r.drawsPixels()) return;

    // Target and clip are put back at the end, so that later drawing isn't affected by the movie.
    TexturePtr previous = r.renderTarget();
    auto clip = r.clip();
    r.setRenderTarget(target);
    r.clear(movie->background);
    ui::DrawContext ctx{r, static_cast<float>(movie->height), 1};
    float now = static_cast<float>(time_);
    for (const auto& item : movie->items) {
        MoviePose p = item.pose(now);
        if (p.opacity <= 0) continue;
        // Movie pixels are y down; the draw context's world is y up from the bottom edge.
        Affine2D m =
            Affine2D::trs({p.position.x, ctx.targetHeight - p.position.y}, p.rotation, {p.scale, p.scale});
        if (item.kind == MovieItem::Kind::Picture) {
            Vec2 size =
                item.size.x > 0 ? item.size : Vec2{float(item.sprite->width()), float(item.sprite->height())};
            Rect local{-size.x / 2, -size.y / 2, size.x, size.y};
            r.drawQuad(item.sprite->texture(), ctx.quad(m, local), {0, 0, 1, 1},
                       item.color.withAlpha(item.color.a * p.opacity));
        } else {
            auto font = fonts::defaultFont();
            if (!font) continue;
            TextSettings settings;
            settings.fontSize = item.fontSize;
            settings.alignment = TextAnchor::MiddleCenter;
            settings.color = item.color;
            // Without a size the text box is as wide as the movie and three font sizes high, 60
            // for size 20, centred on the item's position.
            float w = item.size.x > 0 ? item.size.x : static_cast<float>(movie->width);
            float h = item.size.y > 0 ? item.size.y : static_cast<float>(item.fontSize) * 3;
            Rect local{-w / 2, -h / 2, w, h};
            TextLayout layout = layoutText(item.text, *font, settings, local);
            ui::drawTextLayout(ctx, layout, *font, m, p.scale, Color(1, 1, 1, p.opacity));
        }
    }
    r.setRenderTarget(previous);
    r.setClip(clip);
}

void VideoPlayer::renderAll() {
    // Drawn from a copy of handles, so changes to the list or a destroyed player can't upset the
    // loop.
    std::vector<Handle<VideoPlayer>> players(registry().begin(), registry().end());
    for (const auto& h : players)
        if (VideoPlayer* v = h.get(); v && v->isActiveAndEnabled()) v->renderFrame();
}

}  // namespace engine

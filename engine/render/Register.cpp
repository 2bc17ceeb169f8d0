/*
 * Makes the render components, their settings structs and their enums known by name to the type
 * registry, and adds the sprite and material loaders. registerRenderTypes is the entry point; for
 * each struct and component it hands over the reflect overload that pairs names with member
 * pointers. Private runtime state is left out, so only what these overloads list is reachable
 * through the registry's names.
 */
#include "engine/render/Register.hpp"

#include "engine/data/Assets.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/PostProcessVolume.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TrailRenderer.hpp"

namespace engine {

namespace {

// The strings are independent of the C++ names: renaming a member leaves its registered name as it
// was, while editing a string changes the name that data and scripts must use.
void reflect(TypeBuilder<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("sortingLayerName", &SpriteRenderer::sortingLayerName)
        .field("sharedMaterial", &SpriteRenderer::sharedMaterial)
        .field("materialProperties", &SpriteRenderer::materialProperties);
}

// The target texture is not among the fields; it is private and set from code through
// setTargetTexture.
void reflect(TypeBuilder<Camera>& t) {
    t.field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("clearFlags", &Camera::clearFlags)
        .field("cullingMask", &Camera::cullingMask)
        .field("depth", &Camera::depth)
        .field("rect", &Camera::rect)
        .field("postProcessing", &Camera::postProcessing)
        .single();
    t.method("Render", &Camera::Render);
}

// Has its own overload because the struct is the type of a PostProcessVolume field.
void reflect(TypeBuilder<DepthOfField>& t) {
    t.field("active", &DepthOfField::active).field("focusDistance", &DepthOfField::focusDistance);
}

// postExposure is registered as the raw number of stops; the limit of 8 either way is applied
// later, in exposureFactor.
void reflect(TypeBuilder<ColorAdjustments>& t) {
    t.field("active", &ColorAdjustments::active).field("postExposure", &ColorAdjustments::postExposure);
}

// The two settings structs are registered as whole fields, and their members come from the
// overloads above.
void reflect(TypeBuilder<PostProcessVolume>& t) {
    t.field("isGlobal", &PostProcessVolume::isGlobal)
        .field("depthOfField", &PostProcessVolume::depthOfField)
        .field("colorAdjustments", &PostProcessVolume::colorAdjustments);
}

// Describes one element of ParticleSystem's bursts list. Entries should be listed by ascending
// time, as simulate works through them in order.
void reflect(TypeBuilder<ParticleBurst>& t) {
    t.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count);
}

// Lists the settings only; the playing flags, cycle time and live particles change through the
// methods below and simulate. A new public setting needs a line here to get a registered name. The
// sorting fields are inherited, so their pointers have the base class's type.
void reflect(TypeBuilder<ParticleSystem>& t) {
    t.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("prewarm", &ParticleSystem::prewarm)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("sizeOverLifetimeStart", &ParticleSystem::sizeOverLifetimeStart)
        .field("sizeOverLifetimeEnd", &ParticleSystem::sizeOverLifetimeEnd)
        .field("colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart)
        .field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("drag", &ParticleSystem::drag)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("bursts", &ParticleSystem::bursts)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("shape", &ParticleSystem::shape)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .field("sprite", &ParticleSystem::sprite)
        .field("blend", &ParticleSystem::blend)
        .field("sortingOrder", &ParticleSystem::sortingOrder)
        .field("sortingLayerName", &ParticleSystem::sortingLayerName);
    // Emit takes a count and works on a stopped system too, since spawn checks only the particle
    // cap.
    t.method("Play", &ParticleSystem::Play)
        .method("Stop", &ParticleSystem::Stop)
        .method("Clear", &ParticleSystem::Clear)
        .method("Emit", &ParticleSystem::Emit);
}

// Here emitting is an ordinary field, whereas a particle system's emitting state is private and
// switched through Play and Stop.
void reflect(TypeBuilder<TrailRenderer>& t) {
    t.field("time", &TrailRenderer::time)
        .field("startWidth", &TrailRenderer::startWidth)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("startColor", &TrailRenderer::startColor)
        .field("endColor", &TrailRenderer::endColor)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .field("emitting", &TrailRenderer::emitting)
        .field("blend", &TrailRenderer::blend)
        .field("sortingOrder", &TrailRenderer::sortingOrder)
        .field("sortingLayerName", &TrailRenderer::sortingLayerName);
    t.method("Clear", &TrailRenderer::Clear);
}

// The material, listeners and visible list are private and reached through Light2D's own methods.
// The overlap and bounds queries are shared by all lights and installed from code, so they are not
// settings of a single light.
void reflect(TypeBuilder<Light2D>& t) {
    t.field("color", &Light2D::color)
        .field("intensity", &Light2D::intensity)
        .field("range", &Light2D::range)
        .field("angle", &Light2D::angle)
        .field("edgeSoftness", &Light2D::edgeSoftness)
        .field("sortingOrder", &Light2D::sortingOrder)
        .field("sortingLayerName", &Light2D::sortingLayerName);
}

}  // namespace

// Must run before anything looks these types up by name or loads a material through assets().
void registerRenderTypes() {
    TypeRegistry& r = types();
    // Enumerators are paired with names by hand, so a value added to the enum has no registered
    // name until it is added here too.
    r.addEnum<BlendMode>("BlendMode", {{"Alpha", BlendMode::Alpha},
                                       {"Additive", BlendMode::Additive},
                                       {"Multiply", BlendMode::Multiply},
                                       {"Opaque", BlendMode::Opaque}});
    r.addEnum<CameraClearFlags>("CameraClearFlags", {{"SolidColor", CameraClearFlags::SolidColor},
                                                     {"Nothing", CameraClearFlags::Nothing}});
    r.addEnum<SimulationSpace>("SimulationSpace",
                               {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});
    r.addEnum<EmitterShape>(
        "EmitterShape",
        {{"Point", EmitterShape::Point}, {"Circle", EmitterShape::Circle}, {"Cone", EmitterShape::Cone}});
    // The bare name reflect stands for the whole overload set; the type in angle brackets picks
    // the one taking that type's TypeBuilder. Enums and structs are added ahead of the components
    // whose fields use them.
    r.addStruct<DepthOfField>("DepthOfField", reflect);
    r.addStruct<ColorAdjustments>("ColorAdjustments", reflect);
    r.addStruct<ParticleBurst>("ParticleBurst", reflect);
    r.add<SpriteRenderer>("SpriteRenderer", reflect);
    r.add<Camera>("Camera", reflect);
    r.add<PostProcessVolume>("PostProcessVolume", reflect);
    r.add<ParticleSystem>("ParticleSystem", reflect);
    r.add<TrailRenderer>("TrailRenderer", reflect);
    r.add<Light2D>("Light2D", reflect);

    registerSpriteLoader();
    assets().addLoader<Material>(
        [](const std::string& path, std::string& error) -> std::shared_ptr<Material> {
            // Hands error on, so that a failed read can leave its reason there before null is
            // returned.
            auto text = assets().readText(path, &error);
            if (!text) return nullptr;
            auto m = loadMaterialJson(*text, error);
            // loadMaterialJson sees only the text, so the path is put in front here, giving for
            // example: fish.mat.json: material is not a JSON object.
            if (!m) error = path + ": " + error;
            return m;
        },
        {".mat.json"});
}

}  // namespace engine

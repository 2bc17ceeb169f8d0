#include "engine/data/ScenePreparer.hpp"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/data/Assets.hpp"
#include "engine/data/Json.hpp"

namespace engine {

namespace {

struct Preparer {
    AssetPreparer prepare;
    AssetFinisher finish;
};

struct Preparers {
    std::mutex lock;
    std::map<std::string, Preparer> byName;
};

Preparers& preparers() {
    static Preparers p;
    return p;
}

// What a worker leaves for the build: the parsed scene file and everything made for it.
struct PreparedScene {
    struct Asset {
        std::shared_ptr<void> made;
        AssetFinisher finish;
    };
    std::string text;
    std::shared_ptr<const json> doc;
    std::vector<Asset> assets;
    size_t finished = 0;  // assets the main thread has finished
};

// Found by the build while the worker's result is held; gone with it.
struct PreparedDocuments {
    std::mutex lock;
    std::map<std::string, std::weak_ptr<PreparedScene>> byScene;
};

PreparedDocuments& documents() {
    static PreparedDocuments d;
    return d;
}

// A scene names few files; a loop of prefabs naming each other ends at the files already seen,
// and a scene naming thousands is only prepared in part (the build loads the rest).
constexpr size_t kMostFilesFollowed = 400;

// Finds every file a scene names (following the data files it names), then makes them on a
// few threads: a scene's pieces of music take the longest, and each renders on its own.
class Walker {
public:
    Walker(const std::atomic<bool>& cancelled, std::vector<Preparer> preparers, PreparedScene& out)
        : cancelled_(cancelled), preparers_(std::move(preparers)), out_(out) {}

    void walk(const json& value) {
        if (cancelled_) return;
        if (value.is_string()) {
            visit(value.get_ref<const std::string&>());
        } else if (value.is_array() || value.is_object()) {
            for (const json& child : value) walk(child);
        }
    }

    /// Makes what the walk found; the results keep the order the files were named in.
    void make() {
        std::vector<std::vector<PreparedScene::Asset>> made(found_.size());
        std::atomic<size_t> next{0};
        auto work = [&] {
            for (size_t i = next++; i < found_.size() && !cancelled_; i = next++)
                for (const Preparer& preparer : preparers_)
                    if (std::shared_ptr<void> asset = preparer.prepare(found_[i]))
                        made[i].push_back({std::move(asset), preparer.finish});
        };
        unsigned helpers = std::min(std::max(std::thread::hardware_concurrency(), 2u) - 1, kMostHelpers);
        std::vector<std::thread> threads;
        try {
            for (unsigned k = 1; k < helpers && k < found_.size(); ++k) threads.emplace_back(work);
        } catch (const std::system_error&) {
            // Fewer helpers: this thread does the rest.
        }
        work();
        for (std::thread& t : threads) t.join();
        for (auto& list : made)
            for (auto& asset : list) out_.assets.push_back(std::move(asset));
    }

private:
    static constexpr unsigned kMostHelpers = 3;

    void visit(const std::string& path) {
        std::string why;
        if (!path.ends_with(".json") && !path.ends_with(".svg")) return;
        if (!Assets::checkDataPath(path, why) || !seen_.insert(path).second) return;
        if (seen_.size() > kMostFilesFollowed || !assets().exists(path)) return;
        found_.push_back(path);
        // A data file (a prefab, a controller, a clip) names more files.
        if (!path.ends_with(".json")) return;
        auto text = assets().readText(path);
        json doc;
        std::string error;
        if (text && parseJson(*text, path, doc, error)) walk(doc);
    }

    const std::atomic<bool>& cancelled_;
    std::vector<Preparer> preparers_;
    PreparedScene& out_;
    std::set<std::string> seen_;
    std::vector<std::string> found_;
};

std::vector<Preparer> currentPreparers() {
    std::lock_guard lock(preparers().lock);
    std::vector<Preparer> list;
    for (const auto& [key, preparer] : preparers().byName) list.push_back(preparer);
    return list;
}

}  // namespace

void addAssetPreparer(const std::string& name, AssetPreparer preparer, AssetFinisher finisher) {
    std::lock_guard lock(preparers().lock);
    preparers().byName[name] = {std::move(preparer), std::move(finisher)};
}

std::shared_ptr<void> prepareFiles(const std::vector<std::string>& paths,
                                   const std::atomic<bool>& cancelled) {
    auto prepared = std::make_shared<PreparedScene>();
    Walker walker(cancelled, currentPreparers(), *prepared);
    for (const std::string& path : paths) walker.walk(json(path));
    walker.make();
    return prepared;
}

std::shared_ptr<void> prepareScene(const std::string& name, const std::atomic<bool>& cancelled) {
    auto prepared = std::make_shared<PreparedScene>();
    auto text = assets().readText("scenes/" + name + ".json");
    if (!text) return nullptr;
    auto doc = std::make_shared<json>();
    std::string error;
    if (!parseJson(*text, "scenes/" + name + ".json", *doc, error)) return nullptr;
    prepared->text = std::move(*text);
    prepared->doc = doc;
    {
        std::lock_guard lock(documents().lock);
        std::erase_if(documents().byScene, [](const auto& entry) { return entry.second.expired(); });
        documents().byScene[name] = prepared;
    }
    Walker walker(cancelled, currentPreparers(), *prepared);
    walker.walk(*doc);
    walker.make();
    return prepared;
}

bool finishPreparedScene(const std::shared_ptr<void>& prepared, double budgetMilliseconds) {
    auto& scene = *static_cast<PreparedScene*>(prepared.get());
    auto start = std::chrono::steady_clock::now();
    auto spent = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    while (scene.finished < scene.assets.size() && spent() < budgetMilliseconds) {
        const PreparedScene::Asset& asset = scene.assets[scene.finished++];
        if (asset.finish) asset.finish(asset.made);
    }
    return scene.finished == scene.assets.size();
}

std::shared_ptr<const json> preparedSceneDocument(const std::string& name, const std::string& text) {
    std::lock_guard lock(documents().lock);
    auto it = documents().byScene.find(name);
    if (it == documents().byScene.end()) return nullptr;
    std::shared_ptr<PreparedScene> prepared = it->second.lock();
    if (!prepared || prepared->text != text) return nullptr;
    return prepared->doc;
}

}  // namespace engine

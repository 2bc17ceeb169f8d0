#pragma once
// The save record as JSON for the tools (inspecting, editing and diffing
// saves): every field under its own name, a missing level or list as null.

#include <nlohmann/json.hpp>

#include "core/SaveFormat.hpp"

/// Numbers as numbers, the language as its engine number, lastLaunchTime as
/// ISO-8601 text to 100 ns ("...Z" for a UTC value).
nlohmann::json saveToJson(const GameSaveData& record);

/// The reverse of saveToJson; unknown or missing keys, wrong types and values
/// out of range are refused with a message naming the key.
DecodeResult saveFromJson(const nlohmann::json& json);
